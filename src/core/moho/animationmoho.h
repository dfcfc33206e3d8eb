#pragma once

// The Moho window's vertical section: background bands, marks, and the fan of
// rays leaving the focus, advanced one ray slot at a time; each slot yields the
// segments to draw, so that the window can repaint and let events run between
// slots, and the command line can run it straight through.

#include "core/raster/segment.h"

#include <QImage>
#include <QRgb>
#include <array>
#include <vector>

namespace vellaro::moho {

inline constexpr QRgb kCiel = 0xFF00AAFF;
inline constexpr QRgb kCroute = 0xFF7F0000;
inline constexpr QRgb kManteau = 0xFF000000;
inline constexpr QRgb kRaiVert = 0xFF00FF00;
inline constexpr QRgb kRaiRouge = 0xFFFF0000;
inline constexpr QRgb kRefracte = 0xFF7F007F;
inline constexpr QRgb kFoyer = 0xFFFF0000;
inline constexpr QRgb kSismographe = 0xFFFF00FF;

// Scale and fan of one animation.
struct GeometrieMoho {
    int NivM = 0;          // row of the Moho
    double Echelle = 0.0;  // pixels per km
    int XSismo = 0;        // column of the seismograph
    int YF = 0;            // row of the focus
    double Angle0 = 0.0;   // direction of ray 0, from the focus pixel to the seismograph pixel
    double DAngle = 0.0;   // angle between neighbouring rays of the fan
    bool UnKm = false;     // scale bars of 1 km, else 5 km
    int LSE = 0;           // length of the scale bars, pixels
    int Largeur = 0;       // the section's size, pixels
    int Hauteur = 0;
};

GeometrieMoho calculeGeometrieMoho(double ProfM, double DSismo, double PF, int W, int H, int Niv0,
                            int NbTrace);

// Sky above Niv0, crust down to NivM, mantle below, each across the full width.
// Both take rows and columns in design pixels, whatever the bitmap's scale.
void traceFondMoho(QImage& bitmap, int Niv0, int NivM);

// Focus disc at the left edge, the seismograph mark and its label.
void traceMarquesMoho(QImage& bitmap, int Niv0, int YF, int XSismo);

class AnimationMoho {
public:
    AnimationMoho(const GeometrieMoho& g, int Niv0, int NbTrace, double AngleBut, double CC,
                  double CM);

    // Moves the next ray by one step and yields what it drew: the refracted
    // branch first, then the main one.
    Visite avance();
    // Every main branch has ended and the last pass is complete.
    bool termine() const;

    bool ondeDirecteArrivee() const { return DirecteArrivee; }
    bool ondeReflechieArrivee() const { return ReflechieArrivee; }
    int nombrePasses() const { return Passes; }
    int nombreFinis() const { return Fin; }

private:
    double direction(int I) const;
    bool refracteeAutorisee(double a) const;

    GeometrieMoho G;
    int Niv0;
    int NbTrace;
    double AngleBut;
    double CC;
    double CM;
    int W;
    int H;
    double DR = 1.0;
    // Per ray: [0] the main branch's tip, [1] the refracted branch's tip; -1 marks a state.
    std::vector<std::array<double, 2>> XI;
    std::vector<std::array<double, 2>> YI;
    int Fin = 0;
    int Prochain = 0;  // next ray slot of the current pass
    int Passes = 0;
    bool DirecteArrivee = false;
    bool ReflechieArrivee = false;
};

} // namespace vellaro::moho
