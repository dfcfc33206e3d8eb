#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace vellaro {

namespace interne {

// Converting a double beyond the target's range (or NaN) to an integer is
// undefined behaviour; an absurd velocity table can carry such values onto the
// ray path, so every conversion clamps first. NaN gives 0.
template <typename Entier>
Entier arrondiBorne(double x)
{
    if (std::isnan(x))
        return 0;
    const double r = std::nearbyint(x);
    // The top limit is a power of two exactly representable as a double.
    constexpr double haut = -static_cast<double>(std::numeric_limits<Entier>::min());
    if (r >= haut)
        return std::numeric_limits<Entier>::max();
    if (r < -haut)
        return std::numeric_limits<Entier>::min();
    return static_cast<Entier>(r);
}

} // namespace interne

// Nearest integer, halves to the even neighbour: every rounding of the program
// works this way, so pixel positions and table indices match the documented values.
// Out-of-range values clamp to the integer limits.
inline int roundEven(double x)
{
    return interne::arrondiBorne<int>(x);
}

inline std::int64_t roundEven64(double x)
{
    return interne::arrondiBorne<std::int64_t>(x);
}

} // namespace vellaro
