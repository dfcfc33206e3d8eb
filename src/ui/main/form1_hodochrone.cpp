// The main window's side of the hodochrone: its menu item, what it hands over
// after a tracing or a change of model, and the travel-time export.

#include "ui/main/form1.h"
#include "ui/widgets/fenetres.h"
#include "core/globe/courbeexacte.h"
#include "ui/hodochrone/fhodochrone.h"
#include "ui/sismogrammes/fsismogrammes.h"
#include "ui/output/dialoguesortie.h"

#include <QAction>

using namespace vellaro;

ModeleExact TForm1::modeleHodochrone() const
{
    return modeleExactCourant();
}

QString TForm1::nomModeleHodochrone() const
{
    // The same words as the menu's check mark, file name included.
    return (Modele == 0 ? Modusu : ModUti)->text();
}

void TForm1::MajHodochrone(bool apresTrace)
{
    // The records' predicted arrivals follow the model in use.
    if (fenetres().FSismogrammes)
        fenetres().FSismogrammes->NouveauModele(modeleHodochrone(), nomModeleHodochrone());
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

void TForm1::AfSismogrammesClick()
{
    TFSismogrammes* f = fenetres().FSismogrammes;
    if (f->isVisible()) {
        f->close();
        return;
    }
    MajHodochrone(false);
    f->show();
    f->raise();
    f->activateWindow();
}

void TForm1::OuvrirSismogrammesClick()
{
    MajHodochrone(false);
    fenetres().FSismogrammes->MOuvrirClick();
}
