#include "core/lvz/profil.h"

#include "core/raster/draw.h"
#include "core/raster/rounding.h"

#include <QPainter>

namespace vellaro {

namespace {

constexpr int DP = 5;     // ramp down into the zone, km
constexpr int DP2 = 400;  // recovery below the discontinuity, km

long double vitesseBase(int i)
{
    // The crust ends at 19 km whatever the settings: a shallow discontinuity
    // must not move the crust-mantle boundary.
    if (i < 19)
        return (i - 10) * 2.2L * 0.125L + 5.8L;
    if (i < 697)
        return (i - 18) * 2.86L / 678.0L + 8.0L;
    return (i - 696) * 0.59L / 325.0L + 10.86L;
}

void ajoute(std::vector<float>& V, int i, long double delta)
{
    V[static_cast<std::size_t>(i)] = static_cast<float>(V[static_cast<std::size_t>(i)] + delta);
}

// Aliased one-pixel line with its end pixel.
void drawLineFin(QPainter& painter, int x1, int y1, int x2, int y2, QRgb colour)
{
    // Finer than a pixel, the line is drawn antialiased as drawLine does there.
    if (painter.device()->devicePixelRatio() != 1.0) {
        drawLineAA(painter, x1, y1, x2, y2, colour, true);
        return;
    }
    drawLine(painter, x1, y1, x2, y2, colour);
    const bool aa = painter.testRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.drawPoint(x2, y2);
    painter.setRenderHint(QPainter::Antialiasing, aa);
}

} // namespace

std::vector<float> calculeProfilLvz(int dv, int p)
{
    std::vector<float> V(kProfMaxLvz + 1);
    for (int i = 0; i <= kProfMaxLvz; ++i)
        V[static_cast<std::size_t>(i)] = static_cast<float>(vitesseBase(i));
    if (dv != 0) {
        const long double delta = dv / 100.0L;
        for (int k = 1; k <= DP; ++k)
            ajoute(V, p - DP + k, delta * k / DP);
        for (int k = 1; k <= DP2; ++k)
            ajoute(V, p + k, delta * (DP2 - k) / DP2);
    }
    return V;
}

void traceProfilLvz(QImage& bitmap, int width, int height, const std::vector<float>& V,
                    double echelle)
{
    constexpr QRgb blanc = 0xFFFFFFFF;
    const QFont font = rasterFont(defaultFamily(), 8);
    // The bitmap's first font and Arial 8 have the same height here, so the
    // margin is the same on the first drawing and on later ones.
    const int MargeG = 30;
    const int MargeB = textSize(font, QStringLiteral("Célérité")).height() + 20;

    bitmap = makeBitmap(width, height, 0xFF000000, echelle);
    const int LargV = width - MargeG;
    const int HautV = height - MargeB;

    QPainter painter;
    beginPainter(painter, bitmap);

    // Depth axis pointing down, velocity axis pointing right.
    drawLine(painter, MargeG, height - 4, MargeG, MargeB, blanc);
    drawLineFin(painter, MargeG, height - 4, MargeG - 4, height - 8, blanc);
    drawLineFin(painter, MargeG, height - 4, MargeG + 4, height - 8, blanc);
    drawLine(painter, MargeG, MargeB, width - 2, MargeB, blanc);
    drawLine(painter, width - 2, MargeB, width - 6, MargeB - 4, blanc);
    drawLine(painter, width - 2, MargeB, width - 6, MargeB + 4, blanc);

    const QString titreV = QStringLiteral("Célérité des ondes P (km/s)");
    drawTextAA(painter, width - 8 - textSize(font, titreV).width(), 2, titreV, font, blanc);
    const QString titreP = QStringLiteral("Profondeur (km)");
    drawTextAA(painter, MargeG + 4, height - 6 - textSize(font, titreP).height(), titreP, font,
               blanc);

    for (int j = 0; j <= 3; ++j) {
        const int y = MargeB + roundEven(j * HautV * 400.0 / 1601.0);
        drawLineFin(painter, MargeG - 4, y, MargeG, y, blanc);
        const QString texte = QString::number(j * 400);
        const QSize t = textSize(font, texte);
        drawTextAA(painter, MargeG - 6 - t.width(), y - t.height() / 2, texte, font, blanc);
    }
    for (int j = 0; j <= 3; ++j) {
        const int x = MargeG + roundEven(LargV * j * 4.0 / 15.0);
        drawLineFin(painter, x, MargeB, x, MargeB - 4, blanc);
        const QString texte = QString::number(j * 4);
        const QSize t = textSize(font, texte);
        drawTextAA(painter, x - t.width() / 2 - 2, MargeB - 4 - t.height(), texte, font, blanc);
    }

    const auto x = [&](float v) { return MargeG + roundEven(LargV * double(v) / 15.0); };
    const auto y = [&](int d) { return MargeB + roundEven(d * double(HautV) / 1601.0); };
    for (int i = 0; i < kProfMaxLvz; ++i) {
        const auto s = static_cast<std::size_t>(i);
        drawLineFin(painter, x(V[s]), y(i), x(V[s + 1]), y(i + 1), blanc);
    }
}

} // namespace vellaro
