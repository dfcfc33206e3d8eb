// The main window's side of the hodochrone: its menu item, what it hands over
// after a tracing or a change of model, and the travel-time export.

#include "ui/main/form1.h"
#include "ui/widgets/fenetres.h"
#include "core/globe/courbeexacte.h"
#include "ui/hodochrone/fhodochrone.h"
#include "ui/output/dialoguesortie.h"
#include "core/model/modeleterre.h"

#include <QFileInfo>

#include <QAction>

using namespace vellaro;

ModeleExact TForm1::modeleHodochrone() const
{
    return modeleExactCourant();
}

QString TForm1::nomModeleHodochrone() const
{
    if (Modele == 0)
        return QStringLiteral("modèle usuel");
    if (NomModeleEntre.isEmpty())
        return QStringLiteral("modèle entré");
    // A shipped Earth model by the name its menu gives it, any other file by its name.
    for (const auto& [nom, fichier] : kModelesTerreLivres)
        if (QFileInfo(QString::fromLatin1(fichier)).fileName() == NomModeleEntre)
            return QString::fromLatin1(nom);
    return NomModeleEntre;
}

void TForm1::MajHodochrone(bool apresTrace)
{
    if (!fenetres().FHodochrone)
        return;
    if (apresTrace)
        fenetres().FHodochrone->NouveauTrace(modeleHodochrone(), nomModeleHodochrone(), Trace.TempsParc, Trace.NbTrace);
    else
        fenetres().FHodochrone->NouveauModele(modeleHodochrone(), nomModeleHodochrone());
}

void TForm1::AfHodochroneClick()
{
    // The window's own show and hide events keep the check mark in step.
    if (fenetres().FHodochrone->isVisible()) {
        fenetres().FHodochrone->close();
        return;
    }
    MajHodochrone(false);
    if (!fenetres().FHodochrone->Placee) {
        // First time: over the main window's empty right-hand side.
        const QRect cadre = frameGeometry();
        fenetres().FHodochrone->move(cadre.right() - fenetres().FHodochrone->frameGeometry().width() - 20,
                          cadre.y() + 60);
        fenetres().FHodochrone->Placee = true;
    }
    fenetres().FHodochrone->show();
    fenetres().FHodochrone->raise();
    fenetres().FHodochrone->activateWindow();
}

void TForm1::ExporterTempsClick()
{
    MajHodochrone(false);
    exporteTemps(this, fenetres().FHodochrone->csv());
}
