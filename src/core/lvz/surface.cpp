/*
 * Lays out and draws a curved strip of the globe whose centre lies far below the view, and turns
 * mouse pixels back into depth and distance. The computed geometry feeds the drawing, the focus
 * position and the read-out, so all of them share one scale and one centre. The globe must be
 * drawn before the focus symbol, because it replaces the bitmap while the symbol is painted over
 * what is there.
 */
#include "core/lvz/surface.h"

#include "core/raster/cercle.h"
#include "core/raster/draw.h"
#include "core/raster/rounding.h"

#include <QPainter>
#include <cmath>
#include <numbers>

namespace vellaro {

namespace {

constexpr QRgb kBlanc = 0xFFFFFFFF;
constexpr double DXYF = 4.0;  // half the focus symbol's size, pixels

QFont policeSurface()
{
    return rasterFont(defaultFamily(), 8);
}

void traceEtoile(QPainter& painter, double X, double Y)
{
    // Five full diameters 36 degrees apart give ten points, each 4 pixels from the centre.
    for (int j = 0; j <= 4; ++j) {
        const double dx = DXYF * std::sin(j * std::numbers::pi / 5);
        const double dy = DXYF * std::cos(j * std::numbers::pi / 5);
        drawLineAA(painter, X - dx, Y - dy, X + dx, Y + dy, 0xFFFFFF00, false);
    }
}

} // namespace

GeometrieLvz calculeGeometrieLvz(int width, int height)
{
    GeometrieLvz g;
    g.Largeur = width;
    g.Hauteur = height;
    g.MargeGG = 35;
    g.LargG = width - g.MargeGG;
    g.Zoom = static_cast<float>(height / 1020.0);
    // Arc length over radius, both in pixels: a view of 892 by 316 gives 428 / 1973.4, about 0.217
    // radians.
    g.Ang2 = (g.LargG / 2) / (kRTLvz * double(g.Zoom));
    g.XCentreC = g.LargG / 2 + g.MargeGG;
    // The centre sits 6390 km below the top edge, 20 km more than the radius, which leaves a band
    // of sky: at height 316 the ground peaks at 1980 - 1973 = 7 pixels.
    g.YCentreC = roundEven(6390 * double(g.Zoom));
    g.R2 = roundEven(kRTLvz * double(g.Zoom));
    return g;
}

void traceGlobeLvz(QImage& bitmap, const GeometrieLvz& g, double echelle)
{
    bitmap = makeBitmap(g.Largeur, g.Hauteur, 0xFF0000FF, echelle);
    QPainter painter;
    beginPainter(painter, bitmap);
    TraceCercle(painter, g.XCentreC, g.YCentreC, g.R2, 0xFF000000, true);

    const int X1 = g.MargeGG;
    const int Y1 = g.YCentreC - roundEven(std::cos(g.Ang2) * g.R2);
    drawLineAA(painter, X1, Y1, g.XCentreC, g.YCentreC, kBlanc, true);

    const QFont font = policeSurface();
    for (int j = 1; j <= 8; ++j) {
        // Each tick moves from the surface towards the centre, so depth is measured along the
        // slanted edge, not straight down.
        const int X = X1 + roundEven(j * 100 * double(g.Zoom) * std::sin(g.Ang2));
        const int Y = Y1 + roundEven(j * 100 * double(g.Zoom) * std::cos(g.Ang2));
        drawLineAA(painter, X, Y, X - 4, Y, kBlanc, false);
        const QString texte = QString::number(j * 100);
        const QSize t = textSize(font, texte);
        drawTextAA(painter, X - 6 - t.width(), Y - t.height() / 2, texte, font, kBlanc);
    }
    drawTextAA(painter, 2, g.Hauteur - 12, QStringLiteral("Profondeur (km)"), font, kBlanc);
}

double angleFoyer(const GeometrieLvz& g)
{
    // Negative angles lie left of the vertical through the centre.
    return -99 * g.Ang2 / 100;
}

PointFoyer calculePointFoyer(const GeometrieLvz& g, double Ech, double A0, int ProfFoyer)
{
    const double YIni = kRTLvz - ProfFoyer;
    // Pixel rows grow downwards, hence the minus sign on the cosine term.
    return {g.XCentreC + roundEven(YIni * Ech * std::sin(A0)),
            g.YCentreC - roundEven(YIni * Ech * std::cos(A0))};
}

void traceSymboleFoyer(QImage& bitmap, const PointFoyer& foyer)
{
    QPainter painter;
    beginPainter(painter, bitmap);
    traceEtoile(painter, foyer.XF, foyer.YF);
    traceEtoile(painter, 10, 10);
    const QFont font = policeSurface();
    drawTextAA(painter, int(DXYF) + 14, 10 - textSize(font, QStringLiteral("foyer")).height() / 2,
               QStringLiteral("Foyer du séisme"), font, kBlanc);
}

LectureSouris litSurfaceLvz(const GeometrieLvz& g, int X, int Y)
{
    const double dx = g.XCentreC - X;
    const double dy = g.YCentreC - Y;
    const float DcXY = static_cast<float>(std::sqrt(dx * dx + dy * dy));
    LectureSouris l;
    l.ProfSouris = roundEven(kRTLvz - double(DcXY) / double(g.Zoom));
    // Adding the half width moves the zero from the vertical to the strip's left edge, so a
    // negative angle means left of the strip.
    const float AngleRad = static_cast<float>(std::asin((X - g.XCentreC) / double(DcXY)) + g.Ang2);
    l.AngleDeg = static_cast<float>(AngleRad * 180.0 / std::numbers::pi);
    if (AngleRad < 0 || l.ProfSouris < -20) {
        l = LectureSouris{};
    } else if (l.ProfSouris <= 20) {
        // One pixel spans about 3 km at height 316, so anything within 20 km of the ground counts
        // as the surface.
        l.ProfSouris = 0;
        l.DisteSouris = roundEven(double(AngleRad) * kRTLvz);
    } else {
        l.DisteSouris = -1;
    }
    return l;
}

} // namespace vellaro
