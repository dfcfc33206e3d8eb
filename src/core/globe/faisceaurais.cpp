/*
 * Steps a fan of rays through the globe section at a fixed time increment, then turns exit angles
 * and times into a travel-time table. A ray's state sits at the same index in parallel vectors,
 * which each visit updates in place. A caller repeats avance until termine is true; only then are
 * the angles and times that tempsParDistance reads final. tempsParcours runs that whole sequence
 * without drawing.
 */
#include "core/globe/faisceaurais.h"

#include "core/globe/refraction.h"
#include "core/globe/reglagesglobe.h"
#include "core/raster/rounding.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace vellaro {

namespace {
constexpr QRgb kCouleurRai = 0xFFFF0000;
}

FaisceauRais::FaisceauRais(int NbTrace_, double Z0, double A0, int RT_, int DR_, double V0,
                           const SectionGeometrie& g)
    : NbTrace(NbTrace_)
    , RRT(NbTrace_, RT_)
    , DZRR(NbTrace_, DR_ * V0)
    , IncidR(NbTrace_)
    , Angle(NbTrace_, A0)
    , NRR1(NbTrace_, V0)
    , XPrec(NbTrace_, g.XCentreC + roundEven(RT_ * g.Ech * std::sin(A0)))
    , YPrec(NbTrace_, g.YCentreC - roundEven(RT_ * g.Ech * std::cos(A0)))
    , FinTrac(NbTrace_, false)
    , DeltaT(NbTrace_, 0.0)
    , NbPas(NbTrace_, 0)
    , Abandonne(NbTrace_, false)
    , RT(RT_)
    , DR(DR_)
    , Geo(g)
{
    // Incidences stop just short of +Z0: with 60 rays, ray 0 leaves at -Z0, ray 30 straight down
    // and ray 59 at 29/30 of Z0.
    for (int i = 0; i < NbTrace; ++i)
        IncidR[i] = -Z0 + 2 * Z0 * i / NbTrace;
}

Visite FaisceauRais::avance(const TableV& table)
{
    // A finished ray keeps its turn and yields no segment, so finPasse still marks the end of
    // every pass.
    const int i = Prochain;
    Prochain = (i + 1) % NbTrace;
    Visite v = visite(i, table);
    v.finPasse = Prochain == 0;
    return v;
}

Visite FaisceauRais::visite(int i, const TableV& table)
{
    Visite v;
    if (FinTrac[i])
        return v;
    constexpr double pi = std::numbers::pi;
    double& rrt = RRT[i];
    double& dz = DZRR[i];
    double& incid = IncidR[i];
    double& angle = Angle[i];

    // Law of cosines in the triangle of the centre and both ends of the step; the law of sines
    // then gives DA, the angle the step spans at the centre.
    const double R1 = std::sqrt(rrt * rrt + dz * dz - 2 * rrt * dz * std::cos(incid));
    // Rounding can push the sine a hair past 1 for a segment grazing the centre.
    const double XX = R1 > 0 ? std::clamp(std::sin(incid) * dz / R1, -1.0, 1.0) : 0.0;
    const double DA = std::asin(XX);
    angle += DA;
    incid += DA;
    // asin stops at a quarter turn. A vertical ray at radius 30 with a step of 50 ends at radius
    // 20 with DA = 0, and the half turn puts it on the far side, heading outward.
    if (rrt <= dz * std::cos(incid)) {
        angle += pi;
        incid += pi;
    }
    // Sample 0 is the surface and 250 the centre; half the radius gives 125.
    const int RR = std::clamp(roundEven(std::fabs(RT - R1) * 250 / RT), 0, 250);
    const double N = table[static_cast<std::size_t>(RR)];
    dz = DR * N;
    incid = refracte(incid, NRR1[i], N, CotesFaisceau::Deux);
    NRR1[i] = N;
    rrt = R1;
    ++TotalPas;
    ++NbPas[i];

    // A non-finite radius (an absurd table overflowed the step) passes neither
    // end test, and a ray caught in a broken table may circle for ever: both
    // end here, unclassified.
    if (!std::isfinite(rrt) || (rrt < RT && NbPas[i] >= kMaxPas)) {
        Abandonne[i] = true;
        FinTrac[i] = true;
        ++Fin;
        return v;
    }
    if (rrt < RT) {
        const int x = roundEven(rrt * Geo.Ech * std::sin(angle) + Geo.XCentreC);
        const int y = roundEven(Geo.YCentreC - rrt * Geo.Ech * std::cos(angle));
        v.ajoute({double(XPrec[i]), double(YPrec[i]), double(x), double(y), kCouleurRai});
        XPrec[i] = x;
        YPrec[i] = y;
        DeltaT[i] += DR;
    } else {
        // The step that reaches the surface adds neither time nor segment: with DR = 5, a ray
        // leaving on its 100th step keeps 495 s.
        FinTrac[i] = true;
        ++Fin;
    }
    return v;
}

std::vector<double> FaisceauRais::tempsClasses() const
{
    std::vector<double> temps = DeltaT;
    for (int i = 0; i < NbTrace; ++i)
        if (Abandonne[i])
            temps[i] = std::numeric_limits<double>::quiet_NaN();
    return temps;
}

bool tableTracable(const TableV& table)
{
    return std::all_of(table.begin(), table.end(),
                       [](double v) { return celeriteValide(v, Onde::P); });
}

std::vector<std::int32_t> tempsParDistance(const std::vector<double>& AG, const std::vector<double>& B,
                                     int NbTrace, double A0)
{
    std::vector<std::int32_t> TempsParc(181, -1);
    // For 60 rays this is 30, the vertical ray. The cap matters for a single ray, where rounding
    // gives 1, past the end.
    const int dernier = std::min(roundEven(NbTrace * 0.5 + 0.3), NbTrace - 1);
    for (int I = 1; I <= dernier; ++I) {
        const double TPS = B[I];
        if (std::isnan(TPS))
            continue;
        // A ray that went past the antipode lands at 360 degrees minus its distance.
        std::int64_t Num = roundEven64(std::fabs(A0 - AG[I]) * 180 / std::numbers::pi) % 360;
        if (Num > 180)
            Num = 360 - Num;
        std::int32_t& t = TempsParc[static_cast<std::size_t>(Num)];
        if (TPS < t || t == -1)
            t = roundEven(TPS);
    }
    return TempsParc;
}

std::vector<std::int32_t> tempsParcours(const TableV& table, int NbTrace)
{
    FaisceauRais f(NbTrace, kZ0, kA0, kRT, kDR, table[0], geometrieSectionPrincipale());
    while (!f.termine())
        f.avance(table);
    return tempsParDistance(f.Angle, f.tempsClasses(), NbTrace, kA0);
}

} // namespace vellaro
