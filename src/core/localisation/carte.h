#pragma once

// The map of the locating window: an orthographic globe seen from above a
// point, with land, borders, a graticule, the stations, the circles of their
// S - P distances, the region of small misfit and the epicentres. Pure: the
// same data give the same picture, on any thread.

#include "core/localisation/cotes.h"
#include "core/localisation/geodesie.h"

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QSize>
#include <QStringList>
#include <optional>
#include <vector>

namespace vellaro {

// Orthographic globe, north up: centre of view and zoom (1: the whole globe's
// disc fits the picture's smaller side with a small margin).
struct VueCarte {
    PointGeo centre;
    double zoom = 1;
};
inline constexpr double kZoomMax = 200;

// The globe's radius in pixels: zoom x 0.95 x half the smaller side.
double rayonDisque(QSize taille, double zoom);

struct StationCarte {
    QString code;
    PointGeo position;  // geographic, as every point of the map
};
struct CercleCarte {
    PointGeo centre;
    double rayon = 0;  // epicentral degrees: the true small circle (petitCercle)
    double bande = 0;  // half-width, degrees: band between rayon-bande and rayon+bande; 0: none
    QColor couleur;
};
// Misfit of trial epicentres on a square grid in azimuthal equidistant
// coordinates about `centre` (x east, y north, degrees of arc), n x n cells
// covering -demiCote..+demiCote; row 0 is the north edge (y = +demiCote),
// column 0 the west edge; rms[ligne * n + colonne]. As petitCercle does, the
// grid lies on the sphere of geocentric directions: a cell's place is
// pointDeGrille's. Shaded where rms <= seuil; a value that is not finite is
// never shaded.
struct GrilleMisfit {
    PointGeo centre;
    double demiCote = 1;
    int n = 0;
    std::vector<float> rms;
    double seuil = 0;
};
// The geographic point at the centre of a cell.
PointGeo pointDeGrille(const GrilleMisfit& g, int ligne, int colonne);

struct DonneesCarte {
    VueCarte vue;
    std::vector<StationCarte> stations;
    std::vector<CercleCarte> cercles;
    std::optional<PointGeo> epicentre;   // the located one: a red star
    std::optional<PointGeo> catalogue;   // the catalogue's epicentre: a dark green ring round a dot
    std::optional<PointGeo> essai;       // a trial epicentre the pupil clicked: a small cross
    std::optional<GrilleMisfit> region;  // shaded orange, translucent, under the circles
    QStringList legende;                 // lines in a box at the top-left
};

// The map on cotesDuMonde(), or on other coasts (tests).
// `echelle` device pixels per design pixel: the same map, drawn finer.
QImage dessineCarte(QSize taille, const DonneesCarte& d, double echelle = 1.0);
QImage dessineCarte(QSize taille, const DonneesCarte& d, const Cotes& cotes, double echelle = 1.0);

// Pixel of a geographic point; nothing on the far side of the globe.
std::optional<QPointF> projette(QSize taille, const VueCarte& v, PointGeo p);
// Geographic point under a pixel; nothing off the globe's disc.
std::optional<PointGeo> pointDeCarte(QSize taille, const VueCarte& v, QPointF pixel);
// Centred on the points, zoomed so that all fit with a margin; the whole globe
// for none or for points spread over more than a hemisphere.
VueCarte vueEnglobante(const std::vector<PointGeo>& points);
// A drag: the point under `depuis` follows the mouse to `vers`, north staying
// up (so the centre stops at a pole). Off the disc, nothing moves.
VueCarte tourneVue(QSize taille, const VueCarte& v, QPointF depuis, QPointF vers);
// Zoom times `facteur`, kept within 1..kZoomMax (a 100 km region then fills the view).
VueCarte zoomeVue(const VueCarte& v, double facteur);

} // namespace vellaro
