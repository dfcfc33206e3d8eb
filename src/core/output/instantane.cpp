/*
 * Stacks the globe, a captioned white band and an optional graph into one new bitmap, working in
 * design pixels so that a scaled globe keeps its layout.
 */
#include "core/output/instantane.h"

#include "core/raster/draw.h"

#include <QPainter>

namespace vellaro {

QImage composeInstantaneGlobe(const QImage& globeAffiche, const QImage* graphe)
{
    // A finer globe keeps its design size and gives the caption its scale.
    const int w = tailleDessin(globeAffiche).width();
    const int h = tailleDessin(globeAffiche).height();
    QImage image = makeBitmap(w, h + 20, 0xFFFFFFFF, globeAffiche.devicePixelRatio());
    QPainter painter;
    beginPainter(painter, image);
    painter.drawImage(0, 0, globeAffiche);
    painter.fillRect(QRect(0, h, w, 20), Qt::white);
    QFont font = rasterFont(defaultFamily(), 10);
    font.setUnderline(true);
    drawTextAA(painter, 30, h, QStringLiteral("Coupe du globe terrestre"), font, 0xFF000000);
    if (graphe) {
        // Source mode replaces the globe's pixels instead of blending, so transparent parts of the
        // graph do not let the globe show through.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(0, 0, *graphe);
    }
    return image;
}

} // namespace vellaro
