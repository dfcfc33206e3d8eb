/*
 * Paints the globe's section in layers on one bitmap. dessineSphere comes first, since it replaces
 * the bitmap, and the SectionGeometrie it returns places the marks added afterwards. Those marks
 * sit at fixed pixel distances outside the Earth's disc, so that fixed and traced shadows stay on
 * separate radii.
 */
#include "core/globe/section.h"

#include "core/raster/cercle.h"
#include "core/raster/draw.h"
#include "core/model/ondess.h"
#include "core/raster/rounding.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vellaro {

SectionGeometrie geometrieSection(int width, int height, int MargeHDessin, int RT)
{
    // The radius follows the width alone; the height just centres the disc. The cast matters:
    // Rayon_Sphere / RT in integers would drop the fraction of a pixel per km.
    SectionGeometrie g;
    g.Rayon_Sphere = width / 2 - MargeHDessin;
    g.XCentreC = width / 2;
    g.YCentreC = height / 2;
    g.Ech = static_cast<double>(g.Rayon_Sphere) / RT;
    return g;
}

SectionGeometrie dessineSphere(QImage& bitmap, int width, int height, int MargeHDessin, int RT,
                               double echelle)
{
    bitmap = makeBitmap(width, height, 0xFF0000FF, echelle);
    const SectionGeometrie g = geometrieSection(width, height, MargeHDessin, RT);
    QPainter painter;
    beginPainter(painter, bitmap);
    // The black disc must come second: it covers the middle of the light-blue one and leaves a
    // ring about MargeHDessin pixels wide.
    TraceCercle(painter, g.XCentreC, g.YCentreC, width / 2, 0xFF00AAFF, true);
    TraceCercle(painter, g.XCentreC, g.YCentreC, g.Rayon_Sphere, 0xFF000000, true);
    return g;
}

void dessineZoneOmbre(QImage& bitmap, const SectionGeometrie& g)
{
    constexpr QRgb magenta = 0xFFFF00FF;
    constexpr double deg = std::numbers::pi / 180.0;
    QPainter painter;
    beginPainter(painter, bitmap);
    // These angles suit a focus drawn at 45°: 148° and 187° lie 103° and 142° from it, and 302°
    // and 263° mirror them on the other side.
    for (int r = g.Rayon_Sphere + 9; r <= g.Rayon_Sphere + 10; ++r) {
        TraceArc(painter, g.XCentreC, g.YCentreC, r, 148 * deg, 187 * deg, magenta);
        TraceArc(painter, g.XCentreC, g.YCentreC, r, 263 * deg, 302 * deg, magenta);
    }
    const QFont font = rasterFont(defaultFamily(), 12, true);
    const double a65 = 65 * std::numbers::pi / 180;
    const double a45 = 45 * std::numbers::pi / 180;
    drawTextHalo(painter, g.XCentreC + roundEven((g.Rayon_Sphere + 13) * std::cos(a65)),
               g.YCentreC + roundEven((g.Rayon_Sphere + 13) * std::sin(a65)),
               QStringLiteral("Zone d'ombre"), font, magenta);
    drawTextHalo(painter, g.XCentreC + roundEven((g.Rayon_Sphere + 20) * std::cos(a45)),
               g.YCentreC - roundEven((g.Rayon_Sphere + 13) * std::sin(a45)),
               QStringLiteral("épicentre"), font, magenta);
}

void dessineOmbreTracee(QImage& bitmap, const SectionGeometrie& g, double A0,
                        const std::vector<ZoneOmbreDegres>& zones, QRgb couleur)
{
    constexpr double deg = std::numbers::pi / 180.0;
    // Drawing angle of the focus; distance d lies at focus + d and focus - d.
    const double foyer = std::numbers::pi / 2 - A0;
    QPainter painter;
    beginPainter(painter, bitmap);
    for (const ZoneOmbreDegres& z : zones) {
        // Each whole degree stands for the half degree on either side of it.
        const double d1 = (z.debut - 0.5) * deg;
        // The cap at 180° stops the two mirrored arcs at the point opposite the focus. A zone from
        // 104 to 140 is drawn from 103.5° to 140.5°.
        const double d2 = std::min(z.fin + 0.5, 180.0) * deg;
        // Black edges keep a light colour readable on the light-blue ring.
        for (int r = g.Rayon_Sphere + 3; r <= g.Rayon_Sphere + 7; ++r) {
            const QRgb c = r == g.Rayon_Sphere + 3 || r == g.Rayon_Sphere + 7 ? 0xFF000000 : couleur;
            TraceArc(painter, g.XCentreC, g.YCentreC, r, foyer + d1, foyer + d2, c);
            // On the mirrored side the bounds swap places, so the arc still runs from the smaller
            // angle to the larger.
            TraceArc(painter, g.XCentreC, g.YCentreC, r, foyer - d2, foyer - d1, c);
        }
    }
}

void dessineLegendeOndes(QImage& bitmap)
{
    QPainter painter;
    beginPainter(painter, bitmap);
    const QFont font = rasterFont(defaultFamily(), 9, true);
    const struct {
        const char* texte;
        QRgb couleur;
    } lignes[] = {{"Ondes P", kCouleurOndeP}, {"Ondes S", kCouleurOndeS}};
    int y = 6;
    for (const auto& l : lignes) {
        // Two lines one pixel apart make a thicker stroke.
        for (int e = 0; e < 2; ++e)
            drawLineAA(painter, 6, y + 6 + e, 20, y + 6 + e, l.couleur, true);
        drawTextAA(painter, 24, y, QString::fromLatin1(l.texte), font, 0xFFFFFFFF);
        y += 16;
    }
}

} // namespace vellaro
