#pragma once

// Snell's law for the ray fans, which step through a sampled velocity table and
// turn a ray wherever the sampled velocity changes.

namespace vellaro {

// Which directions a fan's rays can take, measured from the downward radius.
enum class CotesFaisceau {
    // The globe's fan leaves on both sides of the focus: a ray on the left
    // climbing back (below -π/2) must keep climbing on its side.
    Deux,
    // The LVZ fan only leaves to the right (0 to π) and never took the left
    // climbing case: leaving it out keeps its rays exactly where they were.
    Droite,
};

// The incidence after a ray at incidence `incid` passes from velocity V1 into
// V2: unchanged when the velocities are equal, reflected back beyond the
// critical angle, else refracted on the same side of the radius.
double refracte(double incid, double V1, double V2, CotesFaisceau cotes);

} // namespace vellaro
