#pragma once

// The lesson's shared state, with one owner: the model in use, the last P and
// S tracings, the records of the section with the station file and the event
// that place them, and the pupil's picks. The windows, the command line and
// the tests change it through its methods and observe it through its
// signals, one per kind of change; no window pushes into another.

#include "core/globe/courbeexacte.h"
#include "core/model/celerites.h"
#include "core/hodochrone/hodochrone.h"
#include "core/model/celer.h"
#include "core/sismo/enregistrement.h"
#include "core/sismo/stations.h"

#include <QObject>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace vellaro {

// The model the pupil works with, as the main window traces it: its exact
// points (P, and S where known), its table and S table, and its name.
struct ModeleEnUsage {
    ModeleExact exact;
    QString nom;
    TableV table{};
    std::optional<TableV> tableS;
};

// A finished (or stopped) tracing: travel time by whole degree, 0..180, -1
// where no ray arrived, the fan's number of rays and the model it went through.
struct TraceFaisceau {
    std::vector<std::int32_t> tempsParc;
    int nbRais = 0;
    ModeleExact modele;
};

// A pupil's pick: on one record of the section, by its identity, at an
// absolute time, so that it stays put whatever is shown, filtered or placed.
struct PointeEleve {
    int enregistrement = 0;  // identity of the record (Lecon::identite)
    QString phase;           // "P" or "S"
    double instant = 0;      // s since 1970-01-01 UTC
};

class Lecon : public QObject {
    Q_OBJECT
public:
    explicit Lecon(QObject* parent = nullptr);

    // --- Model in use -----------------------------------------------------
    const std::optional<ModeleEnUsage>& modele() const { return ModeleCourant; }
    // Signals only when the points or the name change.
    void fixeModele(const ModeleEnUsage& modele);

    // --- Tracings ---------------------------------------------------------
    const std::optional<TraceFaisceau>& trace(Onde onde) const;
    void fixeTrace(Onde onde, std::vector<std::int32_t> tempsParc, int nbRais);

    // --- Records, stations, event -------------------------------------------
    const std::vector<Enregistrement>& enregistrements() const { return ListeEnregistrements; }
    int identite(std::size_t indice) const { return Identites[indice]; }
    std::optional<std::size_t> indiceDe(int identite) const;
    // A new section: the records replace the old ones and the picks go with them.
    void remplaceEnregistrements(std::vector<Enregistrement> enrs);
    void ajouteEnregistrements(std::vector<Enregistrement> enrs);
    void videCoupe();

    const std::vector<Station>& stations() const { return ListeStations; }
    void fixeStations(std::vector<Station> stations);
    const std::optional<Evenement>& evenement() const { return EvenementConnu; }
    // The event typed in the dialog: it fills what the files lack, and ends
    // an adoption (see adopteEvenement).
    void fixeEvenement(const std::optional<Evenement>& evenement);

    // For locating an earthquake the event is what the pupil looks for: while
    // this is set, neither the files' own event (epicentre, origin, depth,
    // gcarc) nor the one set here places a record, so the section shows the
    // records by station against UTC. Both stay known, for the comparison
    // after locating. Signals evenementChange when it changes.
    bool evenementInconnu() const { return EvenementCache; }
    void fixeEvenementInconnu(bool inconnu);
    // The epicentre the pupil located: it becomes the event, places every
    // record before what the files say of their event (the stations keep
    // their coordinates from the files or the station file), and ends the
    // unknown mode. A new section (remplaceEnregistrements) or the dialog's
    // event (fixeEvenement) gives the files precedence again.
    void adopteEvenement(const Evenement& evenement);
    bool evenementAdopte() const { return EvenementPrioritaire; }

    // Where each record lies, and the zero of its time axis: its own origin,
    // else the section's earliest start, one rule for every view. While the
    // event is unknown, no record has a distance or an origin.
    Placement placement(std::size_t indice) const;
    double origineDe(std::size_t indice) const;
    double origineParDefaut() const;

    // --- Picks --------------------------------------------------------------
    const std::vector<PointeEleve>& pointes() const { return ListePointes; }
    // A second pick of the same phase on a record replaces the first.
    void pointe(int enregistrement, const QString& phase, double instant);
    // Removes the pick of `enregistrement` nearest to `instant`; false if it has none.
    bool effacePointeProche(int enregistrement, double instant);
    std::optional<double> instantPointe(int enregistrement, const QString& phase) const;
    // Picks changed since the last export.
    bool pointesAExporter() const { return NonExportees; }
    void marquePointesExportees() { NonExportees = false; }
    // The picks of placed records, as distance and time after the origin.
    std::vector<TempsMesure> tempsMesures() const;

signals:
    void modeleChange();
    void traceChange(vellaro::Onde onde);
    void enregistrementsChanges();
    void stationsChangees();
    void evenementChange();
    void pointesChangees();

private:
    std::optional<ModeleEnUsage> ModeleCourant;
    std::optional<TraceFaisceau> TraceP, TraceS;
    std::vector<Enregistrement> ListeEnregistrements;
    std::vector<int> Identites;
    int ProchaineIdentite = 1;
    std::vector<Station> ListeStations;
    std::optional<Evenement> EvenementConnu;
    bool EvenementCache = false;
    bool EvenementPrioritaire = false;
    std::vector<PointeEleve> ListePointes;
    bool NonExportees = false;

    void videPointes();
};

} // namespace vellaro
