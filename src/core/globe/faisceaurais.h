#pragma once

// The fan of P rays leaving a focus on the surface of the globe section. All
// rays advance together by fixed time steps through a sampled velocity table,
// refracted by Snell's law wherever the sampled velocity changes. The engine
// advances one ray visit at a time and yields the segment to draw, so that a
// window can repaint between visits and the command line need not draw at all.

#include "core/globe/section.h"
#include "core/model/celer.h"
#include "core/model/celerites.h"
#include "core/raster/segment.h"

#include <cstdint>
#include <vector>

namespace vellaro {

class FaisceauRais {
public:
    // A ray still inside the Earth after this many steps (100,000 s of travel
    // at 5 s) can only be caught in a broken table: it ends where it is.
    static constexpr int kMaxPas = 20000;

    FaisceauRais(int NbTrace, double Z0, double A0, int RT, int DR, double V0,
                 const SectionGeometrie& g);

    // One visit of ray i: one step if it has not reached the surface. Reads the
    // table at every step, so a table changed meanwhile applies at once.
    // Yields the red segment of a step that ended inside the Earth.
    Visite visite(int i, const TableV& table);
    // One visit of the next ray, the rays taken in turn.
    Visite avance(const TableV& table);

    bool termine() const { return Fin >= NbTrace; }
    // Travel times for classification; NaN for a ray ended by the step limit.
    std::vector<double> tempsClasses() const;
    // Steps made so far by all rays together.
    std::int64_t pasEffectues() const { return TotalPas; }

    int NbTrace;
    int Fin = 0;
    std::vector<double> RRT;
    std::vector<double> DZRR;
    std::vector<double> IncidR;
    std::vector<double> Angle;
    std::vector<double> NRR1;
    std::vector<std::int32_t> XPrec;
    std::vector<std::int32_t> YPrec;
    std::vector<bool> FinTrac;
    std::vector<double> DeltaT;
    std::vector<std::int32_t> NbPas;
    std::vector<bool> Abandonne;

private:
    int RT;
    int DR;
    SectionGeometrie Geo;
    std::int64_t TotalPas = 0;
    int Prochain = 0;  // next ray of the current pass
};

// True when every sample is a P velocity that celeriteValide accepts: a ray
// through any other table would never reach the surface, or overflow.
bool tableTracable(const TableV& table);

// Travel-time table by whole degree of epicentral distance (0..180) from the
// final polar angles AG and travel times B of the rays 1 to round(NbTrace/2 + 0.3);
// -1 where no classified ray emerges. A NaN time is not classified.
std::vector<std::int32_t> tempsParDistance(const std::vector<double>& AG, const std::vector<double>& B,
                                     int NbTrace, double A0);

// The whole fan without drawing: the travel-time table that a tracing leaves.
std::vector<std::int32_t> tempsParcours(const TableV& table, int NbTrace);

} // namespace vellaro
