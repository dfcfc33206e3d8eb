#pragma once

// Travel times of named seismic phases from a focus at any depth, in the
// model's P and S velocities: P and S turn in the mantle, p and s leave the
// focus upwards, PKPab and PKPbc (the two branches of PKP, either side of
// their caustic) and PKIKP turn in the outer and inner core, PcP and ScS
// reflect at the core's surface, PKiKP at the inner core's, SKS crosses the
// outer core as a P wave. Under a sea (a liquid layer from the surface) S
// waves leave and reach the sea floor; any other liquid shell than the outer
// core stops them.
// Pure functions, safe to call from several threads at once.

#include "core/globe/courbeexacte.h"
#include "core/model/celerites.h"

#include <QPointF>
#include <QString>
#include <QStringList>

#include <vector>

namespace vellaro {

struct ArriveePhase {
    QString phase;         // the branch's own name, e.g. "p" or "P"
    double distance = 0;   // degrees, 0..180
    double temps = 0;      // s
    double p = 0;          // ray parameter, s/rad
};

// The names arrivals and branches come under, in this order:
// P p PKPab PKPbc PKiKP PKIKP PcP S s ScS SKS.
QStringList nomsBranches();

// Names the engine accepts: those, and PKP, which stands for PKPab and PKPbc.
QStringList phasesConnues();

// True when the model has S velocities (every point's celeriteS >= 0).
bool modeleAOndesS(const ModeleExact& modele);

// Deepest focus the phases accept, km.
constexpr double kProfondeurFoyerMax = 700;

// The shallowest bottom a model may have: the Earth's centre, whatever the
// model's rounding of the radius.
constexpr double kProfondeurCentreMin = 6300;

// Why no phase can be computed in this model from a focus at this depth, as a
// French sentence for the user; empty when they can. The entry points below
// give no arrival and no branch where it is not empty.
QString refusPhases(const ModeleExact& modele, double profondeurKm);

// The rule of published tables: "P" is the earliest of p and P, "S" the
// earliest of s and S. True when a branch of this name is the direct wave.
bool estOndeDirecte(const QString& branche, Onde onde);
// True when an arrival of the branch answers a request for `phase`: the same
// name, or either direct branch for "P" or "S".
bool repondA(const QString& branche, const QString& phase);

// The earliest arrival of the direct wave among `arrivees`, or null.
const ArriveePhase* premiereOndeDirecte(const std::vector<ArriveePhase>& arrivees, Onde onde);

// Every arrival of the asked phases at a distance (degrees, folded onto
// 0..180) for a focus depth (km, 0..700), sorted by time; each phase gives the
// earliest of its branches there. Asking "P" gives the earliest of p and P
// (likewise "S" gives s or S), named by the branch that arrives. Never inf or
// NaN; an unusable model, depth or name gives no arrival. "PKP" gives each
// of its two branches where it arrives.
std::vector<ArriveePhase> arriveesPhases(const ModeleExact& modele, double profondeurKm,
                                         double distanceDeg, const QStringList& phases);

// The same for many distances at once, computing the branches once: one
// vector of arrivals per distance, in the order given.
std::vector<std::vector<ArriveePhase>> arriveesPhases(const ModeleExact& modele, double profondeurKm,
                                                      const std::vector<double>& distancesDeg,
                                                      const QStringList& phases);

// The whole travel-time branches of one phase, for drawing: polylines of
// (distance deg, time s), each one continuous branch, folded onto 0..180.
std::vector<std::vector<QPointF>> branchesPhase(const ModeleExact& modele, double profondeurKm,
                                                const QString& phase);

} // namespace vellaro
