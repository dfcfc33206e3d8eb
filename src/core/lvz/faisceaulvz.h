#pragma once

// The LVZ ray fan: rays leave the focus with incidences spread from straight
// down to just short of straight up and advance by one-second steps through the
// velocity table, refracting wherever the tabled velocity changes. The fan
// advances one ray visit at a time and yields the segment to draw, so that a
// window can keep its interface alive between visits; the command line and the
// benchmark run it straight through.

#include "core/lvz/surface.h"
#include "core/raster/segment.h"

#include <QPoint>
#include <cstdint>
#include <vector>

namespace vellaro {

class FaisceauLvz {
public:
    static constexpr double DR2 = 1.0;     // time step, s
    static constexpr int DCCIQ = kRTLvz;   // depth index scale: the index is the depth in km
    // A ray still inside the view after this many one-second steps can only be
    // caught in a broken table: it ends where it is, like a ray off the view.
    static constexpr int kMaxPas = 20000;

    FaisceauLvz(const std::vector<float>& V, const GeometrieLvz& g, int ProfFoyer, int NbTrace);

    // One visit of ray i: advances it by one step unless it has ended, and
    // yields the red segment of a step that did not end at the surface.
    Visite visite(int i);
    // One visit of the next ray, the rays taken in turn.
    Visite avance();
    bool termine() const { return Fin >= NbTrace; }
    // Passes over every ray until all have ended, without drawing.
    void acheve();

    int nombreRais() const { return NbTrace; }
    std::int64_t nombrePas() const { return Pas; }
    double Ech = 0.0;
    double A0 = 0.0;
    double Z0 = 0.0;
    PointFoyer Foyer;

    // A ray ends at the surface or off the view.
    bool atteintSurface(int i) const { return Surface[idx(i)]; }
    bool fini(int i) const { return FinTrac[idx(i)]; }
    double angleRai(int i) const { return Angle[idx(i)]; }
    double rayonRai(int i) const { return RRT[idx(i)]; }  // km from the centre
    double incidence(int i) const { return IncidR[idx(i)]; }
    QPoint dernierPoint(int i) const { return {XPrec[idx(i)], YPrec[idx(i)]}; }

private:
    static std::size_t idx(int i) { return static_cast<std::size_t>(i); }

    std::vector<float> V;  // a copy: the window may rebuild its table meanwhile
    GeometrieLvz G;
    int NbTrace = 0;
    int Fin = 0;
    std::int64_t Pas = 0;
    int Prochain = 0;  // next ray of the current pass

    std::vector<double> RRT, DZRR, IncidR, Angle, NRR1;
    std::vector<std::int32_t> XPrec, YPrec, NbPas;
    std::vector<bool> FinTrac, Surface;
};

} // namespace vellaro
