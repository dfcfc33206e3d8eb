// Questions the pupil asks the globe with the mouse: the travel time at a point
// of the surface, and the wavefront circles centred on the Earth's centre.

#include "ui/main/form1.h"
#include "ui/widgets/panel.h"
#include "core/raster/cercle.h"
#include "core/raster/draw.h"
#include "core/raster/rounding.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <cmath>
#include <numbers>

using namespace vellaro;

namespace {
constexpr QRgb kJaune = 0xFFFFFF00;
constexpr QRgb kTransparent = 0x00FFFFFF;
} // namespace

void TForm1::globeMouseMove(Qt::MouseButtons buttons, int X, int Y)
{
    const int dx = X - XCentreC;
    const int dy = Y - YCentreC;
    const int RCercle = roundEven(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
    TextXY->hide();

    if ((buttons & Qt::LeftButton) && Cercle->isChecked()) {
        QImage& couche = CoucheCercle->Bitmap;
        couche.fill(QColor::fromRgba(kTransparent));
        RCercles[0] = RCercle;
        QPainter painter;
        beginPainter(painter, couche);
        for (int I = 1; I <= NbCercles; ++I)
            TraceCercle(painter, XCentreC, YCentreC, RCercles[static_cast<std::size_t>(I)], kJaune,
                        false);
        TraceCercle(painter, XCentreC, YCentreC, RCercle, kJaune, false);
        painter.end();
        RcKm = roundEven(RCercle / Ech / 25) * 25;
        LProf->setText(QStringLiteral("Profondeur : %1 Km").arg(RT - RcKm));
        LProf->adjustSize();
        LDiam->setText(QStringLiteral("Diamètre : %1 Km").arg(2 * RcKm));
        LDiam->adjustSize();
        LTemps->hide();
        globe->update();
        return;
    }

    if (FlgRTr && Rayon_Sphere - 2 < RCercle && RCercle < Rayon_Sphere + 20) {
        LTemps->move(globe->x() + X + 10, globe->y() + Y);
        const double ARad = std::atan2(static_cast<double>(YCentreC - Y), static_cast<double>(dx));
        int ADeg = roundEven(ARad / std::numbers::pi * 180) - 90;
        if (ADeg < 0)
            ADeg += 360;
        int Num = roundEven(std::fabs(180 * A0 / std::numbers::pi + ADeg));
        if (Num > 180)
            Num = std::abs(Num - 360);
        const std::int32_t temps = TempsParc[static_cast<std::size_t>(Num)];
        if (temps > 0)
            LTemps->setText(QStringLiteral("Angle : %1 ° ; Temps : %2 s ").arg(Num).arg(temps));
        else
            LTemps->setText(QStringLiteral("Angle : %1 ° ; Pas de rai calculé").arg(Num));
        LTemps->show();
        LTemps->raise();
        return;
    }
    LTemps->hide();
}

void TForm1::globeMouseLeave()
{
    LTemps->hide();
}

// Checkable menu items have already changed their check mark when their
// handler runs, as the menu toggles it before reporting the click.

void TForm1::CercleClick()
{
    CoucheCercle->Visible = true;
    globe->bringToFront(CoucheCercle);
    InfoCercle->show();
    AfCercle->setChecked(true);
    globe->update();
}

void TForm1::AfCercleClick()
{
    if (AfCercle->isChecked()) {
        CoucheCercle->Visible = true;
        InfoCercle->show();
        if (RcKm == 0)
            Cercle->setChecked(true);
    } else {
        CoucheCercle->Visible = false;
        Cercle->setChecked(false);
        InfoCercle->hide();
    }
    globe->update();
}

void TForm1::MNvCercleClick()
{
    if (RCercles[0] <= 0)
        return;
    ++NbCercles;
    RCercles.resize(static_cast<std::size_t>(NbCercles) + 1);
    RCercles[static_cast<std::size_t>(NbCercles)] = RCercles[0];
}

void TForm1::MEffacerCerclesClick()
{
    NbCercles = 0;
    RCercles.resize(1);
    CoucheCercle->Bitmap.fill(QColor::fromRgba(kTransparent));
    globe->update();
}
