#include "core/globe/courbeexacte.h"

#include "core/globe/phases.h"
#include "core/model/celerites.h"
#include "core/model/ondess.h"
#include "core/model/reference.h"
#include "core/raster/etatvectoriel.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vellaro {

namespace {

constexpr double kPi = std::numbers::pi;


// One layer between two points of different depths; v = a + b r inside.
struct Couche {
    double rHaut, rBas;
    double vHaut, vBas;
    double a, b;
    double etaHaut, etaBas; // r / v at both ends
    double profHaut, profBas;
};

// Radius-ordered layers from the surface down; empty when unusable.
std::vector<Couche> couches(const ModeleExact& modele)
{
    std::vector<Couche> resultat;
    if (!modeleExactUtilisable(modele))
        return resultat;
    std::vector<PointTerre> pts;
    for (const PointTerre& p : modele.points)
        pts.push_back({std::min(p.profondeur, modele.rayon), p.celeriteP});
    // Below the last point the velocity stays that of the last point.
    if (pts.back().profondeur < modele.rayon)
        pts.push_back({modele.rayon, pts.back().celeriteP});
    // Above the first point too, as in the phase engine.
    if (pts.front().profondeur > 0)
        pts.insert(pts.begin(), {0, pts.front().celeriteP});
    for (std::size_t k = 0; k + 1 < pts.size(); ++k) {
        const PointTerre& h = pts[k];
        const PointTerre& l = pts[k + 1];
        if (l.profondeur <= h.profondeur)
            continue;
        Couche c;
        c.profHaut = h.profondeur;
        c.profBas = l.profondeur;
        c.rHaut = modele.rayon - h.profondeur;
        c.rBas = modele.rayon - l.profondeur;
        c.vHaut = h.celeriteP;
        c.vBas = l.celeriteP;
        c.b = (c.vHaut - c.vBas) / (c.rHaut - c.rBas);
        c.a = c.vBas - c.b * c.rBas;
        c.etaHaut = c.rHaut / c.vHaut;
        c.etaBas = c.rBas / c.vBas;
        resultat.push_back(c);
    }
    return resultat;
}

// Gauss-Legendre, 8 nodes on [-1, 1].
constexpr double kNoeuds[4] = {0.1834346424956498, 0.5255324099163290, 0.7966664774136267,
                               0.9602898564975363};
constexpr double kPoids[4] = {0.3626837833783620, 0.3137066458778873, 0.2223810344533745,
                              0.1012285362903763};

// t such that eta = p cosh t, written to keep its precision near eta = p.
double parametreT(double eta, double p)
{
    const double racine = std::sqrt(std::max(0.0, (eta - p) * (eta + p)));
    return std::log((eta + racine) / p);
}

// Distance and time across a layer from eta1 to eta2 (one may be the turning
// point eta = p). With eta = p cosh t, d(eta) / sqrt(eta^2 - p^2) = dt and
// dr / r = d(eta) / (eta (1 - b eta)), so both integrands are smooth in t, the
// turning point's singularity included.
void integreCouche(const Couche& c, double p, double eta1, double eta2, double& dist, double& temps)
{
    const double vMax = std::max(c.vHaut, c.vBas);
    if (std::abs(c.a) <= 1e-9 * vMax) {
        // v proportional to r: eta is constant over the layer.
        const double eta = c.etaHaut;
        const double racine = std::sqrt((eta - p) * (eta + p));
        const double lnR = std::log(c.rHaut / c.rBas);
        dist += p * lnR / racine;
        temps += eta * eta * lnR / racine;
        return;
    }
    const double t1 = parametreT(eta1, p);
    const double t2 = parametreT(eta2, p);
    // t spans at most ln(2 eta / p), a few hundred even for the smallest p > 0.
    const double pas = std::min(std::abs(t2 - t1) / 0.5, 4096.0);
    const int morceaux = std::max(1, static_cast<int>(std::ceil(pas)));
    const double largeur = (t2 - t1) / morceaux;
    for (int m = 0; m < morceaux; ++m) {
        const double centre = t1 + (m + 0.5) * largeur;
        for (int k = 0; k < 4; ++k) {
            for (const double signe : {-1.0, 1.0}) {
                const double t = centre + signe * kNoeuds[k] * 0.5 * largeur;
                const double eta = p * std::cosh(t);
                const double w = kPoids[k] * 0.5 * largeur / (1.0 - c.b * eta);
                dist += w * p / eta;
                temps += w * eta;
            }
        }
    }
}

// Time along the vertical ray, through the centre.
double tempsVertical(const std::vector<Couche>& cs)
{
    double t = 0;
    for (const Couche& c : cs) {
        const double x = (c.vHaut - c.vBas) / c.vBas;
        const double epaisseur = c.rHaut - c.rBas;
        t += std::abs(x) < 1e-12 ? epaisseur / c.vBas : epaisseur * std::log1p(x) / (x * c.vBas);
    }
    return 2 * t;
}

TypePhase phaseA(double profondeur, const LimitesNoyau& noyau)
{
    if (noyau.noyauInterne >= 0 && profondeur > noyau.noyauInterne)
        return TypePhase::PKIKP;
    if (noyau.noyauExterne >= 0 && profondeur > noyau.noyauExterne)
        return TypePhase::PKP;
    return TypePhase::P;
}

RaiExact trace(const std::vector<Couche>& cs, const LimitesNoyau& noyau, double p)
{
    RaiExact rai;
    if (cs.empty() || p < 0 || p >= cs.front().etaHaut)
        return rai;
    rai.valide = true;
    if (p == 0) {
        rai.distance = kPi;
        rai.temps = tempsVertical(cs);
        rai.profondeur = cs.back().profBas;
        rai.phase = phaseA(rai.profondeur, noyau);
        return rai;
    }
    double dist = 0, temps = 0;
    rai.profondeur = cs.back().profBas;
    for (const Couche& c : cs) {
        if (c.etaHaut <= p) {
            // The velocity jumps up here beyond the ray's reach: total reflection.
            rai.profondeur = c.profHaut;
            break;
        }
        if (c.etaBas > p) {
            integreCouche(c, p, c.etaBas, c.etaHaut, dist, temps);
            continue;
        }
        // eta falls through p inside: the ray turns where r = a p / (1 - b p).
        integreCouche(c, p, p, c.etaHaut, dist, temps);
        const double rTour = c.a * p / (1.0 - c.b * p);
        rai.profondeur = c.profHaut + (c.rHaut - std::clamp(rTour, c.rBas, c.rHaut));
        break;
    }
    rai.distance = 2 * dist;
    rai.temps = 2 * temps;
    rai.phase = phaseA(rai.profondeur, noyau);
    return rai;
}

} // namespace

