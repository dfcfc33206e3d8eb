#pragma once

#include <QImage>
#include <QPoint>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

namespace vellaro {

// A bitmap shown over an image view, at the same pixel coordinates.
struct ImageLayer {
    QImage Bitmap;
    QPoint Location;     // top-left corner in design pixels
    bool Visible = true;
    bool Blend = true;   // honour the layer's alpha, else copy it opaque
};

// Shows a 32-bit bitmap from its top-left corner and composes an ordered list
// of layers over it. Mouse positions are reported in the bitmap's design pixels.
//
// A window that scales its content gives the view its factor: the bitmap's
// design size then covers that many times as many logical pixels. A bitmap
// drawn at echelle() device pixels per design pixel shows one to one on the
// screen; any other is resampled to fit, as while a drawing that cannot
// change bitmaps runs on.
class ImageView : public QWidget {
    Q_OBJECT
public:
    explicit ImageView(QWidget* parent = nullptr);

    QImage& bitmap() { return Fond; }
    const QImage& bitmap() const { return Fond; }
    void setBitmap(const QImage& image);

    void setFacteur(double facteur);
    double facteur() const { return Facteur; }
    // Device pixels per design pixel at which to draw for this view: the
    // window's factor times the screen's.
    double echelle() const;

    // Puts dessin(echelle()) in place of a bitmap drawn at another scale.
    void redessineAEchelle(const std::function<QImage(double)>& dessin);

    // Layers are composed in list order: the last one is on top.
    ImageLayer* addLayer();
    void bringToFront(ImageLayer* layer);
    const std::vector<std::unique_ptr<ImageLayer>>& layers() const { return Couches; }

    // The bitmap with its visible layers composed over it, as shown on screen.
    QImage composed() const;

    // Repaints at once, without waiting for the event loop; a zone given in
    // the bitmap's device pixels limits the repaint to it (nothing when it is
    // empty).
    void repaintNow();
    void repaintNow(const QRect& zone);

signals:
    void mouseMoved(Qt::MouseButtons buttons, int x, int y);
    void mousePressed(Qt::MouseButton button, int x, int y);
    void mouseLeft();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void composeLayers(QPainter& painter, double facteur) const;
    QPoint versDessin(const QPointF& position) const;

    QImage Fond;
    double Facteur = 1.0;
    std::vector<std::unique_ptr<ImageLayer>> Couches;
};

} // namespace vellaro
