#pragma once

// A window's picture saved as a file: PNG, or a one-page PDF.

#include "core/model/fichiers.h"

#include <QByteArray>
#include <QImage>
#include <QString>

namespace vellaro {

// One PDF page, turned to suit the picture's shape, with the picture centred
// at its natural size (96 pixels per inch), or shrunk to the page if larger.
// Images are stored losslessly so that the page holds the very pixels.
QByteArray pdfImage(const QImage& image);

// ".pdf" (any case) writes a PDF, any other name a PNG; atomically.
ResultatFichier ecritImage(const QString& nom, const QImage& image);

} // namespace vellaro
