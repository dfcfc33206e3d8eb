/*
 * Turns a pointer position into a radius and an epicentral distance, and words the travel times
 * found there. litGlobe supplies the distance in whole degrees, which also indexes the exact P and
 * S tables. Those tables come from the phase computation through a one-model cache, and the longer
 * text falls back on them where the traced fan has no time.
 */
#include "core/globe/lectureglobe.h"

#include "core/globe/phases.h"
#include "core/raster/rounding.h"
#include "core/texte/duree.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace vellaro {

LectureGlobe litGlobe(const SectionGeometrie& g, double A0, int X, int Y)
{
    LectureGlobe l;
    const int dx = X - g.XCentreC;
    const int dy = Y - g.YCentreC;
    l.RCercle = roundEven(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
    // Circles snap to 25 km so that a pupil can land on round depths.
    l.RcKm = roundEven(l.RCercle / g.Ech / 25) * 25;
    // The ring reaches past the disc so that the marks drawn there still read.
    l.Surface = g.Rayon_Sphere - 2 < l.RCercle && l.RCercle < g.Rayon_Sphere + 20;

    // Polar angle clockwise from the top, then the way round from the focus.
    const double ARad = std::atan2(static_cast<double>(g.YCentreC - Y), static_cast<double>(dx));
    // This counts anticlockwise from the top: a pointer due right gives 0 - 90, hence 270. A0 runs
    // clockwise, so adding the two below yields the separation: with A0 at -30 degrees, 240,
    // folded to 120.
    int ADeg = roundEven(ARad / std::numbers::pi * 180) - 90;
    if (ADeg < 0)
        ADeg += 360;
    int Num = roundEven(std::fabs(180 * A0 / std::numbers::pi + ADeg));
    if (Num > 180)
        Num = std::abs(Num - 360);
    l.Num = Num;
    return l;
}

QString texteTempsGlobe(std::int32_t Num, std::int32_t temps)
{
    if (temps > 0)
        return QStringLiteral("Angle : %1 ° ; Temps : %2 s ").arg(Num).arg(temps);
    return QStringLiteral("Angle : %1 ° ; Pas de rai calculé").arg(Num);
}

TempsExactsGlobe calculeTempsExactsGlobe(const ModeleExact& modele)
{
    TempsExactsGlobe t;
    t.P.fill(-1);
    t.S.fill(-1);
    std::vector<double> distances(t.P.size());
    for (std::size_t d = 0; d < distances.size(); ++d)
        distances[d] = static_cast<double>(d);
    // Index and distance in degrees coincide, so results go straight back to the same slot. A
    // refused model yields empty lists and leaves every entry at -1.
    const auto arrivees = arriveesPhases(modele, 0, distances, {QStringLiteral("P"), QStringLiteral("S")});
    for (std::size_t d = 0; d < arrivees.size() && d < t.P.size(); ++d) {
        if (const ArriveePhase* p = premiereOndeDirecte(arrivees[d], Onde::P))
            t.P[d] = p->temps;
        if (const ArriveePhase* s = premiereOndeDirecte(arrivees[d], Onde::S))
            t.S[d] = s->temps;
    }
    return t;
}

const TempsExactsGlobe& MemoireTempsExacts::pour(const ModeleExact& modele)
{
    // An empty Modele differs from any model, so the first call computes. The returned reference
    // stays the same object, and its contents change when another model is asked for.
    if (Modele != modele) {
        Temps = calculeTempsExactsGlobe(modele);
        Modele = modele;
    }
    return Temps;
}

QString texteTempsGlobe(std::int32_t Num, std::optional<std::int32_t> tempsP, std::int32_t tempsS,
                        const TempsExactsGlobe* exacts)
{
    auto temps = [](std::int32_t t) {
        return t > 0 ? QStringLiteral("%1 s").arg(t) : QStringLiteral("pas de rai");
    };
    const auto d = static_cast<std::size_t>(std::clamp(Num, 0, 180));
    const double exactP = exacts ? exacts->P[d] : -1;
    const double exactS = exacts ? exacts->S[d] : -1;
    QString texte = QStringLiteral("Angle : %1 °").arg(Num);
    if (tempsP)
        texte += QStringLiteral(" ; P : ") + temps(*tempsP);
    texte += QStringLiteral(" ; S : ") + temps(tempsS);
    if (tempsS <= 0 && exactS > 0)
        texte += QStringLiteral(" ; courbe exacte ") + texteMinutesSecondes(exactS);
    // Both terms come from the same source, never one traced and one exact: with P traced at 480
    // s, no traced S, and exact times of 478 and 866 s, the delay shown is 388 s, not 386.
    if (tempsP && *tempsP > 0 && tempsS > 0)
        texte += QStringLiteral(" ; S − P : %1 s").arg(tempsS - *tempsP);
    else if (tempsP && exactP > 0 && exactS > exactP)
        texte += QStringLiteral(" ; S − P (courbe exacte) : ") + texteMinutesSecondes(exactS - exactP);
    return texte;
}

} // namespace vellaro
