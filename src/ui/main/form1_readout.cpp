// Questions the pupil asks the globe with the mouse: the travel time at a point
// of the surface, and the wavefront circles centred on the Earth's centre.

#include "ui/main/form1.h"
#include "core/globe/lectureglobe.h"
#include "ui/widgets/panel.h"
#include "core/raster/cercle.h"
#include "core/raster/draw.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>

using namespace vellaro;

namespace {
constexpr QRgb kJaune = 0xFFFFFF00;
constexpr QRgb kTransparent = 0x00FFFFFF;
} // namespace

void TForm1::globeMouseMove(Qt::MouseButtons buttons, int X, int Y)
{
    const LectureGlobe l = litGlobe(Section, Trace.A0, X, Y);
    TextXY->hide();

    if ((buttons & Qt::LeftButton) && Cercle->isChecked()) {
        Cercles.RCercles[0] = l.RCercle;
        std::vector<std::int32_t> rayons(Cercles.RCercles.begin() + 1,
                                         Cercles.RCercles.begin() + 1 + Cercles.NbCercles);
        rayons.push_back(l.RCercle);
        dessineCercles(std::move(rayons));
        Cercles.RcKm = l.RcKm;
        LProf->setText(QStringLiteral("Profondeur : %1 Km").arg(Section.RT - Cercles.RcKm));
        LProf->adjustSize();
        LDiam->setText(QStringLiteral("Diamètre : %1 Km").arg(2 * Cercles.RcKm));
        LDiam->adjustSize();
        LTemps->hide();
        globe->update();
        return;
    }

    if ((Trace.FlgRTr || OndesS.FlgRTr) && l.Surface) {
        const auto n = static_cast<std::size_t>(l.Num);
        const QRect vue = MiseEchelle.dessin(globe);
        const QPoint coin(vue.x() + X + 10, vue.y() + Y);
        const int hauteur = MiseEchelle.dessin(LTemps).height();
        if (OndesS.FlgRTr) {
            // Few rays leave many degrees without an S time: the exact curve of
            // the model in use fills them, computed once per model.
            static MemoireTempsExacts exacts;
            LTemps->setText(texteTempsGlobe(l.Num,
                                            Trace.FlgRTr ? std::optional(Trace.TempsParc[n]) : std::nullopt,
                                            OndesS.TempsParc[n], &exacts.pour(modeleEnUsage())));
            // The three times need more room than the box was designed for.
            const int texte = MiseEchelle.versDessin(
                LTemps->fontMetrics().horizontalAdvance(LTemps->text()));
            MiseEchelle.place(LTemps, QRect(coin, QSize(std::max(208, texte + 12), hauteur)));
        } else {
            LTemps->setText(texteTempsGlobe(l.Num, Trace.TempsParc[n]));
            MiseEchelle.place(LTemps, QRect(coin, QSize(208, hauteur)));
        }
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
    Cercles.CoucheCercle->Visible = true;
    globe->bringToFront(Cercles.CoucheCercle);
    InfoCercle->show();
    AfCercle->setChecked(true);
    globe->update();
}

void TForm1::AfCercleClick()
{
    if (AfCercle->isChecked()) {
        Cercles.CoucheCercle->Visible = true;
        InfoCercle->show();
        if (Cercles.RcKm == 0)
            Cercle->setChecked(true);
    } else {
        Cercles.CoucheCercle->Visible = false;
        Cercle->setChecked(false);
        InfoCercle->hide();
    }
    globe->update();
}

void TForm1::MNvCercleClick()
{
    if (Cercles.RCercles[0] <= 0)
        return;
    ++Cercles.NbCercles;
    Cercles.RCercles.resize(static_cast<std::size_t>(Cercles.NbCercles) + 1);
    Cercles.RCercles[static_cast<std::size_t>(Cercles.NbCercles)] = Cercles.RCercles[0];
}

void TForm1::MEffacerCerclesClick()
{
    Cercles.NbCercles = 0;
    Cercles.RCercles.resize(1);
    dessineCercles({});
}

void TForm1::dessineCercles(std::vector<std::int32_t> rayons)
{
    Cercles.RayonsDessines = std::move(rayons);
    Cercles.CoucheCercle->Bitmap = imageCercles(globe->echelle());
    globe->update();
}

QImage TForm1::imageCercles(double echelle) const
{
    QImage couche = makeBitmap(kCoteGlobe, kCoteGlobe, kTransparent, echelle);
    QPainter painter;
    beginPainter(painter, couche);
    for (const std::int32_t r : Cercles.RayonsDessines)
        TraceCercle(painter, Section.XCentreC, Section.YCentreC, r, kJaune, false);
    return couche;
}
