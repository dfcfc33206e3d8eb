/*
 * Drives the main window as a user would and checks the tracing of rays, the travel-time read-out
 * under the mouse, the circle tool and closing in mid-trace. The tests share the one Form1 that
 * initTestCase creates, so the model, scroll bar position, flags and times that one leaves are
 * what the next one finds. Tracing runs inside RaisClick or TraceRais, which return once it is
 * over or refused, so results are checked straight after the call. Trace.FlgRTr tells whether the
 * rays have been classified into Trace.TempsParc, and tests clear it first when they must show
 * that no classification took place.
 */
#include "app/application.h"
#include "ui/widgets/errorbox.h"
#include "ui/main/form1.h"
#include "ui/widgets/fenetres.h"
#include "ui/widgets/panel.h"

#include "lancecli.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTimer>
#include <QtTest>
#include <cmath>

using namespace vellaro;

// Qt Test runs the private slots in declaration order, once per row where a matching _data slot
// exists. The order matters here: barreDeDefilement expects that nothing has been traced yet,
// afficherLeCercle uses the circle left by cercles, and the test that closes the window comes
// last.
class TstRaisFenetre : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void nbCycles_data();
    void nbCycles();
    void barreDeDefilement();
    void traceComplet();
    void memeTableQueLaLigneDeCommande_data();
    void memeTableQueLaLigneDeCommande();
    void demandePendantUnTrace();
    void celeriteImpossible();
    void repliSurLeModeleUsuel();
    void lecture_data();
    void lecture();
    void lectureAvantTrace();
    void cercles();
    void afficherLeCercle();
    void fermetureEnCoursDeTrace();

private:
    // Filled by the hook set in initTestCase and never emptied by it, so a test that counts
    // messages clears the list first.
    QStringList erreurs;
    // Counts the pixels that are exactly opaque red; a blended edge pixel does not count, so the
    // result is a lower bound on what the rays cover.
    static int rouges(const QImage& image)
    {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += image.pixel(x, y) == 0xFFFF0000u;
        return n;
    }
};

void TstRaisFenetre::initTestCase()
{
    prepareApplication(*qApp);
    creerFenetres();
    setErreurHook([this](const QString& m) { erreurs << m; });
    // Position 20 gives 2 x 20 + 1 = 41 rays. Tests that move the bar put it back to 20, since
    // later ones count on 41.
    fenetres().Form1->ScrollBar1->setValue(20);  // 41 rays keep the tracings short
    fenetres().Form1->VitTrace->setValue(1000);
}

void TstRaisFenetre::cleanupTestCase()
{
    // The hook holds this object, so it is removed before the windows go and cannot be called
    // during or after their destruction.
    setErreurHook({});
    detruireFenetres();
}

// The rows fit speed x (NbTrace / 10 rounded to nearest, halves to even). 205 gives 20.5, hence 20
// and 100, where rounding halves up would give 105. 215 gives 21.5, hence 22 and 110, where
// truncation would give 105. 41 gives 4.1, hence 4.
void TstRaisFenetre::nbCycles_data()
{
    QTest::addColumn<int>("nbTrace");
    QTest::addColumn<int>("vitesse");
    QTest::addColumn<int>("attendu");
    QTest::newRow("201") << 201 << 5 << 100;
    QTest::newRow("205") << 205 << 5 << 100;
    QTest::newRow("215") << 215 << 5 << 110;
    QTest::newRow("41 lent") << 41 << 1 << 4;
}

void TstRaisFenetre::nbCycles()
{
    QFETCH(int, nbTrace);
    QFETCH(int, vitesse);
    QFETCH(int, attendu);
    const int saved = fenetres().Form1->Trace.NbTrace;
    const int savedSpeed = fenetres().Form1->VitTrace->value();
    // NbTrace is written directly and must come before the speed, because it is the change of
    // speed that recomputes NbCycles from it. The restoration below keeps the same order, so
    // NbCycles is also brought back in line.
    fenetres().Form1->Trace.NbTrace = nbTrace;
    fenetres().Form1->VitTrace->setValue(vitesse);  // acts at once
    QCOMPARE(fenetres().Form1->Trace.NbCycles, attendu);
    fenetres().Form1->Trace.NbTrace = saved;
    fenetres().Form1->VitTrace->setValue(savedSpeed);
}

