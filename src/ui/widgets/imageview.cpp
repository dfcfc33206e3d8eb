/*
 * Paints a background bitmap and the layers above it, sharing the same drawing code between the
 * widget's paint event and the off-screen composition. Positions stay in design pixels until
 * painting, when the view's factor and each bitmap's device pixel ratio are applied. The setters
 * for bitmap and factor schedule a repaint, whereas repaintNow paints before it returns. Mouse
 * positions take the reverse path, from logical to design pixels, before they are emitted.
 */
#include "ui/widgets/imageview.h"

#include "core/raster/draw.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace vellaro {

namespace {

// Draws a bitmap with its top-left corner at `coin`, design pixels, on a
// painter whose unit is `facteur` design pixels.
void dessineA(QPainter& painter, QPoint coin, const QImage& image, double facteur)
{
    const double echelle = image.devicePixelRatio();
    if (facteur == 1.0 && echelle == 1.0) {
        painter.drawImage(coin, image);
        return;
    }
    // A bitmap 1600 pixels wide with ratio 2 spans 800 design pixels; at factor 1.5 it covers 1200
    // logical pixels.
    const QRectF cible(QPointF(coin) * facteur, QSizeF(image.size()) / echelle * facteur);
    const double surEcran = facteur * painter.device()->devicePixelRatio() / echelle;
    // One to one on the device needs no filtering; a bitmap of another scale does.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, std::abs(surEcran - 1.0) > 1e-9);
    painter.drawImage(cible, image, QRectF(image.rect()));
}

} // namespace

ImageView::ImageView(QWidget* parent)
    : QWidget(parent)
{
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void ImageView::setBitmap(const QImage& image)
{
    Fond = image.convertToFormat(kBitmapFormat);
    update();
}

ImageLayer* ImageView::addLayer()
{
    Couches.push_back(std::make_unique<ImageLayer>());
    // The view owns the layer. The pointer survives later additions and reordering, which move
    // only the unique_ptr.
    return Couches.back().get();
}

void ImageView::bringToFront(ImageLayer* layer)
{
    auto it = std::find_if(Couches.begin(), Couches.end(),
                           [layer](const auto& l) { return l.get() == layer; });
    if (it == Couches.end())
        return;
    // Layers above slide down one place and keep their order: raising B in A B C D gives A C D B.
    std::rotate(it, it + 1, Couches.end());
    update();
}

void ImageView::setFacteur(double facteur)
{
    if (facteur == Facteur)
        return;
    Facteur = facteur;
    update();
}

double ImageView::echelle() const
{
    return Facteur * devicePixelRatioF();
}

void ImageView::redessineAEchelle(const std::function<QImage(double)>& dessin)
{
    // The ratio stored in the image tells its scale, so `dessin` must set it to the value it
    // receives, or every call redraws.
    if (Fond.devicePixelRatio() == echelle())
        return;
    Fond = dessin(echelle());
    update();
}

void ImageView::composeLayers(QPainter& painter, double facteur) const
{
    for (const auto& layer : Couches) {
        if (!layer->Visible || layer->Bitmap.isNull())
            continue;
        painter.setCompositionMode(layer->Blend ? QPainter::CompositionMode_SourceOver
                                                : QPainter::CompositionMode_Source);
        dessineA(painter, layer->Location, layer->Bitmap, facteur);
    }
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

QImage ImageView::composed() const
{
    QImage image = Fond.copy();
    if (image.isNull())
        return image;
    // The copy keeps the bitmap's scale: the painter works in design pixels.
    QPainter painter;
    beginPainter(painter, image);
    composeLayers(painter, 1.0);
    return image;
}

void ImageView::repaintNow()
{
    repaint();
}

void ImageView::repaintNow(const QRect& zone)
{
    if (zone.isEmpty())
        return;
    // From the bitmap's device pixels to logical ones: factor 1.5 with a bitmap of ratio 3 gives
    // 0.5.
    const double k = Facteur / Fond.devicePixelRatio();
    if (k == 1.0)
        return repaint(zone);
    // Rounded outwards, then widened by one pixel, because smoothing spreads a change into
    // neighbouring pixels.
    repaint(QRectF(zone.x() * k, zone.y() * k, zone.width() * k, zone.height() * k)
                .toAlignedRect()
                .adjusted(-1, -1, 1, 1));
}

void ImageView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    dessineA(painter, QPoint(0, 0), Fond, Facteur);
    composeLayers(painter, Facteur);
}

QPoint ImageView::versDessin(const QPointF& position) const
{
    if (Facteur == 1.0)
        return position.toPoint();
    // Floor keeps a whole enlarged pixel together: at factor 2, positions 4 and 5 both give 2,
    // where rounding 2.5 would give 3.
    return {static_cast<int>(std::floor(position.x() / Facteur)),
            static_cast<int>(std::floor(position.y() / Facteur))};
}

void ImageView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = versDessin(event->position());
    emit mouseMoved(event->buttons(), p.x(), p.y());
}

void ImageView::mousePressEvent(QMouseEvent* event)
{
    const QPoint p = versDessin(event->position());
    emit mousePressed(event->button(), p.x(), p.y());
}

void ImageView::leaveEvent(QEvent*)
{
    emit mouseLeft();
}

} // namespace vellaro
