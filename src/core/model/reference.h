#pragma once

#include "core/model/celer.h"
#include "core/model/modeles.h"

#include <vector>

namespace vellaro {

// Point lists of the reference Earth model (18 points) and of the uniform model.
ModeleCeler modeleReference();
ModeleCeler modeleUniforme();

// The start-up model: the core begins at sample kNNoyau of the reference
// table, and the entered row holds kCeler0 km/s everywhere.
inline constexpr int kNNoyau = 119;
inline constexpr double kCeler0 = 6.72;

// The sampled reference table, with the core starting at sample NNoyau.
TableV tableReference(int NNoyau);

// Replaces the store by the reference and uniform models and fills the two
// rows of the main window's table: the reference table and Celer0 everywhere.
void installeModelesUsuels(MagasinModeles& modeles, TableV& reference, TableV& entre,
                       int NNoyau, double Celer0);

// The row a tracing uses when row Modele is chosen: an entered row whose
// centre sample is 0 (an empty table file leaves one) was never filled, so
// the reference row (0) stands in for it.
int ligneTracee(int Modele, const TableV& entre);

} // namespace vellaro
