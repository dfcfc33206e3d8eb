// "Charger" and "Sauvegarder" of the main window; the formats are in model/fichiers.

#include "ui/widgets/dossiers.h"
#include "ui/widgets/errorbox.h"
#include "ui/main/form1.h"
#include "core/model/fichiers.h"

#include <QCoreApplication>
#include <QFileInfo>

using namespace vellaro;

// An empty name leaves the current model alone; otherwise ChargeModeleDepuis reads the file into
// row 1, makes that row current and redraws.
void TForm1::ChargerModClick()
{
    const QString nom = choisitFichier(
        this, ChoixFichierCharger, QFileDialog::AcceptOpen,
        {QStringLiteral("Fichier Vellaro (*.sgv)"), QStringLiteral("Fichier texte (*.txt)"),
         QStringLiteral("Modèles de la Terre (*.tvel *.nd)")},
        QStringLiteral("sgv"));
    if (!nom.isEmpty())
        ChargeModeleDepuis(nom);
}

void TForm1::SauveModClick()
{
    const QString nom = choisitFichier(this, ChoixFichierSauver, QFileDialog::AcceptSave,
                                       {QStringLiteral("Fichier Vellaro (*.sgv)")}, QStringLiteral("sgv"));
    if (nom.isEmpty())
        return;
    // Writes the row in use, so with Modele at 0 the usual model is saved. Only this P row is
    // handed over, no S table.
    const ResultatFichier r = ecritTable(nom, V[static_cast<std::size_t>(Modele)]);
    if (!r)
        afficheErreur(this, r.message);
}
