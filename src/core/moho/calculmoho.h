#pragma once

// The Moho exercise's arithmetic: depth of the Moho from the delay between the
// direct and the reflected P waves, and the arrival times at the seismograph.
// Values pass through the window's boxes, so the same clamping and two-decimal
// rounding apply here, for the window and the command line alike.

#include "core/texte/formatnombre.h"

#include <QLocale>
#include <QString>

namespace vellaro::moho {

struct Plage {
    double min;
    double max;
};

inline constexpr Plage kPlageTemps{0.0, 100.0};    // deltat, TOD, TOR (s)
inline constexpr Plage kPlageCroute{2.0, 8.0};     // CelerCroute (km/s)
inline constexpr Plage kPlageManteau{7.5, 9.0};    // CelerManteau (km/s)
inline constexpr int kFoyerMin = 0, kFoyerMax = 20;      // ProfFoyer (km)
inline constexpr int kDistMin = 1, kDistMax = 1000;      // DistSismo (km)
// VitTrace: the pacing adds it to a base of slots per frame, and the values a
// pupil can tell apart run from 0 (as fast as 1) to 1000.
inline constexpr int kVitesseMin = 0, kVitesseMax = 1000;

// What a decimal box holds once a value is written into it: clamped to its
// range (when the range is not empty), then rounded to two decimals.
double valeurBoite(double valeur, Plage plage);

enum class ErreurMoho {
    Aucune,
    ReflechieAvantDirecte,  // TOR not after TOD
    DirecteNulle,           // TOD = 0: no velocity can be derived
    CeleriteElevee,         // derived crust velocity above the box's maximum
    CeleriteFaible,         // ... below its minimum
};

// The French message of an error (empty for Aucune).
QString messageErreur(ErreurMoho erreur);

// Why a calculation without error gave no depth: the delay is zero.
QString messageSansResultat();

// The boxes' values when "OK" is clicked.
struct EntreesMoho {
    bool ModeTA = false;  // arrival-time mode, else delay mode
    int ProfFoyer = 0;
    int DistSismo = 20;
    double deltat = 6.0;
    double CelerCroute = 6.0;
    double CelerManteau = 8.0;
    double TOD = 0.0;
    double TOR = 0.0;
};

struct ResultatMoho {
    ErreurMoho Erreur = ErreurMoho::Aucune;
    // False after an error and when the distance or the delay is not positive.
    bool Calcule = false;

    // The four boxes that the calculation may write, as they stand afterwards.
    double deltat = 0.0;
    double CelerCroute = 0.0;
    double TOD = 0.0;
    double TOR = 0.0;

    // Copies of the inputs and the results, meaningful when Calcule.
    double DSismo = 0.0, DT = 0.0, PF = 0.0, CC = 0.0, CM = 0.0;
    double ProfM = 0.0;
    double Angle0 = 0.0;    // direction of the direct ray (radians, positive downwards)
    double AngleBut = 0.0;  // direction of the ray reflected into the seismograph
};

ResultatMoho calculeMoho(const EntreesMoho& e);

// The patterns "0.#" and "0.###" of the window's texts.
using vellaro::formatDecimales;

QString texteProfondeur(double ProfM);          // "26,2 km"
QString texteArriveeDirecte(double TOD);        // "Arrivée des ondes P directes à  t = 3,33 s"
QString texteArriveeReflechie(double TOR);

} // namespace vellaro::moho
