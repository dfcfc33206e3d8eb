/*
 * Runs the phase engine over one model and focus depth, and gathers both the branches to draw and
 * evenly spaced tables of first arrivals. An unusable model gives an empty result, and a model
 * without S velocities gets no S branches and no S table.
 */
#include "core/hodochrone/courbeshodochrone.h"

#include "core/globe/phases.h"

namespace vellaro {

namespace {

std::vector<ArriveeTabulee> premieres(const ModeleExact& modele, double profondeurKm,
                                      const QStringList& phases)
{
    std::vector<double> distances(static_cast<std::size_t>(kHodoNbEchantillons));
    for (int k = 0; k < kHodoNbEchantillons; ++k)
        distances[static_cast<std::size_t>(k)] = static_cast<double>(k) / kHodoPasParDegre;
    const auto arrivees = arriveesPhases(modele, profondeurKm, distances, phases);
    std::vector<ArriveeTabulee> table(distances.size());
    // Arrivals come sorted by time, so front() is the earliest. A distance without one keeps the
    // default entry.
    for (std::size_t k = 0; k < table.size() && k < arrivees.size(); ++k)
        if (!arrivees[k].empty())
            table[k] = {arrivees[k].front().temps, arrivees[k].front().phase};
    return table;
}

} // namespace

CourbesModele calculeCourbesModele(const ModeleExact& modele, double profondeurKm)
{
    CourbesModele c;
    if (!modeleExactUtilisable(modele))
        return c;
    const bool ondesS = modeleAOndesS(modele);
    for (const QString& phase : nomsBranches()) {
        if (!ondesS && (phase.startsWith(u'S') || phase.startsWith(u's')))
            continue;
        CourbePhase courbe{phase, branchesPhase(modele, profondeurKm, phase)};
        if (!courbe.branches.empty())
            c.phases.push_back(std::move(courbe));
    }
    // The core phases carry the P table on beyond the mantle P; reflections are left out, so they
    // cannot fill a shadow.
    c.premiereP = premieres(modele, profondeurKm, {QStringLiteral("P"), QStringLiteral("PKP"),
                                                   QStringLiteral("PKIKP")});
    if (ondesS)
        c.premiereS = premieres(modele, profondeurKm, {QStringLiteral("S")});
    return c;
}

} // namespace vellaro
