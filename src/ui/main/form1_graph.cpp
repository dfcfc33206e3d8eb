// The velocity-depth graph of the main window and the entry of a model by
// clicks on it; the drawing and the arithmetic are in model/graphe.

#include "ui/main/form1.h"
#include "ui/widgets/panel.h"
#include "core/model/graphe.h"
#include "core/raster/rounding.h"

#include <QAction>
#include <QLabel>

using namespace vellaro;

namespace {

MargesGraphe marges(const TForm1& f)
{
    return {f.Section.MargeHDessin, f.Section.MargeVDessin, f.Axes.MargeBAxe, f.Axes.MargeDAxe,
            f.Axes.CMax, f.Section.RT};
}

} // namespace

AxesGraphe TForm1::dessineGrapheSur(QImage& bitmap, double echelle) const
{
    // The axes are those of the designed size, whatever the scale.
    const AxesGraphe a = dessineFondGraphe(bitmap, MiseEchelle.dessin(graphe).size(), marges(*this), echelle);
    dessineCourbe(bitmap, a, V[static_cast<std::size_t>(Modele)], Section.RT);
    if (const TableV* s = tableSCourante()) {
        dessineCourbe(bitmap, a, *s, Section.RT, kCouleurCourbeS);
        dessineLegendeGraphe(bitmap);
    }
    return a;
}

void TForm1::RetraceModele()
{
    static_cast<AxesGraphe&>(Axes) = dessineGrapheSur(graphe->bitmap(), graphe->echelle());
    graphe->repaintNow();
    MarqueModele();
    publieModele();
}

void TForm1::MarqueModele()
{
    Modusu->setChecked(Modele == 0);
    ModUti->setChecked(Modele != 0);
    ModUti->setText(NomModeleEntre.isEmpty()
                        ? QStringLiteral("Modèle entré")
                        : QStringLiteral("Modèle entré (%1)").arg(NomModeleEntre));
    MajRaisS();
}

void TForm1::grapheMouseMove(Qt::MouseButtons, int X, int Y)
{
    const LectureGraphe l = litGraphe(Axes, X, Y);
    if (DefMod->isChecked()) {
        TextXY->hide();
        if (lectureSaisieValide(l, Section.RT)) {
            LCelerS->setText(QStringLiteral("Célérité : ") + formatCelerite(l.celerite)
                             + QStringLiteral("Km/s"));
            LProfS->setText(QStringLiteral("Profondeur : ") + QString::number(l.profondeur)
                            + QStringLiteral(" Km"));
            LCelerS->adjustSize();
            LProfS->adjustSize();
        }
        return;
    }
    if (!lectureFlottanteVisible(l, Section.RT)) {
        TextXY->hide();
        return;
    }
    // The caption is wider than the designed box; it wraps onto its two lines.
    TextXY->setWordWrap(true);
    TextXY->setText(texteLectureGraphe(l));
    const QRect vue = MiseEchelle.dessin(graphe);
    MiseEchelle.deplace(TextXY, QPoint(vue.x() + X, vue.y() + 20 + Y));
    TextXY->show();
    TextXY->raise();
}

void TForm1::grapheMouseLeave()
{
    TextXY->hide();
}

void TForm1::grapheMouseDown(Qt::MouseButton, int X, int Y)
{
    if (!DefMod->isChecked())
        return;
    const int k = indiceClic(X, MiseEchelle.dessin(graphe).width(), Axes, marges(*this));
    cliqueModele(V[static_cast<std::size_t>(Modele)], Axes.PX0, k, celeriteClic(Y, Axes), Celer0);
    RetraceModele();
}

void TForm1::DefModClick()
{
    DefMod->setChecked(true);
    graphe->show();
    TextXY->hide();
    const QRect vue = MiseEchelle.dessin(graphe);
    MiseEchelle.deplace(PanelTraceMod, QPoint(vue.x() + vue.width() + 5,
                                              vue.y() + (vue.height() - MiseEchelle.dessin(PanelTraceMod).height()) / 2));
    PanelTraceMod->show();
    PanelTraceMod->raise();

    Axes.PX0 = 0;
    Axes.CY0 = Axes.Y0Axe - roundEven(Axes.EchVertGraphe * Celer0);
    Modele = 1;
    V[1][0] = Celer0;
    NomModeleEntre.clear();  // the row is now the pupil's own
    fixeTableS1(std::nullopt);  // clicks enter P only

    legraphe->setChecked(true);
    MenuItem1->setChecked(true);
    RetraceModele();
}

void TForm1::BOKModClick()
{
    PanelTraceMod->hide();
    DefMod->setChecked(false);
    TraceRais();
}

void TForm1::legrapheClick()
{
    // The menu toggles a checkable item before this runs; deciding from the
    // graph's own state keeps the mark and the graph in step either way.
    const bool montre = graphe->isHidden();
    legraphe->setChecked(montre);
    MenuItem1->setChecked(montre);
    graphe->setVisible(montre);
    RetraceModele();
    TextXY->hide();
}

void TForm1::ModusuClick()
{
    Modele = 0;
    RetraceModele();
    TraceRais();
}

void TForm1::ModUtiClick()
{
    Modele = 1;
    RetraceModele();
    TraceRais();
}
