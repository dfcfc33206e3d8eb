#pragma once

#include "core/model/celer.h"

#include <vector>

namespace vellaro {

// Point lists of the reference Earth model (18 points) and of the uniform model.
ModeleCeler modeleReference();
ModeleCeler modeleUniforme();

// The sampled reference table, with the core starting at sample NNoyau.
TableV tableReference(int NNoyau);

// Replaces the store by the reference and uniform models and fills the two
// rows of the main window's table: the reference table and Celer0 everywhere.
void chargeModeleUsuel(std::vector<ModeleCeler>& modeles, TableV& reference, TableV& entre,
                       int NNoyau, double Celer0);

} // namespace vellaro
