#include "ui/output/instantane_fenetre.h"

#include "core/raster/draw.h"
#include "ui/widgets/imageview.h"

#include <QPainter>
#include <QWidget>

namespace vellaro {

QImage instantaneZoneClient(QWidget* zoneClient, int largeurFenetre, int hauteurFenetre,
                            double echelle)
{
    // Only the client area is rendered: the window around it may be any size.
    QImage image = makeBitmap(largeurFenetre - 10, hauteurFenetre - 24, 0xFFFFFFFF, echelle);
    QPainter painter(&image);
    zoneClient->render(&painter, QPoint(0, 0), QRegion(QRect(QPoint(0, 0), tailleDessin(image))));
    return image;
}

QImage instantaneZoneClient(QWidget* zoneClient, int largeurFenetre, int hauteurFenetre,
                            double echelle, std::vector<VueRedessinee> vues)
{
    // Swapped in place: the views neither repaint nor resize meanwhile.
    for (VueRedessinee& v : vues)
        std::swap(v.vue->bitmap(), v.image);
    const QImage image = instantaneZoneClient(zoneClient, largeurFenetre, hauteurFenetre, echelle);
    for (VueRedessinee& v : vues)
        std::swap(v.vue->bitmap(), v.image);
    return image;
}

} // namespace vellaro