bool modeleExactUtilisable(const ModeleExact& modele)
{
    if (modele.points.empty() || !(modele.rayon > 0) || !std::isfinite(modele.rayon))
        return false;
    double precedente = -1;
    for (const PointTerre& p : modele.points) {
        if (!std::isfinite(p.profondeur) || !celeriteValide(p.celeriteP, Onde::P)
            || !celeriteLueAdmise(p.celeriteS, Onde::S) || p.profondeur < 0
            || p.profondeur < precedente)
            return false;
        precedente = p.profondeur;
    }
    return true;
}

LimitesNoyau calculeLimitesNoyau(const ModeleExact& modele)
{
    LimitesNoyau limites;
    // The searches below rely on positive velocities to stay inside the points.
    if (!modeleExactUtilisable(modele))
        return limites;
    const auto& pts = modele.points;
    double chuteMax = 0.8;
    std::size_t paireNoyau = 0;
    for (std::size_t k = 0; k + 1 < pts.size(); ++k) {
        const double rapport = pts[k + 1].celeriteP / pts[k].celeriteP;
        if (rapport <= chuteMax && pts[k].profondeur >= modele.rayon / 4) {
            chuteMax = rapport;
            paireNoyau = k + 1;
            limites.noyauExterne = pts[k + 1].profondeur;
        }
    }
    if (limites.noyauExterne < 0)
        return limites;
    // The inner-core boundary of a sampled table is a steep rise over a few
    // samples rather than a jump, hence windows of up to 150 km.
    double hausseMax = 1.04;
    for (std::size_t k = paireNoyau; k + 1 < pts.size(); ++k) {
        std::size_t fin = k + 1;
        while (fin + 1 < pts.size() && pts[fin + 1].profondeur <= pts[k].profondeur + 150)
            ++fin;
        const double rapport = pts[fin].celeriteP / pts[k].celeriteP;
        if (rapport < hausseMax)
            continue;
        hausseMax = rapport;
        const double milieu = 0.5 * (pts[k].celeriteP + pts[fin].celeriteP);
        std::size_t m = k + 1;
        while (pts[m].celeriteP < milieu)
            ++m;
        limites.noyauInterne = pts[m - 1].profondeur;
    }
    return limites;
}

