#pragma once

// Records written by the tests themselves: SAC in either byte order, and
// miniSEED packed by libmseed, with known headers and samples.

#include <QByteArray>
#include <QRandomGenerator>
#include <QString>
#include <map>
#include <vector>

namespace fabrique {

struct EnteteSac {
    std::map<int, float> reels;     // word number -> value (unset: -12345)
    std::map<int, int> entiers;     // word number -> value
    std::map<int, QByteArray> textes;  // byte offset -> text (8 bytes, 16 for kevnm)
};

// Words and offsets of the fields the tests set.
enum MotSac {
    kDelta = 0, kB = 5, kO = 7, kA = 8, kT0 = 10, kStla = 31, kStlo = 32, kEvla = 35, kEvlo = 36,
    kEvdp = 38, kGcarc = 53, kNzyear = 70, kNzjday = 71, kNzhour = 72, kNzmin = 73, kNzsec = 74,
    kNzmsec = 75, kNvhdr = 76, kNpts = 79, kIftype = 85, kLeven = 105
};
enum OctetSac { kKstnm = 440, kKa = 480, kKt0 = 488, kKcmpnm = 600, kKnetwk = 608 };

// 2024-03-01 (day 61) 12:00:00 UTC.
constexpr double kMidi = 1709294400.0;

// A full header: reference time kMidi, b = -10 s, origin at the reference,
// the analyst's `a` at 368 s, the file's markers t0 (labelled S) at 655.5 s and
// t3 at 700 s, station ECH (G, BHZ) at 45° N 90° E, event at 45° N 0° E, 33 km.
EnteteSac enteteComplete();

// A time series of `valeurs` at `delta` s, npts set to their count unless the
// header says otherwise.
QByteArray sac(const std::vector<float>& valeurs, float delta, EnteteSac entete, bool grosBout);

enum Codage { Steim1, Steim2, Entier16, Entier32, Reel32 };
// One stream packed into 512-byte records starting at `debut` (s since 1970).
QByteArray miniSeed(const std::vector<int>& valeurs, double debut, double frequence, Codage codage,
                    const char* station = "STA", const char* reseau = "XX",
                    const char* canal = "BHZ");

bool ecrit(const QString& nom, const QByteArray& octets);

// A wave train on a synthetic record: it starts at `debut` (s after the first
// sample) and dies away within 40 s.
struct TrainOndes {
    double debut = 0;
    double amplitude = 1;
    double frequence = 1;  // Hz
};
// `n` samples every `pas` s: a little noise, a long-period swell, and the
// trains. One seed gives one record.
std::vector<float> traceSynthetique(std::size_t n, double pas, const std::vector<TrainOndes>& trains,
                                    QRandomGenerator& alea);

} // namespace fabrique
