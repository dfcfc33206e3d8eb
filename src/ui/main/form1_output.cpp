// The main window's picture for the clipboard and the printer.

#include "ui/main/form1.h"
#include "ui/output/dialoguesortie.h"
#include "core/output/instantane.h"
#include "ui/output/sortie.h"

#include <QPainter>

QImage TForm1::BitmapCopie(double echelle)
{
    QImage vue = globe->composed();
    QImage graphique = graphe->bitmap();
    // The pictures at the scale asked for (the designed size by default),
    // drawn afresh at it rather than resampled from the window's.
    if (vue.devicePixelRatio() != echelle) {
        vue = imageGlobe(echelle);
        if (Cercles.CoucheCercle->Visible) {
            QPainter painter(&vue);
            painter.drawImage(0, 0, imageCercles(echelle));
        }
    }
    if (graphique.devicePixelRatio() != echelle)
        dessineGrapheSur(graphique, echelle);
    return vellaro::composeInstantaneGlobe(vue, !graphe->isHidden() ? &graphique : nullptr);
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
    vellaro::enregistreImage(this, [this](double echelle) { return BitmapCopie(echelle); });
}
