#pragma once

// Exact first-arrival travel times of P waves in a spherically symmetric
// Earth, by ray theory: the ray parameter p = r sin(i) / v is constant along
// a ray, and distance and time are integrals over radius.

#include "model/celer.h"

#include <QString>

#include <array>
#include <vector>

namespace vellaro {

// One point of a velocity model at full precision. Points go by increasing
// depth; two consecutive points at the same depth are a velocity jump, and
// the velocity is linear in depth between points.
struct PointTerre {
    double profondeur = 0; // km
    double vitesseP = 0;   // km/s
};

struct ModeleExact {
    std::vector<PointTerre> points;
    double rayon = 6370; // km, the planet's radius (depth of the last point)
};

// Named by the deepest shell the ray reached.
enum class Phase { Aucune, P, PKP, PKIKP };

struct ArriveeExacte {
    double temps = -1; // s; -1 where no geometric ray arrives
    Phase phase = Phase::Aucune;
};

// One arrival per whole degree of epicentral distance, 0 to 180.
using CourbeExacte = std::array<ArriveeExacte, 181>;

// Surface focus, surface receiver, earliest arrival over all branches.
CourbeExacte calculeCourbeExacte(const ModeleExact& modele);

// A sampled table (251 samples from the surface to the centre) joined by
// straight lines, radius 6370 km.
ModeleExact modeleDepuisTable(const TableV& table);

// "P", "PKP", "PKIKP" or "-".
QString nomPhase(Phase phase);

} // namespace vellaro