RaiExact traceRaiExact(const ModeleExact& modele, double p)
{
    return trace(couches(modele), calculeLimitesNoyau(modele), p);
}

CourbeExacte calculeCourbeExacte(const ModeleExact& modele)
{
    // Called from windows right after QPainter work.
    entreeCalcul();
    CourbeExacte courbe{};
    if (!modeleExactUtilisable(modele))
        return courbe;
    std::vector<double> degres;
    for (std::size_t d = 0; d < courbe.size(); ++d)
        degres.push_back(static_cast<double>(d));
    const auto arrivees = arriveesPhases(
        modele, 0, degres, {QStringLiteral("P"), QStringLiteral("PKP"), QStringLiteral("PKIKP")});
    for (std::size_t d = 1; d < courbe.size(); ++d) {
        if (arrivees[d].empty())
            continue;
        const ArriveePhase& premiere = arrivees[d].front();
        const TypePhase phase = premiere.phase == QLatin1String("PKIKP")    ? TypePhase::PKIKP
                                : premiere.phase.startsWith(QLatin1String("PKP")) ? TypePhase::PKP
                                                                                 : TypePhase::P;
        courbe[d] = {premiere.temps, phase, premiere.phase};
    }
    courbe[0] = {0.0, TypePhase::P, QStringLiteral("P")};
    return courbe;
}

ModeleExact modeleDepuisTable(const TableV& table, const TableV* tableS)
{
    ModeleExact modele;
    modele.rayon = kRT;
    for (std::size_t i = 0; i < table.size(); ++i)
        modele.points.push_back({static_cast<double>(i) * modele.rayon / 250.0, table[i],
                                 tableS ? (*tableS)[i] : -1.0});
    return modele;
}

ModeleExact modeleExactReference()
{
    const TableV s = tableSReference(kNNoyau);
    return modeleDepuisTable(tableReference(kNNoyau), &s);
}

ModeleExact modeleDepuisTerre(const ModeleTerre& terre)
{
    ModeleExact modele;
    modele.rayon = terre.rayon();
    for (const PointModeleTerre& p : terre.points)
        modele.points.push_back({p.profondeur, p.celeriteP, p.celeriteS >= 0 ? p.celeriteS : -1.0});
    return modele;
}

QString nomPhase(TypePhase phase)
{
    switch (phase) {
    case TypePhase::P:
        return QStringLiteral("P");
    case TypePhase::PKP:
        return QStringLiteral("PKP");
    case TypePhase::PKIKP:
        return QStringLiteral("PKIKP");
    case TypePhase::Aucune:
        break;
    }
    return QStringLiteral("-");
}

} // namespace vellaro
