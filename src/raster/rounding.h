#pragma once

#include <cmath>
#include <cstdint>

namespace vellaro {

// Nearest integer, halves to the even neighbour: every rounding of the program
// works this way, so pixel positions and table indices match the documented values.
inline int roundEven(double x)
{
    return static_cast<int>(std::nearbyint(x));
}

inline std::int64_t roundEven64(double x)
{
    return static_cast<std::int64_t>(std::nearbyint(x));
}

} // namespace vellaro
