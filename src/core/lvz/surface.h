#pragma once

// The LVZ window's surface view: a magnified strip of the globe's top thousand
// kilometres, its depth scale, the focus symbol and the mouse read-out values.

#include "core/model/celer.h"

#include <QImage>
#include <cstdint>

namespace vellaro {

constexpr int kLargeurSurfGlobe = 892;
constexpr int kHauteurSurfGlobe = 316;
constexpr int kRTLvz = kRT;  // Earth radius, km

struct GeometrieLvz {
    std::int32_t Largeur = 0;   // view size, pixels
    std::int32_t Hauteur = 0;
    std::int32_t MargeGG = 0;   // left margin of the strip
    std::int32_t LargG = 0;     // strip width right of the margin
    float Zoom = 0.0f;          // pixels per km
    double Ang2 = 0.0;          // half the strip's angular width, radians
    std::int32_t XCentreC = 0;  // Earth's centre, far below the view
    std::int32_t YCentreC = 0;
    std::int32_t R2 = 0;        // Earth radius, pixels
};

GeometrieLvz calculeGeometrieLvz(int width, int height);

// Resizes the bitmap to the view, at `echelle` device pixels per view pixel,
// and draws the sky, the Earth and the depth scale.
void traceGlobeLvz(QImage& bitmap, const GeometrieLvz& g, double echelle = 1.0);

// The focus pixel for a focus depth in km, with Ech pixels per km and the
// focus at angle A0 from the vertical through the centre.
struct PointFoyer {
    std::int32_t XF = 0;
    std::int32_t YF = 0;
};
PointFoyer calculePointFoyer(const GeometrieLvz& g, double Ech, double A0, int ProfFoyer);
// The strip's left edge, less 1 % of its half width.
double angleFoyer(const GeometrieLvz& g);

// Yellow star on the focus, and the same star with "Foyer du séisme" as legend.
void traceSymboleFoyer(QImage& bitmap, const PointFoyer& foyer);

// A view pixel turned into the read-out: AngleDeg -1 and both integers -1 off
// the strip or well above the ground; ProfSouris 0 with the distance along the
// surface near the ground; else the depth with DisteSouris -1.
struct LectureSouris {
    float AngleDeg = -1.0f;
    std::int32_t DisteSouris = -1;
    std::int32_t ProfSouris = -1;
};
LectureSouris litSurfaceLvz(const GeometrieLvz& g, int X, int Y);

} // namespace vellaro
