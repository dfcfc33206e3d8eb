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
// White reads against both the cyan S rays and the black globe.
constexpr QRgb kCouleurMarqueLiquide = 0xFFFFFFFF;
constexpr double kDemiMarque = 3.0;  // pixels each side of the boundary

int echantillonRayon(double r, int RT)
{
    return std::clamp(roundEven(std::fabs(RT - r) * 250 / RT), 0, 250);
}
} // namespace

FaisceauRais::FaisceauRais(int NbTrace_, double Z0, double A0, int RT_, int DR_, double V0,
                           const SectionGeometrie& g, QRgb couleur)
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
    , ArreteLiquide(NbTrace_, false)
    , RT(RT_)
    , DR(DR_)
    , Geo(g)
    , Couleur(couleur)
{
    for (int i = 0; i < NbTrace; ++i)
        IncidR[i] = -Z0 + 2 * Z0 * i / NbTrace;
}

Visite FaisceauRais::avance(const TableV& table)
{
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
    const double rayonDebut = rrt;
    const double angleDebut = angle;

    const double R1 = std::sqrt(rrt * rrt + dz * dz - 2 * rrt * dz * std::cos(incid));
    // Rounding can push the sine a hair past 1 for a segment grazing the centre.
    const double XX = R1 > 0 ? std::clamp(std::sin(incid) * dz / R1, -1.0, 1.0) : 0.0;
    const double DA = std::asin(XX);
    angle += DA;
    incid += DA;
    if (rrt <= dz * std::cos(incid)) {
        angle += pi;
        incid += pi;
    }
    if (arreteAuLiquide(i, rayonDebut, angleDebut, R1, table, v))
        return v;
    const int RR = echantillonRayon(R1, RT);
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
        v.ajoute({double(XPrec[i]), double(YPrec[i]), double(x), double(y), Couleur});
        XPrec[i] = x;
        YPrec[i] = y;
        DeltaT[i] += DR;
    } else {
        FinTrac[i] = true;
        ++Fin;
    }
    return v;
}

bool FaisceauRais::arreteAuLiquide(int i, double r0, double a0, double r1, const TableV& table,
                                   Visite& v)
{
    // The step in km, centre at the origin, x right and y up. Its deepest
    // point may lie inside the step when the ray turns there.
    const double x0 = r0 * std::sin(a0), y0 = r0 * std::cos(a0);
    const double dx = r1 * std::sin(Angle[i]) - x0, dy = r1 * std::cos(Angle[i]) - y0;
    const double dd = dx * dx + dy * dy;
    const double scal = x0 * dx + y0 * dy;
    const double tPied = dd > 0 ? std::clamp(-scal / dd, 0.0, 1.0) : 0.0;
    const int haut = echantillonRayon(r0, RT);
    const int bas = std::max(echantillonRayon(std::hypot(x0 + tPied * dx, y0 + tPied * dy), RT),
                             echantillonRayon(r1, RT));
    int k = haut;
    while (k <= bas && !estLiquide(table[static_cast<std::size_t>(k)]))
        ++k;
    if (k > bas)
        return false;

    // Where the step goes down through the top of sample k's layer.
    const double rHaut = std::min(r0, RT - (k - 0.5) * RT / 250.0);
    const double disc = std::max(0.0, scal * scal - dd * (r0 * r0 - rHaut * rHaut));
    const double t = dd > 0 ? std::clamp((-scal - std::sqrt(disc)) / dd, 0.0, 1.0) : 0.0;
    const double xe = x0 + t * dx, ye = y0 + t * dy;
    const double re = std::hypot(xe, ye);
    const int x = roundEven(Geo.XCentreC + xe * Geo.Ech);
    const int y = roundEven(Geo.YCentreC - ye * Geo.Ech);
    v.ajoute({double(XPrec[i]), double(YPrec[i]), double(x), double(y), Couleur});
    if (re > 0) {
        const double ux = xe / re, uy = ye / re;
        const double rp = re * Geo.Ech;
        v.ajoute({Geo.XCentreC + (rp + kDemiMarque) * ux, Geo.YCentreC - (rp + kDemiMarque) * uy,
                  Geo.XCentreC + (rp - kDemiMarque) * ux, Geo.YCentreC - (rp - kDemiMarque) * uy,
                  kCouleurMarqueLiquide});
    }
    XPrec[i] = x;
    YPrec[i] = y;
    RRT[i] = re;
    Angle[i] = std::atan2(xe, ye);
    ArreteLiquide[i] = true;
    FinTrac[i] = true;
    ++Fin;
    ++TotalPas;
    ++NbPas[i];
    return true;
}

std::vector<double> FaisceauRais::tempsClasses() const
{
    std::vector<double> temps = DeltaT;
    for (int i = 0; i < NbTrace; ++i)
        if (Abandonne[i] || ArreteLiquide[i])
            temps[i] = std::numeric_limits<double>::quiet_NaN();
    return temps;
}

bool tableTracable(const TableV& table, Onde onde)
{
    if (onde == Onde::S)
        return table[0] > 0 && std::all_of(table.begin(), table.end(), [](double v) {
                   return (v > 0 || estLiquide(v)) && v <= kCeleriteMax;
               });
    return std::all_of(table.begin(), table.end(),
                       [](double v) { return celeriteValide(v, Onde::P); });
}

std::vector<std::int32_t> tempsParDistance(const std::vector<double>& AG, const std::vector<double>& B,
                                     int NbTrace, double A0)
{
    std::vector<std::int32_t> TempsParc(181, -1);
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

std::vector<ZoneOmbreDegres> zonesOmbre(const FaisceauRais& f, double A0, int largeurMin)
{
    std::vector<bool> atteint(181, false);
    atteint[0] = true;  // the focus
    auto replie = [](long long n) {
        n %= 360;
        return static_cast<std::size_t>(n > 180 ? 360 - n : n);
    };
    const std::vector<double> temps = f.tempsClasses();
    const int dernier = std::min(roundEven(f.NbTrace * 0.5 + 0.3), f.NbTrace - 1);
    double precedent = std::numeric_limits<double>::quiet_NaN();
    for (int I = 1; I <= dernier; ++I) {
        const auto i = static_cast<std::size_t>(I);
        if (!f.FinTrac[i] || std::isnan(temps[i])) {
            precedent = std::numeric_limits<double>::quiet_NaN();
            continue;
        }
        // Unfolded distance, degrees: a ray past the antipode keeps counting.
        const double u = std::fabs(A0 - f.Angle[i]) * 180 / std::numbers::pi;
        atteint[replie(roundEven64(u))] = true;
        if (!std::isnan(precedent)) {
            const double a = std::min(precedent, u), b = std::max(precedent, u);
            for (auto n = static_cast<long long>(std::ceil(a)); n <= static_cast<long long>(b); ++n)
                atteint[replie(n)] = true;
        }
        precedent = u;
    }
    std::vector<ZoneOmbreDegres> zones;
    for (int d = 0; d <= 180;) {
        if (atteint[static_cast<std::size_t>(d)]) {
            ++d;
            continue;
        }
        int fin = d;
        while (fin < 180 && !atteint[static_cast<std::size_t>(fin + 1)])
            ++fin;
        if (fin - d + 1 >= largeurMin)
            zones.push_back({d, fin});
        d = fin + 1;
    }
    return zones;
}

} // namespace vellaro
