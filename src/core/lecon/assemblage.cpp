#include "core/lecon/assemblage.h"

#include <map>

namespace vellaro {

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
    for (const RangeeStation& r : rangeesStations(enrs)) {
        QStringList manque;
        for (int k = lesTrois ? 0 : composante; k <= (lesTrois ? 2 : composante); ++k) {
            const int i = r.enregistrements[k];
            if (i < 0) {
                manque << QString::fromLatin1(kNomsComposantes[k]);
                continue;
            }
            const auto indice = static_cast<std::size_t>(i);
            const Enregistrement& e = enrs[indice];
            if (!places[indice].distance) {
                if (!c.sansDistance.contains(e.station))
                    c.sansDistance << e.station;
                continue;
            }
            TraceCoupe t = prepareTrace(e, places[indice], origineParDefaut, filtre);
            if (lesTrois) {
                t.composante = QString::fromLatin1(kNomsComposantes[k]);
                t.rang = k;
                t.nbRangs = 3;
            }
            c.traces.push_back(std::move(t));
            c.enregistrementDeTrace.push_back(indice);
        }
        if (!manque.isEmpty())
            c.sansComposante[manque.join(QStringLiteral(" ni "))] << r.station;
    }
    return c;
}

CleArrivees cleArrivees(const std::vector<TraceCoupe>& traces)
{
    CleArrivees cle;
    cle.reserve(traces.size());
    for (const TraceCoupe& t : traces)
        cle.emplace_back(t.distance, t.profondeur);
    return cle;
}

ArriveesCoupe calculeArriveesCoupe(const CleArrivees& cle, const ModeleExact& modele)
{
    ArriveesCoupe a;
    a.predites.resize(cle.size());
    const QStringList phases = phasesSismogrammes();
    // One computation per focus depth for all its distances: the set-up of a
    // depth costs as much as many distances.
    std::map<double, std::vector<std::size_t>> parProfondeur;
    for (std::size_t i = 0; i < cle.size(); ++i)
        parProfondeur[cle[i].second].push_back(i);
    for (const auto& [profondeur, indices] : parProfondeur) {
        std::vector<double> distances;
        for (std::size_t i : indices)
            distances.push_back(cle[i].first);
        auto arrivees = arriveesPhases(modele, profondeur, distances, phases);
        for (std::size_t k = 0; k < indices.size(); ++k)
            a.predites[indices[k]] = std::move(arrivees[k]);
    }
    const double profondeur = cle.empty() ? 0 : cle.front().second;
    for (const QString& phase : phases)
        a.branches.emplace_back(phase, branchesPhase(modele, profondeur, phase));
    return a;
}

void appliqueArrivees(DonneesCoupe& d, const ArriveesCoupe& a)
{
    for (std::size_t i = 0; i < d.traces.size() && i < a.predites.size(); ++i)
        d.traces[i].predites = a.predites[i];
    d.branches = a.branches;
}

} // namespace vellaro
