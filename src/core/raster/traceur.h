#pragma once

#include <QImage>
#include <QRect>
#include <QRgb>
#include <QSizeF>

#include "core/raster/segment.h"

namespace vellaro {

// Antialiased one-pixel lines between pixel centres, written straight into a
// bitmap (Wu's algorithm). The long ray drawings make hundreds of thousands of
// two-pixel segments, for which a painter's per-line set-up costs several times
// the line itself. Pixels outside the bitmap are skipped.
//
// Coordinates are design pixels. On a scaled bitmap each end goes to the
// device pixel under its design pixel's centre and the line stays one device
// pixel wide: a sharp ray, not a blown-up one.
class TraceurLignes {
public:
    // The bitmap must be in kBitmapFormat and outlive the drawer; nothing else
    // may paint on it while the drawer is in use.
    explicit TraceurLignes(QImage& bitmap);

    // An opaque colour; with lastPixel the end pixel is drawn too.
    void ligne(int x1, int y1, int x2, int y2, QRgb couleur, bool lastPixel);

    // The segments of one visit of a ray fan, whose ends are whole pixels;
    // each is drawn with its end pixel, so the rays show no gaps.
    void trace(const Visite& visite);

    // The device pixels touched since the last call, so that a view repaints
    // only them.
    QRect prendZoneModifiee();

private:
    void ligneDevice(int x1, int y1, int x2, int y2, QRgb couleur, bool lastPixel);
    static int versDevice(int design, double echelle);

    uchar* Bits = nullptr;
    qsizetype Pas = 0;
    int Largeur = 0;
    int Hauteur = 0;
    QSizeF Echelle{1.0, 1.0};  // device pixels per design pixel, as a painter draws them
    // An empty zone (min above max) until a pixel is drawn.
    int XMin = 1, YMin = 1, XMax = 0, YMax = 0;
};

} // namespace vellaro
