#include "core/globe/section.h"

#include "core/raster/cercle.h"
#include "core/raster/draw.h"
#include "core/raster/rounding.h"

#include <cmath>
#include <numbers>

namespace vellaro {

SectionGeometrie geometrieSection(int width, int height, int MargeHDessin, int RT)
{
    SectionGeometrie g;
    g.Rayon_Sphere = width / 2 - MargeHDessin;
    g.XCentreC = width / 2;
    g.YCentreC = height / 2;
    g.Ech = static_cast<double>(g.Rayon_Sphere) / RT;
    return g;
}

SectionGeometrie dessineSphere(QImage& bitmap, int width, int height, int MargeHDessin, int RT)
{
    bitmap = makeBitmap(width, height, 0xFF0000FF);
    const SectionGeometrie g = geometrieSection(width, height, MargeHDessin, RT);
    QPainter painter;
    beginPainter(painter, bitmap);
    TraceCercle(painter, g.XCentreC, g.YCentreC, bitmap.width() / 2, 0xFF00AAFF, true);
    TraceCercle(painter, g.XCentreC, g.YCentreC, g.Rayon_Sphere, 0xFF000000, true);
    return g;
}

void dessineZoneOmbre(QImage& bitmap, const SectionGeometrie& g)
{
    constexpr QRgb magenta = 0xFFFF00FF;
    constexpr double deg = std::numbers::pi / 180.0;
    QPainter painter;
    beginPainter(painter, bitmap);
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

} // namespace vellaro
