#pragma once

// The velocity-depth graph: velocity upwards, depth to the right, drawn onto a
// bitmap from one sampled row; the read-out under the pointer; and the entry
// of a model by clicks, which rewrites a row.

#include "core/model/celer.h"

#include <QImage>
#include <QLocale>
#include <QRgb>
#include <QSize>
#include <QString>
#include <cstdint>

namespace vellaro {

// Margins (pixels) and ranges that shape the graph.
struct MargesGraphe {
    int MargeHDessin = 20;  // left of the depth origin
    int MargeVDessin = 20;  // top margin
    int MargeBAxe = 20;     // under the depth axis
    int MargeDAxe = 0;      // right of the depth axis
    double CMax = 14.0;     // top of the velocity axis, km/s
    int RT = kRT;           // Earth's radius, km
};

// Axes and scales, recomputed from the bitmap's size at every drawing.
struct AxesGraphe {
    std::int32_t X0Axe = 0;       // column of depth 0
    std::int32_t Y0Axe = 0;       // row of velocity 0
    double EchVertGraphe = 0.0;   // pixels per km/s
    double EchHorzGraphe = 0.0;   // pixels per km
};

AxesGraphe calculeAxesGraphe(QSize taille, const MargesGraphe& m);

// Resizes the bitmap to `taille` design pixels at `echelle` device pixels
// each, clears it and draws the axes, ticks, labels and the grey quarter
// circle of the globe's outline.
AxesGraphe dessineFondGraphe(QImage& bitmap, QSize taille, const MargesGraphe& m,
                             double echelle = 1.0);

// The curve of a row over a drawn background, blue unless told (P rows are
// blue, S rows kCouleurCourbeS). Samples that are not finite or lie far off
// the bitmap are clipped, never looped over pixel by pixel.
void dessineCourbe(QImage& bitmap, const AxesGraphe& a, const TableV& ligne, int RT,
                   QRgb couleur = 0xFF0000FF);

// The S colour, darkened so that it reads on the graph's pale background.
inline constexpr QRgb kCouleurCourbeS = 0xFF0090B0;

// "Ondes P" and "Ondes S" with strokes of their curves' colours, in the
// graph's top-right corner, where the velocities of the deep Earth leave room.
void dessineLegendeGraphe(QImage& bitmap);

// Background and curve together.
AxesGraphe dessineGraphe(QImage& bitmap, QSize taille, const TableV& ligne, const MargesGraphe& m);

// --- Read-out --------------------------------------------------------------

struct LectureGraphe {
    std::int32_t profondeur = 0;  // km, rounded
    double celerite = 0.0;        // km/s
};

LectureGraphe litGraphe(const AxesGraphe& a, int X, int Y);

// Velocity with at most two decimals, no trailing zeros, the locale's separator.
QString formatCelerite(double v, const QLocale& locale = QLocale());

// The floating read-out: "Célérité : 6,51Km/s ; Profondeur : 1191 Km".
QString texteLectureGraphe(const LectureGraphe& l, const QLocale& locale = QLocale());

// Where the floating read-out shows: the deepest 30 km are left out so that
// the box does not hide the graph's right edge.
bool lectureFlottanteVisible(const LectureGraphe& l, int RT);
// Where the entry panel's labels follow the pointer.
bool lectureSaisieValide(const LectureGraphe& l, int RT);

// --- Model entry by clicks -------------------------------------------------

// Index in the row under column X of a graph of width W.
int indiceClic(int X, int W, const AxesGraphe& a, const MargesGraphe& m);
// Velocity under row Y; below the depth axis it is 0.01 km/s.
double celeriteClic(int Y, const AxesGraphe& a);

// One click at index k with velocity v: k <= 0 starts over (Celer0 everywhere,
// PX0 = 0); otherwise the row takes v from k (clamped to 250) to the end and a
// straight line from the previous point PX0, and PX0 becomes k.
void cliqueModele(TableV& ligne, std::int32_t& PX0, int k, double v, double Celer0);

} // namespace vellaro
