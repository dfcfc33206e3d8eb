#include "core/localisation/carte.h"

#include "core/model/celer.h"
#include "core/raster/draw.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <limits>

namespace vellaro {

namespace {

constexpr double kRad = M_PI / 180;
constexpr double kFacteur = kFacteurGeocentrique;

const QColor kFondCarte(255, 255, 255);
const QColor kOcean(200, 224, 244);
const QColor kTerre(236, 229, 208);
const QColor kCote(110, 110, 100);
const QColor kFrontiere(160, 150, 140);
const QColor kGraticule(150, 175, 200, 140);
const QColor kContour(60, 60, 60);
const QColor kStation(40, 90, 210);
const QColor kEpicentre(220, 20, 20);
const QColor kCatalogue(0, 120, 50);
const QColor kEssai(30, 30, 30);
const QRgb kRegion = qRgb(255, 140, 0);
constexpr int kAlphaRegion = 90;   // of 255
constexpr int kAlphaBande = 60;

Vecteur3 combine(double a, Vecteur3 p, double b, Vecteur3 q, double c = 0, Vecteur3 r = {})
{
    return {a * p.x + b * q.x + c * r.x, a * p.y + b * q.y + c * r.y, a * p.z + b * q.z + c * r.z};
}

PointGeo geoDe(Vecteur3 v)
{
    return {std::atan2(v.z, std::hypot(v.x, v.y)) / kRad, std::atan2(v.y, v.x) / kRad};
}

// East and north at a point of the sphere.
void repereLocal(PointGeo p, Vecteur3& est, Vecteur3& nord)
{
    const double phi = p.latitude * kRad, lambda = p.longitude * kRad;
    est = {-std::sin(lambda), std::cos(lambda), 0};
    nord = {-std::sin(phi) * std::cos(lambda), -std::sin(phi) * std::sin(lambda), std::cos(phi)};
}

// The view as a frame: the pixel of a direction p is centre + R (p.e, -p.n),
// seen when p.c > 0. Integer coordinates name pixel centres.
struct Projection {
    Projection(QSize t, const VueCarte& v)
        : cx((t.width() - 1) / 2.0), cy((t.height() - 1) / 2.0), r(rayonDisque(t, v.zoom)),
          c(vecteurDe(v.centre)), cadre(-4, -4, t.width() + 7, t.height() + 7)
    {
        repereLocal(v.centre, e, n);
    }
    double profondeur(Vecteur3 p) const { return scalaire(p, c); }
    QPointF ecran(Vecteur3 p) const { return {cx + r * scalaire(p, e), cy - r * scalaire(p, n)}; }
    QPointF surLimbe(double angle) const { return {cx + r * std::cos(angle), cy - r * std::sin(angle)}; }
    // Where the great circle from `vu` (seen) to `cache` (hidden) meets the
    // limb, and that point's angle, anticlockwise from east on the screen.
    QPointF limbe(Vecteur3 vu, Vecteur3 cache, double& angle) const
    {
        const double za = profondeur(vu), zb = profondeur(cache);
        const double t = za / (za - zb);
        const Vecteur3 m = combine(1 - t, vu, t, cache);
        double u = scalaire(m, e), w = scalaire(m, n);
        if (std::hypot(u, w) < 1e-12) {
            u = scalaire(vu, e);
            w = scalaire(vu, n);
        }
        angle = std::atan2(w, u);
        return surLimbe(angle);
    }
    std::optional<Vecteur3> inverse(QPointF px) const
    {
        const double u = (px.x() - cx) / r, w = (cy - px.y()) / r;
        const double d2 = u * u + w * w;
        if (d2 > 1)
            return std::nullopt;
        return combine(u, e, w, n, std::sqrt(1 - d2), c);
    }
    // Which sides of the frame (a few pixels round the picture) a point lies beyond.
    int horsCadre(QPointF p) const
    {
        return (p.x() < cadre.left()) | (p.x() > cadre.right()) << 1 | (p.y() < cadre.top()) << 2
               | (p.y() > cadre.bottom()) << 3;
    }
    double cx, cy, r;
    Vecteur3 c, e, n;
    QRectF cadre;
};

// A one-pixel line: a cosmetic pen is drawn straight, where a wider one would
// first be turned into an outline, which costs the coasts' thousands of points.
QPen trait(const QColor& couleur)
{
    QPen pen(couleur, 1);
    pen.setCosmetic(true);
    return pen;
}

enum class Visibilite { Cachee, Coupee, Vue };

// Where a cap of points lies: wholly behind the limb, wholly before it, or
// possibly across it.
Visibilite visibilite(const Projection& pr, Vecteur3 axe, double cosRayon)
{
    const double a = std::acos(std::clamp(pr.profondeur(axe), -1.0, 1.0));
    const double rho = std::acos(std::clamp(cosRayon, -1.0, 1.0));
    if (a - rho >= M_PI / 2)
        return Visibilite::Cachee;
    return a + rho < M_PI / 2 ? Visibilite::Vue : Visibilite::Coupee;
}

// Whether a cap's projection can reach the picture: it lies within R x chord
// of its axis' projection, since the projection shortens every chord.
bool calottePresDe(const Projection& pr, const QRectF& image, Vecteur3 axe, double cosRayon)
{
    const double rho = std::acos(std::clamp(cosRayon, -1.0, 1.0));
    const double rayon = pr.r * 2 * std::sin(rho / 2) + 2;
    const QPointF p = pr.ecran(axe);
    const double dx = std::max({image.left() - p.x(), 0.0, p.x() - image.right()});
    const double dy = std::max({image.top() - p.y(), 0.0, p.y() - image.bottom()});
    return dx * dx + dy * dy <= rayon * rayon;
}

// Appends to `ligne` unless within 0.8 pixel of its last point: at a
// small zoom most points of the coasts fall on one pixel. Zoomed in, a run of
// points beyond one side of the frame keeps only its ends: the straight line
// between them stays beyond that side too, so neither fill nor stroke changes
// in the picture.
void ajoute(QPolygonF& ligne, QPointF p, const Projection& pr)
{
    const qsizetype n = ligne.size();
    if (n >= 2 && (pr.horsCadre(ligne[n - 2]) & pr.horsCadre(ligne[n - 1]) & pr.horsCadre(p))) {
        ligne.back() = p;
        return;
    }
    if (n > 0) {
        const QPointF d = p - ligne.back();
        if (d.x() * d.x() + d.y() * d.y() < 0.64)
            return;
    }
    ligne << p;
}

// The ring's part within the frame (Sutherland-Hodgman, one side at a time):
// Qt's rasterizer walks every edge it is given, and zoomed in the coasts and
// circles run thousands of pixels beyond the picture. Inside the frame the
// winding of every point stays, so rings clipped one by one fill as before.
QPolygonF coupeAuCadre(const QPolygonF& anneau, const QRectF& cadre)
{
    QPolygonF entree = anneau, sortie;
    for (int cote = 0; cote < 4; ++cote) {
        const auto dedans = [&](QPointF p) {
            switch (cote) {
            case 0: return p.x() >= cadre.left();
            case 1: return p.x() <= cadre.right();
            case 2: return p.y() >= cadre.top();
            default: return p.y() <= cadre.bottom();
            }
        };
        const auto croise = [&](QPointF a, QPointF b) {
            const double limite = cote == 0 ? cadre.left() : cote == 1 ? cadre.right() : cote == 2 ? cadre.top() : cadre.bottom();
            const double t = cote < 2 ? (limite - a.x()) / (b.x() - a.x()) : (limite - a.y()) / (b.y() - a.y());
            return a + t * (b - a);
        };
        sortie.clear();
        for (qsizetype i = 0; i < entree.size(); ++i) {
            const QPointF a = entree[i], b = entree[(i + 1) % entree.size()];
            if (dedans(a) != dedans(b))
                sortie << croise(a, b);
            if (dedans(b))
                sortie << b;
        }
        std::swap(entree, sortie);
        if (entree.isEmpty())
            break;
    }
    return entree;
}

void ajouteAuChemin(QPainterPath& chemin, const QPolygonF& ligne, bool ferme, const QRectF& cadre)
{
    if (ligne.size() < 2)
        return;
    if (ferme) {
        const QPolygonF coupe = coupeAuCadre(ligne, cadre);
        if (coupe.size() < 3)
            return;
        chemin.moveTo(coupe.front());
        for (qsizetype i = 1; i < coupe.size(); ++i)
            chemin.lineTo(coupe[i]);
        chemin.closeSubpath();
        return;
    }
    // A line: each segment's part within the frame (Liang-Barsky), joined
    // while they follow on.
    bool ouvert = false;
    for (qsizetype i = 1; i < ligne.size(); ++i) {
        const QPointF a = ligne[i - 1], d = ligne[i] - a;
        double t0 = 0, t1 = 1;
        const double p[4] = {-d.x(), d.x(), -d.y(), d.y()};
        const double q[4] = {a.x() - cadre.left(), cadre.right() - a.x(), a.y() - cadre.top(), cadre.bottom() - a.y()};
        bool vu = true;
        for (int k = 0; k < 4 && vu; ++k) {
            if (p[k] == 0) {
                vu = q[k] >= 0;
            } else {
                const double t = q[k] / p[k];
                if (p[k] < 0)
                    t0 = std::max(t0, t);
                else
                    t1 = std::min(t1, t);
                vu = t0 <= t1;
            }
        }
        if (!vu) {
            ouvert = false;
            continue;
        }
        if (!ouvert || t0 > 0)
            chemin.moveTo(a + t0 * d);
        chemin.lineTo(a + t1 * d);
        ouvert = t1 >= 1;
    }
}

// An open line, cut where it goes behind the limb.
void ajouteLigne(QPainterPath& chemin, const Projection& pr, const Vecteur3* pts, std::size_t n)
{
    QPolygonF morceau;
    double angle = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const bool vu = pr.profondeur(pts[i]) > 0;
        const bool avantVu = i > 0 && pr.profondeur(pts[i - 1]) > 0;
        if (vu && i > 0 && !avantVu)
            morceau << pr.limbe(pts[i], pts[i - 1], angle);
        if (vu) {
            ajoute(morceau, pr.ecran(pts[i]), pr);
        } else if (avantVu) {
            morceau << pr.limbe(pts[i - 1], pts[i], angle);
            ajouteAuChemin(chemin, morceau, false, pr.cadre);
            morceau.clear();
        }
    }
    if (n > 0 && pr.profondeur(pts[n - 1]) > 0 && morceau.back() != pr.ecran(pts[n - 1]))
        morceau << pr.ecran(pts[n - 1]);
    ajouteAuChemin(chemin, morceau, false, pr.cadre);
}

void ajouteArcLimbe(QPolygonF& anneau, const Projection& pr, double depuis, double ecart)
{
    const int n = static_cast<int>(ecart / kRad);
    for (int i = 1; i <= n; ++i)
        anneau << pr.surLimbe(depuis + ecart * i / (n + 1));
}

struct Anneau {
    const Vecteur3* points;
    std::size_t n;  // closed: points[n - 1] == points[0]
};

// Closed rings of a region (the region on their left, seen from outside the
// globe), clipped to the seen hemisphere: the pieces that cross the limb are
// joined along it, anticlockwise on the screen, which keeps the region on the
// left. `limbeDedans` says whether the limb lies in the region when no ring
// crosses it. Fill with the winding rule: holes turn the other way.
void ajouteRegion(QPainterPath& chemin, const Projection& pr, const std::vector<Anneau>& anneaux,
                  bool limbeDedans)
{
    struct Morceau {
        QPolygonF points;
        double entree = 0, sortie = 0;
    };
    std::vector<Morceau> morceaux;
    std::vector<char> vus;
    for (const Anneau& a : anneaux) {
        if (a.n < 4)
            continue;
        const std::size_t m = a.n - 1;
        vus.assign(m, 0);
        std::size_t nbVus = 0;
        for (std::size_t i = 0; i < m; ++i)
            nbVus += (vus[i] = pr.profondeur(a.points[i]) > 0);
        if (nbVus == 0)
            continue;
        if (nbVus == m) {
            QPolygonF ligne;
            for (std::size_t i = 0; i < m; ++i)
                ajoute(ligne, pr.ecran(a.points[i]), pr);
            ajouteAuChemin(chemin, ligne, true, pr.cadre);
            continue;
        }
        std::size_t k0 = 0;
        while (vus[k0] || !vus[(k0 + 1) % m])
            ++k0;
        Morceau cour;
        for (std::size_t s = 0; s < m; ++s) {
            const std::size_t i = (k0 + s) % m, j = (i + 1) % m;
            if (!vus[i] && vus[j]) {
                cour.points.clear();
                cour.points << pr.limbe(a.points[j], a.points[i], cour.entree);
                cour.points << pr.ecran(a.points[j]);
            } else if (vus[i] && vus[j]) {
                ajoute(cour.points, pr.ecran(a.points[j]), pr);
            } else if (vus[i]) {
                cour.points << pr.limbe(a.points[i], a.points[j], cour.sortie);
                morceaux.push_back(cour);
            }
        }
    }
    if (morceaux.empty()) {
        if (limbeDedans) {
            // Anticlockwise like the joins, so that rings inside it cut holes.
            QPolygonF limbe{pr.surLimbe(0)};
            ajouteArcLimbe(limbe, pr, 0, 2 * M_PI);
            ajouteAuChemin(chemin, limbe, true, pr.cadre);
        }
        return;
    }
    std::vector<char> utilises(morceaux.size(), 0);
    for (std::size_t debut = 0; debut < morceaux.size(); ++debut) {
        if (utilises[debut])
            continue;
        QPolygonF anneau;
        std::size_t cour = debut;
        for (std::size_t pas = 0; pas < morceaux.size(); ++pas) {
            utilises[cour] = 1;
            anneau += morceaux[cour].points;
            std::size_t suivant = debut;
            double ecartMin = 4 * M_PI;
            for (std::size_t j = 0; j < morceaux.size(); ++j) {
                const double ecart = std::fmod(morceaux[j].entree - morceaux[cour].sortie + 4 * M_PI, 2 * M_PI);
                if (ecart < ecartMin) {
                    ecartMin = ecart;
                    suivant = j;
                }
            }
            ajouteArcLimbe(anneau, pr, morceaux[cour].sortie, ecartMin);
            if (suivant == debut || utilises[suivant])
                break;
            cour = suivant;
        }
        ajouteAuChemin(chemin, anneau, true, pr.cadre);
    }
}

void dessineTerres(QPainter& p, const Projection& pr, const QRectF& image, const Cotes& cotes)
{
    std::vector<Anneau> anneaux;
    QPainterPath cote, frontiere;
    for (const FormeCotes& f : cotes.formes) {
        const Visibilite vis = visibilite(pr, f.axe, f.cosRayon);
        // A ring that may cross the limb shapes the fill along it wherever it lies.
        const bool loin = !calottePresDe(pr, image, f.axe, f.cosRayon);
        if (vis == Visibilite::Cachee || (loin && (vis == Visibilite::Vue || f.genre != FormeCotes::Genre::Terre)))
            continue;
        if (f.genre == FormeCotes::Genre::Terre)
            anneaux.push_back({f.points.data(), f.points.size()});
        else
            ajouteLigne(f.genre == FormeCotes::Genre::Cote ? cote : frontiere, pr, f.points.data(), f.points.size());
    }
    QPainterPath terre;
    terre.setFillRule(Qt::WindingFill);
    ajouteRegion(terre, pr, anneaux, false);
    // Aliased: three times faster on the whole globe, and the antialiased coast
    // and limb drawn over it smooth its edges.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillPath(terre, kTerre);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.strokePath(frontiere, trait(kFrontiere));
    p.strokePath(cote, trait(kCote));
}

// The graticule's step: the finest of these that stays 40 pixels apart.
double pasGraticule(double rayon)
{
    for (double pas : {0.1, 0.2, 0.5, 1.0, 2.0, 5.0})
        if (pas * kRad * rayon >= 40)
            return pas;
    return 10;
}

void dessineGraticule(QPainter& p, const Projection& pr, QSize taille, const VueCarte& v)
{
    const double pas = pasGraticule(pr.r);
    double latMin = -90, latMax = 90, lonMin = -180, lonMax = 180;
    // Zoomed in, only the lines near the picture: its border gives their range,
    // unless the limb or a pole is in sight.
    bool restreint = true;
    double dlMin = 360, dlMax = -360, laMin = 90, laMax = -90;
    const int w = taille.width() - 1, h = taille.height() - 1;
    for (int i = 0; i <= 40 && restreint; ++i) {
        for (const QPointF px : {QPointF(w * i / 40.0, 0), QPointF(w * i / 40.0, h), QPointF(0, h * i / 40.0),
                                 QPointF(w, h * i / 40.0)}) {
            const auto g = pointDeCarte(taille, v, px);
            if (!g) {
                restreint = false;
                break;
            }
            const double dl = std::remainder(g->longitude - v.centre.longitude, 360.0);
            dlMin = std::min(dlMin, dl);
            dlMax = std::max(dlMax, dl);
            laMin = std::min(laMin, g->latitude);
            laMax = std::max(laMax, g->latitude);
        }
    }
    const QRectF cadre(0, 0, w, h);
    const bool poleVu = [&] {
        for (double lat : {90.0, -90.0})
            if (const auto q = projette(taille, v, {lat, 0}); q && cadre.contains(*q))
                return true;
        return false;
    }();
    if (restreint) {
        latMin = std::max(-90.0, std::floor(laMin / pas - 1) * pas);
        latMax = std::min(90.0, std::ceil(laMax / pas + 1) * pas);
        if (!poleVu) {
            lonMin = std::floor((v.centre.longitude + dlMin) / pas - 1) * pas;
            lonMax = std::ceil((v.centre.longitude + dlMax) / pas + 1) * pas;
        } else {
            latMin = laMin < 0 && pr.profondeur({0, 0, -1}) > 0 ? -90 : latMin;
            latMax = laMax > 0 && pr.profondeur({0, 0, 1}) > 0 ? 90 : latMax;
        }
    }
    // Meridians crowd near a pole: fewer of them there.
    double pasLon = pas;
    for (int f : {2, 5, 10, 20, 50, 100, 200, 500})
        if ((lonMax - lonMin) / pasLon > 200)
            pasLon = pas * f;
    const double echant = std::min(pas / 10, 1.0);
    QPainterPath chemin;
    std::vector<Vecteur3> ligne;
    for (double lon = std::ceil(lonMin / pasLon) * pasLon; lon <= lonMax + 1e-9; lon += pasLon) {
        ligne.clear();
        // Meridians stop short of the poles, where they all meet.
        const double haut = std::min(latMax, 90 - pas), bas = std::max(latMin, -90 + pas);
        for (double lat = bas; lat <= haut + 1e-9; lat += echant)
            ligne.push_back(vecteurDe({lat, lon}));
        ajouteLigne(chemin, pr, ligne.data(), ligne.size());
    }
    for (double lat = std::ceil(latMin / pas) * pas; lat <= latMax + 1e-9; lat += pas) {
        if (std::abs(lat) > 90 - 1e-9)
            continue;
        ligne.clear();
        for (double lon = lonMin; lon <= lonMax + 1e-9; lon += echant)
            ligne.push_back(vecteurDe({lat, lon}));
        ajouteLigne(chemin, pr, ligne.data(), ligne.size());
    }
    p.strokePath(chemin, trait(kGraticule));
}

// The grid's value at equidistant (x, y): bilinear between cell centres,
// the edge cells' values out to the edge; nothing outside or where a value
// is not finite.
std::optional<double> valeurGrille(const GrilleMisfit& g, double x, double y)
{
    if (x < -g.demiCote || x > g.demiCote || y < -g.demiCote || y > g.demiCote)
        return std::nullopt;
    const double cellule = 2 * g.demiCote / g.n;
    const double fj = std::clamp((x + g.demiCote) / cellule - 0.5, 0.0, g.n - 1.0);
    const double fi = std::clamp((g.demiCote - y) / cellule - 0.5, 0.0, g.n - 1.0);
    const int i0 = std::min(static_cast<int>(fi), g.n - 1), j0 = std::min(static_cast<int>(fj), g.n - 1);
    const int i1 = std::min(i0 + 1, g.n - 1), j1 = std::min(j0 + 1, g.n - 1);
    const double ti = fi - i0, tj = fj - j0;
    const auto val = [&](int i, int j) { return static_cast<double>(g.rms[static_cast<std::size_t>(i) * g.n + j]); };
    const double v = (1 - ti) * ((1 - tj) * val(i0, j0) + tj * val(i0, j1)) + ti * ((1 - tj) * val(i1, j0) + tj * val(i1, j1));
    if (!std::isfinite(v))
        return std::nullopt;
    return v;
}

// The region, pixel by pixel, straight into the picture: each pixel's
// direction turned geocentric, then its equidistant coordinates about the
// grid's centre from three dot products.
void ombreRegion(QImage& image, const Projection& pr, const GrilleMisfit& g, QSize taille, const VueCarte& v)
{
    if (g.n <= 0 || g.rms.size() != static_cast<std::size_t>(g.n) * g.n || !(g.demiCote > 0))
        return;
    const PointGeo centreC = geocentrique(g.centre);
    const Vecteur3 q = vecteurDe(centreC);
    Vecteur3 eq, nq;
    repereLocal(centreC, eq, nq);
    // The pixels the square can cover: those of its border, when it all shows.
    QRectF zone(QPointF(pr.cx - pr.r, pr.cy - pr.r), QPointF(pr.cx + pr.r, pr.cy + pr.r));
    if (g.demiCote < 60) {
        QPolygonF bord;
        bool toutVu = true;
        for (int i = 0; i < 64 && toutVu; ++i) {
            const double t = -g.demiCote + 2 * g.demiCote * i / 64;
            for (const QPointF xy : {QPointF(t, -g.demiCote), QPointF(g.demiCote, t), QPointF(-t, g.demiCote),
                                     QPointF(-g.demiCote, -t)}) {
                const auto px = projette(taille, v, geographique(depuisEquidistante(centreC, xy)));
                if (!px) {
                    toutVu = false;
                    break;
                }
                bord << *px;
            }
        }
        if (toutVu)
            zone = bord.boundingRect().adjusted(-2, -2, 2, 2);
    }
    zone = zone.intersected(QRectF(0, 0, image.width() - 1, image.height() - 1));
    if (zone.isEmpty())
        return;
    const QRgb ajout = qRgb(qRed(kRegion) * kAlphaRegion / 255, qGreen(kRegion) * kAlphaRegion / 255,
                            qBlue(kRegion) * kAlphaRegion / 255);
    // Equidistant coordinates of a pixel: its direction turned geocentric,
    // then three dot products about the grid's centre.
    const auto coordonnees = [&](double x, double y) -> std::optional<QPointF> {
        const auto dir = pr.inverse(QPointF(x, y));
        if (!dir)
            return std::nullopt;
        const Vecteur3 a{dir->x, dir->y, kFacteur * dir->z};
        const double na = std::sqrt(scalaire(a, a));
        const Vecteur3 pc{a.x / na, a.y / na, a.z / na};
        const double ex = scalaire(pc, eq), ny = scalaire(pc, nq);
        const double s = std::hypot(ex, ny);
        const double d = std::atan2(s, scalaire(pc, q)) / kRad;
        return s > 0 ? QPointF(d * ex / s, d * ny / s) : QPointF(0, 0);
    };
    const auto valeurExacte = [&](double x, double y) {
        const auto xy = coordonnees(x, y);
        const auto v = xy ? valeurGrille(g, xy->x(), xy->y()) : std::nullopt;
        return v ? *v : std::numeric_limits<double>::quiet_NaN();
    };
    // The misfit exactly at the corners of blocks of kBloc x kBloc pixels and
    // bilinear inside, where it is smooth (grid cells span many pixels when
    // the region is worth seeing): a block whose corners are all above the
    // threshold stays as it is. Exact pixel by pixel in a block that a corner
    // leaves without value (off the globe or the grid).
    constexpr int kBloc = 4;
    const int x0 = static_cast<int>(std::floor(zone.left())), x1 = static_cast<int>(std::ceil(zone.right()));
    const int y0 = static_cast<int>(std::floor(zone.top())), y1 = static_cast<int>(std::ceil(zone.bottom()));
    const int nx = (x1 - x0) / kBloc + 2, ny = (y1 - y0) / kBloc + 2;
    std::vector<double> coins(static_cast<std::size_t>(nx) * ny);
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i)
            coins[static_cast<std::size_t>(j) * nx + i] = valeurExacte(x0 + i * kBloc, y0 + j * kBloc);
    const int garde = 255 - kAlphaRegion;
    const auto ombre = [&](int x, int y) {
        QRgb& c = reinterpret_cast<QRgb*>(image.scanLine(y))[x];
        c = qRgba(qRed(c) * garde / 255 + qRed(ajout), qGreen(c) * garde / 255 + qGreen(ajout),
                  qBlue(c) * garde / 255 + qBlue(ajout), qAlpha(c));
    };
    for (int j = 0; j + 1 < ny; ++j)
        for (int i = 0; i + 1 < nx; ++i) {
            const double a = coins[static_cast<std::size_t>(j) * nx + i];
            const double b = coins[static_cast<std::size_t>(j) * nx + i + 1];
            const double c = coins[static_cast<std::size_t>(j + 1) * nx + i];
            const double e = coins[static_cast<std::size_t>(j + 1) * nx + i + 1];
            const bool exact = std::isnan(a) || std::isnan(b) || std::isnan(c) || std::isnan(e);
            if (!exact && std::min({a, b, c, e}) > g.seuil)
                continue;
            for (int y = y0 + j * kBloc; y < std::min(y0 + (j + 1) * kBloc, y1 + 1); ++y)
                for (int x = x0 + i * kBloc; x < std::min(x0 + (i + 1) * kBloc, x1 + 1); ++x) {
                    const double tx = static_cast<double>(x - x0 - i * kBloc) / kBloc;
                    const double ty = static_cast<double>(y - y0 - j * kBloc) / kBloc;
                    const double v = exact ? valeurExacte(x, y)
                                           : (1 - ty) * ((1 - tx) * a + tx * b) + ty * ((1 - tx) * c + tx * e);
                    if (v <= g.seuil)
                        ombre(x, y);
                }
        }
}

