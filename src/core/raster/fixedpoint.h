#pragma once

#include <QPolygonF>
#include <cstdint>
#include <vector>

namespace vellaro {

// A point in 16.16 fixed point: the pixel coordinate times 65536, rounded.
struct FixedPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool operator==(const FixedPoint&) const = default;
};

std::int32_t toFixed(double pixel);
double fromFixed(std::int32_t value);
FixedPoint toFixedPoint(double x, double y);
QPolygonF toPolygon(const std::vector<FixedPoint>& points);

} // namespace vellaro
