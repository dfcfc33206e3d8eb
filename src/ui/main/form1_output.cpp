// The main window's picture for the clipboard and the printer.

#include "ui/main/form1.h"
#include "ui/output/dialoguesortie.h"
#include "core/output/instantane.h"
#include "ui/output/sortie.h"

#include <QPainter>

QImage TForm1::BitmapCopie()
{
    QImage vue = globe->composed();
    QImage graphique = graphe->bitmap();
    // A scaled window copies its pictures at their designed size, drawn afresh
    // at it rather than resampled.
    if (vue.devicePixelRatio() != 1.0) {
        vue = imageGlobe(1.0);
        if (Cercles.CoucheCercle->Visible) {
            QPainter painter(&vue);
            painter.drawImage(0, 0, imageCercles(1.0));
        }
    }
    if (graphique.devicePixelRatio() != 1.0)
        dessineGrapheSur(graphique, 1.0);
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
    vellaro::enregistreImage(this, BitmapCopie());
}