int nombrePointsCercle(const Projection& pr, double rayon)
{
    const double perimetre = 2 * M_PI * pr.r * std::abs(std::sin(rayon * kRad));
    // Chords of 8 px stray under 0.1 px from a circle of over 80 px.
    return std::clamp(static_cast<int>(perimetre / 8), 90, 3000);
}

// petitCercle's circle, the same points (from north, clockwise seen from
// outside; closed), as directions for the map: rotated from the geocentric
// centre with vectors, then turned geographic, which spares each point's
// trigonometry (a few thousand points per circle when zoomed in).
std::vector<Vecteur3> cercle(const Projection& pr, PointGeo centre, double rayon)
{
    const int n = nombrePointsCercle(pr, rayon);
    const PointGeo c = geocentrique(centre);
    Vecteur3 est, nord;
    repereLocal(c, est, nord);
    const Vecteur3 axe = vecteurDe(c);
    const double cr = std::cos(rayon * kRad), sr = std::sin(rayon * kRad);
    std::vector<Vecteur3> points;
    points.reserve(static_cast<std::size_t>(n) + 1);
    // cos and sin of the azimuth by rotation from one point to the next.
    const double cosPas = std::cos(2 * M_PI / n), sinPas = std::sin(2 * M_PI / n);
    double cosAz = 1, sinAz = 0;
    for (int i = 0; i <= n; ++i) {
        if (i == n) {
            cosAz = 1;
            sinAz = 0;
        }
        const Vecteur3 p = combine(cr, axe, sr * cosAz, nord, sr * sinAz, est);
        const double suivant = cosAz * cosPas - sinAz * sinPas;
        sinAz = sinAz * cosPas + cosAz * sinPas;
        cosAz = suivant;
        // Geographic direction: tan(geographic latitude) = tan(geocentric) / kFacteur.
        const Vecteur3 g{p.x, p.y, p.z / kFacteur};
        const double ng = std::sqrt(scalaire(g, g));
        points.push_back({g.x / ng, g.y / ng, g.z / ng});
    }
    return points;
}

