#include "core/globe/courbeexacte.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vellaro {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kDegre = kPi / 180.0;

// Samples of p closer than this in distance are fine enough for the cubic
// interpolation of T(distance) to stay far below 0.01 s.
constexpr double kPasDistanceMax = 0.1 * kDegre;
constexpr int kRaffinementMax = 30;
constexpr int kRaisParSegment = 16;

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
    const int morceaux = std::max(1, static_cast<int>(std::ceil(std::abs(t2 - t1) / 0.5)));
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

struct Echantillon {
    double p;
    RaiExact rai;
};

// Fills `sortie` with rays between a and b (a excluded, b included), halving
// the step in p wherever consecutive distances are too far apart.
void raffine(const std::vector<Couche>& cs, const LimitesNoyau& noyau, const Echantillon& a,
             const Echantillon& b, int niveau, std::vector<Echantillon>& sortie)
{
    if (niveau < kRaffinementMax && std::abs(b.rai.distance - a.rai.distance) > kPasDistanceMax) {
        const double pm = 0.5 * (a.p + b.p);
        const Echantillon m{pm, trace(cs, noyau, pm)};
        raffine(cs, noyau, a, m, niveau + 1, sortie);
        raffine(cs, noyau, m, b, niveau + 1, sortie);
        return;
    }
    sortie.push_back(b);
}

// Earliest time at every whole degree that the branch piece between two rays
// covers; T(distance) is a cubic with slopes p at both ends, since dT/dD = p.
void interpole(const Echantillon& a, const Echantillon& b, CourbeExacte& courbe)
{
    const double d0 = a.rai.distance;
    const double d1 = b.rai.distance;
    const double h = d1 - d0;
    const double bas = std::min(d0, d1) / kDegre;
    const double haut = std::min(std::max(d0, d1) / kDegre, 720.0);
    for (double n = std::ceil(bas); n <= haut; ++n) {
        double t = a.rai.temps;
        if (std::abs(h) > 1e-12) {
            const double s = (n * kDegre - d0) / h;
            const double s2 = s * s, s3 = s2 * s;
            t = (2 * s3 - 3 * s2 + 1) * a.rai.temps + (s3 - 2 * s2 + s) * h * a.p
                + (-2 * s3 + 3 * s2) * b.rai.temps + (s3 - s2) * h * b.p;
        }
        int degre = static_cast<int>(n) % 360;
        if (degre > 180)
            degre = 360 - degre;
        ArriveeExacte& arrivee = courbe[static_cast<std::size_t>(degre)];
        if (arrivee.temps < 0 || t < arrivee.temps)
            arrivee = {t, a.rai.phase};
    }
}

} // namespace

bool modeleExactUtilisable(const ModeleExact& modele)
{
    if (modele.points.empty() || !(modele.rayon > 0) || !std::isfinite(modele.rayon))
        return false;
    double precedente = -1;
    for (const PointTerre& p : modele.points) {
        if (!std::isfinite(p.profondeur) || !std::isfinite(p.celeriteP) || !(p.celeriteP > 0)
            || p.profondeur < 0 || p.profondeur < precedente)
            return false;
        precedente = p.profondeur;
    }
    return true;
}

LimitesNoyau calculeLimitesNoyau(const ModeleExact& modele)
{
    LimitesNoyau limites;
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
    CourbeExacte courbe{};
    const std::vector<Couche> cs = couches(modele);
    if (cs.empty())
        return courbe;
    const LimitesNoyau noyau = calculeLimitesNoyau(modele);
    courbe[0] = {0.0, TypePhase::P};

    // Between two consecutive values of r / v at the model's points the ray
    // turns in the same layer, so distance and time are smooth in p there:
    // each such interval is sampled on its own, and pieces of branches are
    // joined only where the distance is continuous.
    const double pMax = cs.front().etaHaut;
    std::vector<double> critiques{0.0, pMax};
    for (const Couche& c : cs)
        for (const double eta : {c.etaHaut, c.etaBas})
            if (eta > 0 && eta < pMax)
                critiques.push_back(eta);
    std::sort(critiques.begin(), critiques.end());
    critiques.erase(std::unique(critiques.begin(), critiques.end()), critiques.end());

    std::vector<Echantillon> precedent;
    for (std::size_t s = 0; s + 1 < critiques.size(); ++s) {
        const double lo = critiques[s];
        const double hi = critiques[s + 1];
        // Cosine spacing crowds rays at both ends, where the distance varies
        // as the square root of p's distance to the end; the ends themselves
        // are approached to 1e-10 of the interval.
        std::vector<Echantillon> base;
        for (int j = 0; j <= kRaisParSegment; ++j) {
            double f = 0.5 * (1 - std::cos(kPi * j / kRaisParSegment));
            f = std::clamp(f, 1e-10, 1 - 1e-10);
            const double p = (s == 0 && j == 0) ? 0.0 : lo + (hi - lo) * f;
            base.push_back({p, trace(cs, noyau, p)});
        }
        std::vector<Echantillon> segment{base.front()};
        for (std::size_t j = 0; j + 1 < base.size(); ++j)
            raffine(cs, noyau, base[j], base[j + 1], 0, segment);
        for (std::size_t j = 0; j + 1 < segment.size(); ++j)
            interpole(segment[j], segment[j + 1], courbe);
        if (!precedent.empty()) {
            const Echantillon& a = precedent.back();
            const Echantillon& b = segment.front();
            if (a.rai.phase == b.rai.phase
                && std::abs(a.rai.distance - b.rai.distance) <= kPasDistanceMax)
                interpole(a, b, courbe);
        }
        precedent = std::move(segment);
    }
    return courbe;
}

ModeleExact modeleDepuisTable(const TableV& table)
{
    ModeleExact modele;
    modele.rayon = kRT;
    for (int i = 0; i < kNbEchantillons; ++i)
        modele.points.push_back({i * modele.rayon / 250.0, table[static_cast<std::size_t>(i)]});
    return modele;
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
