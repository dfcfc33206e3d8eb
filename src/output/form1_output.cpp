// The main window's picture for the clipboard and the printer.

#include "app/form1.h"
#include "output/dialoguesortie.h"
#include "output/instantane.h"
#include "output/sortie.h"

QImage TForm1::BitmapCopie()
{
    // Kept in a local because its address is passed on; a null pointer leaves a hidden graph out.
    const QImage graphique = graphe->bitmap();
    return vellaro::composeInstantaneGlobe(globe->composed(),
                                           !graphe->isHidden() ? &graphique : nullptr);
}

// The picture is composed at the click, so it shows the globe and graph as they are then.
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
