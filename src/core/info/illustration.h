#pragma once

#include <QImage>

namespace vellaro {

// The diagram under the Moho page of the information window (499 x 210): the
// direct and reflected paths from the focus to the seismograph, the Moho, and
// the depth formula that the Moho window uses.
QImage illustrationMoho();

inline constexpr int kLargeurIllustration = 499;
inline constexpr int kHauteurIllustration = 210;

} // namespace vellaro
