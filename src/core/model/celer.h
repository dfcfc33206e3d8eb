#pragma once

#include "core/model/celerites.h"

#include <array>
#include <cstdint>
#include <vector>

namespace vellaro {

// One point of a velocity model; -1 marks a value the file reader could not convert.
struct TCeler {
    std::int32_t Prof = -1;  // depth, km
    float VitP = -1.0f;      // P velocity, km/s
    float VitS = -1.0f;      // S velocity, km/s
};

using ModeleCeler = std::vector<TCeler>;

// Earth's radius, km: the depth of a table's last sample.
inline constexpr int kRT = 6370;

// A sampled P-velocity table: sample i at depth i * RT / 250 km, surface to centre.
constexpr int kNbEchantillons = 251;
using TableV = std::array<double, kNbEchantillons>;

// Onde, the wave a table, a fan or a travel-time table belongs to, comes with
// the velocity rule: an S table holds 0 where the layer is liquid.

} // namespace vellaro
