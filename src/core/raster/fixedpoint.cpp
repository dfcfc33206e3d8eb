/*
 * Converts pixel coordinates between doubles and 16.16 integers, and lists of such points into Qt
 * polygons.
 */
#include "core/raster/fixedpoint.h"

#include <cmath>

namespace vellaro {

std::int32_t toFixed(double pixel)
{
    // 1.5 becomes 98304. The product must fit 32 bits, so pixels must stay between -32768 and just
    // under 32768.
    return static_cast<std::int32_t>(std::nearbyint(pixel * 65536.0));
}

double fromFixed(std::int32_t value)
{
    return value / 65536.0;
}

FixedPoint toFixedPoint(double x, double y)
{
    return {toFixed(x), toFixed(y)};
}

QPolygonF toPolygon(const std::vector<FixedPoint>& points)
{
    QPolygonF poly;
    poly.reserve(static_cast<qsizetype>(points.size()));
    for (const FixedPoint& p : points)
        poly.append(QPointF(fromFixed(p.x), fromFixed(p.y)));
    return poly;
}

} // namespace vellaro
