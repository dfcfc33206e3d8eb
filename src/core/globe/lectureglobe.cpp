#include "core/globe/lectureglobe.h"

#include "core/raster/rounding.h"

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

QString texteTempsGlobe(std::int32_t Num, std::optional<std::int32_t> tempsP, std::int32_t tempsS)
{
    auto temps = [](std::int32_t t) {
        return t > 0 ? QStringLiteral("%1 s").arg(t) : QStringLiteral("pas de rai");
    };
    QString texte = QStringLiteral("Angle : %1 °").arg(Num);
    if (tempsP)
        texte += QStringLiteral(" ; P : ") + temps(*tempsP);
    texte += QStringLiteral(" ; S : ") + temps(tempsS);
    if (tempsP && *tempsP > 0 && tempsS > 0)
        texte += QStringLiteral(" ; S − P : %1 s").arg(tempsS - *tempsP);
    return texte;
}

} // namespace vellaro
