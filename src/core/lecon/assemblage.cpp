/*
 * Turns the lesson's records into traces ready to draw, and notes the stations left out and why.
 * Placements are computed first, since whether any record has a distance decides both the time
 * zero and the row order. Rows of up to three components are then walked, and each record found is
 * prepared, reported as unplaced, or counted as missing.
 */
#include "core/lecon/assemblage.h"

#include <algorithm>

namespace vellaro {

namespace {

// Rows by station code, then network; a station's components stay Z, N, E.
std::vector<RangeeStation> rangeesParStation(const std::vector<Enregistrement>& enrs)
{
    std::vector<RangeeStation> rangees = rangeesStations(enrs);
    // The key comes from the first component present, upper-cased so that case does not affect the
    // order. A row without records gets empty strings and sorts first.
    auto cle = [&](const RangeeStation& r) {
        for (int i : r.enregistrements)
            if (i >= 0)
                return std::pair(enrs[static_cast<std::size_t>(i)].station.toUpper(),
                                 enrs[static_cast<std::size_t>(i)].reseau.toUpper());
        return std::pair(QString(), QString());
    };
    std::stable_sort(rangees.begin(), rangees.end(),
                     [&](const RangeeStation& a, const RangeeStation& b) { return cle(a) < cle(b); });
    return rangees;
}

} // namespace

CoupeAssemblee assembleCoupe(const Lecon& lecon, int composante, const FiltreBande& filtre)
{
    CoupeAssemblee c;
    const std::vector<Enregistrement>& enrs = lecon.enregistrements();
    std::vector<Placement> places;
    places.reserve(enrs.size());
    for (std::size_t i = 0; i < enrs.size(); ++i)
        places.push_back(lecon.placement(i));
    const double origineParDefaut = lecon.origineParDefaut();
    const bool lesTrois = composante == kLesTroisComposantes;
    // The emptiness test matters because none_of is true on an empty range, which would give an
    // empty lesson a UTC zero.
    if (!enrs.empty()
        && std::none_of(places.begin(), places.end(), [](const Placement& p) { return p.distance.has_value(); }))
        c.zeroUTC = origineParDefaut;
    if (c.zeroUTC)
        // One zero for all, so that equal instants line up across the rows;
        // a file's origin, without its epicentre, would shift its record alone.
        for (Placement& p : places)
            p = {};
    for (const RangeeStation& r : c.zeroUTC ? rangeesParStation(enrs) : rangeesStations(enrs)) {
        QStringList manque;
        // Runs over 0 to 2 for the three together, otherwise over the one component asked for.
        for (int k = lesTrois ? 0 : composante; k <= (lesTrois ? 2 : composante); ++k) {
            const int i = r.enregistrements[k];
            if (i < 0) {
                manque << QString::fromLatin1(kNomsComposantes[k]);
                continue;
            }
            const auto indice = static_cast<std::size_t>(i);
            const Enregistrement& e = enrs[indice];
            if (!places[indice].distance && !c.zeroUTC) {
                // Several components of one station can arrive here, so its name is added once.
                if (!c.sansDistance.contains(e.station))
                    c.sansDistance << e.station;
                continue;
            }
            TraceCoupe t = prepareTrace(e, places[indice], origineParDefaut, filtre);
            if (lesTrois) {
                t.composante = QString::fromLatin1(kNomsComposantes[k]);
                t.rang = k;
                // The count stays 3 even if a component is missing, so the others keep their rank.
                t.nbRangs = 3;
            }
            // These two lists must grow together: the same index links a trace to its record.
            c.traces.push_back(std::move(t));
            c.enregistrementDeTrace.push_back(indice);
        }
        // A station lacking both N and E is filed under the single key "N ni E".
        if (!manque.isEmpty())
            c.sansComposante[manque.join(QStringLiteral(" ni "))] << r.station;
    }
    return c;
}

} // namespace vellaro
