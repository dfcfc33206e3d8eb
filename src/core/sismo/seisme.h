#pragma once

// What a set of records says of its earthquake: whether new records belong
// to the same event as a record section, and the event they carry.

#include "core/sismo/enregistrement.h"
#include "core/sismo/stations.h"

#include <QLocale>
#include <QString>
#include <optional>
#include <vector>

namespace vellaro {

// Catalogues and files round the origin and the epicentre differently; two
// events closer than this are one.
constexpr double kEcartOrigineMax = 5.0;      // s
constexpr double kEcartEpicentreMax = 0.5;    // degrees
// A record starts within this of its event's origin; records with no origin
// at all, within twice this of one another.
constexpr double kEcartDebutMax = 3600.0;     // s

struct SeismeDesEnregistrements {
    std::optional<double> origine;  // s since 1970, from the first record that gives one
    std::optional<double> latitude, longitude;
    std::optional<double> profondeur;  // km
    std::optional<double> debut;    // earliest first sample
    std::optional<double> dernierDebut;  // latest first sample
};
SeismeDesEnregistrements seismeDe(const std::vector<Enregistrement>& enrs);
// What one more record adds to `s`.
void ajouteAuSeisme(SeismeDesEnregistrements& s, const Enregistrement& e);

// False when a record's first sample is more than kEcartDebutMax from the
// origin its own file gives: a broken header, whose times would spread the
// section over years.
bool debutVraisemblable(const Enregistrement& e);
// The refusal of such a record, naming its file.
QString texteDebutInvraisemblable(const QString& fichier);

// False when what `e` says of its event contradicts `s` or itself (see
// debutVraisemblable): another origin, another epicentre, or a start far from
// the origin or, when no one knows the origin, from the other records'
// starts. What neither knows does not refuse.
bool memeSeisme(const SeismeDesEnregistrements& s, const Enregistrement& e);

// The refusal of records of another event, naming what the section knows.
QString texteAutreSeisme(const SeismeDesEnregistrements& coupe, const QLocale& locale = QLocale());

// An origin time as a person writes it: "2003-05-05 15:50:08.47" (UTC).
QString texteHeure(double origine);

// The event to start the event dialog from: the one set, else what the
// records carry, their earliest start standing in for a missing origin.
std::optional<Evenement> evenementPropose(const std::optional<Evenement>& fixe,
                                          const std::vector<Enregistrement>& enrs);

} // namespace vellaro