void dessineCercles(QPainter& p, const Projection& pr, const std::vector<CercleCarte>& cercles)
{
    for (const CercleCarte& c : cercles) {
        if (!(c.bande > 0))
            continue;
        const double r1 = std::max(0.0, c.rayon - c.bande), r2 = std::min(180.0, c.rayon + c.bande);
        std::vector<Vecteur3> exterieur, interieur;
        std::vector<Anneau> anneaux;
        if (r2 < 180) {
            exterieur = cercle(pr, c.centre, r2);
            // petitCercle turns clockwise seen from outside: the cap is on its right.
            std::reverse(exterieur.begin(), exterieur.end());
            anneaux.push_back({exterieur.data(), exterieur.size()});
        }
        if (r1 > 0) {
            interieur = cercle(pr, c.centre, r1);
            anneaux.push_back({interieur.data(), interieur.size()});
        }
        const double aLimbe = distanceAzimut(geocentrique(c.centre), geocentrique(geoDe(pr.e))).distance;
        QPainterPath bande;
        bande.setFillRule(Qt::WindingFill);
        ajouteRegion(bande, pr, anneaux, aLimbe >= r1 && aLimbe <= r2);
        QColor teinte = c.couleur;
        teinte.setAlpha(kAlphaBande);
        p.fillPath(bande, teinte);
    }
    for (const CercleCarte& c : cercles) {
        const std::vector<Vecteur3> points = cercle(pr, c.centre, c.rayon);
        QPainterPath chemin;
        ajouteLigne(chemin, pr, points.data(), points.size());
        p.strokePath(chemin, QPen(c.couleur, 1.6));
    }
}

