/*
 * Checks the main window as it stands right after creation, then a few of its commands by
 * triggering their actions directly. One set of windows is created before the first test and
 * shared until the last, so whatever a test changes is still changed for the next. Qt Test runs
 * the slots in declaration order: the checks of start-up state only read, the ones that open or
 * hide things follow, and quitting comes at the end.
 */
#include "app/application.h"
#include "ui/main/form1.h"
#include "ui/widgets/fenetres.h"
#include "ui/widgets/panel.h"
#include "ui/info/apropos.h"
#include "ui/lvz/formdetsurf.h"
#include "core/model/modeles.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QtTest>

using namespace vellaro;

// A new test that alters the windows belongs after globeAuDemarrage, or the start-up checks would
// see its changes, and before quitter, which leaves the main window closed.
class TstForm1 : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void etatInitial();
    void controlesAuDemarrage_data();
    void controlesAuDemarrage();
    void menu();
    void globeAuDemarrage();
    void lectureMasqueeSurLeFond();
    void lvzDeuxFois();
    void aPropos();
    void quitter();
};

// qApp is already valid here, because QTEST_MAIN builds the application before any slot runs.
void TstForm1::initTestCase()
{
    prepareApplication(*qApp);
    creerFenetres();
}

// Runs while the application still exists, as widgets must be destroyed before it.
void TstForm1::cleanupTestCase()
{
    detruireFenetres();
}

void TstForm1::etatInitial()
{
    TForm1* f = fenetres().Form1;
    QCOMPARE(f->windowTitle(), QStringLiteral("Vellaro"));
    // The entered model is chosen, uniform at 6.72 km/s; the reference row runs
    // from 6.74 km/s at the surface to 10.59 km/s at the centre.
    QCOMPARE(f->Modele, 1);
    // QCOMPARE on doubles allows a tiny relative error, so 6.72 need not match bit for bit.
    for (double v : f->V[1])
        QCOMPARE(v, 6.72);
    QCOMPARE(f->V[0][0], 6.74);
    QCOMPARE(f->V[0][250], 10.59);
    QCOMPARE(f->modeles().Modeles.size(), std::size_t(2));
    // Ready to trace, nothing traced yet.
    QVERIFY(f->Trace.PretATracer);
    QVERIFY(!f->Trace.FlgRTr);
    QVERIFY(f->Trace.TempsParc.empty());
    QCOMPARE(f->Cercles.RCercles, std::vector<std::int32_t>{0});
    // The graph lies over the globe's upper-left quarter and 20 pixels below it.
    const QRect globe = f->globe->geometry();
    // With the globe at 500 x 500 this gives 250 x 270, sharing its top-left corner.
    QCOMPARE(f->graphe->geometry(),
             QRect(globe.topLeft(), QSize(globe.width() / 2, globe.height() / 2 + 20)));
    // The circles' layer covers the globe and starts transparent.
    QVERIFY(f->Cercles.CoucheCercle && f->Cercles.CoucheCercle->Visible);
    QCOMPARE(f->Cercles.CoucheCercle->Bitmap.size(), globe.size());
    QCOMPARE(qAlpha(f->Cercles.CoucheCercle->Bitmap.pixel(10, 10)), 0);
}

// Qt Test calls this first, then runs controlesAuDemarrage once per row. The rows hold plain
// pointers, which stay valid because the windows outlive every test.
void TstForm1::controlesAuDemarrage_data()
{
    // The read-outs and the panels that a command opens wait for it.
    QTest::addColumn<QWidget*>("widget");
    QTest::addColumn<bool>("cache");
    TForm1* f = fenetres().Form1;
    // The cast matters: the value's type must be exactly the column's QWidget*, not a pointer to
    // the derived class.
    QTest::newRow("PanelTraceMod") << static_cast<QWidget*>(f->PanelTraceMod) << true;
    QTest::newRow("TextXY") << static_cast<QWidget*>(f->TextXY) << true;
    QTest::newRow("LTemps") << static_cast<QWidget*>(f->LTemps) << true;
    QTest::newRow("BRetracer") << static_cast<QWidget*>(f->BRetracer) << true;
    QTest::newRow("InfoCercle") << static_cast<QWidget*>(f->InfoCercle) << true;
    QTest::newRow("LTitre") << static_cast<QWidget*>(f->LTitre) << false;
    QTest::newRow("PanelChoix") << static_cast<QWidget*>(f->PanelChoix) << false;
    QTest::newRow("VitTrace") << static_cast<QWidget*>(f->VitTrace) << false;
}

