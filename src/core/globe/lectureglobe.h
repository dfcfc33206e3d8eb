#pragma once

// What the pointer over the globe section reads: the wavefront circle through
// it, and, on the surface, the epicentral distance whose travel time is shown.

#include "core/globe/section.h"

#include <QString>
#include <cstdint>
#include <optional>

namespace vellaro {

struct LectureGlobe {
    std::int32_t RCercle = 0;  // distance from the Earth's centre, pixels
    std::int32_t RcKm = 0;     // that radius in km, to the nearest 25 km
    bool Surface = false;      // on the ring just around the surface
    std::int32_t Num = 0;      // epicentral distance from a focus at A0, whole degrees 0..180
};

LectureGlobe litGlobe(const SectionGeometrie& g, double A0, int X, int Y);

// "Angle : 45 ° ; Temps : 480 s ", or no ray when the time is not positive.
QString texteTempsGlobe(std::int32_t Num, std::int32_t temps);

// Once an S fan is traced: "Angle : 45 ° ; P : 480 s ; S : 870 s ; S − P : 390 s",
// the P time only when a P fan is traced too, "pas de rai" for a wave that does
// not arrive, and the delay only when both do.
QString texteTempsGlobe(std::int32_t Num, std::optional<std::int32_t> tempsP, std::int32_t tempsS);

} // namespace vellaro
