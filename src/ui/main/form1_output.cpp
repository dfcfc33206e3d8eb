// The main window's picture for the clipboard and the printer.

#include "ui/main/form1.h"
#include "ui/output/dialoguesortie.h"
#include "core/output/instantane.h"
#include "ui/output/sortie.h"

QImage TForm1::BitmapCopie()
{
    const QImage graphique = graphe->bitmap();
    return vellaro::composeInstantaneGlobe(globe->composed(),
                                           !graphe->isHidden() ? &graphique : nullptr);
}

void TForm1::CopierClick()
{
    vellaro::copieDansPressePapiers(BitmapCopie());
}

void TForm1::ImprimerClick()
{
    vellaro::imprimeInstantane(BitmapCopie());
}

void TForm1::EnregistrerImageClick()
{
    vellaro::enregistreImage(this, BitmapCopie());
}
