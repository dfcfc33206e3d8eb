#include "core/lecon/assemblage.h"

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

} // namespace vellaro
