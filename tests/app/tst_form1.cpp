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

class TstForm1 : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void etatInitial();
    void controles_data();
    void controles();
    void menu();
    void globeAuDemarrage();
    void lectureMasqueeSurLeFond();
    void lvzDeuxFois();
    void aPropos();
    void quitter();
};

void TstForm1::initTestCase()
{
    prepareApplication(*qApp);
    creerFenetres();
}

void TstForm1::cleanupTestCase()
{
    detruireFenetres();
}

void TstForm1::etatInitial()
{
    QCOMPARE(fenetres().Form1->windowTitle(), QStringLiteral("Vellaro"));
    QCOMPARE(fenetres().Form1->V.size(), std::size_t(2));
    QCOMPARE(fenetres().Form1->Modele, 1);
    for (double v : fenetres().Form1->V[1])
        QCOMPARE(v, 6.72);
    QCOMPARE(fenetres().Form1->V[0][0], 6.74);
    QCOMPARE(fenetres().Form1->V[0][250], 10.59);
    QCOMPARE(Modeles.size(), std::size_t(2));
    QCOMPARE(fenetres().Form1->Trace.NbTrace, 201);
    QCOMPARE(fenetres().Form1->Trace.NbCycles, 100);
    QCOMPARE(fenetres().Form1->Cercles.RCercles, std::vector<std::int32_t>{0});
    QVERIFY(fenetres().Form1->Trace.PretATracer);
    QVERIFY(!fenetres().Form1->Trace.FlgRTr);
    QVERIFY(fenetres().Form1->Trace.TempsParc.empty());
    QCOMPARE(fenetres().Form1->Trace.A0, M_PI / 4);
    QCOMPARE(fenetres().Form1->Trace.Z0, M_PI / 2);
    QCOMPARE(fenetres().Form1->Axes.CMax, 14.0);
    QCOMPARE(fenetres().Form1->Trace.DR, 5);
    QCOMPARE(fenetres().Form1->globe->geometry(), QRect(88, 48, 500, 500));
    // The graph lies over the globe's upper-left quarter and 20 pixels below it.
    QCOMPARE(fenetres().Form1->graphe->geometry(), QRect(88, 48, 250, 270));
    QVERIFY(fenetres().Form1->Cercles.CoucheCercle && fenetres().Form1->Cercles.CoucheCercle->Visible);
    QCOMPARE(fenetres().Form1->Cercles.CoucheCercle->Bitmap.size(), QSize(500, 500));
    QCOMPARE(qAlpha(fenetres().Form1->Cercles.CoucheCercle->Bitmap.pixel(10, 10)), 0);
}

void TstForm1::controles_data()
{
    QTest::addColumn<QWidget*>("widget");
    QTest::addColumn<QRect>("geometrie");
    QTest::addColumn<bool>("cache");
    QTest::addColumn<QString>("texte");
    auto text = [](QWidget* w) -> QString {
        if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
        if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
        if (auto* b = qobject_cast<QPushButton*>(w)) return b->text();
        if (auto* p = qobject_cast<Panel*>(w)) return p->caption();
        return {};
    };
    auto row = [&](const char* name, QWidget* w, QRect r, bool hidden) {
        QTest::newRow(name) << w << r << hidden << text(w);
    };
    row("PanelTraceMod", fenetres().Form1->PanelTraceMod, QRect(615, 48, 249, 232), true);
    row("TextXY", fenetres().Form1->TextXY, QRect(576, 287, 120, 41), true);
    row("LTemps", fenetres().Form1->LTemps, QRect(392, 8, 208, 23), true);
    row("LTitre", fenetres().Form1->LTitre, QRect(592, 497, 136, 51), false);
    row("PanelChoix", fenetres().Form1->PanelChoix, QRect(88, 560, 210, 50), false);
    row("ScrollBar1", fenetres().Form1->ScrollBar1, QRect(15, 24, 121, 17), false);
    row("BRetracer", fenetres().Form1->BRetracer, QRect(143, 11, 48, 25), true);
    row("Panel13", fenetres().Form1->Panel13, QRect(616, 552, 104, 64), false);
    row("VitTrace", fenetres().Form1->VitTrace, QRect(16, 32, 70, 23), false);
    row("InfoCercle", fenetres().Form1->InfoCercle, QRect(344, 560, 210, 50), true);
    row("BOKMod", fenetres().Form1->BOKMod, QRect(113, 200, 35, 25), false);
}

void TstForm1::controles()
{
    QFETCH(QWidget*, widget);
    QFETCH(QRect, geometrie);
    QFETCH(bool, cache);
    QCOMPARE(widget->geometry(), geometrie);
    QCOMPARE(widget->isHidden(), cache);
}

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
                          "les sismogrammes"}));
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
    QCOMPARE(fenetres().Form1->LNbTraces->text(), QStringLiteral("Nombre de tracés : 201"));
    QCOMPARE(fenetres().Form1->ScrollBar1->value(), 100);
    QCOMPARE(fenetres().Form1->ScrollBar1->minimum(), 20);
    QCOMPARE(fenetres().Form1->ScrollBar1->maximum(), 1000);
    QCOMPARE(fenetres().Form1->VitTrace->value(), 5);
    QCOMPARE(fenetres().Form1->Panel14->caption(), QStringLiteral("Vitesse du tracé"));
    QCOMPARE(fenetres().Form1->LTitre->text(), QStringLiteral("Coupe du globe \nterrestre"));
    QCOMPARE(fenetres().Form1->Panel2->caption(), QStringLiteral("Entrée d'un modèle"));
    QVERIFY(fenetres().Form1->Label1->text().contains(QStringLiteral("d'évolution de la célérité des ondes P")));
    QVERIFY(fenetres().Form1->Label1->text().endsWith(QStringLiteral("cliquer à gauche de l'axe.")));
}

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
    const QRgb p = b.pixel(int(std::lround(249.5 + 239 * std::cos(a))),
                           int(std::lround(249.5 - 239 * std::sin(a))));
    QVERIFY(qRed(p) > 180 && qGreen(p) < 60 && qBlue(p) > 200);
}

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
    fenetres().Form1->Aproposde->trigger();
    QVERIFY(fenetres().APropos->isVisible());
    fenetres().APropos->hide();
}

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