QPolygonF etoile(QPointF c, double rayon)
{
    QPolygonF e;
    for (int i = 0; i < 10; ++i) {
        const double a = (90 + 36 * i) * kRad, r = i % 2 ? rayon * 0.42 : rayon;
        e << QPointF(c.x() + r * std::cos(a), c.y() - r * std::sin(a));
    }
    return e;
}

void dessineMarques(QPainter& p, QSize taille, const DonneesCarte& d)
{
    const QFont police = rasterFont(defaultFamily(), 8);
    for (const StationCarte& s : d.stations) {
        const auto q = projette(taille, d.vue, s.position);
        if (!q)
            continue;
        // Centred on the station: its centroid is the station's place.
        const double a = 6;
        const QPolygonF triangle{QPointF(q->x(), q->y() - a), QPointF(q->x() + a * 0.866, q->y() + a / 2),
                                 QPointF(q->x() - a * 0.866, q->y() + a / 2)};
        p.setPen(QPen(kContour, 1));
        p.setBrush(kStation);
        p.drawPolygon(triangle);
        drawTextHalo(p, static_cast<int>(q->x() + 7), static_cast<int>(q->y() - 14), s.code, police,
                     qRgb(20, 20, 20), qRgb(255, 255, 255));
    }
    if (d.essai)
        if (const auto q = projette(taille, d.vue, *d.essai)) {
            p.setPen(QPen(kEssai, 1.6));
            p.drawLine(*q + QPointF(-5, -5), *q + QPointF(5, 5));
            p.drawLine(*q + QPointF(-5, 5), *q + QPointF(5, -5));
        }
    if (d.catalogue)
        if (const auto q = projette(taille, d.vue, *d.catalogue)) {
            p.setPen(QPen(Qt::white, 4));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(*q, 8, 8);
            p.setPen(QPen(kCatalogue, 2));
            p.drawEllipse(*q, 8, 8);
            p.setPen(Qt::NoPen);
            p.setBrush(kCatalogue);
            p.drawEllipse(*q, 2, 2);
        }
    if (d.epicentre)
        if (const auto q = projette(taille, d.vue, *d.epicentre)) {
            p.setPen(QPen(QColor(90, 0, 0), 1));
            p.setBrush(kEpicentre);
            p.drawPolygon(etoile(*q, 10));
        }
}

