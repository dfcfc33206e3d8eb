/*
 * Applies sin(out) = sin(in) * V2 / V1, then restores the quadrant that asin loses, so a climbing
 * ray keeps climbing.
 */
#include "core/globe/refraction.h"

#include <cmath>
#include <numbers>

namespace vellaro {

double refracte(double incid, double V1, double V2, CotesFaisceau cotes)
{
    constexpr double pi = std::numbers::pi;
    if (V2 == V1)
        return incid;
    const double X = std::sin(incid) * V2 / V1;
    if (X == 1 || X == -1)
        return X * pi / 2;
    // At 60° with V2 / V1 = 1.2, X is about 1.04 and the ray leaves at 120°.
    if (X > 1 || X < -1)
        return pi - incid;  // total reflection
    if (incid > pi / 2)
        return pi - std::asin(X);
    if (cotes == CotesFaisceau::Deux && incid < -pi / 2)
        return -pi - std::asin(X);
    return std::asin(X);
}

} // namespace vellaro
