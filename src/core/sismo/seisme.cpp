/*
 * Merges what several records say about their earthquake into one summary, and uses that summary
 * to decide whether another record belongs with them. Records are folded in one at a time: the
 * first known origin, epicentre and depth win, while the earliest and latest starts widen. The
 * comparison uses whichever times both sides have, then the epicentres. The same summary feeds the
 * refusal message and the proposed event.
 */
#include "core/sismo/seisme.h"

#include <QDateTime>
#include <QStringList>
#include <QTimeZone>
#include <algorithm>
#include <cmath>

namespace vellaro {

void ajouteAuSeisme(SeismeDesEnregistrements& s, const Enregistrement& e)
{
    if (!s.origine)
        s.origine = e.origine;
    // Latitude and longitude are taken only as a pair from one record, so code that finds a
    // latitude here may dereference the longitude unchecked. The depth below may come from another
    // record.
    if (!s.latitude && e.latitudeEvenement && e.longitudeEvenement) {
        s.latitude = e.latitudeEvenement;
        s.longitude = e.longitudeEvenement;
    }
    if (!s.profondeur)
        s.profondeur = e.profondeurEvenement;
    // A record without segments reports a start of 0, which would pull the earliest start to 1970.
    // Both bounds are set together, so testing `debut` covers `dernierDebut`.
    if (!e.segments.empty()) {
        s.debut = s.debut ? std::min(*s.debut, e.debut()) : e.debut();
        s.dernierDebut = s.dernierDebut ? std::max(*s.dernierDebut, e.debut()) : e.debut();
    }
}

SeismeDesEnregistrements seismeDe(const std::vector<Enregistrement>& enrs)
{
    SeismeDesEnregistrements s;
    for (const Enregistrement& e : enrs)
        ajouteAuSeisme(s, e);
    return s;
}

bool debutVraisemblable(const Enregistrement& e)
{
    // Written so that a NaN refuses too.
    return !e.origine || e.segments.empty() || std::abs(e.debut() - *e.origine) <= kEcartDebutMax;
}

QString texteDebutInvraisemblable(const QString& fichier)
{
    return QStringLiteral("Dans « %1 », l'origine du séisme est à plus d'une heure du premier "
                          "échantillon : l'en-tête du fichier semble erroné.")
        .arg(fichier);
}

bool memeSeisme(const SeismeDesEnregistrements& s, const Enregistrement& e)
{
    if (!debutVraisemblable(e))
        return false;
    const bool debutConnu = !e.segments.empty();
    // The best evidence decides: two origins, else one origin against the other side's starts,
    // else starts alone. With nothing to compare, the times do not object.
    if (s.origine && e.origine) {
        if (!(std::abs(*s.origine - *e.origine) <= kEcartOrigineMax))
            return false;
    } else if (s.origine && debutConnu) {
        if (!(std::abs(e.debut() - *s.origine) <= kEcartDebutMax))
            return false;
    } else if (e.origine && s.debut) {
        // Checking the two extreme starts is enough, as those between them are no farther from the
        // origin.
        if (!(std::max(std::abs(*s.debut - *e.origine), std::abs(*s.dernierDebut - *e.origine)) <= kEcartDebutMax))
            return false;
    } else if (s.debut && debutConnu) {
        // No one knows the origin: all starts within kEcartDebutMax of one
        // time are within twice that of one another.
        if (!(std::max(*s.dernierDebut, e.debut()) - std::min(*s.debut, e.debut()) <= 2 * kEcartDebutMax))
            return false;
    }
    if (s.latitude && e.latitudeEvenement && e.longitudeEvenement
        && distanceEpicentrale(*s.latitude, *s.longitude, *e.latitudeEvenement, *e.longitudeEvenement)
               > kEcartEpicentreMax)
        return false;
    return true;
}

QString texteHeure(double origine)
{
    // Rounding to hundredths comes before the split, so 59.996 s carries to 00:01:00.00 instead of
    // showing 60 seconds.
    const long long centiemes = std::llround(origine * 100);
    // Integer division truncates towards zero, so times before 1970 need a floor: -1 hundredth
    // gives second -1 and remainder 99, shown as 23:59:59.99.
    const long long secondes = centiemes >= 0 ? centiemes / 100 : (centiemes - 99) / 100;
    const QDateTime t = QDateTime::fromSecsSinceEpoch(secondes, QTimeZone::utc());
    return t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss."))
           + QStringLiteral("%1").arg(centiemes - secondes * 100, 2, 10, QLatin1Char('0'));
}

QString texteAutreSeisme(const SeismeDesEnregistrements& coupe, const QLocale& locale)
{
    auto angle = [&locale](double v, QChar positif, QChar negatif) {
        // The letter replaces the sign: latitude -12.5 reads as 12.50° S, with the locale's
        // decimal separator.
        return locale.toString(std::abs(v), 'f', 2) + QStringLiteral("° ") + (v < 0 ? negatif : positif);
    };
    QStringList connu;
    if (coupe.origine)
        connu << QStringLiteral("origine %1 TU").arg(texteHeure(*coupe.origine));
    else if (coupe.debut)
        connu << QStringLiteral("enregistrements commençant à %1 TU").arg(texteHeure(*coupe.debut));
    if (coupe.latitude)
        connu << QStringLiteral("épicentre %1, %2")
                     .arg(angle(*coupe.latitude, u'N', u'S'), angle(*coupe.longitude, u'E', u'O'));
    const QString quoi = connu.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(connu.join(QStringLiteral(", ")));
    return QStringLiteral("Ces enregistrements ne sont pas du même séisme que la coupe%1 : "
                          "ouvrez-les dans une nouvelle coupe.")
        .arg(quoi);
}

std::optional<Evenement> evenementPropose(const std::optional<Evenement>& fixe,
                                          const std::vector<Enregistrement>& enrs)
{
    if (fixe)
        return fixe;
    const SeismeDesEnregistrements s = seismeDe(enrs);
    if (!s.origine && !s.debut)
        return std::nullopt;
    Evenement e;
    e.latitude = s.latitude.value_or(0);
    e.longitude = s.longitude.value_or(0);
    e.profondeur = s.profondeur.value_or(0);
    // Without an origin, the earliest start stands in for it; unknown coordinates and depth become
    // 0.
    e.origine = s.origine ? *s.origine : *s.debut;
    return e;
}

} // namespace vellaro
