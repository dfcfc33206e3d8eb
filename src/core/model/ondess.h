#pragma once

// S velocities: the second table of a model. S waves need a rigid medium, so
// an S sample of 0 marks a liquid layer, which S rays cannot cross.

#include "core/model/celer.h"

#include <QRgb>
#include <cstdint>
#include <optional>

namespace vellaro {

// The colours of the two waves wherever they are drawn: P rays are red, and
// S rays cyan, which reads beside red on the black globe and the white graph.
inline constexpr QRgb kCouleurOndeP = 0xFFFF0000;
inline constexpr QRgb kCouleurOndeS = 0xFF00E0FF;

// Velocity at a depth (km) read from one field of a point list: linear between
// the first pair of points that brackets the depth, else the last point's value;
// -1 for an empty list.
float interpoleCeler(const ModeleCeler& points, std::int32_t Profondeur, float TCeler::*champ);

// True for a liquid sample of an S table.
inline bool estLiquide(double celeriteS) { return celeriteS == 0.0; }

// The S table of a point list, sampled as the P row is (sample i at depth
// Round(i * 637 / 25) km). None when the list is empty or any point lacks its
// S velocity (-1, or any negative value): half a column is no model.
std::optional<TableV> tableSDepuisPoints(const ModeleCeler& points);

// The reference model's S table: the S values of its point list, made liquid
// exactly where the reference P table has its outer core (from sample NNoyau
// to the point list's inner core), so that P and S rays see one core. Samples
// above NNoyau that the point list puts in the core keep the mantle's deepest
// S velocity.
TableV tableSReference(int NNoyau);

} // namespace vellaro
