// Printing of the print layout window: to the printer, or to a PDF file when
// the machine has none. Every failure reaches the pupil in French and leaves
// the window open, and a failure never spoils the next print.

#include "ui/widgets/errorbox.h"
#include "core/model/fichiers.h"
#include "ui/output/fgestimp.h"

#include <QBuffer>
#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRadioButton>
#include <QSpinBox>

namespace {

void dessineCopies(QPainter& painter, const vellaro::MiseEnPage& page, double Coeff,
                   const QImage& image)
{
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    for (const QRect& r : vellaro::rectanglesImpression(page, Coeff))
        painter.drawImage(r, image);
}

} // namespace

void TFgestimp::rafraichitImprimante()
{
    const bool toujoursLa = ImprimanteChoisie
                            && (Printer && (Printer->outputFormat() == QPrinter::PdfFormat
                                            || !QPrinterInfo::printerInfo(Printer->printerName())
                                                    .isNull()));
    if (!toujoursLa) {
        // A new printer object picks up the current default printer.
        ImprimanteChoisie = false;
        Printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        Printer->setPageSize(QPageSize(QPageSize::A4));
        Printer->setPageOrientation(Portrait->isChecked() ? QPageLayout::Portrait
                                                          : QPageLayout::Landscape);
    }
    LabImprimante->setText(libelleImprimante());
}

bool TFgestimp::versPdf() const
{
    return ForcePdf || Printer->outputFormat() == QPrinter::PdfFormat
           || Printer->printerName().isEmpty() || QPrinterInfo::availablePrinters().isEmpty();
}

QString TFgestimp::libelleImprimante() const
{
    return versPdf() ? QStringLiteral("Fichier PDF") : Printer->printerName();
}

QString TFgestimp::nomFichierPdf()
{
    QString nom;
    if (ImprimanteChoisie && Printer->outputFormat() == QPrinter::PdfFormat)
        nom = Printer->outputFileName();
    if (nom.isEmpty())
        nom = ChoixFichierPdf ? ChoixFichierPdf()
                              : QFileDialog::getSaveFileName(
                                    this, QStringLiteral("Imprimer dans un fichier PDF"), QString(),
                                    QStringLiteral("Fichier PDF (*.pdf)"));
    if (!nom.isEmpty() && !nom.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        nom += QStringLiteral(".pdf");
    return nom;
}

bool TFgestimp::echecImpression(const QString& raison)
{
    vellaro::afficheErreur(this, QStringLiteral("L'impression a échoué : %1.").arg(raison));
    return false;
}

bool TFgestimp::LanceImpression()
{
    rafraichitImprimante();
    Printer->setPageOrientation(Portrait->isChecked() ? QPageLayout::Portrait
                                                      : QPageLayout::Landscape);
    const int NCop = Nombrecopies->value();
    // Grey goes on a copy: MonBitmap stays as handed over, so a retry in
    // colour prints in colour.
    QImage image = MonBitmap;
    if (imprimgris->isChecked())
        vellaro::convertitEnGris(image);
    image = image.convertToFormat(QImage::Format_RGB32);
    return versPdf() ? imprimePdf(image, NCop) : imprimeSurImprimante(image, NCop);
}

bool TFgestimp::imprimeSurImprimante(const QImage& image, int NCop)
{
    // A printer object per print: one that failed keeps its error state.
    QPrinter imprimante(QPrinter::HighResolution);
    imprimante.setPrinterName(Printer->printerName());
    imprimante.setPageLayout(Printer->pageLayout());
    imprimante.setCopyCount(NCop);
    const QString cible = QStringLiteral("l'imprimante « %1 »").arg(imprimante.printerName());
    QPainter painter;
    if (!painter.begin(&imprimante))
        return echecImpression(cible + QStringLiteral(" n'a pas pu commencer le document"));
    dessineCopies(painter, Page, imprimante.pageRect(QPrinter::DevicePixel).width() / Page.LargeurPage,
                  image);
    const bool termine = painter.end();
    if (imprimante.printerState() == QPrinter::Aborted)
        return echecImpression(QStringLiteral("le travail a été annulé"));
    if (!termine || imprimante.printerState() == QPrinter::Error)
        return echecImpression(cible + QStringLiteral(" a signalé une erreur ; vérifiez qu'elle "
                                                      "est allumée, reliée et approvisionnée"));
    return true;
}

bool TFgestimp::imprimePdf(const QImage& image, int NCop)
{
    const QString nom = nomFichierPdf();
    if (nom.isEmpty())
        return false;  // the pupil cancelled
    // The page is built in memory, then written like a saved model: an old
    // file of that name survives a failure.
    QByteArray octets;
    QBuffer tampon(&octets);
    tampon.open(QIODevice::WriteOnly);
    bool dessine = true;
    {
        QPdfWriter pdf(&tampon);
        pdf.setResolution(Printer->resolution());
        pdf.setPageLayout(Printer->pageLayout());
        pdf.setCreator(QStringLiteral("Vellaro"));
        QPainter painter;
        dessine = painter.begin(&pdf);
        const double Coeff = static_cast<double>(pdf.width()) / Page.LargeurPage;
        // A PDF has no copy count that viewers honour: one page per copy.
        for (int c = 0; dessine && c < NCop; ++c) {
            if (c > 0)
                dessine = pdf.newPage();
            dessineCopies(painter, Page, Coeff, image);
        }
        if (painter.isActive())
            dessine = painter.end() && dessine;
    }
    const QString cible = QStringLiteral("le fichier « %1 »").arg(nom);
    if (!dessine)
        return echecImpression(cible + QStringLiteral(" n'a pas pu recevoir la page"));
    if (const vellaro::ResultatFichier r = vellaro::ecritFichierAtomique(nom, octets); !r)
        return echecImpression(cible + QStringLiteral(" n'a pas pu être enregistré : %1").arg(r.raison));
    return true;
}
