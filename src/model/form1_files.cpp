// "Charger" and "Sauvegarder" of the main window; the formats are in model/fichiers.

#include "app/errorbox.h"
#include "app/form1.h"
#include "model/fichiers.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>

using namespace vellaro;

namespace {

// A hook that is set replaces the dialog altogether. Both routes report a cancelled choice as an
// empty string, which the callers must test before using the name.
QString choisitFichier(QWidget* parent, const std::function<QString()>& hook,
                       QFileDialog::AcceptMode mode, const QStringList& filtres)
{
    if (hook)
        return hook();
    QFileDialog dialogue(parent);
    dialogue.setAcceptMode(mode);
    // ExistingFile would refuse a new name, so saving needs AnyFile.
    dialogue.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                         : QFileDialog::AnyFile);
    dialogue.setNameFilters(filtres);
    // Completes a name typed without an extension: "essai" becomes "essai.sgv".
    dialogue.setDefaultSuffix(QStringLiteral("sgv"));
    // Saving replaces a file of the same name without a question.
    dialogue.setOption(QFileDialog::DontConfirmOverwrite);
    if (dialogue.exec() != QDialog::Accepted || dialogue.selectedFiles().isEmpty())
        return {};
    return dialogue.selectedFiles().constFirst();
}

} // namespace

void TForm1::ChargerModClick()
{
    const QString nom = choisitFichier(
        this, ChoixFichierCharger, QFileDialog::AcceptOpen,
        {QStringLiteral("Fichier Vellaro (*.sgv)"), QStringLiteral("Fichier texte (*.txt)"),
         QStringLiteral("Modèles de la Terre (*.tvel *.nd)")});
    // An empty name means the choice was cancelled, and the current model stays as it is.
    if (!nom.isEmpty())
        ChargeModeleDepuis(nom);
}

void TForm1::SauveModClick()
{
    const QString nom = choisitFichier(this, ChoixFichierSauver, QFileDialog::AcceptSave,
                                       {QStringLiteral("Fichier Vellaro (*.sgv)")});
    if (nom.isEmpty())
        return;
    // Only the table selected by Modele is written. The result tests false on failure and then
    // carries the message to show.
    const ResultatFichier r = ecritTable(nom, V[static_cast<std::size_t>(Modele)]);
    if (!r)
        afficheErreur(this, r.erreur);
}
