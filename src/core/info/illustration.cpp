/*
 * Paints a fixed cross-section of crust and mantle with a direct ray, a ray reflected on the Moho,
 * dimension lines and the depth formula, and returns it as an image. Positions derive largely from
 * a few pixel constants, so the rays, the markers and the dimension lines follow when one of these
 * moves. Painting runs from back to front: coloured layers first, then rays, then markers and text
 * over them.
 */
#include "core/info/illustration.h"

#include "core/raster/cercle.h"
#include "core/raster/draw.h"

#include <cmath>

namespace vellaro {

namespace {

// Places of the diagram, in pixels.
constexpr int kSurface = 30;
constexpr int kMoho = 112;
// The mantle band stops here, and the formula and its key are written on the white below, from y =
// 146.
constexpr int kBasManteau = 138;
constexpr int kXFoyer = 60;
constexpr int kYFoyer = 56;
constexpr int kXSismo = 420;

constexpr QRgb kNoir = 0xFF000000;
constexpr QRgb kDirect = 0xFF008000;
constexpr QRgb kReflechi = 0xFFD00000;

// Draws the shaft, then two 6-pixel barbs from the tip (x2, y2). Each barb is turned 2.6 radians,
// about 149°, from the direction of travel, so it points back at some 31° to the shaft. Screen y
// grows downwards, but atan2, cos and sin all use the same axes, so no sign needs changing.
void fleche(QPainter& p, double x1, double y1, double x2, double y2, QRgb couleur)
{
    drawLineAA(p, x1, y1, x2, y2, couleur, true);
    const double a = std::atan2(y2 - y1, x2 - x1);
    for (double cote : {2.6, -2.6})
        drawLineAA(p, x2, y2, x2 + 6 * std::cos(a + cote), y2 + 6 * std::sin(a + cote), couleur,
                   true);
}

// A dimension line with arrows at both ends and its name beside it.
void cote(QPainter& p, double x1, double y1, double x2, double y2, const QString& nom, int xt,
          int yt, const QFont& police)
{
    // The shaft is drawn once in each direction because fleche puts a head at its second point
    // alone.
    fleche(p, x1, y1, x2, y2, kNoir);
    fleche(p, x2, y2, x1, y1, kNoir);
    drawTextAA(p, xt, yt, nom, police, kNoir);
}

} // namespace

QImage illustrationMoho()
{
    QImage image = makeBitmap(kLargeurIllustration, kHauteurIllustration, 0xFFFFFFFF);
    QPainter p;
    beginPainter(p, image);
    QFont police(defaultFamily());
    police.setPixelSize(11);
    QFont grasse = police;
    grasse.setBold(true);
    QFont formule = police;
    formule.setPixelSize(13);
    formule.setBold(true);

    const int W = kLargeurIllustration;
    p.fillRect(0, 0, W, kSurface, QColor(0xD8, 0xEE, 0xFF));
    p.fillRect(0, kSurface, W, kMoho - kSurface, QColor(0xF0, 0xD8, 0xB0));
    p.fillRect(0, kMoho, W, kBasManteau - kMoho, QColor(0xC8, 0x9A, 0x78));
    drawLineAA(p, 0, kSurface, W - 1, kSurface, kNoir, true);
    // Two pixels thick, rows 111 and 112, so the line straddles the boundary between the two
    // fills.
    p.fillRect(0, kMoho - 1, W, 2, QColor(0x40, 0x20, 0x10));
    drawTextAA(p, 440, 40, QStringLiteral("Croûte"), grasse, kNoir);
    drawTextAA(p, 440, 98, QStringLiteral("Moho"), grasse, kNoir);
    drawTextAA(p, 430, 118, QStringLiteral("Manteau"), grasse, kNoir);

    // The reflected path aims at the seismograph's mirror image in the Moho.
    const double ySismoImage = 2.0 * kMoho - kSurface;
    // By similar triangles, t is the share of the straight line from focus to mirror image that
    // lies above the Moho. Here the image is at y = 194, t = 56 / 138 ≈ 0.406 and the reflection
    // falls at x ≈ 206. Both legs then have the same slope, 56 / 146 ≈ 82 / 214, as equal angles
    // of incidence and reflection require.
    const double t = (kMoho - kYFoyer) / (ySismoImage - kYFoyer);
    const double xReflexion = kXFoyer + t * (kXSismo - kXFoyer);
    fleche(p, kXFoyer, kYFoyer, kXSismo - 2, kSurface + 1, kDirect);
    drawLineAA(p, kXFoyer, kYFoyer, xReflexion, kMoho, kReflechi, true);
    fleche(p, xReflexion, kMoho, kXSismo - 1, kSurface + 1, kReflechi);
    drawTextAA(p, 250, 30, QStringLiteral("onde directe P"), police, kDirect);
    drawTextAA(p, 255, 78, QStringLiteral("onde réfléchie PmP"), police, kReflechi);

    TraceCercle(p, kXFoyer, kYFoyer, 4, 0xFFFF0000, true);
    drawTextAA(p, kXFoyer + 8, kYFoyer, QStringLiteral("Foyer"), grasse, kNoir);
    // The 8-pixel box ends at the row above kSurface, so it stands on the ground line.
    p.fillRect(kXSismo - 3, kSurface - 8, 6, 8, QColor(0xFF, 0x00, 0xFF));
    drawTextAA(p, kXSismo - 30, 2, QStringLiteral("Sismographe"), grasse, kNoir);
    drawTextAA(p, kXFoyer - 24, 2, QStringLiteral("Epicentre"), grasse, kNoir);

    cote(p, kXFoyer, 17, kXSismo - 1, 17, QStringLiteral("d"), 180, 4, grasse);
    cote(p, kXFoyer - 12, kSurface, kXFoyer - 12, kYFoyer, QStringLiteral("h"), kXFoyer - 24,
         kSurface + 4, grasse);
    cote(p, 20, kSurface, 20, kMoho, QStringLiteral("H"), 8, 64, grasse);

    drawTextAA(p, 8, 146, QStringLiteral("H = ( √[ (√(d² + h²) + V × Δt)² − d² ] + h ) / 2"),
               formule, kNoir);
    drawTextAA(p, 8, 168,
               QStringLiteral("H : profondeur du Moho     h : profondeur du foyer     "
                              "d : distance épicentre - sismographe"),
               police, kNoir);
    drawTextAA(p, 8, 186,
               QStringLiteral("V : célérité des ondes P dans la croûte     Δt : retard de "
                              "l'onde réfléchie PmP sur l'onde directe P"),
               police, kNoir);
    return image;
}

} // namespace vellaro
