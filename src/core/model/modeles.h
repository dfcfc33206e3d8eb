#pragma once

#include "core/model/celer.h"

#include <cstdint>
#include <vector>

namespace vellaro {

// The global store of point-list models: 0 reference, 1 uniform, then one per
// text file loaded. Models are never removed or renumbered while the program runs.
extern std::vector<ModeleCeler> Modeles;
// The model that the last text load filled; 0 until the first load.
extern std::int32_t NumModeleCourant;

// P velocity of model NumModele at a depth in km, linearly interpolated between
// the first pair of points that brackets it; -1 for a missing or empty model.
float VitesseP(std::int32_t NumModele, std::int32_t Profondeur);

} // namespace vellaro
