#pragma once

#include <QImage>

class QWidget;

namespace vellaro {

// A window's client area below its menu bar (zoneClient, a child of fenetre),
// from its top-left corner, cropped to (W - 10) x (H - 24) for a window designed
// W x H with its menu. Whatever the window paints over the area is included.
QImage instantaneZoneClient(QWidget* fenetre, QWidget* zoneClient, int largeurFenetre,
                            int hauteurFenetre);

} // namespace vellaro
