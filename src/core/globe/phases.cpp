#include "core/globe/phases.h"

#include "core/raster/etatvectoriel.h"

#include <QLocale>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <queue>

namespace vellaro {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kDegre = kPi / 180.0;

// Rays closer than this in distance are joined by a cubic whose slopes are
// their ray parameters (dT/dD = p): far below 0.01 s of error on Earth models.
constexpr double kPasDistance = 0.25 * kDegre;
// Beyond this gap, two rays left apart by the budget are not joined: a gap
// rather than a guess.
constexpr double kEcartJoint = 2.0 * kDegre;
constexpr int kRaisInitiaux = 96;
// A cusp's tip is found to this fraction of the range of p: near the tip the
// distance varies as the square of the step, so the tip is then exact to far
// below 0.001 degree, while the distances still differ by more than rounding.
constexpr double kEcartRebroussement = 1e-7;
constexpr int kNiveauMax = 48;
// Work budget of one wave's rays, in layer crossings: bounds the time on any
// model, however many points it has.
constexpr double kTraverseesMax = 1.2e7;
constexpr int kRaisMin = 300;
constexpr int kRaisMax = 20000;

// A layer of one wave between two radii. Inside, the velocity follows
// v = A r^B through both ends, for which distance and time have closed forms;
// on layers a few tens of km thick it differs from a straight line in depth by
// far less than the model's own precision. The layer that reaches the centre
// keeps its top velocity, so that the vertical ray ends exactly at 180 degrees.
struct Couche {
    double rHaut = 0;
    double etaHaut = 0, etaBas = 0; // r / v at both ends
    double lnR = 0;                 // ln(rHaut / rBas)
    double lg = 1;                  // ln(rHaut / rBas) / ln(etaHaut / etaBas)
    double e = 0;                   // (etaHaut - etaBas) / ln(etaHaut / etaBas)
    bool centre = false;
    // A liquid shell that S waves meet outside the core: they end at its top.
    bool bloque = false;
    int region = 0; // 0 above the core, 1 outer core, 2 inner core
};

Couche couche(double rHaut, double rBas, double vHaut, double vBas, int region)
{
    Couche c;
    c.rHaut = rHaut;
    c.region = region;
    c.etaHaut = rHaut / vHaut;
    if (rBas <= 0) {
        c.centre = true;
        c.etaBas = 0;
        return c;
    }
    c.etaBas = rBas / vBas;
    c.lnR = std::log(rHaut / rBas);
    const double ecart = c.etaHaut - c.etaBas;
    const double g = std::log1p(ecart / c.etaBas);
    c.e = g == 0 ? c.etaHaut : ecart / g;
    c.lg = g == 0 ? 0 : c.lnR / g;
    return c;
}

// Slots of one ray: the up-going leg alone (p, s), the ray that turns (P,
// PKP, PKIKP or S, SKS), the one reflected at the core (PcP, ScS) and the one
// reflected at the inner core (PKiKP).
enum Voie { kMontant, kTournant, kReflechi, kReflechiInterne, kNbVoies };

struct Rai {
    double p = 0;
    std::array<double, kNbVoies> distance{}; // rad, not folded
    std::array<double, kNbVoies> temps{};    // s
    std::array<int, kNbVoies> classe{-1, -1, -1, -1}; // -1: no such ray
};

// One wave's layers from the surface down, the focus at the top of layer
// `foyer`, the core's surface at the top of layer `noyau` and the inner
// core's at the top of layer `noyauInterne` (-1 if none, or if the inner core
// starts without a velocity jump, which reflects nothing).
struct Profil {
    std::vector<Couche> couches;
    int foyer = -1;
    int noyau = -1;
    int noyauInterne = -1;
    // An S ray that meets the core's surface from above does not turn there:
    // it is reflected (ScS), not a direct S.
    bool reflexionNonTournante = false;
};

// Distance and time across layer c, from its top to its bottom or to the
// turning point when the ray turns inside.
inline void traverse(const Couche& c, double p, bool tourne, double& dist, double& temps)
{
    const double q1 = std::sqrt((c.etaHaut - p) * (c.etaHaut + p));
    if (c.centre) {
        dist += std::atan2(q1, p);
        temps += q1;
        return;
    }
    if (tourne) {
        dist += c.lg * std::atan2(q1, p);
        temps += c.lg * q1;
        return;
    }
    const double q2 = std::sqrt((c.etaBas - p) * (c.etaBas + p));
    const double somme = q1 + q2;
    temps += c.lnR * c.e * (c.etaHaut + c.etaBas) / somme;
    // acos(p / etaHaut) - acos(p / etaBas), written without cancellation.
    const double x = p * p + q1 * q2;
    const double yUnitaire = p * (c.etaHaut + c.etaBas) / somme;
    const double y = (c.etaHaut - c.etaBas) * yUnitaire;
    if (std::abs(y) <= 1e-6 * x) {
        const double z = y / x;
        dist += c.lnR * c.e * yUnitaire / x * (1 - z * z / 3);
    } else {
        dist += c.lg * std::atan2(y, x);
    }
}

Rai trace(const Profil& profil, double p)
{
    Rai rai;
    rai.p = p;
    const auto& cs = profil.couches;
    double dist = 0, temps = 0;
    for (int k = 0; k < profil.foyer; ++k) {
        const Couche& c = cs[static_cast<std::size_t>(k)];
        if (!(p < c.etaHaut) || !(p < c.etaBas))
            return rai; // the ray never reaches the surface
        traverse(c, p, false, dist, temps);
    }
    const double distFoyer = dist, tempsFoyer = temps;
    if (profil.foyer > 0) {
        rai.distance[kMontant] = dist;
        rai.temps[kMontant] = temps;
        rai.classe[kMontant] = 0;
    }
    // A focus on a velocity jump sends its up-going rays with the velocity
    // above it and its down-going ones with the velocity below: the flatter
    // up-going rays have no down-going twin.
    const Couche& source = cs[static_cast<std::size_t>(profil.foyer)];
    if (!(p <= source.etaHaut))
        return rai;
    auto note = [&](Voie voie, int classe) {
        rai.distance[voie] = 2 * dist - distFoyer;
        rai.temps[voie] = 2 * temps - tempsFoyer;
        rai.classe[voie] = classe;
    };
    for (int k = profil.foyer; k < static_cast<int>(cs.size()); ++k) {
        const Couche& c = cs[static_cast<std::size_t>(k)];
        if (c.bloque)
            return rai; // neither turned nor reflected at a named boundary: no phase
        if (k == profil.noyau)
            note(kReflechi, 0);
        if (k == profil.noyauInterne)
            note(kReflechiInterne, 0);
        if (k == profil.foyer && p == c.etaHaut) {
            // The horizontal ray, where the up- and down-going branches meet.
            note(kTournant, c.region);
            return rai;
        }
        if (!(p < c.etaHaut)) {
            // A velocity jump beyond the ray's reach: total reflection, which
            // continues the turning branch except at the boundaries whose
            // reflections have names of their own.
            const bool reflexionNommee = (k == profil.noyau && profil.reflexionNonTournante)
                                         || k == profil.noyauInterne;
            if (!reflexionNommee)
                note(kTournant, cs[static_cast<std::size_t>(k - 1)].region);
            return rai;
        }
        const bool tourne = c.centre || !(p < c.etaBas);
        traverse(c, p, tourne, dist, temps);
        if (tourne) {
            note(kTournant, c.region);
            return rai;
        }
    }
    return rai;
}

// The rays of one wave, sampled finely enough in p for every slot, with the
// pairs of neighbours that belong to one continuous branch.
struct Echantillonnage {
    std::vector<Rai> rais; // by increasing p
    std::vector<std::array<bool, kNbVoies>> joint; // between rais[k] and rais[k + 1]
};

double ecartDistance(const Rai& a, const Rai& b)
{
    double ecart = 0;
    for (int v = 0; v < kNbVoies; ++v)
        if (a.classe[v] >= 0 && a.classe[v] == b.classe[v])
            ecart = std::max(ecart, std::abs(a.distance[v] - b.distance[v]));
    return ecart;
}

Echantillonnage echantillonne(const Profil& profil)
{
    Echantillonnage resultat;
    // Up-going rays from a focus on a jump may leave flatter than down-going ones.
    const auto& cs = profil.couches;
    double pMax = cs[static_cast<std::size_t>(profil.foyer)].etaHaut;
    if (profil.foyer > 0)
        pMax = std::max(pMax, cs[static_cast<std::size_t>(profil.foyer - 1)].etaBas);
    const double nCouches = static_cast<double>(profil.couches.size());
    const int budget = static_cast<int>(std::clamp(kTraverseesMax / nCouches, double(kRaisMin),
                                                   double(kRaisMax)));
    struct Noeud {
        Rai rai;
        int suivant; // index of the next ray by p, -1 at the end
        bool coupure = false; // the pair (this, suivant) could not be refined further
    };
    std::vector<Noeud> noeuds;
    noeuds.reserve(static_cast<std::size_t>(budget + kRaisInitiaux + 2));
    // Cosine spacing crowds rays at both ends, where the distance varies as a
    // square root; the top end is approached to 1e-10 of the range.
    for (int j = 0; j <= kRaisInitiaux; ++j) {
        double f = 0.5 * (1 - std::cos(kPi * j / kRaisInitiaux));
        f = std::min(f, 1 - 1e-10);
        noeuds.push_back({trace(profil, pMax * f), j + 1});
    }
    noeuds.push_back({trace(profil, pMax), -1});
    int restant = budget;
    auto coupe = [&](int i) {
        Noeud& a = noeuds[static_cast<std::size_t>(i)];
        const Noeud& b = noeuds[static_cast<std::size_t>(a.suivant)];
        const double pm = 0.5 * (a.rai.p + b.rai.p);
        if (!(pm > a.rai.p && pm < b.rai.p) || b.rai.p - a.rai.p < 1e-13 * pMax) {
            a.coupure = true;
            return -1;
        }
        --restant;
        noeuds.push_back({trace(profil, pm), a.suivant});
        const int m = static_cast<int>(noeuds.size()) - 1;
        noeuds[static_cast<std::size_t>(i)].suivant = m;
        return m;
    };
    // First the ends of every branch: where a slot changes class, bisect
    // down to the smallest step.
    std::vector<std::pair<int, int>> pile; // (pair's first ray, level)
    for (int i = 0; i <= kRaisInitiaux; ++i)
        pile.push_back({i, 0});
    while (!pile.empty() && restant > 0) {
        const auto [i, niveau] = pile.back();
        pile.pop_back();
        const Noeud& a = noeuds[static_cast<std::size_t>(i)];
        const Noeud& b = noeuds[static_cast<std::size_t>(a.suivant)];
        if (a.rai.classe == b.rai.classe || niveau >= kNiveauMax)
            continue;
        const int m = coupe(i);
        if (m < 0)
            continue;
        pile.push_back({i, niveau + 1});
        pile.push_back({m, niveau + 1});
    }
    // Where a slot's distance turns back (dD/dp changes sign) its branch has a
    // cusp, whose tip may lie far beyond two rays that land close together on
    // either side: home in on the extremum, keeping the three rays around it.
    auto affineRebroussements = [&]() {
        auto noeud = [&](int i) -> const Noeud& { return noeuds[static_cast<std::size_t>(i)]; };
        auto sens = [&](int i, int j, int v) {
            const double ecart = noeud(j).rai.distance[v] - noeud(i).rai.distance[v];
            return ecart > 0 ? 1 : ecart < 0 ? -1 : 0;
        };
        auto memeClasse = [&](int i, int j, int v) {
            return noeud(i).rai.classe[v] >= 0 && noeud(i).rai.classe[v] == noeud(j).rai.classe[v];
        };
        // (first of the three rays, slot, level)
        std::vector<std::array<int, 3>> triplets;
        for (int a = 0; noeud(a).suivant >= 0 && noeud(noeud(a).suivant).suivant >= 0;
             a = noeud(a).suivant) {
            const int b = noeud(a).suivant, c = noeud(b).suivant;
            for (int v = 0; v < kNbVoies; ++v)
                if (memeClasse(a, b, v) && memeClasse(b, c, v) && sens(a, b, v) * sens(b, c, v) < 0
                    && noeud(c).rai.p - noeud(a).rai.p > kEcartRebroussement * pMax)
                    triplets.push_back({a, v, 0});
        }
        while (!triplets.empty() && restant > 1) {
            const auto [a, v, niveau] = triplets.back();
            triplets.pop_back();
            const int b = noeud(a).suivant;
            if (niveau >= kNiveauMax
                || noeud(noeud(b).suivant).rai.p - noeud(a).rai.p <= kEcartRebroussement * pMax)
                continue;
            const int m1 = coupe(a);
            if (m1 < 0)
                continue;
            const int m2 = coupe(b);
            if (m2 < 0)
                continue;
            // The rays now run a, m1, b, m2, c; the tip lies around the extreme one.
            const int signe = sens(a, b, v);
            int centre = b;
            for (const int candidat : {m1, m2})
                if (memeClasse(candidat, b, v)
                    && (noeud(candidat).rai.distance[v] - noeud(centre).rai.distance[v]) * signe > 0)
                    centre = candidat;
            if (!memeClasse(m1, b, v) || !memeClasse(m2, b, v))
                continue;
            const int premier = centre == m1 ? a : centre == b ? m1 : b;
            triplets.push_back({premier, v, niveau + 1});
        }
    };
    affineRebroussements();
    // Then the distance steps, widest first, so that a spent budget leaves
    // the gaps even.
    using Ecart = std::pair<double, int>;
    std::priority_queue<Ecart> file;
    auto propose = [&](int i) {
        const Noeud& a = noeuds[static_cast<std::size_t>(i)];
        if (a.suivant < 0)
            return;
        const double ecart = ecartDistance(a.rai, noeuds[static_cast<std::size_t>(a.suivant)].rai);
        if (ecart > kPasDistance)
            file.push({ecart, i});
    };
    for (int i = 0; i < static_cast<int>(noeuds.size()); ++i)
        propose(i);
    while (!file.empty() && restant > 0) {
        const int i = file.top().second;
        file.pop();
        const int m = coupe(i);
        if (m < 0)
            continue;
        propose(i);
        propose(m);
    }
    // The distance steps may have uncovered cusps that the first rays hid.
    affineRebroussements();
    for (int i = 0; i >= 0; i = noeuds[static_cast<std::size_t>(i)].suivant) {
        const Noeud& a = noeuds[static_cast<std::size_t>(i)];
        resultat.rais.push_back(a.rai);
        if (a.suivant < 0)
            break;
        const Rai& b = noeuds[static_cast<std::size_t>(a.suivant)].rai;
        std::array<bool, kNbVoies> joint{};
        for (int v = 0; v < kNbVoies; ++v) {
            const double ecart = std::abs(a.rai.distance[v] - b.distance[v]);
            joint[v] = a.rai.classe[v] >= 0 && a.rai.classe[v] == b.classe[v]
                       && std::isfinite(a.rai.distance[v]) && std::isfinite(b.distance[v])
                       && std::isfinite(a.rai.temps[v]) && std::isfinite(b.temps[v])
                       && ecart <= kEcartJoint && !(a.coupure && ecart > kPasDistance);
        }
        resultat.joint.push_back(joint);
    }
    return resultat;
}

// Where each phase name comes from: the wave (0 P, 1 S), the slot, the class,
// and for the two PKP branches their side of the caustic, where the class's
// distance turns back nearest: the rays that barely enter the core (ab) have
// the larger p, the deeper ones (bc) the smaller. The caustic rather than
// each change of direction divides them, since the kinks of a model drawn by
// straight lines add small cusps near it; an end of the class is no caustic,
// since a table's smooth inner core lets the deepest rays land nearer still.
struct Source {
    const char* nom;
    int onde;
    Voie voie;
    int classe;
    int cote = 0; // +1 above the caustic's p, -1 below, 0 the whole class
};
constexpr Source kSources[] = {
    {"P", 0, kTournant, 0},        {"p", 0, kMontant, 0},
    {"PKPab", 0, kTournant, 1, 1}, {"PKPbc", 0, kTournant, 1, -1},
    {"PKiKP", 0, kReflechiInterne, 0}, {"PKIKP", 0, kTournant, 2},
    {"PcP", 0, kReflechi, 0},      {"S", 1, kTournant, 0},
    {"s", 1, kMontant, 0},         {"ScS", 1, kReflechi, 0},
    {"SKS", 1, kTournant, 1}};

// Accepted for both PKP branches.
const QLatin1String kPKP("PKP");

// The branch names a requested name stands for.
QStringList deplie(const QStringList& phases)
{
    QStringList noms;
    for (const QString& nom : phases) {
        if (nom == kPKP)
            noms << QStringLiteral("PKPab") << QStringLiteral("PKPbc");
        else
            noms << nom;
    }
    return noms;
}

// The p of the nearest ray of the source's class where its distance turns
// back; 0 (all of it above) when it never does.
double pCaustique(const Source& s, const Echantillonnage& e)
{
    double pMin = 0, distanceMin = std::numeric_limits<double>::infinity();
    const int v = s.voie;
    for (std::size_t k = 1; k + 1 < e.rais.size(); ++k) {
        const Rai& r = e.rais[k];
        const double d = r.distance[v];
        if (r.classe[v] == s.classe && e.joint[k - 1][v] && e.joint[k][v]
            && d <= e.rais[k - 1].distance[v] && d <= e.rais[k + 1].distance[v] && d < distanceMin) {
            distanceMin = d;
            pMin = r.p;
        }
    }
    return pMin;
}

// Whether the piece between two rays (a.p < b.p) belongs to the source's branch.
bool pieceDe(const Source& s, const Rai& a, const Rai& b, double caustique)
{
    if (a.classe[s.voie] != s.classe)
        return false;
    return s.cote == 0 || (s.cote > 0 ? a.p >= caustique : b.p <= caustique);
}

int indiceSource(const QString& nom)
{
    for (int i = 0; i < static_cast<int>(std::size(kSources)); ++i)
        if (nom == QLatin1String(kSources[i].nom))
            return i;
    return -1;
}

// Both waves' layers for a focus depth; the S profile is empty when the
// model has no S velocities or the focus cannot send S waves.
struct Profils {
    Profil onde[2];
};

// The first layer of the inner core when a velocity jump starts it, else -1.
int coucheInterne(const Profil& profil)
{
    const auto& cs = profil.couches;
    for (std::size_t k = 1; k < cs.size(); ++k)
        if (cs[k].region == 2)
            return cs[k].etaHaut != cs[k - 1].etaBas && static_cast<int>(k) > profil.foyer
                       ? static_cast<int>(k)
                       : -1;
    return -1;
}

// The S profile of a focus from the P layers and their end points. Liquid
// shells (S vanishing at either end of a layer) play three parts: one from the
// surface is a sea, whose floor is where S waves start and end; the deepest
// one, deeper than a quarter of the radius as the P core must be, is the outer
// core, which S crosses as P (the K leg of SKS); any other stops S. Empty when
// the focus cannot send S waves that way.
Profil profilS(const Profil& P, const std::vector<std::pair<PointTerre, PointTerre>>& bords,
               double rayon)
{
    const int n = static_cast<int>(bords.size());
    auto liquide = [&](int k) {
        const auto& [h, b] = bords[static_cast<std::size_t>(k)];
        return h.celeriteS <= 0 || b.celeriteS <= 0;
    };
    int fond = 0; // the first layer below the sea
    while (fond < n && liquide(fond))
        ++fond;
    int noyau = -1;
    for (int k = n - 1; k >= fond; --k) {
        if (!liquide(k))
            continue;
        int haut = k;
        while (haut > fond && liquide(haut - 1))
            --haut;
        if (rayon - bords[static_cast<std::size_t>(haut)].first.profondeur <= 0.75 * rayon)
            noyau = haut;
        break;
    }
    const int fin = noyau >= 0 ? noyau : n;
    // A focus in the sea, in or below a liquid shell sends no S.
    if (P.foyer < fond || P.foyer >= fin)
        return {};
    for (int k = fond; k <= P.foyer; ++k)
        if (liquide(k))
            return {};
    Profil S;
    S.reflexionNonTournante = true;
    for (int k = fond; k < n; ++k) {
        const auto& [h, b] = bords[static_cast<std::size_t>(k)];
        const double rHaut = rayon - h.profondeur, rBas = rayon - b.profondeur;
        const int region = P.couches[static_cast<std::size_t>(k)].region;
        if (k >= fin) {
            S.couches.push_back(couche(rHaut, rBas, h.celeriteP, b.celeriteP, region == 2 ? 2 : 1));
        } else if (liquide(k)) {
            Couche c;
            c.rHaut = rHaut;
            c.bloque = true;
            S.couches.push_back(c);
        } else {
            // Without a liquid core S stays S throughout; only ScS, at the P
            // core, has a name.
            const bool sousNoyauP = noyau < 0 && P.noyau >= 0 && k >= P.noyau;
            S.couches.push_back(couche(rHaut, rBas, h.celeriteS, b.celeriteS, sousNoyauP ? 3 : 0));
        }
    }
    S.foyer = P.foyer - fond;
    S.noyau = (noyau >= 0 ? noyau : P.noyau) - fond;
    if (S.noyau <= S.foyer)
        S.noyau = -1;
    S.noyauInterne = coucheInterne(S);
    return S;
}

Profils construitProfils(const ModeleExact& modele, double profondeurKm, bool avecS)
{
    Profils resultat;
    if (!refusPhases(modele, profondeurKm).isEmpty())
        return resultat;
    const LimitesNoyau noyau = calculeLimitesNoyau(modele);
    std::vector<PointTerre> pts;
    for (const PointTerre& p : modele.points)
        pts.push_back({std::min(p.profondeur, modele.rayon), p.celeriteP, p.celeriteS});
    // Above the first point the velocity is the first point's.
    if (pts.front().profondeur > 0)
        pts.insert(pts.begin(), {0, pts.front().celeriteP, pts.front().celeriteS});
    // The focus becomes a layer boundary, at the velocities found there.
    for (std::size_t k = 0; k < pts.size(); ++k) {
        if (pts[k].profondeur == profondeurKm)
            break;
        if (pts[k].profondeur > profondeurKm) {
            const PointTerre& h = pts[k - 1];
            const PointTerre& b = pts[k];
            const double f = (profondeurKm - h.profondeur) / (b.profondeur - h.profondeur);
            pts.insert(pts.begin() + static_cast<std::ptrdiff_t>(k),
                       PointTerre{profondeurKm, h.celeriteP + f * (b.celeriteP - h.celeriteP),
                                  h.celeriteS + f * (b.celeriteS - h.celeriteS)});
            break;
        }
    }
    auto regionA = [&](double profondeur) {
        if (noyau.noyauInterne >= 0 && profondeur >= noyau.noyauInterne)
            return 2;
        if (noyau.noyauExterne >= 0 && profondeur >= noyau.noyauExterne)
            return 1;
        return 0;
    };
    Profil& P = resultat.onde[0];
    std::vector<std::pair<PointTerre, PointTerre>> bords;
    for (std::size_t k = 0; k + 1 < pts.size(); ++k) {
        const PointTerre& h = pts[k];
        const PointTerre& b = pts[k + 1];
        if (!(b.profondeur > h.profondeur))
            continue;
        const int indice = static_cast<int>(P.couches.size());
        if (h.profondeur == profondeurKm)
            P.foyer = indice;
        const int region = regionA(h.profondeur);
        if (region > 0 && P.noyau < 0)
            P.noyau = indice;
        P.couches.push_back(couche(modele.rayon - h.profondeur, modele.rayon - b.profondeur,
                                   h.celeriteP, b.celeriteP, region));
        bords.push_back({h, b});
    }
    if (P.foyer < 0) {
        resultat.onde[0] = Profil{};
        return resultat;
    }
    if (avecS && modeleAOndesS(modele))
        resultat.onde[1] = profilS(P, bords, modele.rayon);
    if (P.noyau <= P.foyer)
        P.noyau = -1;
    P.noyauInterne = coucheInterne(P);
    return resultat;
}


// T at distance d inside the branch piece between two rays: a cubic with
// slopes p at both ends.
double hermite(double d0, double t0, double p0, double d1, double t1, double p1, double d,
               double* pente)
{
    const double h = d1 - d0;
    if (std::abs(h) < 1e-15) {
        *pente = 0.5 * (p0 + p1);
        return 0.5 * (t0 + t1);
    }
    const double s = std::clamp((d - d0) / h, 0.0, 1.0);
    const double s2 = s * s, s3 = s2 * s;
    *pente = p0 + s * (p1 - p0);
    return (2 * s3 - 3 * s2 + 1) * t0 + (s3 - 2 * s2 + s) * h * p0 + (-2 * s3 + 3 * s2) * t1
           + (s3 - s2) * h * p1;
}

double replieDegres(double degres)
{
    double d = std::fmod(std::abs(degres), 360.0);
    return d > 180 ? 360 - d : d;
}

// The computed branches of every phase name that one call needs.
class Calcul {
public:
    Calcul(const ModeleExact& modele, double profondeurKm, bool avecS)
        : profils_(construitProfils(modele, profondeurKm, avecS))
    {
        for (int o = 0; o < 2; ++o)
            if (!profils_.onde[o].couches.empty())
                echantillons_[o] = echantillonne(profils_.onde[o]);
    }

