#pragma once

// The pupils' picks for locating an earthquake: one P or S arrival time per
// station, from a hand-written table or from the seismogram window's export.

#include "core/model/fichiers.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace vellaro {

struct PointeLue {
    QString station;    // the station's code alone ("ECH")
    QString phase;      // "P" or "S"
    double instant = 0; // s since 1970-01-01 UTC
    int ligne = 0;      // line of the file, for messages
};

// Two forms, told apart by the first line:
// - "station,phase,time" lines (';' also separates), the time in UTC as
//   `analyseOrigine` reads it, an optional first line of headings;
// - the seismogram window's export, whose columns are found by their
//   headings: "Station" (its first word is the code), "Phase", "Temps UTC".
//   An export without "Temps UTC" places no pick in time and is refused.
// Blank lines and lines starting with '#' are skipped; any line end; p and s
// are P and S; "NET.STA" keeps STA. A line that does not read refuses the
// file, naming it; a phase picked twice at a station keeps the first, with a
// warning naming both lines.
ResultatFichier analysePointes(const QString& texte, std::vector<PointeLue>& pointes,
                               QStringList* avertissements = nullptr);
// The file in UTF-8, a byte-order mark skipped, at most 1 MiB.
ResultatFichier litPointes(const QString& nom, std::vector<PointeLue>& pointes,
                           QStringList* avertissements = nullptr);

} // namespace vellaro
