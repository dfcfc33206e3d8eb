#include "core/localisation/localisation.h"

#include "core/globe/phases.h"

#include <QSet>
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace vellaro {

namespace {

constexpr double kRad = M_PI / 180;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Fine where the curves bend most and regional stations lie, coarser beyond:
// linear interpolation then errs by well under a millisecond.
constexpr double kLimiteFin = 10, kPasFin = 0.02, kPasLarge = 0.1;
constexpr int kNbFins = 500;  // kLimiteFin / kPasFin

// A pick whose wave does not reach the trial epicentre's distance counts as
// this many seconds wrong: far worse than any pick, yet finite, so that the
// search still ranks such places.
constexpr double kPenalite = 100;

// atan2 of the cross and dot products: accurate for tiny angles too.
double angle(const Vecteur3& a, const Vecteur3& b)
{
    const double cx = a.y * b.z - a.z * b.y, cy = a.z * b.x - a.x * b.z, cz = a.x * b.y - a.y * b.x;
    return std::atan2(std::sqrt(cx * cx + cy * cy + cz * cz), scalaire(a, b)) / kRad;
}

double distanceEchantillon(int i)
{
    return i <= kNbFins ? i * kPasFin : kLimiteFin + (i - kNbFins) * kPasLarge;
}

// The picks the search uses, with their stations as unit vectors.
struct Probleme {
    std::vector<Vecteur3> stations;
    std::vector<const std::vector<double>*> courbes;  // the table of each pick's phase
    std::vector<double> instants;
    const TablesTemps* tables = nullptr;
};

double interpole(const TablesTemps& t, const std::vector<double>& courbe, double d)
{
    const double position = d <= kLimiteFin ? d / kPasFin : kNbFins + (d - kLimiteFin) / kPasLarge;
    const auto i = std::clamp(static_cast<std::size_t>(position), std::size_t{0}, t.distances.size() - 2);
    const double f = std::clamp(position - static_cast<double>(i), 0.0, 1.0);
    return courbe[i] + f * (courbe[i + 1] - courbe[i]);  // NaN when either is
}

struct Ajustement {
    double rms = std::numeric_limits<double>::infinity();
    double origine = 0;
};

Ajustement ajuste(const Probleme& pb, const Vecteur3& e, std::vector<double>* distances = nullptr,
                  std::vector<double>* calcules = nullptr)
{
    // The origin that fits best is the mean of (observed - computed) over the
    // picks whose wave arrives: the least-squares solution for a constant.
    const std::size_t n = pb.instants.size();
    double somme = 0;
    int nb = 0;
    std::array<double, 64> pile{};
    std::vector<double> tas;
    double* ecarts = pile.data();
    if (n > pile.size()) {
        tas.resize(n);
        ecarts = tas.data();
    }
    for (std::size_t i = 0; i < n; ++i) {
        const double d = angle(e, pb.stations[i]);
        const double t = interpole(*pb.tables, *pb.courbes[i], d);
        if (distances)
            (*distances)[i] = d;
        if (calcules)
            (*calcules)[i] = t;
        ecarts[i] = pb.instants[i] - t;
        if (!std::isnan(t)) {
            somme += ecarts[i];
            ++nb;
        }
    }
    Ajustement a;
    if (nb == 0)
        return a;
    a.origine = somme / nb;
    double carres = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double r = std::isnan(ecarts[i]) ? kPenalite : ecarts[i] - a.origine;
        carres += r * r;
    }
    a.rms = std::sqrt(carres / static_cast<double>(n));
    return a;
}

bool utilisable(const TablesTemps& t, char phase)
{
    const std::vector<double>& c = phase == 'S' ? t.s : t.p;
    return std::any_of(c.begin(), c.end(), [](double v) { return !std::isnan(v); });
}

std::vector<std::size_t> pointesUtilisables(const std::vector<PointeLocalisation>& pointes, const TablesTemps& t)
{
    std::vector<std::size_t> r;
    for (std::size_t i = 0; i < pointes.size(); ++i)
        if ((pointes[i].phase == 'P' || pointes[i].phase == 'S') && utilisable(t, pointes[i].phase))
            r.push_back(i);
    return r;
}

// Epoch seconds are kept apart from the residuals: the search works on
// instants relative to the earliest pick.
Probleme probleme(const std::vector<PointeLocalisation>& pointes, const std::vector<std::size_t>& indices,
                  const TablesTemps& tables, double reference)
{
    Probleme pb;
    pb.tables = &tables;
    for (std::size_t i : indices) {
        const PointeLocalisation& p = pointes[i];
        pb.stations.push_back(vecteurDe(geocentrique(p.position)));
        pb.courbes.push_back(p.phase == 'S' ? &tables.s : &tables.p);
        pb.instants.push_back(p.instant - reference);
    }
    return pb;
}

double referenceDe(const std::vector<PointeLocalisation>& pointes)
{
    double r = std::numeric_limits<double>::infinity();
    for (const PointeLocalisation& p : pointes)
        r = std::min(r, p.instant);
    return std::isfinite(r) ? r : 0;
}

double misfitEn(const Probleme& pb, PointGeo geographiqueP)
{
    return ajuste(pb, vecteurDe(geocentrique(geographiqueP))).rms;
}

struct Candidat {
    PointGeo position;  // geographic
    double rms = 0;
};

// Successively finer square grids about the best point so far, in
// equidistant coordinates so that the poles are no different.
Candidat affine(const Probleme& pb, Candidat c, double demiLargeur)
{
    constexpr int kCotes = 5;  // points either side of the centre
    while (demiLargeur > 1e-5) {
        const PointGeo centre = c.position;
        for (int iy = -kCotes; iy <= kCotes; ++iy)
            for (int ix = -kCotes; ix <= kCotes; ++ix) {
                const PointGeo p = depuisEquidistante(
                    centre, QPointF(demiLargeur * ix / kCotes, demiLargeur * iy / kCotes));
                const double m = misfitEn(pb, p);
                if (m < c.rms)
                    c = {p, m};
            }
        demiLargeur *= 0.3;  // still wider than the last grid's step (0.2)
    }
    return c;
}

GrilleMisfit grilleAutour(const Probleme& pb, PointGeo centre, double demiCote, int n)
{
    GrilleMisfit g;
    g.centre = centre;
    g.demiCote = demiCote;
    g.n = n;
    g.rms.resize(static_cast<std::size_t>(n) * static_cast<std::size_t>(n));
    for (int row = 0; row < n; ++row)
        for (int col = 0; col < n; ++col)
            g.rms[static_cast<std::size_t>(row) * static_cast<std::size_t>(n) + static_cast<std::size_t>(col)]
                = static_cast<float>(misfitEn(pb, pointDeGrille(g, row, col)));
    return g;
}

// The region where the misfit stays within the threshold, on a grid sized
// to hold it: doubled while the region touches the edge, halved while it
// fills a small part of the middle.
GrilleMisfit regionMisfit(const Probleme& pb, PointGeo centre, double seuil)
{
    double demiCote = 1;
    for (int essai = 0; essai < 12; ++essai) {
        constexpr int n = 21;
        const GrilleMisfit g = grilleAutour(pb, centre, demiCote, n);
        int bordMax = 0;  // farthest ring from the middle that is inside the region
        for (int row = 0; row < n; ++row)
            for (int col = 0; col < n; ++col)
                if (g.rms[static_cast<std::size_t>(row * n + col)] <= seuil)
                    bordMax = std::max({bordMax, std::abs(row - n / 2), std::abs(col - n / 2)});
        if (bordMax >= n / 2 && demiCote < 90)
            demiCote *= 2;
        else if (bordMax < n / 8 && demiCote > 0.005)
            demiCote /= 2;
        else
            break;
    }
    GrilleMisfit g = grilleAutour(pb, centre, std::min(demiCote, 90.0), 81);
    g.seuil = seuil;
    return g;
}

} // namespace