    // Earliest time of one phase at each of the sorted folded distances.
    void arrivees(int source, const std::vector<double>& distances,
                  std::vector<ArriveePhase>& meilleures) const
    {
        const Source& s = kSources[source];
        const Echantillonnage& e = echantillons_[s.onde];
        const double caustique = s.cote != 0 ? pCaustique(s, e) : 0;
        for (std::size_t k = 0; k + 1 < e.rais.size(); ++k) {
            const Rai& a = e.rais[k];
            const Rai& b = e.rais[k + 1];
            if (!e.joint[k][s.voie] || !pieceDe(s, a, b, caustique))
                continue;
            const double d0 = a.distance[s.voie] / kDegre, d1 = b.distance[s.voie] / kDegre;
            const double bas = std::min(d0, d1), haut = std::min(std::max(d0, d1), 720.0);
            for (int pli = static_cast<int>(std::floor(bas / 180)); pli * 180.0 <= haut; ++pli) {
                const double lo = std::max(bas, pli * 180.0), hi = std::min(haut, pli * 180.0 + 180);
                // Folded, this piece covers [dLo, dHi] of the observed distances.
                const bool pair = pli % 2 == 0;
                const double dLo = pair ? lo - pli * 180.0 : (pli + 1) * 180.0 - hi;
                const double dHi = pair ? hi - pli * 180.0 : (pli + 1) * 180.0 - lo;
                auto it = std::lower_bound(distances.begin(), distances.end(), dLo - 1e-9);
                for (; it != distances.end() && *it <= dHi + 1e-9; ++it) {
                    const double cible = pair ? *it + pli * 180.0 : (pli + 1) * 180.0 - *it;
                    double pente = 0;
                    const double t = hermite(d0, a.temps[s.voie], a.p * kDegre, d1, b.temps[s.voie],
                                             b.p * kDegre, cible, &pente);
                    ArriveePhase& m = meilleures[static_cast<std::size_t>(it - distances.begin())];
                    if (std::isfinite(t) && t >= 0 && (m.temps < 0 || t < m.temps))
                        m = {QLatin1String(s.nom), *it, t, pente / kDegre};
                }
            }
        }
    }

