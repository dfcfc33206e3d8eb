#include "ui/widgets/imageview.h"

#include "core/raster/draw.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace vellaro {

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
    return Couches.back().get();
}

void ImageView::bringToFront(ImageLayer* layer)
{
    auto it = std::find_if(Couches.begin(), Couches.end(),
                           [layer](const auto& l) { return l.get() == layer; });
    if (it == Couches.end())
        return;
    std::rotate(it, it + 1, Couches.end());
    update();
}

void ImageView::composeLayers(QPainter& painter) const
{
    for (const auto& layer : Couches) {
        if (!layer->Visible || layer->Bitmap.isNull())
            continue;
        painter.setCompositionMode(layer->Blend ? QPainter::CompositionMode_SourceOver
                                                : QPainter::CompositionMode_Source);
        painter.drawImage(layer->Location, layer->Bitmap);
    }
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

QImage ImageView::composed() const
{
    QImage image = Fond.copy();
    if (image.isNull())
        return image;
    QPainter painter(&image);
    composeLayers(painter);
    return image;
}

void ImageView::repaintNow()
{
    repaint();
}

void ImageView::repaintNow(const QRect& zone)
{
    if (!zone.isEmpty())
        repaint(zone);
}

void ImageView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    painter.drawImage(0, 0, Fond);
    composeLayers(painter);
}

void ImageView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    emit mouseMoved(event->buttons(), p.x(), p.y());
}

void ImageView::mousePressEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    emit mousePressed(event->button(), p.x(), p.y());
}

void ImageView::leaveEvent(QEvent*)
{
    emit mouseLeft();
}

} // namespace vellaro
