#include "core/localisation/geodesie.h"

#include "core/model/celer.h"

#include <algorithm>
#include <cmath>

namespace vellaro {

namespace {

constexpr double kRad = M_PI / 180;
constexpr double kFacteur = kFacteurGeocentrique;

double normaliseLongitude(double lon)
{
    lon = std::remainder(lon, 360.0);
    return lon == -180 ? 180 : lon;
}

} // namespace

PointGeo geocentrique(PointGeo g)
{
    // atan2 keeps the poles exact.
    return {std::atan2(kFacteur * std::sin(g.latitude * kRad), std::cos(g.latitude * kRad)) / kRad,
            g.longitude};
}

PointGeo geographique(PointGeo c)
{
    return {std::atan2(std::sin(c.latitude * kRad), kFacteur * std::cos(c.latitude * kRad)) / kRad,
            c.longitude};
}

DistanceAzimut distanceAzimut(PointGeo a, PointGeo b)
{
    const double p1 = a.latitude * kRad, p2 = b.latitude * kRad;
    const double dl = (b.longitude - a.longitude) * kRad;
    // atan2 of the cross and dot products stays accurate for tiny and for
    // antipodal angles, where acos of a cosine loses its digits.
    const double x = std::cos(p2) * std::sin(dl);
    const double y = std::cos(p1) * std::sin(p2) - std::sin(p1) * std::cos(p2) * std::cos(dl);
    const double z = std::sin(p1) * std::sin(p2) + std::cos(p1) * std::cos(p2) * std::cos(dl);
    DistanceAzimut r;
    r.distance = std::atan2(std::hypot(x, y), z) / kRad;
    r.azimut = (x == 0 && y == 0) ? 0 : std::atan2(x, y) / kRad;
    if (r.azimut < 0)
        r.azimut += 360;
    if (r.azimut >= 360)  // -0 rounded up
        r.azimut = 0;
    return r;
}

PointGeo pointADistance(PointGeo a, double distance, double azimut)
{
    const double p1 = a.latitude * kRad, d = distance * kRad, az = azimut * kRad;
    const double sinP2 = std::sin(p1) * std::cos(d) + std::cos(p1) * std::sin(d) * std::cos(az);
    const double p2 = std::asin(std::clamp(sinP2, -1.0, 1.0));
    const double dl = std::atan2(std::sin(az) * std::sin(d) * std::cos(p1),
                                 std::cos(d) - std::sin(p1) * sinP2);
    return {p2 / kRad, normaliseLongitude(a.longitude + dl / kRad)};
}

std::vector<PointGeo> petitCercle(PointGeo centre, double rayon, int n)
{
    n = std::max(n, 3);
    const PointGeo c = geocentrique(centre);
    std::vector<PointGeo> points;
    points.reserve(static_cast<std::size_t>(n) + 1);
    for (int i = 0; i <= n; ++i)
        points.push_back(geographique(pointADistance(c, rayon, 360.0 * (i % n) / n)));
    return points;
}

QPointF versEquidistante(PointGeo centre, PointGeo p)
{
    const DistanceAzimut da = distanceAzimut(centre, p);
    return {da.distance * std::sin(da.azimut * kRad), da.distance * std::cos(da.azimut * kRad)};
}

PointGeo depuisEquidistante(PointGeo centre, QPointF xy)
{
    const double d = std::hypot(xy.x(), xy.y());
    if (d == 0)
        return centre;
    return pointADistance(centre, d, std::atan2(xy.x(), xy.y()) / kRad);
}

double kmDeDegres(double degres)
{
    return degres * kRT * kRad;
}

} // namespace vellaro
