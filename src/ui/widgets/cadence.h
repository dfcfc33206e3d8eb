#pragma once

// Pacing of the long drawings by the clock. Each speed gives a number of ray
// visits per display frame, so a drawing lasts its planned time whatever a
// repaint costs: when repaints are slow, one repaint shows the visits of
// several frames. A drawing repaints at most once per display frame and lets
// events run between two repaints, so the window stays responsive and the
// speed controls act at once.

#include "core/raster/etatvectoriel.h"

#include <cstdint>
#include <functional>

namespace vellaro {

// Lets pending events run, then clears the register state they may leave.
void laisseCourirEvenements();

class Cadence {
public:
    using Horloge = std::function<std::int64_t()>;     // monotonic time, ns
    using Attente = std::function<void(std::int64_t)>; // lets events run for up to this many ns

    static constexpr std::int64_t kImageNs = 1'000'000'000 / 60;
    // The most clock time that counts towards visits between two repaints. A
    // longer stall (a window dragged, a suspended machine) slows the drawing
    // down instead of making it jump ahead.
    static constexpr std::int64_t kRattrapageMaxNs = 1'000'000'000;

    // Starts the frame count now, with the process-wide clock and wait.
    Cadence();

    // Waits, letting events run, until one frame has passed since the previous
    // image (or the start); the caller repaints right after. A view that no one
    // can see (hidden window, tests) does not wait.
    void attendImage(bool vueVisible = true);

    // Visits owed by the clock at `parImage` visits per frame: one frame's
    // worth at the first call, then the time passed since, less what
    // `consomme` has taken. Unused visits carry over, up to kRattrapageMaxNs.
    std::int64_t visitesDues(std::int64_t parImage);
    void consomme(std::int64_t visites);

    std::int64_t maintenant() const { return H(); }
    // No pacing at all (the command line).
    bool libre() const { return SansPause; }

    // Replaces the clock and the wait of the cadences made from now on; empty
    // functions restore the real ones. Tests use a fake clock.
    static void remplace(Horloge horloge, Attente attente);
    // No wait at all: the command line renders drawings straight to files.
    static void sansAttente(bool oui);

private:
    Horloge H;
    Attente A;
    bool SansPause;
    std::int64_t Derniere;
    std::int64_t DernierCompte = -1;
    double Credit = 0;
};

// One paced drawing, as the windows run their engines.
struct DessinCadence {
    // Visits per display frame; read at every frame, so the speed box acts at once.
    std::function<std::int64_t()> parImage;
    // Makes the next visit, if any is left; false once the drawing is over.
    std::function<bool()> visite;
    // Shows what the visits since the previous repaint changed.
    std::function<void()> repeint;
    // Read after every pause: true ends the drawing where it is.
    std::function<bool()> arret;
    // Whether anyone can see the view; a hidden view is not paced.
    std::function<bool()> visible;
};

// Runs the drawing: computes the visits the clock calls for, repaints once,
// lets events run, waits for the next frame, and so on. Every run of visits
// starts with entreeCalcul(). Returns true when the drawing reached its end,
// false when `arret` stopped it.
bool dessineCadence(const DessinCadence& dessin);

} // namespace vellaro
