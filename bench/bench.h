#pragma once

#include <cstdint>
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

// The benchmarks, one per long drawing.
void benchFaisceauPrincipal();
void benchFaisceauLvz();
