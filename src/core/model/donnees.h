#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace vellaro {

// Absolute path of a shipped data file ("info0.txt", "modeles/ak135.tvel"),
// looked up in the working folder, then in the installed share/vellaro beside
// the executable, then in the source tree's data/; empty when none has it.
QString cheminDonnees(const QString& relatif);

// The folders searched by cheminDonnees, in order (those that exist).
QStringList dossiersDonnees();

// The first searched folder holding at least one of the files, so that a set of
// files that belong together (the information texts) comes from one place; empty
// when none holds any.
QString dossierDonnees(const QStringList& fichiers);

// Replaces the folders tried after the working folder; std::nullopt restores the
// installed and source folders. For tests.
void fixeDossiersSecours(std::optional<QStringList> dossiers);

} // namespace vellaro
