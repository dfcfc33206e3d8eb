#pragma once

// The travel-time curve (hodochrone): first-arrival time against epicentral
// distance, drawn onto a bitmap from the last tracing's table and the exact
// curve of the model; the read-out under the pointer; the table as CSV.

#include "core/globe/courbeexacte.h"

#include <QByteArray>
#include <QImage>
#include <QLocale>
#include <QPointF>
#include <QRect>
#include <QRgb>
#include <QSize>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

class QPainter;

namespace vellaro {

// Pixels between the bitmap's edges and the plot area, where axes and labels go.
constexpr int kHodoMargeGauche = 60;
constexpr int kHodoMargeDroite = 24;
constexpr int kHodoMargeHaut = 30;
constexpr int kHodoMargeBas = 44;

constexpr QRgb kHodoFond = 0xFFFFFFCC;      // the graph's cream
constexpr QRgb kHodoPoint = 0xFFFF0000;     // the rays' red
constexpr QRgb kHodoP = 0xFF0050FF;
constexpr QRgb kHodoPKP = 0xFF009A00;
constexpr QRgb kHodoPKIKP = 0xFFFF8C00;
constexpr QRgb kHodoReference = 0xFF8C8C8C;
constexpr QRgb kHodoOmbre = 0xFFF2D2F2;     // light tint of the section's magenta

// The legend sits in the plot's top-left corner: row k has a 20 x 3 swatch
// whose centre is (zone.left + 20, zone.top + 12 + 16 k). Rows: tracing dots,
// P, PKP, PKIKP, then the reference when it is shown.
constexpr int kHodoLegendeX = 20;
constexpr int kHodoLegendeY = 12;
constexpr int kHodoLegendePas = 16;

// Runs of at least this many degrees without arrival are shaded: a shadow
// spans tens of degrees, while the gaps between the 201 rays of the usual fan
// reach 8. The widest band carries the label.
constexpr int kHodoBandeMin = 10;

// A time read on a real record, drawn as "Temps mesurés".
struct TempsMesure {
    double degres = 0;
    double secondes = 0;
    QString phase;  // "P" or "S"
};
constexpr QRgb kHodoMesure = 0xFF000000;

struct DonneesHodochrone {
    QString titre;  // above the plot
    // The tracing's table (181 entries, -1 where no ray emerged), or empty
    // when no tracing of the current model is at hand.
    std::vector<std::int32_t> tempsTrace;
    CourbeExacte courbe{};
    std::optional<CourbeExacte> courbeReference;  // ak135, when the pupil asks for it
    std::vector<TempsMesure> tempsMesures;        // picks of the "Sismogrammes" window
};

// Plot area and time scale. zone.left() is 0°, zone.right() 180°, zone.bottom()
// 0 s and zone.top() tMax.
struct CadreHodochrone {
    QRect zone;
    double tMax = 0;            // s, a whole number of label steps
    double pasMinutes = 5;      // between time labels
};

CadreHodochrone calculeCadreHodochrone(QSize taille, const DonneesHodochrone& d);

QPointF versPixel(const CadreHodochrone& c, double degres, double secondes);


// The picks as crosses with their phase letter, and their legend line at the
// plot's top-right corner.
void traceTempsMesures(QPainter& p, const CadreHodochrone& c, const std::vector<TempsMesure>& mesures);

struct LectureHodochrone {
    double degres = 0;
    double secondes = 0;
};
// The point under a pixel, or nothing outside the plot area.
std::optional<LectureHodochrone> depuisPixel(const CadreHodochrone& c, int x, int y);

// Length along the surface of a globe of 6370 km radius.
double distanceKm(double degres);

// "Distance : 45,3 ° ; 5037 km ; Temps : 12 min 53 s".
QString texteLectureHodochrone(const LectureHodochrone& l, const QLocale& locale = QLocale());

struct BandeOmbre {
    int debut = 0;  // first and last degree without arrival
    int fin = 0;
};
// From the tracing's table when there is one, else from the exact curve.
std::vector<BandeOmbre> bandesOmbre(const DonneesHodochrone& d);

QImage traceHodochrone(QSize taille, const DonneesHodochrone& d);

// One row per degree: distance (°), distance (km), the tracing's time (s,
// empty where none), the exact time (s) and its phase (both empty where none).
// The first line names the model and the ray count (nbRais 0: no tracing).
// A French locale gets semicolons, decimal commas and a UTF-8 byte-order mark,
// as spreadsheets there expect; any other gets commas and points.
QByteArray csvTemps(const DonneesHodochrone& d, const QString& nomModele, int nbRais,
                    const QLocale& locale = QLocale());

} // namespace vellaro