std::optional<double> TablesTemps::temps(char phase, double distance) const
{
    if (distances.size() < 2 || !(distance >= 0 && distance <= 180))
        return std::nullopt;
    const double t = interpole(*this, phase == 'S' ? s : p, distance);
    if (std::isnan(t))
        return std::nullopt;
    return t;
}

TablesTemps tablesTemps(const ModeleExact& modele, double profondeurKm)
{
    TablesTemps t;
    t.profondeur = profondeurKm;
    if (!refusPhases(modele, profondeurKm).isEmpty())
        return t;
    const int nb = kNbFins + static_cast<int>(std::lround((180 - kLimiteFin) / kPasLarge)) + 1;
    for (int i = 0; i < nb; ++i)
        t.distances.push_back(distanceEchantillon(i));
    const auto arrivees = arriveesPhases(modele, profondeurKm, t.distances,
                                         {QStringLiteral("P"), QStringLiteral("S"), QStringLiteral("PKIKP"),
                                          QStringLiteral("PKP")});
    t.p.assign(t.distances.size(), kNaN);
    t.s.assign(t.distances.size(), kNaN);
    for (std::size_t k = 0; k < arrivees.size(); ++k) {
        if (const ArriveePhase* a = premiereOndeDirecte(arrivees[k], Onde::P))
            t.p[k] = a->temps;
        else
            for (const ArriveePhase& a : arrivees[k])  // sorted by time: the first core P
                if (a.phase.startsWith(QLatin1String("PK"))) {
                    t.p[k] = a.temps;
                    break;
                }
        if (const ArriveePhase* a = premiereOndeDirecte(arrivees[k], Onde::S))
            t.s[k] = a->temps;
    }
    return t;
}

