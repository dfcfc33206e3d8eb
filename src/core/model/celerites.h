#pragma once

// The one rule on velocities that every reader and every engine applies, so
// that no file can feed the engines a speed that stalls or overflows them.

#include <QString>

namespace vellaro {

// No rock is slower than mud or faster than anything a pupil may imagine;
// beyond these a ray's step underflows or overflows.
inline constexpr double kCeleriteMin = 0.1;     // km/s
inline constexpr double kCeleriteMax = 1000.0;  // km/s
// What a reader stores for an absent or unconvertible value.
inline constexpr double kCeleriteAbsente = -1.0;

enum class Onde { P, S };

// True for a velocity the engines can trust: finite, kCeleriteMin to
// kCeleriteMax; an S velocity may also be 0, a liquid.
bool celeriteValide(double v, Onde onde);

// The same rule for a value as a reader keeps it: kCeleriteAbsente is allowed
// too, since it marks "no value" rather than a speed.
bool celeriteLueAdmise(double v, Onde onde);

// Why a value breaks celeriteLueAdmise, in French, to follow "ligne N : ";
// empty when it holds.
QString refusCelerite(double v, Onde onde);

} // namespace vellaro
