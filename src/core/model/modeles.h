#pragma once

#include "core/model/celer.h"

#include <cstdint>
#include <vector>

namespace vellaro {

// The point-list models of one running program or one command: 0 reference,
// 1 uniform, then one per text or Earth-model file loaded. Its owner (the
// application shell, a command) hands it to the loaders and the main window.
// Models are never removed or renumbered, so a number handed out stays valid.
struct MagasinModeles {
    std::vector<ModeleCeler> Modeles;
    // The model that the last load filled; 0 until the first load.
    std::int32_t NumModeleCourant = 0;

    // P velocity of model NumModele at a depth in km, linearly interpolated
    // between the first pair of points that brackets it; -1 for a missing or
    // empty model.
    float VitesseP(std::int32_t NumModele, std::int32_t Profondeur) const;
    // The model that the last load filled.
    const ModeleCeler& courant() const;
};

} // namespace vellaro
