#pragma once

// The traces of the record section from the lesson's records: one rule for
// the window and for `vellaro-cli render sismogrammes`.

#include "core/lecon/lecon.h"
#include "core/sismo/coupe.h"

#include <QMap>
#include <QStringList>

namespace vellaro {

// The component box's entries: Z, N, E, then the three together.
constexpr int kLesTroisComposantes = 3;

struct CoupeAssemblee {
    std::vector<TraceCoupe> traces;
    std::vector<std::size_t> enregistrementDeTrace;  // index of each trace's record
    QStringList sansDistance;                        // stations that cannot be placed
    QMap<QString, QStringList> sansComposante;       // missing components -> stations
    // Set when no record is placed, because the event is hidden or nothing
    // gives it: every record is drawn, by station, against UTC, and this is
    // the instant their common zero stands for (DonneesCoupe::zeroUTC).
    std::optional<double> zeroUTC;
};

// Records with a distance are drawn at it and the others listed in
// `sansDistance`; when none has one, all are drawn in station order, sharing
// the earliest start as their zero, whatever origin a file gives.
CoupeAssemblee assembleCoupe(const Lecon& lecon, int composante, const FiltreBande& filtre);

} // namespace vellaro
