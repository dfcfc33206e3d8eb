#pragma once

// The point models of the exact travel times (core/globe/phases.h computes
// them) and the first P arrivals of a surface focus at whole degrees.

#include "core/model/celer.h"
#include "core/model/modeleterre.h"

#include <QString>

#include <array>
#include <vector>

namespace vellaro {

// One point of a velocity model at full precision. Points go by increasing
// depth; two consecutive points at the same depth are a velocity jump, and
// the velocity is linear in depth between points.
struct PointTerre {
    double profondeur = 0; // km
    double celeriteP = 0;   // km/s
    double celeriteS = -1;  // km/s; -1 where the model gives none, 0 in a liquid
    bool operator==(const PointTerre&) const = default;
};

struct ModeleExact {
    std::vector<PointTerre> points;
    double rayon = kRT;  // km, the planet's radius (depth of the last point)
    bool operator==(const ModeleExact&) const = default;
};

// Named by the deepest shell the ray reached.
enum class TypePhase { Aucune, P, PKP, PKIKP };

struct ArriveeExacte {
    double temps = -1; // s; -1 where no geometric ray arrives
    TypePhase phase = TypePhase::Aucune;
    QString branche;   // the branch's own name, e.g. "PKPbc"; empty where none
};

// One arrival per whole degree of epicentral distance, 0 to 180.
using CourbeExacte = std::array<ArriveeExacte, 181>;

// Surface focus, surface receiver, earliest of P, PKP and PKIKP; no arrival
// where refusPhases refuses the model.
CourbeExacte calculeCourbeExacte(const ModeleExact& modele);

// A sampled table (251 samples from the surface to the centre) joined by
// straight lines, radius 6370 km, with the S velocities of `tableS` (sampled
// at the same depths; 0 is liquid) when given.
ModeleExact modeleDepuisTable(const TableV& table, const TableV* tableS = nullptr);

// The program's reference model, P and S, as the windows trace it.
ModeleExact modeleExactReference();

// The full-precision points of an Earth model file; radius its last depth.
ModeleExact modeleDepuisTerre(const ModeleTerre& terre);

// "P", "PKP", "PKIKP" or "-".
QString nomPhase(TypePhase phase);

// Depths (km) that bound the core shells, for naming phases; -1 where the
// model has none. The outer core starts below the point pair (a jump, or one
// straight segment of a sampled table) with the largest relative velocity drop
// deeper than a quarter of the radius, provided the velocity falls there by at
// least 20 %: the core-mantle boundary of any Earth-like model, while strong
// low-velocity zones of the upper mantle stay mantle. The
// inner core lies below it, where the velocity rises most over at most 150 km
// (a jump, or a few samples of a table), provided it rises by at least 4 %; it
// starts at the top of the pair where the velocity passes half that rise. A ray that turns deeper than `noyauExterne`
// is PKP, one that turns deeper than `noyauInterne` is PKIKP; a ray reflected at
// the inner-core boundary did not enter it and stays PKP.
struct LimitesNoyau {
    double noyauExterne = -1;
    double noyauInterne = -1;
};
LimitesNoyau calculeLimitesNoyau(const ModeleExact& modele);

// True when the model has a point, non-decreasing depths and velocities the
// engines accept (celeriteValide; S may also be absent, -1); the exact
// engines give no arrival otherwise.
bool modeleExactUtilisable(const ModeleExact& modele);

} // namespace vellaro
