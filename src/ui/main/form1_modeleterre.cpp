// Earth models in the main window: the "Modèles de la Terre" menu, loading a
// model file, and the model that the exact travel-time curve uses.

#include "ui/widgets/errorbox.h"
#include "ui/main/form1.h"
#include "core/model/donnees.h"
#include "core/model/fichiers.h"
#include "core/model/modeles.h"
#include "core/model/modeleterre.h"
#include "core/model/ondess.h"

#include <QFileInfo>
#include <QMenu>

using namespace vellaro;

void TForm1::creeMenuModelesTerre()
{
    ModelesTerre = ChoisirMod->addMenu(QStringLiteral("Modèles de la Terre"));
    ModelesTerre->setObjectName(QStringLiteral("ModelesTerre"));
    for (const auto& [nom, fichier] : kModelesTerreLivres) {
        QAction* action = ModelesTerre->addAction(QString::fromLatin1(nom));
        const QString relatif = QString::fromLatin1(fichier);
        connect(action, &QAction::triggered, this, [this, relatif, nom = action->text()] {
            const QString chemin = cheminDonnees(relatif);
            if (chemin.isEmpty()) {
                afficheErreur(this, QStringLiteral("Le modèle « %1 » est introuvable : le fichier "
                                                   "%2 manque dans le dossier des données de "
                                                   "Vellaro.")
                                        .arg(nom, relatif));
                return;
            }
            ChargeModeleDepuis(chemin);
        });
    }
}

void TForm1::ChargeModeleDepuis(const QString& nom)
{
    Modele = 1;
    ModeleTerre terre;
    const bool estTerre = estModeleTerre(nom);
    const ResultatFichier r = estTerre ? chargeModeleTerre(Magasin, nom, V[1], &terre)
                                       : chargeFichierModele(Magasin, nom, V[1]);
    if (!r) {
        MarqueModele();
        afficheErreur(this, r.message);
        return;
    }
    NomModeleEntre = QFileInfo(nom).fileName();
    // A table file stores P only; a point list may carry S.
    fixeTableS1(estTerre || estModeleTexte(nom)
                    ? tableSDepuisPoints(Magasin.courant())
                    : std::nullopt);
    ModeleTerreCharge.reset();
    if (estTerre) {
        ModeleTerreCharge = modeleDepuisTerre(terre);
        LigneModeleTerre = V[1];
    }
    RetraceModele();
    TraceRais();
}

ModeleExact TForm1::modeleExactCourant() const
{
    // Clicks on the graph, "Définir un modèle" and other loads all rewrite
    // row 1; comparing the row catches every one of them.
    if (Modele == 1 && ModeleTerreCharge && V[1] == LigneModeleTerre)
        return *ModeleTerreCharge;
    return modeleDepuisTable(V[static_cast<std::size_t>(Modele)]);
}
