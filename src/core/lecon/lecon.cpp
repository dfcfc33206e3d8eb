/*
 * Holds the lesson's state and announces each kind of change by a signal, sent after the fields
 * are written so that listeners read the new values. Picks refer to records by identity, which
 * indiceDe turns into a current index. Placements and measured times are not stored: they are
 * worked out on request from the records, the stations and the event, so they follow any change of
 * these.
 */
#include "core/lecon/lecon.h"

#include "core/sismo/seisme.h"

#include <algorithm>
#include <cmath>

namespace vellaro {

Lecon::Lecon(QObject* parent)
    : QObject(parent)
{
}

void Lecon::fixeModele(const ModeleEnUsage& modele)
{
    if (ModeleCourant && ModeleCourant->exact == modele.exact && ModeleCourant->nom == modele.nom && ModeleCourant->table == modele.table
        && ModeleCourant->tableS == modele.tableS)
        return;
    ModeleCourant = modele;
    emit modeleChange();
}

const std::optional<TraceFaisceau>& Lecon::trace(Onde onde) const
{
    return onde == Onde::S ? TraceS : TraceP;
}

// The trace keeps a copy of the model in use at this moment, so a later fixeModele does not alter
// what it was traced through. Without a model the copy is empty.
void Lecon::fixeTrace(Onde onde, std::vector<std::int32_t> tempsParc, int nbRais)
{
    (onde == Onde::S ? TraceS : TraceP) =
        TraceFaisceau{std::move(tempsParc), nbRais, ModeleCourant ? ModeleCourant->exact : ModeleExact{}};
    emit traceChange(onde);
}

// A linear search; Identites runs parallel to ListeEnregistrements, so the position found serves
// for both. A replaced record's identity gives nullopt.
std::optional<std::size_t> Lecon::indiceDe(int identite) const
{
    const auto it = std::find(Identites.begin(), Identites.end(), identite);
    if (it == Identites.end())
        return std::nullopt;
    return static_cast<std::size_t>(it - Identites.begin());
}

void Lecon::videPointes()
{
    const bool avait = !ListePointes.empty();
    ListePointes.clear();
    // Cleared even when there were no picks, whereas the signal needs a real removal.
    NonExportees = false;
    if (avait)
        emit pointesChangees();
}

void Lecon::remplaceEnregistrements(std::vector<Enregistrement> enrs)
{
    ListeEnregistrements.clear();
    Identites.clear();
    // An adopted epicentre was located from the old records, not from these.
    EvenementPrioritaire = false;
    // This signals enregistrementsChanges while the old picks still exist. Their identities match
    // none of the new records, so tempsMesures skips them until videPointes removes them.
    ajouteEnregistrements(std::move(enrs));
    videPointes();
}

void Lecon::ajouteEnregistrements(std::vector<Enregistrement> enrs)
{
    for (Enregistrement& e : enrs) {
        ListeEnregistrements.push_back(std::move(e));
        // The counter is not reset by a replacement: after three records numbered 1 to 3, a new
        // section of two gets 4 and 5.
        Identites.push_back(ProchaineIdentite++);
    }
    emit enregistrementsChanges();
}

void Lecon::videCoupe()
{
    remplaceEnregistrements({});
}

void Lecon::fixeStations(std::vector<Station> stations)
{
    ListeStations = std::move(stations);
    emit stationsChangees();
}

void Lecon::fixeEvenement(const std::optional<Evenement>& evenement)
{
    EvenementConnu = evenement;
    EvenementPrioritaire = false;
    emit evenementChange();
}

void Lecon::fixeEvenementInconnu(bool inconnu)
{
    if (EvenementCache == inconnu)
        return;
    EvenementCache = inconnu;
    emit evenementChange();
}

void Lecon::adopteEvenement(const Evenement& evenement)
{
    EvenementConnu = evenement;
    EvenementPrioritaire = true;
    EvenementCache = false;
    emit evenementChange();
}

namespace {

// What a record says of its station alone: the placement then owes nothing
// to the file's event. Without the samples, which a placement never reads.
Enregistrement stationSeule(const Enregistrement& e)
{
    Enregistrement s;
    s.station = e.station;
    s.reseau = e.reseau;
    s.latitudeStation = e.latitudeStation;
    s.longitudeStation = e.longitudeStation;
    return s;
}

} // namespace

// The index must be valid, as it is not checked. Hiding is tested first, so it prevails over an
// adoption if both flags are set; lifting it brings the adopted event back. In the last case the
// record is passed whole, with its own event data.
Placement Lecon::placement(std::size_t indice) const
{
    const Enregistrement& e = ListeEnregistrements[indice];
    if (EvenementCache)
        return placeEnregistrement(stationSeule(e), ListeStations, std::nullopt);
    if (EvenementPrioritaire)
        return placeEnregistrement(stationSeule(e), ListeStations, EvenementConnu);
    return placeEnregistrement(e, ListeStations, EvenementConnu);
}

double Lecon::origineParDefaut() const
{
    return seismeDe(ListeEnregistrements).debut.value_or(0);
}

double Lecon::origineDe(std::size_t indice) const
{
    return placement(indice).origine.value_or(origineParDefaut());
}

void Lecon::pointe(int enregistrement, const QString& phase, double instant)
{
    // Erasing before adding keeps at most one pick per record and phase, which lets instantPointe
    // stop at its first match.
    std::erase_if(ListePointes, [&](const PointeEleve& p) { return p.enregistrement == enregistrement && p.phase == phase; });
    ListePointes.push_back({enregistrement, phase, instant});
    NonExportees = true;
    emit pointesChangees();
}

// Considers both phases and sets no limit on the gap. With picks at 100 s and 110 s, an instant of
// 104 removes the one at 100; on a tie the earlier in the list goes.
bool Lecon::effacePointeProche(int enregistrement, double instant)
{
    auto proche = ListePointes.end();
    for (auto it = ListePointes.begin(); it != ListePointes.end(); ++it)
        if (it->enregistrement == enregistrement
            && (proche == ListePointes.end() || std::abs(it->instant - instant) < std::abs(proche->instant - instant)))
            proche = it;
    if (proche == ListePointes.end())
        return false;
    ListePointes.erase(proche);
    NonExportees = true;
    emit pointesChangees();
    return true;
}

std::optional<double> Lecon::instantPointe(int enregistrement, const QString& phase) const
{
    for (const PointeEleve& p : ListePointes)
        if (p.enregistrement == enregistrement && p.phase == phase)
            return p.instant;
    return std::nullopt;
}

std::vector<TempsMesure> Lecon::tempsMesures() const
{
    std::vector<TempsMesure> mesures;
    const double parDefaut = origineParDefaut();
    for (const PointeEleve& p : ListePointes) {
        const auto i = indiceDe(p.enregistrement);
        if (!i)
            continue;
        const Placement place = placement(*i);
        // A pick at 1000 s with an origin at 940 s gives 60 s. Records without a distance are
        // skipped, so hiding the event empties the result.
        if (place.distance)
            mesures.push_back({*place.distance, p.instant - place.origine.value_or(parDefaut), p.phase});
    }
    return mesures;
}

} // namespace vellaro
