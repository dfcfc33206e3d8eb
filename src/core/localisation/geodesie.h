#pragma once

// Points, distances and circles on the sphere, for locating an earthquake and
// drawing its map. Epicentral distances are central angles between geocentric
// directions, as data centres compute them, so positions given in geographic
// latitude go through `geocentrique` before the sphere's formulas and back
// through `geographique` after.

#include <QPointF>
#include <vector>

namespace vellaro {

struct PointGeo {
    double latitude = 0;   // degrees, -90..90
    double longitude = 0;  // degrees, -180..180
};

// WGS84: tan(geocentric) = (1 - f)^2 tan(geographic).
inline constexpr double kFacteurGeocentrique = (1 - 1 / 298.257223563) * (1 - 1 / 298.257223563);
PointGeo geocentrique(PointGeo geographique);
PointGeo geographique(PointGeo geocentrique);

struct DistanceAzimut {
    double distance = 0;  // central angle, degrees, 0..180
    double azimut = 0;    // from north through east, degrees, 0..360
};
// On the sphere: from `depart` towards `arrivee`.
DistanceAzimut distanceAzimut(PointGeo depart, PointGeo arrivee);
// On the sphere: the point `distance` degrees from `depart` along `azimut`.
PointGeo pointADistance(PointGeo depart, double distance, double azimut);

// The small circle of `rayon` degrees (epicentral) round a point given in
// geographic latitude, as `n` geographic points, closed (last = first).
std::vector<PointGeo> petitCercle(PointGeo centre, double rayon, int n = 180);

// Azimuthal equidistant coordinates about `centre` (on the sphere): x east
// and y north, degrees of arc; the distance from the centre is true.
QPointF versEquidistante(PointGeo centre, PointGeo p);
PointGeo depuisEquidistante(PointGeo centre, QPointF xy);

// Degrees of arc to kilometres on the sphere of the Earth's radius (kRT).
double kmDeDegres(double degres);

} // namespace vellaro
