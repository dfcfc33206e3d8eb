// Placeholder engine: the chord of a uniform sphere at the table's mean
// velocity, every arrival named P. The real engine replaces this file.

#include "globe/courbeexacte.h"

#include <cmath>
#include <numbers>

namespace vellaro {

CourbeExacte calculeCourbeExacte(const ModeleExact& modele)
{
    CourbeExacte courbe{};
    if (modele.points.empty())
        return courbe;
    double somme = 0;
    for (const PointTerre& p : modele.points)
        somme += p.vitesseP;
    const double v = somme / static_cast<double>(modele.points.size());
    if (!(v > 0))
        return courbe;
    for (int d = 0; d <= 180; ++d) {
        const double delta = d * std::numbers::pi / 180;
        courbe[static_cast<std::size_t>(d)] = {2 * modele.rayon * std::sin(delta / 2) / v,
                                               Phase::P};
    }
    return courbe;
}

ModeleExact modeleDepuisTable(const TableV& table)
{
    ModeleExact m;
    m.rayon = 6370;
    for (std::size_t i = 0; i < table.size(); ++i)
        m.points.push_back({static_cast<double>(i) * 6370.0 / 250.0, table[i]});
    return m;
}

QString nomPhase(Phase phase)
{
    switch (phase) {
    case Phase::P: return QStringLiteral("P");
    case Phase::PKP: return QStringLiteral("PKP");
    case Phase::PKIKP: return QStringLiteral("PKIKP");
    case Phase::Aucune: break;
    }
    return QStringLiteral("-");
}

} // namespace vellaro
