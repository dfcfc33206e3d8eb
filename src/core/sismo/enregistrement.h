#pragma once

// A seismic record as read from a SAC or miniSEED file: samples in runs
// without gaps, absolute times, and whatever the file says of the station,
// the event and the analyst's picks.

#include "core/model/fichiers.h"

#include <QString>
#include <optional>
#include <vector>

namespace vellaro {

// A run of evenly spaced samples; a gap lies between two runs.
struct SegmentTrace {
    double debut = 0;  // time of the first sample, s since 1970-01-01 UTC
    std::vector<float> valeurs;
};

// A time marker written in the file (SAC `a`, `t0`-`t9`). Only `a` is an
// analyst's measured pick; `t0`-`t9` are often the preparer's predicted
// times, shown as markers of the file, not as picks.
struct PointeAnalyste {
    QString phase;  // "P", "S"... from the file's label, or the header field's name
    double temps = 0;  // s since 1970-01-01 UTC
    bool mesure = true;  // false: a marker of the file ("repère du fichier")
};

struct Enregistrement {
    QString fichier;
    QString station;
    QString reseau;
    QString composante;
    double pas = 0;  // s between samples
    std::vector<SegmentTrace> segments;  // by time

    std::optional<double> latitudeStation, longitudeStation;  // degrees
    std::optional<double> latitudeEvenement, longitudeEvenement;
    std::optional<double> profondeurEvenement;  // km
    std::optional<double> distanceFichier;       // degrees, as the file gives it (gcarc)
    std::optional<double> origine;               // s since 1970-01-01 UTC
    std::vector<PointeAnalyste> pointesAnalyste;

    double debut() const;  // first sample, or 0 without samples
    double fin() const;    // last sample
    std::size_t nombreEchantillons() const;
};

// No file of a classroom holds more; beyond it the window would stall.
constexpr std::size_t kEchantillonsMax = 50'000'000;
// Above this sample interval, the value is not a sample interval.
constexpr double kPasMax = 100.0;
// No seismometer samples faster than 10 kHz; below this interval the filter's
// and the drawing's durations counted in samples overflow their integers.
constexpr double kPasMin = 1e-4;

// Binary SAC, either byte order. On failure `enr` is untouched.
ResultatFichier litSac(const QString& nom, Enregistrement& enr);
ResultatFichier litSacOctets(const QByteArray& octets, const QString& nom, Enregistrement& enr);

// miniSEED (SEED 2.x data records) through libmseed; one record per stream
// (network, station, location, channel) and sample rate in the file: a
// stream whose rate changes gives one record per rate, each with its own `pas`.
ResultatFichier litMiniSeed(const QString& nom, std::vector<Enregistrement>& enrs);
ResultatFichier litMiniSeedOctets(QByteArray octets, const QString& nom,
                                  std::vector<Enregistrement>& enrs);

// Either format, told by the content rather than the name.
ResultatFichier litSismogramme(const QString& nom, std::vector<Enregistrement>& enrs);

// Central angle (degrees) between two points of a sphere given in degrees.
double distanceEpicentrale(double lat1, double lon1, double lat2, double lon2);

// Epicentral distance (degrees) between two points given in geographic
// latitude and longitude on the WGS84 ellipsoid: the central angle between
// their geocentric directions, as data centres compute gcarc.
double distanceGeocentrique(double lat1, double lon1, double lat2, double lon2);

} // namespace vellaro
