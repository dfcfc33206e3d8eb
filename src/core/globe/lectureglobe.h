#pragma once

// What the pointer over the globe section reads: the wavefront circle through
// it, and, on the surface, the epicentral distance whose travel time is shown.

#include "core/globe/courbeexacte.h"
#include "core/globe/section.h"

#include <QString>
#include <array>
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

// Exact travel times of P and S from a surface focus at every whole degree,
// 0 to 180, in seconds; -1 where no ray of that wave turns back to the surface.
struct TempsExactsGlobe {
    std::array<double, 181> P{};
    std::array<double, 181> S{};
};
TempsExactsGlobe calculeTempsExactsGlobe(const ModeleExact& modele);

// The exact times of the last model asked for, computed again only when the
// model changes, so that moving the pointer costs no ray computation.
class MemoireTempsExacts {
public:
    const TempsExactsGlobe& pour(const ModeleExact& modele);

private:
    std::optional<ModeleExact> Modele;
    TempsExactsGlobe Temps;
};

// Once an S fan is traced: "Angle : 45 ° ; P : 480 s ; S : 870 s ; S − P : 390 s",
// the P time only when a P fan is traced too, "pas de rai" for a wave that does
// not arrive, and the delay only when both do. Where the fan left no S time,
// the exact curve's times stand in for S and S − P, named as such, so that a
// fan of few rays still gives a reading.
QString texteTempsGlobe(std::int32_t Num, std::optional<std::int32_t> tempsP, std::int32_t tempsS,
                        const TempsExactsGlobe* exacts = nullptr);

} // namespace vellaro
