#pragma once

#include <QImage>

class QWidget;

namespace vellaro {

// A window's client area below its menu bar (zoneClient, a child of fenetre),
// from its top-left corner, cropped to (W - 10) x (H - 24) for a window designed
// W x H with its menu. Whatever the area paints over its children is included.
// `echelle` device pixels per pixel: the controls and text rendered finer.
QImage instantaneZoneClient(QWidget* zoneClient, int largeurFenetre, int hauteurFenetre,
                            double echelle = 1.0);

} // namespace vellaro
