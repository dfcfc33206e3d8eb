#pragma once

// Wall time of the exact travel-time curves: ak135 first P, all phases of
// ak135 from a deep focus, and all phases of a 5,000-point model.
void benchCourbeExacte();