QString refusLocalisation(const std::vector<PointeLocalisation>& pointes, const TablesTemps& tables)
{
    if (tables.distances.empty())
        return QStringLiteral("Le modèle en usage ne donne pas de temps d'arrivée depuis un foyer à %1 km de profondeur.")
            .arg(tables.profondeur);
    const std::vector<std::size_t> utiles = pointesUtilisables(pointes, tables);
    QSet<QString> stations;
    for (std::size_t i : utiles)
        stations.insert(pointes[i].station);
    if (stations.size() >= 3 && utiles.size() >= 4)
        return {};
    QString phrase = QStringLiteral("Pour localiser le séisme, il faut des pointés à au moins trois stations "
                                    "et au moins quatre pointés en tout : ");
    phrase += utiles.empty() ? QStringLiteral("il n'y en a aucun.")
                             : QStringLiteral("il y en a %1 à %2 station%3.")
                                   .arg(utiles.size())
                                   .arg(stations.size())
                                   .arg(stations.size() > 1 ? QStringLiteral("s") : QString());
    const bool sansS = std::any_of(pointes.begin(), pointes.end(), [](const PointeLocalisation& p) {
        return p.phase == 'S';
    }) && !utilisable(tables, 'S');
    if (sansS)
        phrase += QStringLiteral(" Le modèle en usage n'a pas d'ondes S : les pointés S ne comptent pas.");
    return phrase;
}

namespace {

Localisation resultat(const std::vector<PointeLocalisation>& pointes, const TablesTemps& tables,
                      PointGeo epicentre)
{
    const std::vector<std::size_t> utiles = pointesUtilisables(pointes, tables);
    const double reference = referenceDe(pointes);
    const Probleme pb = probleme(pointes, utiles, tables, reference);
    std::vector<double> distances(utiles.size()), calcules(utiles.size());
    const Ajustement a = ajuste(pb, vecteurDe(geocentrique(epicentre)), &distances, &calcules);
    Localisation l;
    l.epicentre = epicentre;
    l.profondeur = tables.profondeur;
    l.origine = reference + a.origine;
    l.rms = a.rms;
    l.nbPointes = static_cast<int>(utiles.size());
    QSet<QString> stations;
    for (std::size_t k = 0; k < utiles.size(); ++k) {
        const PointeLocalisation& p = pointes[utiles[k]];
        stations.insert(p.station);
        ResiduPointe r;
        r.station = p.station;
        r.phase = p.phase;
        r.distance = distances[k];
        r.observe = pb.instants[k] - a.origine;
        if (!std::isnan(calcules[k])) {
            r.calcule = calcules[k];
            r.residu = r.observe - calcules[k];
        }
        l.residus.push_back(r);
    }
    l.nbStations = static_cast<int>(stations.size());
    return l;
}

} // namespace

Localisation evalueEpicentre(const std::vector<PointeLocalisation>& pointes, const TablesTemps& tables,
                             PointGeo epicentre)
{
    return resultat(pointes, tables, epicentre);
}

