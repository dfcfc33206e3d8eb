#pragma once

// The real earthquakes shipped with the program, one folder of records each
// under the data folder's sismogrammes/.

#include <QString>
#include <QStringList>
#include <vector>

namespace vellaro {

struct ExempleSismo {
    QString dossier;  // "sismogrammes/halmahera-2003", relative to the data folder
    QString libelle;  // the menu's entry
};

const std::vector<ExempleSismo>& exemplesSismogrammes();

// The example's folder, found where the other shipped data are found (working
// folder, installation, sources); empty when none has it.
QString dossierExemple(const ExempleSismo& exemple);

// The names of record files: SAC and miniSEED.
QStringList motifsSismogrammes();

// The record files of a folder, by name.
QStringList fichiersSismogrammes(const QString& dossier);

} // namespace vellaro
