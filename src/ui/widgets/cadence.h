#pragma once

// Pacing of the long drawings. On today's processors a whole fan is computed in
// a fraction of a second, so repaints counted in ray visits alone would show
// only the finished picture. A paced drawing repaints no sooner than one display
// frame after its previous repaint and lets events run while it waits, so the
// window stays responsive and the speed controls keep their visible effect.

#include <cstdint>
#include <functional>

namespace vellaro {

// Clears the upper halves of the AVX registers on processors that have them.
// Qt's start-up and event processing leave them dirty; our baseline x86-64 code
// then pays a state-transition penalty around every call into libm's AVX code,
// which makes a ray step several times slower than in a plain command.
void nettoieEtatAvx();

// Lets pending events run, then clears the register state they may leave.
void laisseCourirEvenements();

class Cadence {
public:
    using Horloge = std::function<std::int64_t()>;     // monotonic time, ns
    using Attente = std::function<void(std::int64_t)>; // lets events run for up to this many ns

    static constexpr std::int64_t kImageNs = 1'000'000'000 / 60;

    // Starts the frame count now, with the process-wide clock and wait.
    Cadence();

    // Waits, letting events run, until one frame has passed since the previous
    // image (or the start); the caller repaints right after. A view that no one
    // can see (hidden window, tests) does not wait.
    void attendImage(bool vueVisible = true);

    // Replaces the clock and the wait of the cadences made from now on; empty
    // functions restore the real ones. Tests use a fake clock.
    static void remplace(Horloge horloge, Attente attente);
    // No wait at all: the command line renders drawings straight to files.
    static void sansAttente(bool oui);

private:
    Horloge H;
    Attente A;
    bool Libre;
    std::int64_t Derniere;
};

} // namespace vellaro
