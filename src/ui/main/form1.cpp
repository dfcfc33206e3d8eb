// Creation of the main window and the handlers that only open other windows.

#include "ui/main/form1.h"
#include "core/lecon/lecon.h"

#include "ui/widgets/raccourcis.h"
#include "ui/widgets/fenetres.h"
#include "ui/widgets/panel.h"
#include "ui/widgets/window.h"
#include "ui/info/apropos.h"
#include "ui/info/info_b.h"
#include "ui/lvz/formdetsurf.h"
#include "ui/moho/fmoho.h"
#include "core/raster/draw.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTimer>
#include <QWindowStateChangeEvent>

using namespace vellaro;

TForm1::TForm1(MagasinModeles& modeles, Lecon& lecon, QWidget* parent)
    : QMainWindow(parent), Magasin(modeles), LeconEnCours(lecon)
{
    setWindowTitle(QStringLiteral("Vellaro"));
    creeControles();
    creeMenu();
    vellaro::donnePrioriteAuxRaccourcis();
    resize(1366, 706);
    move(316, 174);
    FormCreate();
    // The controls as designed, at factor 1; labels that fit their text keep doing so.
    MiseEchelle.retiens(Client);
    for (QWidget* label : {static_cast<QWidget*>(LCelerS), static_cast<QWidget*>(LProfS),
                           static_cast<QWidget*>(LNbTraces), static_cast<QWidget*>(LProf),
                           static_cast<QWidget*>(LDiam)})
        MiseEchelle.tailleAuTexte(label);
}

TForm1::~TForm1() = default;

void TForm1::FormCreate()
{
    // The state starts at its declared values, taken from the computation's
    // set-up where the command line and the benchmark share them.
    globe->setBitmap(makeBitmap(globe->width(), globe->height(), 0xFF000000));

    V.assign(2, TableV{});
    ChargeModeleUsuel();

    // The graph covers the globe's upper-left quarter and 20 pixels below it.
    graphe->setGeometry(globe->x(), globe->y(), globe->width() / 2 + Axes.MargeDAxe,
                        globe->height() / 2 + Axes.MargeBAxe);

    TraceSphere();
    ZoneOmbre();

    Cercles.CoucheCercle = globe->addLayer();
    Cercles.CoucheCercle->Location = QPoint(0, 0);
    Cercles.CoucheCercle->Bitmap = imageCercles(globe->echelle());
    Cercles.CoucheCercle->Blend = true;
    Cercles.CoucheCercle->Visible = true;

    MarqueModele();
}

void TForm1::FormActivate()
{
    RetraceModele();
    VitTraceChange();
}

bool TForm1::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate)
        FormActivate();
    const bool resultat = QMainWindow::event(e);
    // Another screen may have another pixel ratio.
    if (changeDEcran(e))
        redessineAEchelle();
    return resultat;
}

QRect TForm1::geometrieNormale(const QRect& ecran, const QMargins& cadre)
{
    const QSize bords(cadre.left() + cadre.right(), cadre.top() + cadre.bottom());
    const QRect voulue(316, 174, 1366, 706);
    if (ecran.contains(QRect(voulue.topLeft(), voulue.size() + bords)))
        return voulue;
    QRect avecCadre(QPoint(0, 0), (voulue.size() + bords).boundedTo(ecran.size()));
    avecCadre.moveCenter(ecran.center());
    return QRect(avecCadre.topLeft(), avecCadre.size() - bords);
}

