#include "core/raster/draw.h"

#include <QFontMetrics>
#include <QPen>
#include <cmath>

namespace vellaro {

namespace {

// Below a scale of 1 a device size fits several design sizes (at 0.843, 500
// and 501 both give 422): the bitmap carries its own.
const QString kCleTailleDessin = QStringLiteral("VellaroTailleDessin");

} // namespace

QImage makeBitmap(int width, int height, QRgb fill, double echelle)
{
    if (echelle == 1.0) {
        QImage image(width, height, kBitmapFormat);
        image.fill(QColor::fromRgba(fill));
        return image;
    }
    QImage image(static_cast<int>(std::lround(width * echelle)),
                 static_cast<int>(std::lround(height * echelle)), kBitmapFormat);
    image.setDevicePixelRatio(echelle);
    if (echelle < 1.0)
        image.setText(kCleTailleDessin, QStringLiteral("%1x%2").arg(width).arg(height));
    image.fill(QColor::fromRgba(fill));
    return image;
}

QSize tailleDessin(const QImage& bitmap)
{
    const double echelle = bitmap.devicePixelRatio();
    if (echelle == 1.0)
        return bitmap.size();
    if (echelle < 1.0) {
        const QStringList cotes = bitmap.text(kCleTailleDessin).split(QLatin1Char('x'));
        if (cotes.size() == 2)
            return {cotes[0].toInt(), cotes[1].toInt()};
    }
    // Above 1 the design size is the only one within half a device pixel.
    return {static_cast<int>(std::lround(bitmap.width() / echelle)),
            static_cast<int>(std::lround(bitmap.height() / echelle))};
}

QSizeF echelleReelle(const QImage& bitmap)
{
    if (bitmap.devicePixelRatio() == 1.0)
        return {1.0, 1.0};
    const QSize dessin = tailleDessin(bitmap);
    return {double(bitmap.width()) / dessin.width(), double(bitmap.height()) / dessin.height()};
}

void beginPainter(QPainter& painter, QImage& bitmap)
{
    painter.begin(&bitmap);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    if (bitmap.devicePixelRatio() == 1.0)
        return;
    // QPainter applies a device pixel ratio above 1 only, and unrounded: the
    // rest of the scale is set here, so that the designed area covers the
    // bitmap's whole device pixels, no more, no less.
    const QSizeF echelle = echelleReelle(bitmap);
    const QTransform appliquee = painter.deviceTransform();
    painter.scale(echelle.width() / appliquee.m11(), echelle.height() / appliquee.m22());
}

QString defaultFamily()
{
    // Arial's metrics: the designed label and text places were measured with them.
    return QStringLiteral("Liberation Sans");
}

QFont rasterFont(const QString& family, int pointSize, bool bold)
{
    QFont font(family);
    font.setPixelSize(static_cast<int>(std::lround(pointSize * 96.0 / 72.0)));
    font.setBold(bold);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

static QPen thinPen(QRgb colour)
{
    QPen pen(QColor::fromRgba(colour));
    pen.setWidthF(1.0);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    pen.setMiterLimit(4.0);
    return pen;
}

void drawLineAA(QPainter& painter, double x1, double y1, double x2, double y2, QRgb colour,
                bool lastPixel)
{
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    const double length = std::hypot(dx, dy);
    if (length < 1e-9) {
        if (lastPixel)
            painter.fillRect(QRectF(x1, y1, 1.0, 1.0), QColor::fromRgba(colour));
        return;
    }
    // Half a pixel before the start covers the start pixel; half a pixel past
    // the end covers the end pixel when it is wanted.
    const double ux = dx / length * 0.5;
    const double uy = dy / length * 0.5;
    const QPointF start(x1 + 0.5 - ux, y1 + 0.5 - uy);
    const QPointF end = lastPixel ? QPointF(x2 + 0.5 + ux, y2 + 0.5 + uy)
                                  : QPointF(x2 + 0.5 - ux, y2 + 0.5 - uy);
    painter.setPen(thinPen(colour));
    painter.drawLine(start, end);
}

void drawLine(QPainter& painter, int x1, int y1, int x2, int y2, QRgb colour)
{
    if (painter.device() && painter.device()->devicePixelRatio() != 1.0) {
        drawLineAA(painter, x1, y1, x2, y2, colour, false);
        return;
    }
    const bool aa = painter.testRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::Antialiasing, false);
    QPen pen(QColor::fromRgba(colour));
    pen.setWidth(0);
    painter.setPen(pen);
    // Bresenham without the end pixel, as a cosmetic pen would include it.
    int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
    int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
    int err = dx + dy;
    int x = x1, y = y1;
    while (x != x2 || y != y2) {
        painter.drawPoint(x, y);
        const int e2 = 2 * err;
        if (e2 >= dy) { err += dy; x += sx; }
        if (e2 <= dx) { err += dx; y += sy; }
    }
    painter.setRenderHint(QPainter::Antialiasing, aa);
}

void drawTextAA(QPainter& painter, int x, int y, const QString& text, const QFont& font,
                QRgb colour)
{
    painter.setFont(font);
    painter.setPen(QColor::fromRgba(colour));
    const QFontMetrics metrics(font);
    painter.drawText(QPointF(x, y + metrics.ascent()), text);
}

void drawTextHalo(QPainter& painter, int x, int y, const QString& text, const QFont& font,
                  QRgb colour, QRgb halo)
{
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (dx != 0 || dy != 0)
                drawTextAA(painter, x + dx, y + dy, text, font, halo);
    drawTextAA(painter, x, y, text, font, colour);
}

QSize textSize(const QFont& font, const QString& text)
{
    const QFontMetrics metrics(font);
    return {metrics.horizontalAdvance(text), metrics.height()};
}

void fillPolygon(QPainter& painter, const std::vector<FixedPoint>& points, QRgb colour)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(colour));
    painter.drawPolygon(toPolygon(points), Qt::OddEvenFill);
    painter.setBrush(Qt::NoBrush);
}

void strokePolyline(QPainter& painter, const std::vector<FixedPoint>& points, QRgb colour,
                    bool closed)
{
    painter.setPen(thinPen(colour));
    painter.setBrush(Qt::NoBrush);
    const QPolygonF poly = toPolygon(points);
    if (closed)
        painter.drawPolygon(poly);
    else
        painter.drawPolyline(poly);
}

} // namespace vellaro