void dessineLegende(QPainter& p, const QStringList& lignes)
{
    if (lignes.isEmpty())
        return;
    const QFont police = rasterFont(defaultFamily(), 9);
    int largeur = 0;
    const int hauteurLigne = textSize(police, QStringLiteral("Hg")).height() + 2;
    for (const QString& l : lignes)
        largeur = std::max(largeur, textSize(police, l).width());
    p.setPen(QPen(QColor(120, 120, 120), 1));
    p.setBrush(QColor(255, 255, 255, 225));
    p.drawRect(QRectF(6, 6, largeur + 12, hauteurLigne * lignes.size() + 8));
    for (qsizetype i = 0; i < lignes.size(); ++i)
        drawTextAA(p, 12, static_cast<int>(10 + hauteurLigne * i), lignes[i], police, qRgb(20, 20, 20));
}

// A bar of a round length (1, 2 or 5 x 10^n km) near a fifth of the width,
// measured at the centre, where the orthographic scale is true; only where
// the picture spans under 5000 km, since a whole globe's scale varies too much.
void dessineEchelle(QPainter& p, const Projection& pr, QSize taille)
{
    const double pixelsParKm = pr.r / kRT;
    if (taille.width() / pixelsParKm >= 5000)
        return;
    const double voulu = taille.width() / 5.0 / pixelsParKm;
    double km = std::pow(10.0, std::floor(std::log10(voulu)));
    for (double f : {2.0, 5.0, 10.0})
        if (km * f <= voulu)
            km = std::pow(10.0, std::floor(std::log10(voulu))) * f;
    km = std::max(km, 1.0);
    const double longueur = km * pixelsParKm;
    const QFont police = rasterFont(defaultFamily(), 8);
    const QString texte = QStringLiteral("%1 km").arg(static_cast<long long>(std::llround(km)));
    const double x0 = 12, y0 = taille.height() - 14;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 200));
    p.drawRect(QRectF(x0 - 6, y0 - 22, std::max<double>(longueur, textSize(police, texte).width()) + 12, 30));
    p.setPen(QPen(QColor(20, 20, 20), 1.5));
    p.drawLine(QPointF(x0, y0), QPointF(x0 + longueur, y0));
    p.drawLine(QPointF(x0, y0 - 4), QPointF(x0, y0 + 2));
    p.drawLine(QPointF(x0 + longueur, y0 - 4), QPointF(x0 + longueur, y0 + 2));
    drawTextAA(p, static_cast<int>(x0), static_cast<int>(y0 - 19), texte, police, qRgb(20, 20, 20));
}

} // namespace

