/*
 * Decides whether a velocity is usable and words the refusal in French. The three checks build on
 * one another, so a changed limit reaches the test and the message together.
 */
#include "core/model/celerites.h"

#include <QLocale>
#include <cmath>

namespace vellaro {

bool celeriteValide(double v, Onde onde)
{
    if (onde == Onde::S && v == 0)
        return true;
    // The finite test also rejects NaN and infinities.
    return std::isfinite(v) && v >= kCeleriteMin && v <= kCeleriteMax;
}

bool celeriteLueAdmise(double v, Onde onde)
{
    return v == kCeleriteAbsente || celeriteValide(v, onde);
}

QString refusCelerite(double v, Onde onde)
{
    if (celeriteLueAdmise(v, onde))
        return {};
    const QString nom = onde == Onde::P ? QStringLiteral("P") : QStringLiteral("S");
    if (!std::isfinite(v))
        return QStringLiteral("la célérité %1 n'est pas un nombre fini").arg(nom);
    // A fixed French locale writes the decimal comma whatever the system's language, as in 0,1.
    const QLocale francais(QLocale::French);
    return QStringLiteral("la célérité %1 vaut %2 km/s, hors des valeurs possibles (%3 à %4 km/s%5)")
        .arg(nom, francais.toString(v, 'g', 6), francais.toString(kCeleriteMin),
             francais.toString(kCeleriteMax),
             onde == Onde::S ? QStringLiteral(", ou 0 pour un liquide") : QString());
}

} // namespace vellaro
