/*
 * Encodes a picture entirely in memory, as a one-page A4 PDF or as PNG, then hands the finished
 * bytes to ecritFichierAtomique. The suffix of the file name picks the encoder. A failed PNG
 * encoding returns its message before the file is touched.
 */
#include "core/output/fichierimage.h"

#include "core/raster/draw.h"

#include <QBuffer>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>

namespace vellaro {

namespace {

constexpr int kResolution = 96;

} // namespace

QByteArray pdfImage(const QImage& image)
{
    QByteArray octets;
    QBuffer tampon(&octets);
    tampon.open(QIODevice::WriteOnly);
    {
        // Writer and painter live in an inner block: the painter ends first, then the writer, so
        // the PDF is complete before octets is returned.
        QPdfWriter pdf(&tampon);
        pdf.setCreator(QStringLiteral("Vellaro"));
        pdf.setResolution(kResolution);
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4),
                                      image.width() > image.height() ? QPageLayout::Landscape
                                                                     : QPageLayout::Portrait,
                                      QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
        QPainter p(&pdf);
        p.setRenderHint(QPainter::LosslessImageRendering);
        const QRect page = pdf.pageLayout().paintRectPixels(kResolution);
        // The painter's origin is already the corner inside the margins, so the zone restarts at
        // (0, 0).
        const QRect zone(0, 0, page.width(), page.height());
        // A finer picture keeps the page size of its design, with more detail.
        QSize taille = tailleDessin(image);
        // Only ever shrinks: on a landscape page about 1047 pixels wide, 2094 x 500 becomes about
        // 1047 x 250.
        if (taille.width() > zone.width() || taille.height() > zone.height())
            taille.scale(zone.size(), Qt::KeepAspectRatio);
        QRect cible(QPoint(0, 0), taille);
        cible.moveCenter(zone.center());
        p.drawImage(cible, image);
    }
    return octets;
}

ResultatFichier ecritImage(const QString& nom, const QImage& image)
{
    QByteArray octets;
    // Only the text after the last dot counts: "a.pdf.png" is written as PNG.
    if (QFileInfo(nom).suffix().compare(QStringLiteral("pdf"), Qt::CaseInsensitive) == 0) {
        octets = pdfImage(image);
    } else {
        QBuffer tampon(&octets);
        tampon.open(QIODevice::WriteOnly);
        if (!image.save(&tampon, "PNG"))
            return {false, QStringLiteral("Impossible d'enregistrer le fichier « %1 » : l'image "
                                          "n'a pu être codée en PNG.")
                               .arg(nom)};
    }
    return ecritFichierAtomique(nom, octets);
}

} // namespace vellaro