// isHidden tells whether the widget itself was hidden. isVisible would also be false for a child
// of a window not yet shown, and could not tell the two groups apart.
void TstForm1::controlesAuDemarrage()
{
    QFETCH(QWidget*, widget);
    QFETCH(bool, cache);
    QCOMPARE(widget->isHidden(), cache);
}

// The lists are compared whole and in order, so adding, moving or renaming an entry means updating
// them here. A separator would show up as an extra item.
void TstForm1::menu()
{
    QStringList top;
    for (QAction* a : fenetres().Form1->menuBar()->actions())
        top << a->iconText();  // the caption without its mnemonic
    QCOMPARE(top, (QStringList{"Quitter", "Fichier", "Afficher", "Tracer", "Modèle", "Copier", "Imprimer",
                               "Enregistrer l'image…", "Exporter les temps…", "Détail (Moho)",
                               "LVZ", "Informations", "A propos de"}));
    auto captions = [](QMenu* m) {
        QStringList l;
        for (QAction* a : m->actions())
            l << a->iconText();
        return l;
    };
    QCOMPARE(captions(fenetres().Form1->Afficher),
             (QStringList{"le graphe célérité-profondeur", "le cercle", "l'hodochrone",
                          "les sismogrammes", "la localisation", "Plein écran"}));
    QCOMPARE(captions(fenetres().Form1->Tracer), (QStringList{"les rais sismiques", "les rais S", "un cercle",
                                                   "un nouveau cercle", "Effacer les cercles",
                                                   "Arrêter le tracé"}));
    QCOMPARE(captions(fenetres().Form1->MenuMod),
             (QStringList{"Choisir", "Définir un modèle", "Afficher", "Charger", "Sauvegarder"}));
    QCOMPARE(captions(fenetres().Form1->ChoisirMod),
             (QStringList{"Modèle usuel", "Modèle entré", "Modèles de la Terre"}));
    for (QAction* a :
         {fenetres().Form1->legraphe, fenetres().Form1->AfCercle, fenetres().Form1->AfHodochrone, fenetres().Form1->Cercle, fenetres().Form1->DefMod}) {
        QVERIFY(a->isCheckable());
        QVERIFY(!a->isChecked());
    }
    QCOMPARE(fenetres().Form1->Copier->data().toInt(), 0);
    QCOMPARE(fenetres().Form1->Imprimer->data().toInt(), 1);
    // The label and the scroll bar are checked separately: the text says 201 while the bar stands
    // at 100.
    QCOMPARE(fenetres().Form1->LNbTraces->text(), QStringLiteral("Nombre de tracés : 201"));
    QCOMPARE(fenetres().Form1->ScrollBar1->value(), 100);
    QCOMPARE(fenetres().Form1->ScrollBar1->minimum(), 20);
    QCOMPARE(fenetres().Form1->ScrollBar1->maximum(), 1000);
    QCOMPARE(fenetres().Form1->VitTrace->value(), 5);
    QCOMPARE(fenetres().Form1->Panel14->caption(), QStringLiteral("Vitesse du tracé"));
    QCOMPARE(fenetres().Form1->LTitre->text(), QStringLiteral("Coupe du globe \nterrestre"));
    QCOMPARE(fenetres().Form1->Panel2->caption(), QStringLiteral("Entrée d'un modèle"));
    // Only two fragments of the help text are pinned; the wording between them is not checked.
    QVERIFY(fenetres().Form1->Label1->text().contains(QStringLiteral("d'évolution de la célérité des ondes P")));
    QVERIFY(fenetres().Form1->Label1->text().endsWith(QStringLiteral("cliquer à gauche de l'axe.")));
}