double rayonDisque(QSize taille, double zoom)
{
    return zoom * 0.95 * std::min(taille.width(), taille.height()) / 2.0;
}

PointGeo pointDeGrille(const GrilleMisfit& g, int ligne, int colonne)
{
    const double cellule = 2 * g.demiCote / std::max(g.n, 1);
    const QPointF xy(-g.demiCote + (colonne + 0.5) * cellule, g.demiCote - (ligne + 0.5) * cellule);
    return geographique(depuisEquidistante(geocentrique(g.centre), xy));
}

std::optional<QPointF> projette(QSize taille, const VueCarte& v, PointGeo p)
{
    const Projection pr(taille, v);
    const Vecteur3 d = vecteurDe(p);
    if (pr.profondeur(d) < 0)
        return std::nullopt;
    return pr.ecran(d);
}

std::optional<PointGeo> pointDeCarte(QSize taille, const VueCarte& v, QPointF pixel)
{
    const auto d = Projection(taille, v).inverse(pixel);
    if (!d)
        return std::nullopt;
    return geoDe(*d);
}

VueCarte vueEnglobante(const std::vector<PointGeo>& points)
{
    VueCarte v;
    if (points.empty())
        return v;
    Vecteur3 somme;
    for (const PointGeo& p : points)
        somme = combine(1, somme, 1, vecteurDe(p));
    const double norme = std::sqrt(scalaire(somme, somme));
    v.centre = norme < 1e-9 * points.size() ? points.front() : geoDe(combine(1 / norme, somme, 0, {}));
    const Vecteur3 c = vecteurDe(v.centre);
    double cosMin = 1;
    for (const PointGeo& p : points)
        cosMin = std::min(cosMin, scalaire(c, vecteurDe(p)));
    if (cosMin <= 0)
        return v;
    // The farthest point at 85 % of the disc's radius.
    const double sinMax = std::sqrt(std::max(0.0, 1 - cosMin * cosMin));
    v.zoom = std::clamp(0.85 / std::max(sinMax, 1e-9), 1.0, kZoomMax);
    return v;
}

