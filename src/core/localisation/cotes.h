#pragma once

// The world's coastlines and country borders for the locating map, read from
// the data folder's monde.bin (Natural Earth 1:50m, converted once by
// tools/monde/convertit.mjs, which documents the format).

#include "core/localisation/geodesie.h"
#include "core/model/fichiers.h"

#include <QString>
#include <vector>

namespace vellaro {

// A direction from the Earth's centre: x towards 0°N 0°E, y towards 0°N 90°E, z north.
struct Vecteur3 {
    double x = 0, y = 0, z = 0;
};
Vecteur3 vecteurDe(PointGeo p);
inline double scalaire(Vecteur3 a, Vecteur3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

struct FormeCotes {
    enum class Genre { Terre, Cote, Frontiere };
    Genre genre = Genre::Cote;
    // Unit vectors; a land ring is closed (last = first), land on its left seen
    // from outside the globe. No two successive points are over half a degree
    // apart, so straight lines between their projections follow the sphere.
    std::vector<Vecteur3> points;
    // A cap holding every point, so that the drawing skips what the view hides.
    Vecteur3 axe;
    double cosRayon = -1;
};

struct Cotes {
    std::vector<FormeCotes> formes;  // land rings, then their coasts, then borders
    bool vide() const { return formes.empty(); }
};

// Reads a map file. Refuses, with a French message, anything that is not one:
// a wrong header, counts beyond the file, a truncated or overlong point,
// coordinates off the globe. `cotes` changes only on success.
ResultatFichier litCotes(const QString& nom, Cotes& cotes);
// The same from the file's bytes; `nom` names it in the messages.
ResultatFichier analyseCotes(const QByteArray& octets, const QString& nom, Cotes& cotes);

// The shipped map, read once from the data folder (thread-safe). Empty when the
// file is missing or unreadable: the map then shows its graticule alone, and
// erreurCotesDuMonde() says why.
const Cotes& cotesDuMonde();
QString erreurCotesDuMonde();

} // namespace vellaro