    std::vector<std::vector<QPointF>> branches(int source) const
    {
        const Source& s = kSources[source];
        const Echantillonnage& e = echantillons_[s.onde];
        const double caustique = s.cote != 0 ? pCaustique(s, e) : 0;
        std::vector<std::vector<QPointF>> resultat;
        std::vector<QPointF> courante;
        auto termine = [&]() {
            if (courante.size() >= 2)
                resultat.push_back(std::move(courante));
            courante.clear();
        };
        int pliCourant = 0;
        double dPrecedent = 0, tPrecedent = 0;
        auto ajoute = [&](double dDeg, double t) {
            dDeg = std::min(dDeg, 720.0);
            const int pli = static_cast<int>(std::floor(dDeg / 180));
            if (!courante.empty() && pli != pliCourant) {
                // Cut the polyline where it folds at 0 or 180 degrees.
                const double bord = std::max(pli, pliCourant) * 180.0;
                const double f = (bord - dPrecedent) / (dDeg - dPrecedent);
                const double tBord = tPrecedent + f * (t - tPrecedent);
                courante.push_back({replieDegres(bord), tBord});
                termine();
                courante.push_back({replieDegres(bord), tBord});
            }
            courante.push_back({replieDegres(dDeg), t});
            pliCourant = pli;
            dPrecedent = dDeg;
            tPrecedent = t;
        };
        for (std::size_t k = 0; k + 1 < e.rais.size(); ++k) {
            const Rai& a = e.rais[k];
            const Rai& b = e.rais[k + 1];
            if (!e.joint[k][s.voie] || !pieceDe(s, a, b, caustique)) {
                termine();
                continue;
            }
            if (courante.empty())
                ajoute(a.distance[s.voie] / kDegre, a.temps[s.voie]);
            ajoute(b.distance[s.voie] / kDegre, b.temps[s.voie]);
        }
        termine();
        return resultat;
    }

private:
    Profils profils_;
    Echantillonnage echantillons_[2];
};

} // namespace

