#pragma once

#include <QImage>

class QWidget;

namespace vellaro {

// The main window's picture: the globe as shown (with its circle layer), a white
// 20-pixel band under it with the title, and the graph over the top-left corner
// when it is shown (graphe may be null).
QImage composeInstantaneGlobe(const QImage& globeAffiche, const QImage* graphe);

// A window's client area below its menu bar (zoneClient, a child of fenetre),
// from its top-left corner, cropped to (W - 10) x (H - 24) for a window designed
// W x H with its menu. Whatever the window paints over the area is included.
QImage instantaneZoneClient(QWidget* fenetre, QWidget* zoneClient, int largeurFenetre,
                            int hauteurFenetre);

} // namespace vellaro
