#pragma once

// The Wadati diagram as a picture: S - P against the P arrival time, one dot
// per station, the fitted line down to S - P = 0 at the origin time.

#include "core/localisation/localisation.h"

#include <QImage>
#include <QLocale>
#include <QRect>
#include <QSize>

namespace vellaro {

struct CadreWadati {
    QRect zone;
    double tDebut = 0, tFin = 1;   // s since 1970 at the left and right edges
    double spMax = 1;              // S - P at the top edge; 0 at the bottom
};
CadreWadati cadreWadati(QSize taille, const Wadati& w);
// `echelle` device pixels per design pixel: the same diagram, drawn finer.
QImage dessineWadati(QSize taille, const Wadati& w, const QLocale& locale = QLocale(), double echelle = 1.0);
// "Origine 15:50:08,5 UTC ; Vp/Vs = 1,74", or why there is no line.
QString texteWadati(const Wadati& w, const QLocale& locale = QLocale());

} // namespace vellaro
