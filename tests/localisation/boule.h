#pragma once

// A location exercise worked out by hand: stations at real places, and the
// times of straight chords in a sphere of one velocity, with the test's own
// geometry (geocentric latitudes, haversine), nothing of the program's.

#include "core/localisation/localisation.h"

#include <QRandomGenerator>
#include <cmath>
#include <vector>

namespace boule {

using vellaro::PointGeo;
using vellaro::PointeLocalisation;
using vellaro::ModeleExact;

constexpr double kRad = M_PI / 180;
constexpr double kR = 6370;           // the sphere's radius, km
constexpr double kVp = 8, kVs = 8 / 1.75;
constexpr double kOrigine = 1299822744.5;  // 2011-03-11 05:52:24.5 UTC

inline ModeleExact modeleBoule()
{
    ModeleExact m;
    m.points = {{0, kVp, kVs}, {kR, kVp, kVs}};
    m.rayon = kR;
    return m;
}

// The test's own geometry, on geocentric latitudes (WGS84 flattening).
inline double versGeocentrique(double lat)
{
    const double f = 1 / 298.257223563;
    return std::atan((1 - f) * (1 - f) * std::tan(lat * kRad)) / kRad;
}
inline double versGeographique(double latc)
{
    const double f = 1 / 298.257223563;
    return std::atan(std::tan(latc * kRad) / ((1 - f) * (1 - f))) / kRad;
}
inline double angleEntre(PointGeo a, PointGeo b)  // haversine on geocentric latitudes
{
    const double p1 = versGeocentrique(a.latitude) * kRad, p2 = versGeocentrique(b.latitude) * kRad;
    const double dp = p2 - p1, dl = (b.longitude - a.longitude) * kRad;
    const double h = std::sin(dp / 2) * std::sin(dp / 2) + std::cos(p1) * std::cos(p2) * std::sin(dl / 2) * std::sin(dl / 2);
    return 2 * std::asin(std::sqrt(h)) / kRad;
}
inline double km(PointGeo a, PointGeo b)
{
    return angleEntre(a, b) * kRad * kR;
}

// From a focus `h` km deep under the epicentre to a station `delta` degrees away.
inline double corde(double h, double delta)
{
    const double r1 = kR - h;
    return std::sqrt(r1 * r1 + kR * kR - 2 * r1 * kR * std::cos(delta * kRad));
}

struct Lieu {
    const char* code;
    double lat, lon;
};

inline const Lieu kAlpes[] = {{"LSN", 46.52, 6.63}, {"GRN", 45.20, 5.75}, {"LYO", 45.76, 4.84},
                          {"ECH", 48.22, 7.16}, {"NCE", 43.70, 7.27}, {"MRS", 43.30, 5.40},
                          {"CLF", 45.76, 3.09}, {"TRN", 45.07, 7.69}};
inline const Lieu kHalmahera[] = {{"CTAO", -20.09, 146.25}, {"GUMO", 13.59, 144.87}, {"MAJO", 36.55, 138.20},
                              {"MBWA", -21.16, 119.73}, {"PMG", -9.40, 147.15}, {"TATO", 24.97, 121.50},
                              {"TIXI", 71.63, 128.87}, {"ULN", 47.87, 107.05}};

template <std::size_t N>
inline std::vector<PointeLocalisation> pointesBoule(const Lieu (&stations)[N], PointGeo epicentre, double h,
                                             double bruit = 0)
{
    QRandomGenerator alea(2026);
    std::vector<PointeLocalisation> p;
    for (const Lieu& s : stations) {
        const PointGeo position{s.lat, s.lon};
        const double l = corde(h, angleEntre(epicentre, position));
        const double e1 = bruit * (2 * alea.generateDouble() - 1), e2 = bruit * (2 * alea.generateDouble() - 1);
        p.push_back({QString::fromLatin1(s.code), 'P', kOrigine + l / kVp + e1, position});
        p.push_back({QString::fromLatin1(s.code), 'S', kOrigine + l / kVs + e2, position});
    }
    return p;
}

} // namespace boule
