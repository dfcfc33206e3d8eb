#pragma once

// Drawing helpers over QPainter with the conventions of the program's pictures:
// integer pixel coordinates name pixel centres, colours are #AARRGGBB values,
// font sizes are points at 96 dots per inch whatever the screen.
//
// A picture keeps its designed size in pixels whatever the screen: a bitmap
// may hold several device pixels per design pixel (its device pixel ratio, the
// picture's scale), and a painter on it then draws in design pixels at the
// device's resolution.

#include "core/raster/fixedpoint.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRgb>
#include <QSize>
#include <QString>
#include <vector>

namespace vellaro {

// The pixel format of every bitmap the program draws on.
constexpr QImage::Format kBitmapFormat = QImage::Format_ARGB32_Premultiplied;

// A bitmap of width x height design pixels at `echelle` device pixels each.
QImage makeBitmap(int width, int height, QRgb fill, double echelle = 1.0);
// The design size of a bitmap made by makeBitmap, whatever its scale.
QSize tailleDessin(const QImage& bitmap);
// Device pixels per design pixel along x and y as drawn: the bitmap's whole
// device pixels over its design size. Drawn at its unrounded scale instead, a
// bitmap whose size was rounded down would lose the last fraction of a pixel
// on its right and bottom sides, and one rounded up would show a seam there.
QSizeF echelleReelle(const QImage& bitmap);

// Starts a painter on a bitmap with antialiasing on, in design pixels.
void beginPainter(QPainter& painter, QImage& bitmap);

// A font given in points, turned into pixels at 96 dpi so that pictures do not
// depend on the screen the program runs on.
QFont rasterFont(const QString& family, int pointSize, bool bold = false);
// The program's sans face, for bitmaps and windows alike.
QString defaultFamily();

// One-pixel antialiased segment between pixel centres. With lastPixel the end
// pixel is covered too; without it consecutive segments abut without overlap.
void drawLineAA(QPainter& painter, double x1, double y1, double x2, double y2, QRgb colour,
                bool lastPixel);
// One-pixel aliased segment, end pixel left out (for pixel-exact curves). On
// a scaled bitmap a one-design-pixel antialiased line takes its place: single
// points would leave gaps between the device pixels.
void drawLine(QPainter& painter, int x1, int y1, int x2, int y2, QRgb colour);

// Antialiased text with its top-left corner at (x, y).
void drawTextAA(QPainter& painter, int x, int y, const QString& text, const QFont& font,
                QRgb colour);
// The same text over a one-pixel outline of `halo` all round, so that a bright
// label reads on a background of similar lightness (a projector washes out
// magenta on blue). Only the text's pixels and the ring around them change.
void drawTextHalo(QPainter& painter, int x, int y, const QString& text, const QFont& font,
                  QRgb colour, QRgb halo = 0xFF000000);
QSize textSize(const QFont& font, const QString& text);

// Antialiased polygon fill (even-odd rule) and polyline stroke of width 1 with
// mitre joins and butt ends, from 16.16 fixed-point points.
void fillPolygon(QPainter& painter, const std::vector<FixedPoint>& points, QRgb colour);
void strokePolyline(QPainter& painter, const std::vector<FixedPoint>& points, QRgb colour,
                    bool closed);

} // namespace vellaro