void TstRaisFenetre::barreDeDefilement()
{
    // Hidden first, so that its presence after the move can only come from the scroll bar.
    fenetres().Form1->BRetracer->hide();
    const int cycles = fenetres().Form1->Trace.NbCycles;
    fenetres().Form1->ScrollBar1->setValue(21);
    QCOMPARE(fenetres().Form1->Trace.NbTrace, 43);
    QCOMPARE(fenetres().Form1->LNbTraces->text(), QStringLiteral("Nombre de tracés : 43"));
    QVERIFY(!fenetres().Form1->BRetracer->isHidden());
    QCOMPARE(fenetres().Form1->Trace.NbCycles, cycles);  // the scroll bar alone neither traces nor recomputes
    QVERIFY(!fenetres().Form1->Trace.FlgRTr);
    fenetres().Form1->ScrollBar1->setValue(20);
    QTest::mouseClick(fenetres().Form1->BRetracer, Qt::LeftButton);
    QVERIFY(fenetres().Form1->BRetracer->isHidden());
    // 41 rays count for 4 (41 / 10 rounded), times the speed of 1000 set in initTestCase.
    QCOMPARE(fenetres().Form1->Trace.NbCycles, 1000 * 4);
    QVERIFY(fenetres().Form1->Trace.FlgRTr);
}

void TstRaisFenetre::traceComplet()
{
    fenetres().Form1->Modele = 1;
    fenetres().Form1->RaisClick();
    QVERIFY(fenetres().Form1->Trace.PretATracer);
    QVERIFY(fenetres().Form1->ScrollBar1->isEnabled());
    QVERIFY(fenetres().Form1->Trace.FlgRTr);
    // One entry for each whole degree of distance from the focus, 0 to 180 inclusive.
    QCOMPARE(int(fenetres().Form1->Trace.TempsParc.size()), 181);
    const QImage& b = fenetres().Form1->globe->bitmap();
    QVERIFY(rouges(b) > 500);
    QCOMPARE(b.pixel(413, 87), 0xFFFF0000u);       // the focus
    QCOMPARE(b.pixel(250, 5), 0xFF00AAFFu);        // rays stay inside the Earth
    QCOMPARE(b.pixel(0, 0), 0xFF0000FFu);
    // The homogeneous model makes straight chords. With 41 rays, ray 20 leaves
    // at -pi/2 + 20 pi/41 = -0.0383 rad: a chord of 2 x 6370 x cos(0.0383) =
    // 12731 km holds 378 whole steps of 33.6 km, 1890 s, and lands at
    // 180 - 2 x 2.19 = 175.6 degrees. Ray 19 (-0.1149 rad): 12656 km, 376 steps,
    // 1880 s at 166.8 degrees.
    QCOMPARE(fenetres().Form1->Trace.NbTrace, 41);
    // The index is the landing distance rounded to the nearest degree, 175.6 to 176 and 166.8 to
    // 167, and each step lasts 5 s: 378 x 5 = 1890 and 376 x 5 = 1880.
    QCOMPARE(fenetres().Form1->Trace.TempsParc[176], 1890);
    QCOMPARE(fenetres().Form1->Trace.TempsParc[167], 1880);
    QVERIFY(std::count_if(fenetres().Form1->Trace.TempsParc.begin(), fenetres().Form1->Trace.TempsParc.end(),
                          [](int t) { return t > 0; }) > 10);
}

// Each row pairs a value of Modele with the command-line name of the same model: 1 with uniform, 0
// with reference. A wrong pairing would compare the tables of two different models.
void TstRaisFenetre::memeTableQueLaLigneDeCommande_data()
{
    QTest::addColumn<int>("modele");
    QTest::addColumn<QString>("option");
    QTest::addColumn<int>("position");  // of the scroll bar: 2 x position + 1 rays
    QTest::newRow("entré, 41 rais") << 1 << "uniform" << 20;
    QTest::newRow("usuel, 41 rais") << 0 << "reference" << 20;
    QTest::newRow("usuel, 201 rais") << 0 << "reference" << 100;
}

