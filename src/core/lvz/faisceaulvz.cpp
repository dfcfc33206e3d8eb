#include "core/lvz/faisceaulvz.h"

#include "core/globe/refraction.h"
#include "core/raster/rounding.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vellaro {

FaisceauLvz::FaisceauLvz(const std::vector<float>& V_, const GeometrieLvz& g, int ProfFoyer,
                         int NbTrace_)
    : V(V_)
    , G(g)
    , NbTrace(NbTrace_)
{
    Ech = G.Zoom;
    A0 = angleFoyer(G);
    Z0 = std::numbers::pi;
    Foyer = calculePointFoyer(G, Ech, A0, ProfFoyer);
    const double YIni = kRTLvz - ProfFoyer;

    const auto n = idx(NbTrace);
    // Every ray starts at the surface velocity, whatever the focus depth, so the
    // first step refracts into the velocity of the depth it reaches.
    RRT.assign(n, YIni);
    DZRR.assign(n, V[0] * DR2);
    IncidR.resize(n);
    for (int i = 0; i < NbTrace; ++i)
        IncidR[idx(i)] = i * Z0 / NbTrace;
    Angle.assign(n, A0);
    NRR1.assign(n, V[0]);
    XPrec.assign(n, Foyer.XF);
    YPrec.assign(n, Foyer.YF);
    NbPas.assign(n, 0);
    FinTrac.assign(n, false);
    Surface.assign(n, false);
}

Visite FaisceauLvz::avance()
{
    const int i = Prochain;
    Prochain = (i + 1) % NbTrace;
    Visite v = visite(i);
    v.finPasse = Prochain == 0;
    return v;
}

Visite FaisceauLvz::visite(int i)
{
    Visite v;
    const auto k = idx(i);
    if (FinTrac[k])
        return v;
    ++Pas;
    const double R1 = std::sqrt(RRT[k] * RRT[k] + DZRR[k] * DZRR[k]
                                - 2 * RRT[k] * DZRR[k] * std::cos(IncidR[k]));
    // The direction is kept: only the local downward radius turns by DA.
    // Rounding can push the sine a hair past 1; asin would then give NaN.
    const double DA = std::asin(std::clamp(std::sin(IncidR[k]) * DZRR[k] / R1, -1.0, 1.0));
    Angle[k] += DA;
    IncidR[k] += DA;

    const int RR = std::clamp(roundEven(std::fabs(kRTLvz - R1) * DCCIQ / kRTLvz), 0,
                              static_cast<int>(V.size()) - 1);
    const double N = V[idx(RR)];
    DZRR[k] = N * DR2;
    IncidR[k] = refracte(IncidR[k], NRR1[k], N, CotesFaisceau::Droite);
    NRR1[k] = N;
    RRT[k] = R1;
    ++NbPas[k];

    // NaN passes neither end test below; neither does a ray that cannot advance.
    if (!std::isfinite(R1) || NbPas[k] >= kMaxPas) {
        FinTrac[k] = true;
        ++Fin;
        return v;
    }
    if (R1 >= kRTLvz) {
        // Back at the surface: the last step is not drawn.
        FinTrac[k] = true;
        Surface[k] = true;
        ++Fin;
        return v;
    }
    const double Px = G.XCentreC + R1 * Ech * std::sin(Angle[k]);
    const double Py = G.YCentreC - R1 * Ech * std::cos(Angle[k]);
    const int X = roundEven(Px);
    const int Y = roundEven(Py);
    // The step that leaves the view is drawn too; the drawer clips it.
    v.ajoute({double(XPrec[k]), double(YPrec[k]), double(X), double(Y), 0xFFFF0000});
    if (Px < 0 || Px > G.Largeur || Py < 0 || Py > G.Hauteur) {
        FinTrac[k] = true;
        ++Fin;
    }
    XPrec[k] = X;
    YPrec[k] = Y;
    return v;
}

void FaisceauLvz::acheve()
{
    while (!termine())
        avance();
}

} // namespace vellaro
