#pragma once

// How the main ray fan is set up, shared by the window, the command line and
// the benchmark so that all three trace the very same rays.

#include "core/globe/section.h"
#include "core/model/celer.h"

#include <numbers>

namespace vellaro {

inline constexpr int kDR = 5;                        // time step of a ray, s
inline constexpr double kZ0 = std::numbers::pi / 2;  // rays leave from -Z0 to Z0 off the vertical
inline constexpr double kA0 = std::numbers::pi / 4;  // polar angle of the focus
inline constexpr int kCoteGlobe = 500;               // the square section view, pixels
inline constexpr int kMargeGlobe = 20;               // view edge to Earth's disc, pixels
inline constexpr int kNbTraceDepart = 201;

// The geometry of the section in the window's kCoteGlobe view.
SectionGeometrie geometrieSectionPrincipale();

// Why a table that tableTracable refuses is not traced.
extern const char kMessageCeleriteImpossible[];

} // namespace vellaro
