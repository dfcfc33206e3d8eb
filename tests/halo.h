#pragma once

// Checks of a label drawn with a halo: `avec` is the picture with its labels,
// `sans` the same picture before they were drawn.

#include <QImage>
#include <QRect>
#include <QString>
#include <cmath>

namespace halo {

// Relative luminance and contrast ratio of the web's accessibility guidelines.
inline double luminance(QRgb c)
{
    auto lin = [](int v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(qRed(c)) + 0.7152 * lin(qGreen(c)) + 0.0722 * lin(qBlue(c));
}

inline double contraste(QRgb a, QRgb b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Empty when the label in `boite` reads: every pixel of full text colour is
// kept apart from the untouched background by pixels that contrast with it by
// 4.5:1 or more, and such pixels exist. Otherwise, what is wrong.
inline QString defautHalo(const QImage& avec, const QImage& sans, const QRect& boite, QRgb texte)
{
    int coeur = 0;
    for (int y = boite.top(); y <= boite.bottom(); ++y)
        for (int x = boite.left(); x <= boite.right(); ++x) {
            if (avec.pixel(x, y) != texte)
                continue;
            ++coeur;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const QPoint v(x + dx, y + dy);
                    if (!avec.rect().contains(v))
                        continue;
                    const QRgb p = avec.pixel(v);
                    if (p == texte)
                        continue;
                    if (p == sans.pixel(v))
                        return QStringLiteral("le texte touche le fond en (%1, %2)").arg(v.x()).arg(v.y());
                }
        }
    if (coeur == 0)
        return QStringLiteral("aucun pixel du texte");
    int sombres = 0;
    for (int y = boite.top(); y <= boite.bottom(); ++y)
        for (int x = boite.left(); x <= boite.right(); ++x)
            sombres += avec.pixel(x, y) != sans.pixel(x, y) && contraste(avec.pixel(x, y), texte) >= 4.5;
    return sombres > 0 ? QString() : QStringLiteral("aucun pixel du halo ne contraste assez");
}

// Pixels that differ between the two pictures outside the given zones.
inline int changementsHors(const QImage& avec, const QImage& sans, const QList<QRect>& zones)
{
    int n = 0;
    for (int y = 0; y < avec.height(); ++y)
        for (int x = 0; x < avec.width(); ++x) {
            if (avec.pixel(x, y) == sans.pixel(x, y))
                continue;
            bool dedans = false;
            for (const QRect& z : zones)
                dedans = dedans || z.contains(x, y);
            n += !dedans;
        }
    return n;
}

} // namespace halo
