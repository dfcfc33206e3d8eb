#pragma once

// The LVZ window's velocity profile: a table of P velocities every kilometre
// from the surface down to 1600 km, and its drawing in the small profile view.

#include <QImage>
#include <vector>

namespace vellaro {

constexpr int kProfMaxLvz = 1600;

// dv: velocity change in the zone, hundredths of km/s; p: depth of the
// discontinuity where the zone begins, km (5..300). Entry i is the velocity at
// depth i km; kProfMaxLvz + 1 entries.
std::vector<float> calculeProfilLvz(int dv, int p);

// Redraws the profile view: the bitmap is resized to width x height design
// pixels at `echelle` device pixels each.
void traceProfilLvz(QImage& bitmap, int width, int height, const std::vector<float>& V,
                    double echelle = 1.0);

} // namespace vellaro