QStringList nomsBranches()
{
    QStringList noms;
    for (const Source& s : kSources)
        noms << QLatin1String(s.nom);
    return noms;
}

QStringList phasesConnues()
{
    QStringList noms = nomsBranches();
    noms.insert(noms.indexOf(QStringLiteral("PKPab")), kPKP);
    return noms;
}

QString refusPhases(const ModeleExact& modele, double profondeurKm)
{
    if (!modeleExactUtilisable(modele))
        return QStringLiteral("Ce modèle est inutilisable : ses profondeurs doivent croître et ses "
                              "célérités être admises.");
    if (!(std::isfinite(profondeurKm) && profondeurKm >= 0 && profondeurKm <= kProfondeurFoyerMax))
        return QStringLiteral("La profondeur du foyer est en km, de 0 à 700.");
    const QLocale francais(QLocale::French);
    // The last depth is the planet's radius: a model cut short would be a
    // small planet rather than the Earth.
    const double fond = std::min(modele.points.back().profondeur, modele.rayon);
    if (fond < kProfondeurCentreMin)
        return QStringLiteral("Le modèle s'arrête à %1 km de profondeur : un modèle de la Terre "
                              "doit descendre jusqu'au centre, vers %2 km.")
            .arg(francais.toString(fond, 'g', 10), francais.toString(6371));
    return {};
}

