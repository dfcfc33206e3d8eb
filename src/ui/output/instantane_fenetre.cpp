#include "ui/output/instantane_fenetre.h"

#include "core/raster/draw.h"

#include <QPainter>
#include <QWidget>

namespace vellaro {

QImage instantaneZoneClient(QWidget* fenetre, QWidget* zoneClient, int largeurFenetre,
                            int hauteurFenetre)
{
    QImage fenetreEntiere = makeBitmap(fenetre->width(), fenetre->height(), 0xFFFFFFFF);
    {
        QPainter painter(&fenetreEntiere);
        fenetre->render(&painter);
    }
    const QPoint origine = zoneClient->mapTo(fenetre, QPoint(0, 0));
    QImage image = makeBitmap(largeurFenetre - 10, hauteurFenetre - 24, 0xFFFFFFFF);
    QPainter painter(&image);
    painter.drawImage(QPoint(0, 0), fenetreEntiere, QRect(origine, image.size()));
    return image;
}

} // namespace vellaro
