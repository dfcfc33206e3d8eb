#pragma once

// The upper halves of the x86 vector registers. Qt's AVX2 drawing routines
// (any QPainter work on a QImage, the backing store of a repaint) return with
// them in use. Until they are cleared, every legacy SSE instruction of our
// baseline-compiled engines pays a state-transition penalty on Intel
// processors: a ray step then costs several times what it costs in the
// command line. Every entry from the windows into computation therefore
// starts with entreeCalcul().

namespace vellaro {

// Clears the upper halves of the AVX registers on processors that have them.
void nettoieEtatAvx();

// To be called where a window hands over to an engine: clears the state, then
// runs the probe that tests install.
void entreeCalcul();

// The probe itself, for loops that want it at every visit; costs one test
// when none is installed.
using SondeCalcul = void (*)();
extern SondeCalcul sondeCalcul;
inline void sondeEntreeCalcul()
{
    if (sondeCalcul)
        sondeCalcul();
}

// Bit 2 of XINUSE (XGETBV with ECX = 1): 1 while the upper YMM halves are in
// use, 0 when clean, -1 where the processor cannot tell.
int ymmHautEnUsage();

} // namespace vellaro