bool estOndeDirecte(const QString& branche, Onde onde)
{
    return branche.size() == 1 && branche[0].toUpper() == QChar(onde == Onde::P ? u'P' : u'S');
}

bool repondA(const QString& branche, const QString& phase)
{
    if (branche == phase)
        return true;
    for (const Onde onde : {Onde::P, Onde::S})
        if (estOndeDirecte(phase, onde) && phase[0].isUpper())
            return estOndeDirecte(branche, onde);
    return false;
}

const ArriveePhase* premiereOndeDirecte(const std::vector<ArriveePhase>& arrivees, Onde onde)
{
    const ArriveePhase* premiere = nullptr;
    for (const ArriveePhase& a : arrivees)
        if (estOndeDirecte(a.phase, onde) && (!premiere || a.temps < premiere->temps))
            premiere = &a;
    return premiere;
}

bool modeleAOndesS(const ModeleExact& modele)
{
    return !modele.points.empty()
           && std::all_of(modele.points.begin(), modele.points.end(),
                          [](const PointTerre& p) { return p.celeriteS >= 0; });
}

std::vector<ArriveePhase> arriveesPhases(const ModeleExact& modele, double profondeurKm,
                                         double distanceDeg, const QStringList& phases)
{
    return arriveesPhases(modele, profondeurKm, std::vector<double>{distanceDeg}, phases).front();
}

