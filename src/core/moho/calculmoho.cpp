/*
 * Derives the depth of the Moho and the ray directions from the values of the window's boxes. In
 * arrival-time mode calculeMoho first turns the two times into a delay and a crust velocity; in
 * delay mode it takes these as entered and works out the times at the end. Both modes share the
 * geometry in between, and the text functions format the results.
 */
#include "core/moho/calculmoho.h"

#include <algorithm>
#include <cmath>

namespace vellaro::moho {

double valeurBoite(double valeur, Plage plage)
{
    // An empty range skips the clamp, as std::clamp is undefined when min exceeds max.
    if (plage.max > plage.min)
        valeur = std::clamp(valeur, plage.min, plage.max);
    // Rounded through its text, as a spin box shows and reads it back.
    return QString::number(valeur, 'f', 2).toDouble();
}

QString messageErreur(ErreurMoho erreur)
{
    switch (erreur) {
    case ErreurMoho::Aucune:
        return {};
    case ErreurMoho::ReflechieAvantDirecte:
        return QStringLiteral("L'onde réfléchie met plus de temps que l'onde directe");
    case ErreurMoho::DirecteNulle:
        return QStringLiteral("Le temps d'arrivée des ondes directes doit être supérieur à zéro.");
    case ErreurMoho::CeleriteElevee:
        return QStringLiteral("La célérité des ondes P n'est pas si élevée dans la croûte.\n"
                              "Augmenter les temps ou diminuer la distance");
    case ErreurMoho::CeleriteFaible:
        return QStringLiteral("La célérité des ondes P n'est pas si faible dans la croûte\n"
                              "Diminuer les temps ou augmenter la distance");
    }
    return {};
}

QString messageSansResultat()
{
    return QStringLiteral("Décalage de temps nul : la profondeur du Moho ne peut pas être calculée.");
}

namespace {

// Length of the direct path from the focus to the seismograph.
double longueurDirecte(int ProfFoyer, int DistSismo)
{
    if (ProfFoyer == 0)
        return DistSismo;
    return std::sqrt(double(ProfFoyer) * ProfFoyer + double(DistSismo) * DistSismo);
}

} // namespace

ResultatMoho calculeMoho(const EntreesMoho& e)
{
    ResultatMoho r;
    r.deltat = e.deltat;
    r.CelerCroute = e.CelerCroute;
    r.TOD = e.TOD;
    r.TOR = e.TOR;

    if (e.ModeTA) {
        // This comes before the zero test, so two times of 0 are reported as a reflected wave that
        // is not later. The negated form also refuses a NaN.
        if (!(e.TOR > e.TOD)) {
            r.Erreur = ErreurMoho::ReflechieAvantDirecte;
            return r;
        }
        if (e.TOD <= 0.0) {
            r.Erreur = ErreurMoho::DirecteNulle;
            return r;
        }
        // Stored before the velocity checks: after a velocity error the result holds the new delay
        // but still the entered crust velocity.
        r.deltat = valeurBoite(e.TOR - e.TOD, kPlageTemps);
        const double V = longueurDirecte(e.ProfFoyer, e.DistSismo) / e.TOD;
        // The unrounded velocity is compared, so 8.004 is refused although it would round to 8.00.
        if (V > kPlageCroute.max) {
            r.Erreur = ErreurMoho::CeleriteElevee;
            return r;
        }
        if (V < kPlageCroute.min) {
            r.Erreur = ErreurMoho::CeleriteFaible;
            return r;
        }
        r.CelerCroute = valeurBoite(V, kPlageCroute);
    }

    r.DSismo = e.DistSismo;
    r.DT = r.deltat;
    r.PF = e.ProfFoyer;
    r.CC = r.CelerCroute;
    r.CM = e.CelerManteau;
    // Returns without an error but with Calcule false. A difference of 0.004 s between the arrival
    // times ends here, since it was rounded to 0.00.
    if (r.DSismo <= 0.0 || r.DT <= 0.0)
        return r;

    // Mirror the seismograph in the Moho: the reflected path is the straight
    // line from the focus to the image, longer than the direct one by CC*DT.
    const double direct = std::sqrt(r.DSismo * r.DSismo + r.PF * r.PF);
    const double reflechi = direct + r.CC * r.DT;
    // The image lies at depth 2 * ProfM - PF, the vertical leg of a right triangle with base
    // DSismo. For 20 km, a surface focus, 6 km/s and 6 s, the paths are 20 and 56 km, the leg is
    // 52.31 and the depth 26.15 km.
    r.ProfM = (std::sqrt(reflechi * reflechi - r.DSismo * r.DSismo) + r.PF) / 2.0;

    const double D = longueurDirecte(e.ProfFoyer, e.DistSismo);
    if (r.PF == 0.0) {
        r.Angle0 = 0.0;
        r.AngleBut = std::atan2(2.0 * r.ProfM, r.DSismo);
    } else {
        r.Angle0 = -std::atan2(r.PF, r.DSismo);
        // Aims at the mirror image, whose height below the focus is the leg just found less
        // another PF.
        r.AngleBut = std::atan2(2.0 * r.ProfM - r.PF, r.DSismo);
    }

    if (!e.ModeTA) {
        r.TOD = valeurBoite(D / r.CelerCroute, kPlageTemps);
        // Leg over sine gives the reflected path back: 56 km at 6 km/s is 9.33 s, against 3.33 s
        // for the direct wave. The positive delay keeps the sine above zero.
        r.TOR = valeurBoite(((2.0 * r.ProfM - r.PF) / std::sin(r.AngleBut)) / r.CelerCroute,
                            kPlageTemps);
    }
    r.Calcule = true;
    return r;
}

QString texteProfondeur(double ProfM)
{
    // Rounds for display only, 26.153 giving "26,2 km"; ProfM keeps its full precision in the
    // result.
    return formatDecimales(ProfM, 1) + QStringLiteral(" km");
}

// After "à" comes a no-break space, then an ordinary one.
QString texteArriveeDirecte(double TOD)
{
    return QStringLiteral("Arrivée des ondes P directes à\u00A0 t = ") + formatDecimales(TOD, 3)
           + QStringLiteral(" s");
}

QString texteArriveeReflechie(double TOR)
{
    return QStringLiteral("Arrivée des ondes P réfléchies à\u00A0 t = ") + formatDecimales(TOR, 3)
           + QStringLiteral(" s");
}

} // namespace vellaro::moho
