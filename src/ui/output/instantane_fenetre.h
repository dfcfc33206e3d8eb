#pragma once

#include <QImage>
#include <vector>

class QWidget;

namespace vellaro {

class ImageView;

// A window's client area below its menu bar (zoneClient, a child of fenetre),
// from its top-left corner, cropped to (W - 10) x (H - 24) for a window designed
// W x H with its menu. Whatever the area paints over its children is included.
// `echelle` device pixels per pixel: the controls and text rendered finer.
QImage instantaneZoneClient(QWidget* zoneClient, int largeurFenetre, int hauteurFenetre,
                            double echelle = 1.0);

// The same with the bitmaps that some views show replaced meanwhile: pictures
// redrawn at `echelle`, so that they come out finer rather than enlarged.
struct VueRedessinee {
    ImageView* vue;
    QImage image;
};
QImage instantaneZoneClient(QWidget* zoneClient, int largeurFenetre, int hauteurFenetre,
                            double echelle, std::vector<VueRedessinee> vues);

} // namespace vellaro