std::vector<std::vector<ArriveePhase>> arriveesPhases(const ModeleExact& modele, double profondeurKm,
                                                      const std::vector<double>& distancesDeg,
                                                      const QStringList& phases)
{
    // Windows call this right after QPainter work, on whatever thread.
    entreeCalcul();
    std::vector<std::vector<ArriveePhase>> resultat(distancesDeg.size());
    const QStringList demandes = deplie(phases);
    bool avecS = false;
    for (const QString& nom : demandes) {
        const int i = indiceSource(nom);
        avecS = avecS || (i >= 0 && kSources[i].onde == 1);
    }
    const Calcul calcul(modele, profondeurKm, avecS);
    // Sorted, folded distances; `ordre` maps them back.
    std::vector<std::size_t> ordre;
    for (std::size_t k = 0; k < distancesDeg.size(); ++k)
        if (std::isfinite(distancesDeg[k]))
            ordre.push_back(k);
    std::vector<double> replies(distancesDeg.size());
    for (std::size_t k : ordre)
        replies[k] = replieDegres(distancesDeg[k]);
    std::sort(ordre.begin(), ordre.end(),
              [&](std::size_t a, std::size_t b) { return replies[a] < replies[b]; });
    std::vector<double> triees;
    for (std::size_t k : ordre)
        triees.push_back(replies[k]);

    std::vector<std::vector<ArriveePhase>> parSource(std::size(kSources));
    auto calculeSource = [&](int i) -> const std::vector<ArriveePhase>& {
        auto& v = parSource[static_cast<std::size_t>(i)];
        if (v.empty()) {
            v.assign(triees.size(), ArriveePhase{{}, 0, -1, 0});
            calcul.arrivees(i, triees, v);
        }
        return v;
    };
    for (const QString& nom : demandes) {
        const int i = indiceSource(nom);
        if (i < 0)
            continue;
        std::vector<int> candidates;
        for (int j = 0; j < static_cast<int>(std::size(kSources)); ++j)
            if (repondA(QLatin1String(kSources[j].nom), nom))
                candidates.push_back(j);
        for (std::size_t j = 0; j < triees.size(); ++j) {
            const ArriveePhase* meilleure = nullptr;
            for (int c : candidates) {
                const ArriveePhase& a = calculeSource(c)[j];
                if (a.temps >= 0 && (!meilleure || a.temps < meilleure->temps))
                    meilleure = &a;
            }
            if (!meilleure)
                continue;
            auto& liste = resultat[ordre[j]];
            const bool deja = std::any_of(liste.begin(), liste.end(), [&](const ArriveePhase& x) {
                return x.phase == meilleure->phase;
            });
            if (!deja)
                liste.push_back(*meilleure);
        }
    }
    for (auto& liste : resultat)
        std::sort(liste.begin(), liste.end(),
                  [](const ArriveePhase& a, const ArriveePhase& b) { return a.temps < b.temps; });
    return resultat;
}

std::vector<std::vector<QPointF>> branchesPhase(const ModeleExact& modele, double profondeurKm,
                                                const QString& phase)
{
    std::vector<int> sources;
    for (const QString& nom : deplie({phase}))
        if (const int i = indiceSource(nom); i >= 0)
            sources.push_back(i);
    if (sources.empty())
        return {};
    entreeCalcul();
    const Calcul calcul(modele, profondeurKm, kSources[sources.front()].onde == 1);
    std::vector<std::vector<QPointF>> resultat;
    for (const int i : sources)
        for (auto& branche : calcul.branches(i))
            resultat.push_back(std::move(branche));
    return resultat;
}

} // namespace vellaro