std::optional<Localisation> localise(const std::vector<PointeLocalisation>& pointes, const TablesTemps& tables)
{
    if (!refusLocalisation(pointes, tables).isEmpty())
        return std::nullopt;
    const std::vector<std::size_t> utiles = pointesUtilisables(pointes, tables);
    const Probleme pb = probleme(pointes, utiles, tables, referenceDe(pointes));

    // Coarse: every 2 degrees of arc over the sphere, fewer points along the
    // parallels near the poles.
    constexpr double kPasGrossier = 2;
    std::vector<Candidat> grille;
    for (double lat = -90; lat <= 90; lat += kPasGrossier) {
        const double c = std::cos(lat * kRad);
        const int nb = std::max(1, static_cast<int>(std::lround(360 * c / kPasGrossier)));
        for (int k = 0; k < nb; ++k) {
            const PointGeo p{lat, -180 + 360.0 * k / nb};
            grille.push_back({p, misfitEn(pb, p)});
        }
    }
    std::sort(grille.begin(), grille.end(), [](const Candidat& a, const Candidat& b) { return a.rms < b.rms; });
    // Refine the best few that lie apart: with few stations the misfit can
    // have a second valley (the mirror of the true epicentre).
    std::vector<Candidat> departs;
    for (const Candidat& c : grille) {
        if (departs.size() == 4)
            break;
        const bool loin = std::all_of(departs.begin(), departs.end(), [&c](const Candidat& d) {
            return distanceAzimut(c.position, d.position).distance > 10;
        });
        if (loin)
            departs.push_back(c);
    }
    Candidat meilleur;
    meilleur.rms = std::numeric_limits<double>::infinity();
    for (const Candidat& d : departs) {
        const Candidat c = affine(pb, d, 1.5 * kPasGrossier);
        if (c.rms < meilleur.rms)
            meilleur = c;
    }
    Localisation l = resultat(pointes, tables, meilleur.position);
    l.region = regionMisfit(pb, meilleur.position, 2 * std::max(l.rms, kIncertitudePointe));
    return l;
}

std::optional<double> distanceSMoinsP(const TablesTemps& tables, double delai)
{
    if (!(delai > 0))
        return std::nullopt;
    bool aAvant = false;
    double avant = 0;
    for (std::size_t k = 0; k < tables.distances.size(); ++k) {
        const double sp = tables.s[k] - tables.p[k];
        if (std::isnan(sp)) {
            aAvant = false;
            continue;
        }
        if (sp == delai)
            return tables.distances[k];
        if (aAvant && avant < delai && sp > delai)
            return tables.distances[k - 1]
                   + (tables.distances[k] - tables.distances[k - 1]) * (delai - avant) / (sp - avant);
        avant = sp;
        aAvant = true;
    }
    return std::nullopt;
}

std::vector<CercleStation> cerclesStations(const std::vector<PointeLocalisation>& pointes,
                                           const TablesTemps& tables)
{
    std::vector<CercleStation> cercles;
    for (const Wadati::Point& w : diagrammeWadati(pointes).points) {
        CercleStation c;
        c.station = w.station;
        for (const PointeLocalisation& p : pointes)
            if (p.station == w.station)
                c.position = p.position;
        c.sMoinsP = w.sMoinsP;
        c.rayon = distanceSMoinsP(tables, w.sMoinsP);
        const double marge = 2 * kIncertitudePointe;
        c.rayonMin = w.sMoinsP - marge > 0 ? distanceSMoinsP(tables, w.sMoinsP - marge) : 0.0;
        c.rayonMax = distanceSMoinsP(tables, w.sMoinsP + marge);
        cercles.push_back(c);
    }
    return cercles;
}

Wadati diagrammeWadati(const std::vector<PointeLocalisation>& pointes)
{
    Wadati w;
    QStringList ordre;
    for (const PointeLocalisation& p : pointes)
        if (!ordre.contains(p.station))
            ordre << p.station;
    for (const QString& station : ordre) {
        std::optional<double> tp, ts;
        for (const PointeLocalisation& p : pointes)
            if (p.station == station)
                (p.phase == 'S' ? ts : tp) = p.instant;
        if (tp && ts)
            w.points.push_back({station, *tp, *ts - *tp});
    }
    if (w.points.size() < 2)
        return w;
    // Least squares on times relative to the first P, for the digits.
    const double ref = w.points.front().tempsP;
    double sx = 0, sy = 0;
    for (const Wadati::Point& p : w.points) {
        sx += p.tempsP - ref;
        sy += p.sMoinsP;
    }
    const double n = static_cast<double>(w.points.size()), mx = sx / n, my = sy / n;
    double sxx = 0, sxy = 0;
    for (const Wadati::Point& p : w.points) {
        sxx += (p.tempsP - ref - mx) * (p.tempsP - ref - mx);
        sxy += (p.tempsP - ref - mx) * (p.sMoinsP - my);
    }
    if (!(sxx > 1e-6))
        return w;  // every P at the same time: no line
    const double pente = sxy / sxx;
    w.pente = pente;
    if (pente > 0) {
        w.origine = ref + mx - my / pente;
        w.vpvs = 1 + pente;
    }
    return w;
}

} // namespace vellaro
