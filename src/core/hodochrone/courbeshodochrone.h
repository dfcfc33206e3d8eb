#pragma once

// The exact branches and first arrivals that the hodochrone draws, for one
// model and one focus depth. Pure and thread-safe: the window runs it off the
// GUI thread.

#include "core/globe/courbeexacte.h"
#include "core/hodochrone/hodochrone.h"

namespace vellaro {

CourbesModele calculeCourbesModele(const ModeleExact& modele, double profondeurKm);

} // namespace vellaro
