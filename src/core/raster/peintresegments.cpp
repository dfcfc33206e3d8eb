#include "core/raster/peintresegments.h"

#include "core/raster/draw.h"
#include "core/raster/etatvectoriel.h"

namespace vellaro {

PeintreSegments::PeintreSegments(QImage& bitmap)
{
    beginPainter(Painter, bitmap);
}

void PeintreSegments::trace(const Visite& visite)
{
    for (const Segment& s : visite)
        drawLineAA(Painter, s.x1, s.y1, s.x2, s.y2, s.couleur, false);
    // QPainter leaves the upper vector state in use; the engine's next visit
    // would pay for it.
    if (!visite.vide())
        nettoieEtatAvx();
}

} // namespace vellaro
