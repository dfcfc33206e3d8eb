#include "core/raster/peintresegments.h"

#include "core/raster/draw.h"

namespace vellaro {

PeintreSegments::PeintreSegments(QImage& bitmap)
{
    beginPainter(Painter, bitmap);
}

void PeintreSegments::trace(const Visite& visite)
{
    for (const Segment& s : visite)
        drawLineAA(Painter, s.x1, s.y1, s.x2, s.y2, s.couleur, false);
}

} // namespace vellaro
