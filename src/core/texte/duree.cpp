#include "core/texte/duree.h"

#include <algorithm>
#include <cmath>

namespace vellaro {

MinutesSecondes minutesSecondes(double secondes)
{
    // Beyond ±1e15 s (30 million years) llround would overflow; no time the
    // program shows comes near, but a broken file's header may.
    const double borne = std::isnan(secondes) ? 0.0 : std::clamp(secondes, -1e15, 1e15);
    const long long total = std::llround(std::abs(borne));
    return {borne < 0 && total > 0, total / 60, static_cast<int>(total % 60)};
}

QString texteMinutesSecondes(double secondes)
{
    const MinutesSecondes m = minutesSecondes(secondes);
    const QString signe = m.negatif ? QStringLiteral("-") : QString();
    if (m.minutes == 0)
        return signe + QStringLiteral("%1 s").arg(m.secondes);
    return signe + QStringLiteral("%1 min %2 s").arg(m.minutes).arg(m.secondes);
}

} // namespace vellaro