void TstRaisFenetre::memeTableQueLaLigneDeCommande()
{
    // The window and the command line drive the same engine: their tables agree.
    QFETCH(int, modele);
    QFETCH(QString, option);
    QFETCH(int, position);
    fenetres().Form1->ScrollBar1->setValue(position);
    fenetres().Form1->Modele = modele;
    fenetres().Form1->RaisClick();
    QVERIFY(fenetres().Form1->Trace.PretATracer);
    const int rais = 2 * position + 1;
    QCOMPARE(fenetres().Form1->Trace.NbTrace, rais);

    QProcess cli;
    cli.start(QStringLiteral(VELLARO_CLI),
              {"traveltimes", "--model", option, "--rays", QString::number(rais)});
    QVERIFY(cli.waitForFinished(60000));
    QCOMPARE(cli.exitStatus(), QProcess::NormalExit);
    QCOMPARE(cli.exitCode(), 0);
    const QString erreur = QString::fromUtf8(cli.readAllStandardError());
    // Checked before the output is read, so that a sanitizer report is shown in full rather than
    // hidden behind a mismatch in the table.
    QVERIFY2(rapportSanitizer(erreur).isEmpty(), qPrintable(erreur));
    const QStringList lignes = QString::fromUtf8(cli.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    // One heading line, then 181 lines for 0 to 180 degrees; hence the d + 1 below.
    QCOMPARE(lignes.size(), 182);
    QCOMPARE(int(fenetres().Form1->Trace.TempsParc.size()), 181);
    for (int d = 0; d <= 180; ++d)
        QCOMPARE(lignes[d + 1], QStringLiteral("%1,%2").arg(d).arg(fenetres().Form1->Trace.TempsParc[d]));
    fenetres().Form1->ScrollBar1->setValue(20);
}

void TstRaisFenetre::demandePendantUnTrace()
{
    // The first two start at the values that fail the test, so it cannot pass if the timer never
    // fires during the tracing.
    bool pretPendant = true, barrePendant = true, flgApres = false;
    fenetres().Form1->Trace.FlgRTr = false;
    fenetres().Form1->Trace.TempsParc.clear();
    // A zero timer fires only when events are processed, which the tracing does while it runs. The
    // lambda therefore executes inside the outer RaisClick below, and its own calls are nested
    // requests.
    QTimer::singleShot(0, [&] {
        pretPendant = fenetres().Form1->Trace.PretATracer;
        barrePendant = fenetres().Form1->ScrollBar1->isEnabled();
        fenetres().Form1->RaisClick();                        // refused: returns at once
        fenetres().Form1->BRetracerClick();                   // idem
        flgApres = fenetres().Form1->Trace.FlgRTr;                  // nothing was classified by them
    });
    fenetres().Form1->RaisClick();
    QVERIFY(!pretPendant);
    QVERIFY(!barrePendant);
    QVERIFY(!flgApres);
    // The outer tracing was not disturbed by the refused requests: it finished and classified its
    // rays.
    QVERIFY(fenetres().Form1->Trace.FlgRTr);
    QVERIFY(fenetres().Form1->Trace.PretATracer);
}

// A single zero inside an otherwise usable row is an error: one message, nothing drawn, and the
// model stays selected. A row made only of zeros takes the other path, tested in
// repliSurLeModeleUsuel.
void TstRaisFenetre::celeriteImpossible()
{
    const auto sauve = fenetres().Form1->V[1];
    fenetres().Form1->Modele = 1;
    fenetres().Form1->V[1][60] = 0.0;
    fenetres().Form1->Trace.FlgRTr = false;
    // A deep copy, so that drawing on the globe could not change the reference too. Its equality
    // afterwards shows that the refusal comes before any drawing.
    const QImage avant = fenetres().Form1->globe->bitmap().copy();
    erreurs.clear();
    fenetres().Form1->RaisClick();
    QCOMPARE(erreurs.size(), 1);
    QVERIFY(erreurs.first().contains(QStringLiteral("célérité impossible")));
    QVERIFY(fenetres().Form1->Trace.PretATracer);
    QVERIFY(fenetres().Form1->ScrollBar1->isEnabled());
    QVERIFY(!fenetres().Form1->Trace.FlgRTr);
    QCOMPARE(fenetres().Form1->globe->bitmap(), avant);
    QCOMPARE(fenetres().Form1->Modele, 1);
    fenetres().Form1->V[1] = sauve;
}

// With the whole row at zero, the window switches Modele to 0 without a message and traces
// normally. Modele is put back by hand at the end, because the fallback really changes the
// selection.
void TstRaisFenetre::repliSurLeModeleUsuel()
{
    const auto sauve = fenetres().Form1->V[1];
    fenetres().Form1->Modele = 1;
    fenetres().Form1->V[1].fill(0.0);  // an empty table file gives this row
    erreurs.clear();
    fenetres().Form1->RaisClick();
    QVERIFY(erreurs.isEmpty());
    QCOMPARE(fenetres().Form1->Modele, 0);
    QVERIFY(fenetres().Form1->Trace.FlgRTr);
    fenetres().Form1->V[1] = sauve;
    fenetres().Form1->Modele = 1;
}

void TstRaisFenetre::lecture_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QString>("texte");  // empty: no read-out
    // Point at r pixels from the centre (250, 250), deg degrees clockwise from the top; the cosine
    // is subtracted because y grows downwards. The focus is at 45 degrees, so polaire(230, 225) =
    // (87, 413) lies 180 degrees away from it.
    auto polaire = [](double r, double deg) {
        const double a = deg * M_PI / 180;
        return QPoint(250 + int(std::lround(r * std::sin(a))), 250 - int(std::lround(r * std::cos(a))));
    };
    QTest::newRow("au-dessus du centre") << QPoint(250, 20) << "Angle : 45 ° ; Temps : 515 s ";
    QTest::newRow("au-dessous") << QPoint(250, 480) << "Angle : 135 ° ; Pas de rai calculé";
    QTest::newRow("antipode") << polaire(230, 225) << "Angle : 180 ° ; Pas de rai calculé";
    QTest::newRow("foyer") << polaire(230, 45) << "Angle : 0 ° ; Pas de rai calculé";
    // This row and the next three pin both edges of the sensitive ring: 229 and 249 pixels from
    // the centre give a read-out, 228 and 250 do not.
    QTest::newRow("228 pixels") << QPoint(250, 22) << "";
    QTest::newRow("229 pixels") << QPoint(250, 21) << "Angle : 45 ° ; Temps : 515 s ";
    QTest::newRow("249 pixels") << QPoint(250, 1) << "Angle : 45 ° ; Temps : 515 s ";
    QTest::newRow("250 pixels") << QPoint(250, 0) << "";
    QTest::newRow("110 degres") << polaire(235, 45 + 110) << "Angle : 110 ° ; Pas de rai calculé";
}

