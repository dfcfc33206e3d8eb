/*
 * Computes the size of one copy in a grid of rows and columns, then turns that layout into a
 * preview or into device rectangles. verifieMiseEnPage has to run first: it fills LargDocMM and
 * HautDocMM, which the two others read. The grey conversion stands apart and works on pixels
 * alone.
 */
#include "core/output/miseenpage.h"

#include "core/raster/draw.h"
#include "core/raster/rounding.h"

#include <QPainter>

namespace vellaro {

// Tries the full column width first and falls back to the row height if the copies would be too
// tall. NbrCol and NbrLig must not be zero, as both are divisors. The margins are widened in m
// itself, so a later call starts from the widened values.
Verification verifieMiseEnPage(MiseEnPage& m)
{
    Verification v;
    int Valeur = (m.LargeurPage - m.MargeGaucheMM - m.MargeDroiteMM - m.EspaceMM * (m.NbrCol - 1))
                 / m.NbrCol;
    // Returning here leaves m untouched and correcte false.
    if (Valeur <= 5 || roundEven(Valeur * m.CoefHautSLarg) <= 5)
        return v;
    m.LargDocMM = Valeur;

    Valeur = (m.HauteurPage - m.MargeHautMM - m.MargeBasMM - m.EspaceMM * (m.NbrLig - 1)) / m.NbrLig;
    // Height is the limit. With the default sheet and a ratio of 2, 277 < 380: the height becomes
    // 277, the width 138 (138.5 to even), and the 52 mm left over add 26 to each side margin.
    if (Valeur < roundEven(m.LargDocMM * m.CoefHautSLarg)) {
        m.HautDocMM = Valeur;
        m.LargDocMM = roundEven(m.HautDocMM / m.CoefHautSLarg);
        const int Dif = m.LargeurPage - m.MargeGaucheMM - m.MargeDroiteMM - m.NbrCol * m.LargDocMM
                        - m.EspaceMM * (m.NbrCol - 1);
        if (Dif > 1) {
            m.MargeGaucheMM += Dif / 2;
            m.MargeDroiteMM += Dif / 2;
            v.margesLaterales = true;
        }
    } else {
        m.HautDocMM = roundEven(m.LargDocMM * m.CoefHautSLarg);
        // With the defaults, a 190 mm square leaves 87 mm: each margin gains 43 and the odd
        // millimetre stays unused.
        const int Dif = m.HauteurPage - m.MargeHautMM - m.MargeBasMM - m.NbrLig * m.HautDocMM
                        - m.EspaceMM * (m.NbrLig - 1);
        if (Dif > 1) {
            m.MargeHautMM += Dif / 2;
            m.MargeBasMM += Dif / 2;
            v.margesVerticales = true;
        }
    }
    v.correcte = m.HautDocMM >= 5;
    return v;
}

QImage apercuPage(const MiseEnPage& m, int largeur, int hauteur, double echelle)
{
    QImage image = makeBitmap(largeur, hauteur, 0xFFFFFFFF, echelle);
    constexpr double EcXY = 0.6161616161616161;  // 183 preview pixels for 297 mm
    const int X0 = roundEven(m.MargeGaucheMM * EcXY);
    const int Y0 = roundEven(m.MargeHautMM * EcXY);
    const int HT = roundEven(m.HautDocMM * EcXY);
    const int LG = roundEven(m.LargDocMM * EcXY);
    // The step from copy to copy is rounded once and then multiplied, which keeps the spacing
    // uniform.
    const int DX = roundEven((m.LargDocMM + m.EspaceMM) * EcXY);
    const int DY = roundEven((m.HautDocMM + m.EspaceMM) * EcXY);
    QPainter painter;
    beginPainter(painter, image);
    for (int I = 0; I < m.NbrLig; ++I)
        for (int J = 0; J < m.NbrCol; ++J)
            painter.fillRect(QRect(X0 + J * DX, Y0 + I * DY, LG, HT), QColor(0xBF, 0xBF, 0xBF));
    return image;
}

std::vector<QRect> rectanglesImpression(const MiseEnPage& m, double Coeff)
{
    const int HautImp = roundEven(m.HautDocMM * Coeff);
    const int LargImp = roundEven(m.LargDocMM * Coeff);
    const int EspaceVImp = roundEven((m.EspaceMM + m.HautDocMM) * Coeff);
    const int EspaceHImp = roundEven((m.EspaceMM + m.LargDocMM) * Coeff);
    const int MargeHautImp = roundEven(m.MargeHautMM * Coeff);
    const int MargeGaucheImp = roundEven(m.MargeGaucheMM * Coeff);
    std::vector<QRect> rects;
    for (int J = 0; J < m.NbrLig; ++J)
        for (int K = 0; K < m.NbrCol; ++K)
            rects.emplace_back(MargeGaucheImp + K * EspaceHImp, MargeHautImp + J * EspaceVImp,
                               LargImp, HautImp);
    return rects;
}

void convertitEnGris(QImage& image)
{
    // The loop below reads each pixel as one 32-bit QRgb, so the format must be settled first.
    if (image.format() != kBitmapFormat)
        image = image.convertToFormat(kBitmapFormat);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = line[x];
            // The weights add up to 256, so white stays 255. The channels are premultiplied: a
            // fully transparent pixel comes out opaque black.
            const int g = (61 * qRed(p) + 174 * qGreen(p) + 21 * qBlue(p)) / 256;
            line[x] = qRgb(g, g, g);
        }
    }
}

} // namespace vellaro
