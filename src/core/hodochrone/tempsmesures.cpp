/*
 * Draws each measured time as a diagonal cross with its phase name on the travel-time plot, then a
 * legend. The marks are drawn inside a save/restore pair that confines them to the plot zone,
 * while the legend is placed from the zone's corner and the caption's measured width. With no
 * measurements nothing is drawn, legend included.
 */
#include "core/hodochrone/hodochrone.h"

#include "core/raster/draw.h"

#include <QPainter>

namespace vellaro {

void traceTempsMesures(QPainter& p, const CadreHodochrone& c, const std::vector<TempsMesure>& mesures)
{
    if (mesures.empty())
        return;
    const QFont font = rasterFont(defaultFamily(), 8);
    p.save();
    p.setClipRect(c.zone.adjusted(0, 0, 1, 1));
    p.setPen(QPen(QColor::fromRgba(kHodoMesure), 2));
    for (const TempsMesure& m : mesures) {
        const QPointF q = versPixel(c, m.degres, m.secondes);
        p.drawLine(q + QPointF(-4, -4), q + QPointF(4, 4));
        p.drawLine(q + QPointF(-4, 4), q + QPointF(4, -4));
        drawTextAA(p, static_cast<int>(q.x()) + 6, static_cast<int>(q.y()) - 12, m.phase, font, kHodoMesure);
    }
    // Drops the clip and the pen together, which is why the legend sets its pen again.
    p.restore();
    // Legend: a cross and the caption, in the plot's top-right corner, clear of the
    // other legend and of the prompt at the bottom.
    const QString texte = QStringLiteral("Temps mesurés");
    const QSize s = textSize(font, texte);
    const int x = c.zone.right() - 12 - s.width();
    const int y = c.zone.top() + 6;
    p.setPen(QPen(QColor::fromRgba(kHodoMesure), 2));
    p.drawLine(QPointF(x - 18, y + s.height() / 2.0 - 4), QPointF(x - 10, y + s.height() / 2.0 + 4));
    p.drawLine(QPointF(x - 18, y + s.height() / 2.0 + 4), QPointF(x - 10, y + s.height() / 2.0 - 4));
    drawTextAA(p, x, y, texte, font, kHodoMesure);
}

} // namespace vellaro