void TstRaisFenetre::lecture()
{
    QFETCH(QPoint, point);
    QFETCH(QString, texte);
    fenetres().Form1->Trace.FlgRTr = true;
    // A made-up table replaces the traced one, so the expected texts do not depend on any model.
    // Only 45 degrees has a time; the -1 elsewhere reads as no ray.
    fenetres().Form1->Trace.TempsParc.assign(181, -1);
    fenetres().Form1->Trace.TempsParc[45] = 515;
    fenetres().Form1->Trace.TempsParc[0] = 0;  // a time of 0 reads as no ray
    // Shown beforehand so that the move has something to hide. isHidden() reads the widget's own
    // flag, so these checks do not need the window to be on screen.
    fenetres().Form1->TextXY->show();
    fenetres().Form1->globeMouseMove(Qt::NoButton, point.x(), point.y());
    QVERIFY(fenetres().Form1->TextXY->isHidden());
    if (texte.isEmpty()) {
        QVERIFY(fenetres().Form1->LTemps->isHidden());
        return;
    }
    QVERIFY(!fenetres().Form1->LTemps->isHidden());
    QCOMPARE(fenetres().Form1->LTemps->text(), texte);
    // The label follows the pointer: for (250, 20) it goes to (348, 68).
    QCOMPARE(fenetres().Form1->LTemps->pos(), QPoint(88 + point.x() + 10, 48 + point.y()));
    fenetres().Form1->globeMouseLeave();
    QVERIFY(fenetres().Form1->LTemps->isHidden());
}

void TstRaisFenetre::lectureAvantTrace()
{
    fenetres().Form1->Trace.FlgRTr = false;
    // This point gave 515 s in lecture, whose table is still in place; only the cleared flag keeps
    // the label hidden.
    fenetres().Form1->globeMouseMove(Qt::NoButton, 250, 20);
    QVERIFY(fenetres().Form1->LTemps->isHidden());
}

