#pragma once

#include <QImage>

namespace vellaro {

// The main window's picture: the globe as shown (with its circle layer), a white
// 20-pixel band under it with the title, and the graph over the top-left corner
// when it is shown (graphe may be null).
QImage composeInstantaneGlobe(const QImage& globeAffiche, const QImage* graphe);

} // namespace vellaro
