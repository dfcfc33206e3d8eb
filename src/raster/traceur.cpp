/*
 * Draws anti-aliased lines straight into a QImage's memory and remembers the rectangle touched
 * since it was last asked for. ligne steps along the longer axis and shares each step between two
 * neighbouring pixels; point clips, blends and widens the rectangle. The pixel pointer is taken
 * once, so the image must outlive the tracer, keep its buffer and hold 32-bit pixels.
 */
#include "raster/traceur.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <cstdlib>
#include <utility>

namespace vellaro {

TraceurLignes::TraceurLignes(QImage& bitmap)
    : Bits(bitmap.bits())
    , Pas(bitmap.bytesPerLine())
    , Largeur(bitmap.width())
    , Hauteur(bitmap.height())
{
    // Called for its side effect: it puts the bounds in their empty state.
    prendZoneModifiee();
}

QRect TraceurLignes::prendZoneModifiee()
{
    // XMin above XMax means that nothing was drawn, which gives a null rectangle.
    const QRect zone = XMin <= XMax ? QRect(QPoint(XMin, YMin), QPoint(XMax, YMax)) : QRect();
    // With these extremes, the first point drawn sets both ends of each range.
    XMin = YMin = std::numeric_limits<int>::max();
    XMax = YMax = std::numeric_limits<int>::min();
    return zone;
}

void TraceurLignes::point(int x, int y, QRgb c, int a)
{
    if (x < 0 || y < 0 || x >= Largeur || y >= Hauteur || a <= 0)
        return;
    XMin = std::min(XMin, x);
    XMax = std::max(XMax, x);
    YMin = std::min(YMin, y);
    YMax = std::max(YMax, y);
    auto* p = reinterpret_cast<QRgb*>(Bits + y * Pas) + x;
    if (a >= 255) {
        *p = c;
        return;
    }
    // Premultiplied destination, opaque source: every channel blends alike.
    const QRgb d = *p;
    const int b = 255 - a;
    // Adding 127 rounds to nearest: 255 over 0 with a = 128 gives 32767 / 255, hence 128.
    auto mix = [a, b](int s, int t) { return (s * a + t * b + 127) / 255; };
    *p = qRgba(mix(qRed(c), qRed(d)), mix(qGreen(c), qGreen(d)), mix(qBlue(c), qBlue(d)),
               mix(255, qAlpha(d)));
}

void TraceurLignes::ligne(int x1, int y1, int x2, int y2, QRgb c, bool lastPixel)
{
    // 64 bits, since the difference of two distant int coordinates can overflow an int.
    const std::int64_t dx = std::int64_t(x2) - x1;
    const std::int64_t dy = std::int64_t(y2) - y1;
    // Handled apart because n would be 0 and the slope a division by zero.
    if (dx == 0 && dy == 0) {
        if (lastPixel)
            point(x1, y1, c, 255);
        return;
    }
    const bool raide = std::llabs(dy) > std::llabs(dx);
    // Walk along the major axis from the start; the end pixel is the last step.
    const std::int64_t n = raide ? std::llabs(dy) : std::llabs(dx);
    const int pasMajeur = (raide ? dy : dx) > 0 ? 1 : -1;
    const double pente = static_cast<double>(raide ? dx : dy) / static_cast<double>(n);
    const std::int64_t debutMajeur = raide ? y1 : x1;
    // Only the steps whose major coordinate lies on the bitmap: a wild end point
    // costs no more than a line across it.
    const std::int64_t taille = raide ? Hauteur : Largeur;
    std::int64_t kMin = 0, kMax = lastPixel ? n : n - 1;
    // For a start at -40 on a bitmap 100 wide, k runs from 40 to at most 139, which are columns 0
    // to 99.
    if (pasMajeur > 0) {
        kMin = std::max<std::int64_t>(kMin, -debutMajeur);
        kMax = std::min<std::int64_t>(kMax, taille - 1 - debutMajeur);
    } else {
        kMin = std::max<std::int64_t>(kMin, debutMajeur - (taille - 1));
        kMax = std::min<std::int64_t>(kMax, debutMajeur);
    }
    for (std::int64_t k = kMin; k <= kMax; ++k) {
        const double mineur = (raide ? x1 : y1) + pente * static_cast<double>(k);
        // Down to -1 is accepted because the second pixel may still be visible: -0.25 gives row
        // -1, which is clipped, and row 0 with weight 191.
        if (mineur < -1.0 || mineur > (raide ? Largeur : Hauteur))
            continue;
        const double base = std::floor(mineur);
        // The two weights add up to 255: at 7.25, pixel 7 gets 191 and pixel 8 gets 64.
        const int frac = static_cast<int>((mineur - base) * 255 + 0.5);
        const int m = static_cast<int>(base);
        const int majeur = static_cast<int>(debutMajeur + pasMajeur * k);
        if (raide) {
            point(m, majeur, c, 255 - frac);
            point(m + 1, majeur, c, frac);
        } else {
            point(majeur, m, c, 255 - frac);
            point(majeur, m + 1, c, frac);
        }
    }
}

} // namespace vellaro
