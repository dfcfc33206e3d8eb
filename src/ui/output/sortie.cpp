/*
 * Sends a snapshot to the clipboard or to one print window shared through fenetres(), as the tag
 * chooses.
 */
#include "ui/output/sortie.h"

#include "ui/widgets/fenetres.h"
#include "ui/output/fgestimp.h"

#include <QClipboard>
#include <QGuiApplication>

namespace vellaro {

void copieDansPressePapiers(const QImage& instantane)
{
    // Format_RGB32 has no alpha channel, so the copied image carries no transparency for the
    // receiving program to interpret.
    QGuiApplication::clipboard()->setImage(instantane.convertToFormat(QImage::Format_RGB32));
}

void imprimeInstantane(const QImage& instantane)
{
    if (!fenetres().Fgestimp)
        fenetres().Fgestimp = new TFgestimp(fenetres().Principale);  // a dialog over the main window
    fenetres().Fgestimp->Imprime(instantane);
}

void copieOuImprime(const QImage& instantane, int tag)
{
    if (tag == 0)
        copieDansPressePapiers(instantane);
    else
        imprimeInstantane(instantane);
}

} // namespace vellaro