// The three pixels sample three zones around the centre (250, 250): the black disc of radius 230,
// the ring at (250, 5), which is 245 away, and the corner, about 354 away and beyond the ring.
void TstForm1::globeAuDemarrage()
{
    const QImage& b = fenetres().Form1->globe->bitmap();
    QCOMPARE(b.size(), QSize(500, 500));
    QCOMPARE(b.pixel(250, 250), 0xFF000000u);
    QCOMPARE(b.pixel(250, 5), 0xFF00AAFFu);
    QCOMPARE(b.pixel(0, 0), 0xFF0000FFu);
    QCOMPARE(fenetres().Form1->Section.Rayon_Sphere, 230);
    QCOMPARE(fenetres().Form1->Section.XCentreC, 250);
    // The shadow-zone marks are there (a magenta pixel on the clockwise arc).
    const double a = 282.5 * M_PI / 180;
    // The angle turns anticlockwise from the right and image rows grow downwards, hence the minus
    // before the sine. At 282.5 degrees this gives pixel (301, 483), at the lower right.
    const QRgb p = b.pixel(int(std::lround(249.5 + 239 * std::cos(a))),
                           int(std::lround(249.5 - 239 * std::sin(a))));
    // Thresholds instead of an exact colour accept a pixel blended at the arc's edge.
    QVERIFY(qRed(p) > 180 && qGreen(p) < 60 && qBlue(p) > 200);
}

// Both read-outs are shown by hand first, so that finding them hidden proves the move did it. The
// event is sent straight to Client and handled before sendEvent returns, so neither the real
// pointer nor a shown window is needed.
void TstForm1::lectureMasqueeSurLeFond()
{
    fenetres().Form1->TextXY->show();
    fenetres().Form1->LTemps->show();
    QMouseEvent move(QEvent::MouseMove, QPointF(700, 400), QPointF(700, 400), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(fenetres().Form1->Client, &move);
    QVERIFY(fenetres().Form1->TextXY->isHidden());
    QVERIFY(fenetres().Form1->LTemps->isHidden());
}

// The flag is cleared first so that the first trigger has to set it. The second one finds the
// window already open, and must neither close it nor lose the flag.
void TstForm1::lvzDeuxFois()
{
    fenetres().FormDetSurf->PretATracer = false;
    fenetres().Form1->Surface1->trigger();
    QVERIFY(fenetres().FormDetSurf->isVisible());
    QVERIFY(fenetres().FormDetSurf->PretATracer);
    fenetres().Form1->Surface1->trigger();
    QVERIFY(fenetres().FormDetSurf->isVisible());
    QVERIFY(fenetres().FormDetSurf->PretATracer);
    fenetres().FormDetSurf->hide();
}

void TstForm1::aPropos()
{
    fenetres().Form1->Aproposde->trigger();
    QVERIFY(fenetres().APropos->isVisible());
    QCOMPARE(fenetres().APropos->windowTitle(), QStringLiteral("A Propos du logiciel Vellaro"));
    QCOMPARE(fenetres().APropos->Label1->text(), QStringLiteral("Logiciel Vellaro"));
    QCOMPARE(fenetres().APropos->Button1->geometry(), QRect(152, 160, 75, 25));
    QTest::mouseClick(fenetres().APropos->Button1, Qt::LeftButton);
    QVERIFY(!fenetres().APropos->isVisible());
    // Opening it again after the button closed it shows that closing only hides the window and
    // leaves it reusable.
    fenetres().Form1->Aproposde->trigger();
    QVERIFY(fenetres().APropos->isVisible());
    fenetres().APropos->hide();
}

// The window is shown and exposed first, otherwise the check that it is no longer visible would
// pass without the command doing anything. Form1 is still read afterwards, so quitting must close
// the window without deleting it.
void TstForm1::quitter()
{
    fenetres().Form1->show();
    QVERIFY(QTest::qWaitForWindowExposed(fenetres().Form1));
    fenetres().Form1->Quitter->trigger();
    QVERIFY(!fenetres().Form1->isVisible());
    QVERIFY(fenetres().Form1->Fermeture);
}

QTEST_MAIN(TstForm1)
#include "tst_form1.moc"