void TForm1::changeEvent(QEvent* e)
{
    QMainWindow::changeEvent(e);
    if (e->type() != QEvent::WindowStateChange)
        return;
    if (PleinEcran)
        PleinEcran->setChecked(isFullScreen());
    majEchapPleinEcran();
    const auto avant = static_cast<QWindowStateChangeEvent*>(e)->oldState();
    if (!(avant & Qt::WindowMaximized) || windowState() != Qt::WindowNoState)
        return;
    // Some window managers (openbox) pass through no state at all on the way
    // between maximised and full screen: that is no restore.
    if (BasculePleinEcran.isValid() && BasculePleinEcran.elapsed() < 1000)
        return;
    // Restored from maximised: the designed size, not the screen-sized
    // geometry the window manager may remember. Once the restore has settled.
    QTimer::singleShot(0, this, [this] {
        if (windowState() != Qt::WindowNoState || !screen())
            return;
        const QRect f = frameGeometry(), g = geometry();
        const QMargins cadre(g.left() - f.left(), g.top() - f.top(), f.right() - g.right(),
                             f.bottom() - g.bottom());
        const QRect normale = geometrieNormale(screen()->availableGeometry(), cadre);
        resize(normale.size());
        move(normale.topLeft());
    });
}

bool TForm1::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == Client && e->type() == QEvent::MouseMove)
        FormMouseMove();
    if (watched == Client && e->type() == QEvent::Resize)
        appliqueEchelle();
    return QMainWindow::eventFilter(watched, e);
}

void TForm1::closeEvent(QCloseEvent* e)
{
    // A drawing in progress sees the flag at its next pause and gives up.
    Fermeture = true;
    annonceFermeture();
    e->accept();
    QApplication::quit();
}

void TForm1::FormMouseMove()
{
    TextXY->hide();
    LTemps->hide();
}

void TForm1::QuitterClick()
{
    close();
}

void TForm1::DetailClick()
{
    fenetres().FMoho->placeLaPremiereFois(this);
    metDevant(fenetres().FMoho);
}

void TForm1::Surface1Click()
{
    fenetres().FormDetSurf->Ouvre();
}

void TForm1::InformationsClick()
{
    // Beside the globe, centred on the main window's height (frames included).
    placeFenetre(fenetres().Info_b, this, [this](const QSize& cadreInfo) {
        const QRect cadre = frameGeometry();
        return QPoint(cadre.x() + globe->x() + globe->width() + 15,
                      cadre.y() + (cadre.height() - cadreInfo.height()) / 2);
    });
    if (!fenetres().Info_b->Affiche(0))
        return;
    metDevant(fenetres().Info_b);
}

void TForm1::AproposdeClick()
{
    metDevant(fenetres().APropos);
}

void TForm1::appliqueEchelle()
{
    const double f = MiseEchelle.facteurPour(Client->size());
    if (MiseEchelle.applique(f)) {
        globe->setFacteur(f);
        graphe->setFacteur(f);
    }
    redessineAEchelle();
}

void TForm1::redessineAEchelle()
{
    const double e = globe->echelle();
    // No drawing writes into the circles' layer: it follows at once.
    if (Cercles.CoucheCercle->Bitmap.devicePixelRatio() != e) {
        Cercles.CoucheCercle->Bitmap = imageCercles(e);
        globe->update();
    }
    // A running fan writes into the globe's bitmap: the view resamples the
    // picture until the fan ends, and the pictures are drawn afresh then.
    if (!Trace.PretATracer) {
        EchelleEnAttente = true;
        return;
    }
    EchelleEnAttente = false;
    if (globe->bitmap().devicePixelRatio() != e) {
        globe->bitmap() = imageGlobe(e);
        globe->update();
    }
    if (graphe->bitmap().devicePixelRatio() != graphe->echelle()) {
        static_cast<AxesGraphe&>(Axes) = dessineGrapheSur(graphe->bitmap(), graphe->echelle());
        graphe->update();
    }
}

void TForm1::PleinEcranClick()
{
    // The maximised state stays beneath the full screen, to come back to.
    BasculePleinEcran.start();
    setWindowState(windowState() ^ Qt::WindowFullScreen);
}

void TForm1::majEchapPleinEcran()
{
    // Escape stops a running tracing first; only then does it leave the full screen.
    if (QuitterPleinEcran)
        QuitterPleinEcran->setEnabled(isFullScreen() && !(MArreter && MArreter->isEnabled()));
}
