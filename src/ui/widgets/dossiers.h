#pragma once

// Where the file dialogs open: pupils' files belong in their own folders, never
// in the program's.

#include <QFileDialog>
#include <QString>
#include <QStringList>
#include <functional>

namespace vellaro {

// The last folder a file was chosen in, while it exists; else the user's
// Documents folder; else the home folder.
QString dossierDialogue();

// Remembers the folder of a chosen file for the next dialog, in this run and the
// next; the shipped models' folder and folders the user cannot write to are not kept.
void retientDossier(const QString& fichier);

// The folder of the models shipped with the program; empty when not found.
QString dossierModelesFournis();

// Caption of the shipped models in the dialogs' side bar.
inline constexpr const char* kModelesFournis = "Modèles fournis";

// Opens the dialog in dossierDialogue() with the user's folders and the shipped
// models in its side bar.
void prepareDialogue(QFileDialog& dialogue);

// Runs an open or save dialog (or asks the hook, when set, for the answer) and
// remembers the folder of the chosen file. Empty when cancelled.
QString choisitFichier(QWidget* parent, const std::function<QString()>& hook,
                       QFileDialog::AcceptMode mode, const QStringList& filtres,
                       const QString& suffixe);

} // namespace vellaro
