#include "core/globe/phases.h"

#include <algorithm>
#include <cmath>

namespace vellaro {

QStringList phasesConnues()
{
    return {QStringLiteral("P"),   QStringLiteral("p"), QStringLiteral("PKP"),
            QStringLiteral("PKIKP"), QStringLiteral("PcP"), QStringLiteral("S"),
            QStringLiteral("s"),   QStringLiteral("ScS"), QStringLiteral("SKS")};
}

bool modeleAOndesS(const ModeleExact& modele)
{
    return !modele.points.empty()
           && std::all_of(modele.points.begin(), modele.points.end(),
                          [](const PointTerre& p) { return p.celeriteS >= 0; });
}

std::vector<ArriveePhase> arriveesPhases(const ModeleExact& modele, double profondeurKm,
                                         double distanceDeg, const QStringList& phases)
{
    return arriveesPhases(modele, profondeurKm, std::vector<double>{distanceDeg}, phases).front();
}

std::vector<std::vector<ArriveePhase>> arriveesPhases(const ModeleExact&, double,
                                                      const std::vector<double>& distancesDeg,
                                                      const QStringList&)
{
    return std::vector<std::vector<ArriveePhase>>(distancesDeg.size());
}

std::vector<std::vector<QPointF>> branchesPhase(const ModeleExact&, double, const QString&)
{
    return {};
}

} // namespace vellaro
