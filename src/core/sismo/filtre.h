#pragma once

// The trace filter: removal of the mean, then a zero-phase Butterworth
// band-pass (second order on each side, run forwards and backwards so that
// onsets do not move).

#include <QLocale>
#include <QString>
#include <vector>

namespace vellaro {

struct FiltreBande {
    bool actif = false;
    double fBas = 0.5;   // Hz, lower corner
    double fHaut = 5.0;  // Hz, upper corner
    bool causal = false; // forwards only: nothing moves before an onset (for picking)
};

void retireMoyenne(std::vector<float>& x);

// Band-pass between fBas and fHaut (Hz) for samples `pas` seconds apart. A
// corner at or above the Nyquist frequency, or at or below 0, leaves that
// side open. The gain at each corner is 1/2 (-3 dB twice), 1 in the band.
void filtrePasseBande(std::vector<float>& x, double pas, double fBas, double fHaut,
                      bool causal = false);

// The caption of the section's filter for records whose coarsest sample
// interval is `pasMax` seconds: "Sans filtre", "Filtre 0,50–5,00 Hz"...
QString texteFiltre(const FiltreBande& f, double pasMax, const QLocale& locale = QLocale());

} // namespace vellaro
