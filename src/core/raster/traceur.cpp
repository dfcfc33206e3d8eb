#include "core/raster/traceur.h"
#include "core/raster/draw.h"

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
    , Echelle(echelleReelle(bitmap))
{
    prendZoneModifiee();
}

QRect TraceurLignes::prendZoneModifiee()
{
    const QRect zone = XMin <= XMax ? QRect(QPoint(XMin, YMin), QPoint(XMax, YMax)) : QRect();
    XMin = YMin = std::numeric_limits<int>::max();
    XMax = YMax = std::numeric_limits<int>::min();
    return zone;
}

namespace {

inline void melange(QRgb* p, QRgb c, int a)
{
    if (a >= 255) {
        *p = c;
        return;
    }
    // Premultiplied destination, opaque source: every channel blends alike,
    // rounded to nearest. Two channels share each multiply, 16 bits apart;
    // (y + (y >> 8)) >> 8 with y = x + 128 is round(x / 255) for every x up to 255².
    const QRgb d = *p;
    const std::uint32_t b = 255 - static_cast<std::uint32_t>(a);
    auto paire = [a, b](std::uint32_t s, std::uint32_t t) {
        const std::uint32_t y = s * static_cast<std::uint32_t>(a) + t * b + 0x00800080u;
        return ((y + ((y >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    };
    const std::uint32_t rb = paire(c & 0x00FF00FFu, d & 0x00FF00FFu);
    const std::uint32_t ag = paire(((c >> 8) & 0xFFu) | 0x00FF0000u, (d >> 8) & 0x00FF00FFu);
    *p = rb | (ag << 8);
}

} // namespace

int TraceurLignes::versDevice(int design, double echelle)
{
    // Kept within int for wild ends; the walk clips them to the bitmap anyway.
    const double d = std::floor((design + 0.5) * echelle);
    return static_cast<int>(std::clamp(d, -1e9, 1e9));
}

void TraceurLignes::ligne(int x1, int y1, int x2, int y2, QRgb c, bool lastPixel)
{
    const double ex = Echelle.width(), ey = Echelle.height();
    if (ex == 1.0 && ey == 1.0)
        return ligneDevice(x1, y1, x2, y2, c, lastPixel);
    ligneDevice(versDevice(x1, ex), versDevice(y1, ey), versDevice(x2, ex), versDevice(y2, ey), c,
                lastPixel);
}

void TraceurLignes::ligneDevice(int x1, int y1, int x2, int y2, QRgb c, bool lastPixel)
{
    // The repaint zone grows in locals: the members could alias the pixels
    // written, which would force a memory round trip for every pixel.
    int xMin = XMin, xMax = XMax, yMin = YMin, yMax = YMax;
    auto plot = [&](int x, int y, int a) __attribute__((always_inline)) {
        if (x < 0 || y < 0 || x >= Largeur || y >= Hauteur || a <= 0)
            return;
        xMin = std::min(xMin, x);
        xMax = std::max(xMax, x);
        yMin = std::min(yMin, y);
        yMax = std::max(yMax, y);
        melange(reinterpret_cast<QRgb*>(Bits + y * Pas) + x, c, a);
    };
    auto fin = [&] {
        XMin = xMin;
        XMax = xMax;
        YMin = yMin;
        YMax = yMax;
    };
    const std::int64_t dx = std::int64_t(x2) - x1;
    const std::int64_t dy = std::int64_t(y2) - y1;
    if (dx == 0 && dy == 0) {
        if (lastPixel)
            plot(x1, y1, 255);
        return fin();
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
    if (pasMajeur > 0) {
        kMin = std::max<std::int64_t>(kMin, -debutMajeur);
        kMax = std::min<std::int64_t>(kMax, taille - 1 - debutMajeur);
    } else {
        kMin = std::max<std::int64_t>(kMin, debutMajeur - (taille - 1));
        kMax = std::min<std::int64_t>(kMax, debutMajeur);
    }
    for (std::int64_t k = kMin; k <= kMax; ++k) {
        const double mineur = (raide ? x1 : y1) + pente * static_cast<double>(k);
        if (mineur < -1.0 || mineur > (raide ? Largeur : Hauteur))
            continue;
        // mineur >= -1, so truncation after the shift is the floor.
        const int m = static_cast<int>(mineur + 1.0) - 1;
        const int frac = static_cast<int>((mineur - m) * 255 + 0.5);
        const int majeur = static_cast<int>(debutMajeur + pasMajeur * k);
        if (raide) {
            plot(m, majeur, 255 - frac);
            plot(m + 1, majeur, frac);
        } else {
            plot(majeur, m, 255 - frac);
            plot(majeur, m + 1, frac);
        }
    }
    fin();
}

void TraceurLignes::trace(const Visite& visite)
{
    for (const Segment& s : visite)
        ligne(static_cast<int>(s.x1), static_cast<int>(s.y1), static_cast<int>(s.x2),
              static_cast<int>(s.y2), s.couleur, true);
}

} // namespace vellaro
