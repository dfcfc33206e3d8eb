#pragma once

#include <cstdint>
#include <functional>
#include <string>

// One measured drawing: nanoseconds per ray step with and without drawing.
struct MesureBench {
    std::string nom;
    std::int64_t pas = 0;         // ray steps made by one run
    double nsParPasAvecTrace = 0;
    double nsParPasSansTrace = 0;
};

// Nanoseconds since an arbitrary start, monotonic.
std::int64_t maintenantNs();
// Peak resident memory of the process so far, in kilobytes (0 if unknown).
long memoireCreteKo();
void afficheMesure(const MesureBench& m);

// Median ns per step with and without drawing over at least `essais` runs of each,
// alternated so that a change in the machine's load hits both alike.
// `unTrace(dessin, pas)` returns the run's duration in ns and its step count.
void mesureAlternee(MesureBench& m, int essais,
                    const std::function<std::int64_t(bool dessin, std::int64_t& pas)>& unTrace);

// The benchmarks, one per long drawing.
void benchFaisceauPrincipal();
void benchFaisceauLvz();
// Wall time of whole paced drawings driven through the windows, offscreen.
void benchAnimations();
// Load and draw times of a whole event of real-size records.
void benchSismogrammes();
// The model's arrivals on a window of 30 records: the GUI thread's share and the background's.
void benchArriveesSismogrammes();
// Locating an event from ten stations: the travel-time tables and the search.
void benchLocalisation();
// The locating map's drawing, at three zooms.
void benchCarte();
