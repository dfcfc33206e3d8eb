#pragma once

// Wall time of the whole exact travel-time curve of ak135.
void benchCourbeExacte();