VueCarte tourneVue(QSize taille, const VueCarte& v, QPointF depuis, QPointF vers)
{
    const auto saisi = pointDeCarte(taille, v, depuis);
    if (!saisi)
        return v;
    const Projection pr(taille, v);
    double u = (vers.x() - pr.cx) / pr.r, w = (pr.cy - vers.y()) / pr.r;
    // Off the disc, the nearest place on it.
    if (const double d = std::hypot(u, w); d > 0.999) {
        u *= 0.999 / d;
        w *= 0.999 / d;
    }
    const double profondeur = std::sqrt(1 - u * u - w * w);
    // North up: the centre's longitude puts the point at `u` east of it...
    const double phi = saisi->latitude * kRad;
    const double sinDl = std::clamp(u / std::max(std::cos(phi), 1e-12), -1.0, 1.0);
    const double dl = std::asin(sinDl);
    VueCarte r = v;
    r.centre.longitude = std::remainder(saisi->longitude - dl / kRad, 360.0);
    // ...and its latitude turns the point's meridian plane to `w` north of it.
    const double a = std::cos(phi) * std::cos(dl), b = std::sin(phi);
    r.centre.latitude = std::clamp((std::atan2(b, a) - std::atan2(w, profondeur)) / kRad, -90.0, 90.0);
    return r;
}