void TstRaisFenetre::cercles()
{
    QImage& couche = fenetres().Form1->Cercles.CoucheCercle->Bitmap;
    // The circles have their own layer, transparent where nothing is drawn, so alpha tells a
    // stroke from the background. The thresholds leave room for antialiased strokes.
    auto jaune = [&](int x, int y) { return qRed(couche.pixel(x, y)) > 100 && qAlpha(couche.pixel(x, y)) > 100; };
    // Slot 0 holds the circle being dragged, and 0 there means none. Kept circles are stored apart
    // from it, which is why erasing them later leaves a size of 1.
    fenetres().Form1->Cercles.RCercles.assign(1, 0);
    fenetres().Form1->Cercles.NbCercles = 0;
    fenetres().Form1->MNvCercle->trigger();  // nothing dragged yet: nothing kept
    QCOMPARE(fenetres().Form1->Cercles.NbCercles, 0);

    fenetres().Form1->Cercle->trigger();  // the tool on
    QVERIFY(fenetres().Form1->Cercle->isChecked());
    QVERIFY(fenetres().Form1->AfCercle->isChecked());
    QVERIFY(!fenetres().Form1->InfoCercle->isHidden());

    fenetres().Form1->globeMouseMove(Qt::LeftButton, 480, 250);
    // Radii go by steps of 25 km: 230 pixels are 6370 km, or 254.8 steps, rounded to 255 and so
    // 6375 km. The depth is 6370 - 6375 = -5, a circle just above the surface.
    QCOMPARE(fenetres().Form1->Cercles.RcKm, 6375);
    QCOMPARE(fenetres().Form1->LProf->text(), QStringLiteral("Profondeur : -5 Km"));
    QCOMPARE(fenetres().Form1->LDiam->text(), QStringLiteral("Diamètre : 12750 Km"));
    QVERIFY(jaune(480, 250));
    fenetres().Form1->MNvCercle->trigger();
    QCOMPARE(fenetres().Form1->Cercles.NbCercles, 1);

    fenetres().Form1->globeMouseMove(Qt::LeftButton, 250, 250 - 126);
    // 126 pixels are about 3490 km, or 139.6 steps, rounded to 140: 3500 km. The circle crosses
    // the horizontal at x = 250 + 126 = 376, the point probed below.
    QCOMPARE(fenetres().Form1->Cercles.RcKm, 3500);
    QCOMPARE(fenetres().Form1->LProf->text(), QStringLiteral("Profondeur : 2870 Km"));
    QVERIFY(jaune(480, 250));  // the kept circle is redrawn
    QVERIFY(jaune(376, 250));
    QVERIFY(fenetres().Form1->LTemps->isHidden());

    fenetres().Form1->globeMouseMove(Qt::LeftButton, 250, 250);  // over the centre: no circle, no failure
    QCOMPARE(fenetres().Form1->Cercles.RCercles[0], 0);
    QVERIFY(jaune(480, 250));
    QVERIFY(!jaune(376, 250));

    fenetres().Form1->MEffacerCercles->trigger();
    QCOMPARE(fenetres().Form1->Cercles.NbCercles, 0);
    QCOMPARE(int(fenetres().Form1->Cercles.RCercles.size()), 1);
    QVERIFY(!jaune(480, 250));
    fenetres().Form1->globeMouseMove(Qt::LeftButton, 250, 250 - 126);
    QVERIFY(jaune(376, 250));
    QVERIFY(!jaune(480, 250));  // only the current circle after erasing
    QCOMPARE(fenetres().Form1->LProf->text(), QStringLiteral("Profondeur : 2870 Km"));
}

void TstRaisFenetre::afficherLeCercle()
{
    fenetres().Form1->Cercle->setChecked(true);
    fenetres().Form1->AfCercle->setChecked(true);
    // trigger() flips the check mark and then emits triggered(), which setChecked() does not; the
    // two lines above only fix the starting state.
    fenetres().Form1->AfCercle->trigger();  // now unchecked: all hidden, tool off
    QVERIFY(!fenetres().Form1->Cercles.CoucheCercle->Visible);
    QVERIFY(!fenetres().Form1->Cercle->isChecked());
    QVERIFY(fenetres().Form1->InfoCercle->isHidden());
    // Relies on RcKm being non-zero, as the last drag in cercles leaves it at 3500.
    fenetres().Form1->AfCercle->trigger();  // a circle was drawn: the tool stays off
    QVERIFY(fenetres().Form1->Cercles.CoucheCercle->Visible);
    QVERIFY(!fenetres().Form1->InfoCercle->isHidden());
    QVERIFY(!fenetres().Form1->Cercle->isChecked());
    // Unchecks the action again, so that the trigger after the reset of RcKm is once more a switch
    // to on.
    fenetres().Form1->AfCercle->trigger();
    fenetres().Form1->Cercles.RcKm = 0;
    fenetres().Form1->AfCercle->trigger();  // before any circle: the tool comes on
    QVERIFY(fenetres().Form1->Cercle->isChecked());
}

void TstRaisFenetre::fermetureEnCoursDeTrace()
{
    fenetres().Form1->show();
    QVERIFY(QTest::qWaitForWindowExposed(fenetres().Form1));
    fenetres().Form1->Trace.FlgRTr = false;
    fenetres().Form1->Trace.NbCycles = 1;
    // Fires from the event processing inside TraceRais, so the window receives its close request
    // while rays are still being traced.
    QTimer::singleShot(0, fenetres().Form1, [] { fenetres().Form1->close(); });
    fenetres().Form1->TraceRais();
    // The tracing gave up at its next pause, without classifying.
    QVERIFY(fenetres().Form1->Fermeture);
    QVERIFY(!fenetres().Form1->Trace.FlgRTr);
    // Giving up still restores the ready state, as a complete tracing does.
    QVERIFY(fenetres().Form1->Trace.PretATracer);
}

QTEST_MAIN(TstRaisFenetre)
#include "tst_rais_fenetre.moc"
