#pragma once

// What the animation engines hand to a drawer: each visit of a ray yields the
// segments it moved along, and the window decides when the picture is shown.

#include <QRgb>
#include <array>

namespace vellaro {

// One step of a ray, between pixel centres, in an opaque colour.
struct Segment {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    QRgb couleur = 0;
};

// One visit of an engine: no segment, one, or two (a Moho ray past the Moho
// moves its reflected and its refracted branch in the same slot).
struct Visite {
    std::array<Segment, 2> segments;
    int nombre = 0;
    // The visit was the last slot of a pass over all the rays.
    bool finPasse = false;

    void ajoute(const Segment& s) { segments[static_cast<std::size_t>(nombre++)] = s; }
    bool vide() const { return nombre == 0; }
    const Segment* begin() const { return segments.data(); }
    const Segment* end() const { return segments.data() + nombre; }
};

// Runs an engine to its end, drawing every segment it yields; `arguments`
// are passed to each visit (the main fan reads its table there).
template <typename Moteur, typename Dessin, typename... Arguments>
void acheveEnTracant(Moteur& moteur, Dessin& dessin, const Arguments&... arguments)
{
    while (!moteur.termine())
        dessin.trace(moteur.avance(arguments...));
}

} // namespace vellaro