VueCarte zoomeVue(const VueCarte& v, double facteur)
{
    VueCarte r = v;
    if (std::isfinite(facteur) && facteur > 0)
        r.zoom = std::clamp(v.zoom * facteur, 1.0, kZoomMax);
    return r;
}

QImage dessineCarte(QSize taille, const DonneesCarte& d, double echelle)
{
    return dessineCarte(taille, d, cotesDuMonde(), echelle);
}

QImage dessineCarte(QSize taille, const DonneesCarte& d, const Cotes& cotes, double echelle)
{
    taille = taille.expandedTo(QSize(1, 1));
    QImage image = makeBitmap(taille.width(), taille.height(), kFondCarte.rgba(), echelle);
    const Projection pr(taille, d.vue);
    const QRectF cadre(-1, -1, taille.width() + 1, taille.height() + 1);
    QPainter p;
    beginPainter(p, image);
    // Integer coordinates name pixel centres, as in the program's other pictures.
    p.translate(0.5, 0.5);
    p.setPen(Qt::NoPen);
    p.setBrush(kOcean);
    p.drawEllipse(QPointF(pr.cx, pr.cy), pr.r, pr.r);
    p.setClipPath([&] {
        QPainterPath disque;
        disque.addEllipse(QPointF(pr.cx, pr.cy), pr.r + 0.5, pr.r + 0.5);
        return disque;
    }());
    dessineTerres(p, pr, cadre, cotes);
    dessineGraticule(p, pr, taille, d.vue);
    p.setClipping(false);
    p.setPen(trait(kCote));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(pr.cx, pr.cy), pr.r, pr.r);
    p.end();
    if (d.region) {
        // The region is shaded pixel by pixel: on a finer bitmap, over the
        // device's pixels, with the projection of the device's size (pixel
        // centres keep the two in step).
        const QSize device = image.size();
        if (echelle == 1.0)
            ombreRegion(image, pr, *d.region, taille, d.vue);
        else
            ombreRegion(image, Projection(device, d.vue), *d.region, device, d.vue);
    }
    beginPainter(p, image);
    p.translate(0.5, 0.5);
    dessineCercles(p, pr, d.cercles);
    dessineMarques(p, taille, d);
    dessineLegende(p, d.legende);
    dessineEchelle(p, pr, taille);
    p.end();
    return image;
}

} // namespace vellaro
