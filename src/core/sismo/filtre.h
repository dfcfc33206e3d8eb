#pragma once

// The trace filter: removal of the mean, then a Butterworth band-pass (second
// order on each side). Zero-phase, run forwards and backwards, it keeps the
// shape of a wave but rings before a sharp onset; causal, run forwards only,
// it delays and reshapes the wave but nothing precedes an onset, which is
// what one needs to pick an arrival.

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
// corner at or above the Nyquist frequency, at or below 0, or below a
// millionth of the sampling frequency leaves that side open, so an absurdly
// short interval filters nothing; one that is not finite and positive leaves
// the samples as they are. In the band the gain is 1; at each corner it is
// 1/2 (-3 dB twice) zero-phase, 1/sqrt(2) causal.
void filtrePasseBande(std::vector<float>& x, double pas, double fBas, double fHaut,
                      bool causal = false);

// The caption of the section's filter for records whose coarsest sample
// interval is `pasMax` seconds: "Sans filtre", "Filtre 0,50–5,00 Hz",
// "Filtre causal 0,50–5,00 Hz"; a corner the records' sampling cannot carry
// is named apart and the caption says what is really done, e.g. "Filtre
// passe-haut 0,50 Hz (5,00 Hz dépasse la moitié de la fréquence
// d'échantillonnage, 0,50 Hz)".
QString texteFiltre(const FiltreBande& f, double pasMax, const QLocale& locale = QLocale());

// The same case as a sentence for the window, empty when every corner acts.
QString avertissementFiltre(const FiltreBande& f, double pasMax, const QLocale& locale = QLocale());

} // namespace vellaro
