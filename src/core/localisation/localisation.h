#pragma once

// Locating an earthquake from P and S picks at several stations: the epicentre
// and origin time that best fit every pick in the least-squares sense, at a
// focus depth the pupil sets, with the travel times of the model in use; the
// region of epicentres that fit almost as well; the S - P distance of each
// station; the Wadati diagram. Pure functions, safe off the GUI thread.

#include "core/globe/courbeexacte.h"
#include "core/localisation/carte.h"
#include "core/localisation/geodesie.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace vellaro {

// The model's first P and first S from one focus depth, tabulated finely in
// distance so that a search can ask for millions of times. "P" is the
// earliest of p and P, and PKIKP or PKP beyond the core's shadow, where the
// first P-like wave is the one a pupil picks; "S" is the earliest of s and S.
struct TablesTemps {
    double profondeur = 0;             // km
    std::vector<double> distances;     // degrees, increasing, 0..180
    std::vector<double> p, s;          // s; NaN where the wave does not arrive
    // Linear between samples; nothing where either neighbour has no wave.
    std::optional<double> temps(char phase, double distance) const;
};
// Refused (empty tables) where `refusPhases` refuses the model or the depth.
TablesTemps tablesTemps(const ModeleExact& modele, double profondeurKm);

// One measured arrival at a located station.
struct PointeLocalisation {
    QString station;
    char phase = 'P';       // 'P' or 'S'
    double instant = 0;     // s since 1970-01-01 UTC
    PointGeo position;      // the station, geographic
};

// The pick uncertainty the band and the shaded region stand for, s.
constexpr double kIncertitudePointe = 0.5;

struct ResiduPointe {
    QString station;
    char phase = 'P';
    double distance = 0;   // degrees from the epicentre
    double observe = 0;    // s after the origin
    std::optional<double> calcule;  // the model's time; none where the wave does not arrive
    double residu = 0;     // observed - computed, s
};

struct Localisation {
    PointGeo epicentre;        // geographic
    double profondeur = 0;     // km
    double origine = 0;        // s since 1970
    double rms = 0;            // s
    int nbPointes = 0;
    int nbStations = 0;
    std::vector<ResiduPointe> residus;  // in the order of the picks
    GrilleMisfit region;  // where rms <= 2 max(rms, kIncertitudePointe)
};

// Why these picks cannot locate an event, as a French sentence; empty when they can.
QString refusLocalisation(const std::vector<PointeLocalisation>& pointes, const TablesTemps& tables);

// The least-squares epicentre and origin: a coarse search over the whole
// sphere, then finer searches round the best few, then the region within
// a few times the minimum. Empty when `refusLocalisation` refuses.
std::optional<Localisation> localise(const std::vector<PointeLocalisation>& pointes,
                                     const TablesTemps& tables);

// The picks against a trial epicentre, with the origin that fits them best.
Localisation evalueEpicentre(const std::vector<PointeLocalisation>& pointes, const TablesTemps& tables,
                             PointGeo epicentre);

// The distance (degrees) where the model's S - P equals `delai`; the first
// such distance from the epicentre out, nothing where none does.
std::optional<double> distanceSMoinsP(const TablesTemps& tables, double delai);

// One station's circle: the S - P distance, and the band of the pick
// uncertainty (S - P +/- twice kIncertitudePointe).
struct CercleStation {
    QString station;
    PointGeo position;
    double sMoinsP = 0;
    std::optional<double> rayon, rayonMin, rayonMax;  // degrees
};
std::vector<CercleStation> cerclesStations(const std::vector<PointeLocalisation>& pointes,
                                           const TablesTemps& tables);

// S - P against the P time, one point per station with both picks, and the
// least-squares line: it reaches S - P = 0 at the origin time, and its slope
// plus one is Vp/Vs.
struct Wadati {
    struct Point {
        QString station;
        double tempsP = 0;   // s since 1970
        double sMoinsP = 0;  // s
    };
    std::vector<Point> points;
    std::optional<double> pente, origine, vpvs;  // with two stations or more, P times apart
};
Wadati diagrammeWadati(const std::vector<PointeLocalisation>& pointes);

} // namespace vellaro
