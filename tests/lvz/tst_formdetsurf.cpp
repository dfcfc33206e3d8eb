// The LVZ window: controls, read-outs, tracing and its guards.

#include "app/application.h"
#include "ui/main/form1.h"
#include "ui/widgets/fenetres.h"
#include "ui/widgets/panel.h"
#include "ui/info/info_b.h"
#include "ui/lvz/formdetsurf.h"
#include "ui/widgets/cadence.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QtTest>
#include <functional>

using namespace vellaro;

namespace {

// The limits are wide enough to accept blended edge pixels, yet white fails on its blue, and black
// and pure blue fail on their red.
bool estJaune(QRgb c) { return qRed(c) > 150 && qGreen(c) > 150 && qBlue(c) < 100; }

// Runs `pendant` at every pause of a trace, then the trace itself.
void traceAvec(TFormDetSurf* w, const std::function<void()>& pendant)
{
    // A timer with interval 0 fires each time the event loop runs. The trace lets events through
    // at its pauses, so the callback runs inside the click below.
    QTimer timer;
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout, pendant);
    timer.start();
    // Returns only when the trace has ended or been stopped, so the callers can check the final
    // state straight away.
    w->BTracer->click();
    // The callbacks capture the caller's local variables by reference and must not fire after this
    // function returns.
    timer.stop();
}

} // namespace

// All cases share one window, built once in initTestCase; init puts its settings back before each
// case and each data row.
class TstFormDetSurf : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void controles();
    void lecturesDesBarres_data();
    void lecturesDesBarres();
    void profilGardeJusquATracer();
    void lectureSouris_data();
    void lectureSouris();
    void trace();
    void traceImbriqueIgnore();
    void fermetureDuProgramme();
    void menus();

private:
    // Borrowed from fenetres() and never deleted here; cleanupTestCase ends its life through
    // detruireFenetres.
    TFormDetSurf* w = nullptr;
};

void TstFormDetSurf::initTestCase()
{
    // Set before the windows are built: the read-outs are expected with a decimal comma, as in
    // "-0,6".
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    prepareApplication(*qApp);
    Cadence::sansAttente(true);  // the pace has its own test
    creerFenetres();
    w = fenetres().FormDetSurf;
    // Shown first on the offscreen platform's 800 x 600 screen, the window
    // shrinks to fit it, everything at one factor. The other cases read it at
    // its designed size.
    w->show();
    // Lets the show and the resizing that follows it take effect before the geometry is read.
    QCoreApplication::processEvents();
    QVERIFY2(w->screen()->availableGeometry().contains(w->frameGeometry()),
             qPrintable(QStringLiteral("%1,%2 %3x%4").arg(w->frameGeometry().x()).arg(w->frameGeometry().y()).arg(w->frameGeometry().width()).arg(w->frameGeometry().height())));
    const QSize client = w->centralWidget()->size();
    // 1200 x 390 is the designed size of the central widget. On a screen 800 wide the factor is at
    // most 800 / 1200 = 0.667, hence the limit of 0.7 below.
    const double f = std::min(client.width() / 1200.0, client.height() / 390.0);
    QVERIFY(f < 0.7);
    QCOMPARE(w->SurfGlobe->width(), qRound(892 * f));
    // The size given to resize includes the menu bar, so its height is added to leave exactly 390
    // for the central widget.
    w->resize(1200, 390 + w->menuBar()->sizeHint().height());
    QCoreApplication::processEvents();
    w->hide();
}

void TstFormDetSurf::cleanupTestCase()
{
    detruireFenetres();
}

void TstFormDetSurf::init()
{
    // The bar counts in hundredths: -60 stands for -0.6.
    w->deltaV->setValue(-60);
    w->Prof->setValue(100);
    w->Proffoyer->setValue(10);
    w->NombreTraces->setValue(800);
    // Set by hand so that a case does not depend on how the one before it ended.
    w->PretATracer = true;
}

void TstFormDetSurf::controles()
{
    QCOMPARE(w->windowTitle(), QStringLiteral("Détail de la surface : zone d'ombre de la LVZ"));
    // Holds only because initTestCase has brought the window back to its designed size; the
    // rectangles below are at factor 1. Panel1 ends at 324 + 66 = 390, the bottom edge.
    QCOMPARE(w->centralWidget()->size(), QSize(1200, 390));
    QCOMPARE(w->SurfGlobe->geometry(), QRect(0, 0, 892, 316));
    QCOMPARE(w->VarieVit->geometry(), QRect(912, 16, 252, 265));
    QCOMPARE(w->Panel1->geometry(), QRect(0, 324, 1200, 66));
    QCOMPARE(w->Panel4->geometry(), QRect(664, 8, 240, 58));
    QCOMPARE(w->LNbTraces->geometry(), QRect(104, 25, 48, 23));
    QCOMPARE(w->Label3->text(), QStringLiteral("Profondeur du foyer du séisme (km)"));
    QCOMPARE(w->Label3->font().family(), QStringLiteral("Liberation Sans Narrow"));
    QCOMPARE(w->Label3->font().pixelSize(), 16);
    QVERIFY(w->Label3->font().bold());
    QCOMPARE(w->NombreTraces->minimum(), 100);
    QCOMPARE(w->NombreTraces->maximum(), 2000);
    QCOMPARE(w->NombreTraces->pageStep(), 10);
    QCOMPARE(w->LDeltaV->text(), QStringLiteral("-0,6"));
    QVERIFY(w->LDeltaV->isReadOnly());
    QVERIFY(!w->EtiquetteMobile->isVisible());
    QCOMPARE(w->ProfMax, 1600);
    QCOMPARE(w->R2, 1973);
}

void TstFormDetSurf::lecturesDesBarres_data()
{
    // Index into the two parallel arrays of lecturesDesBarres: 0 is deltaV, 1 Prof, 2 Proffoyer
    // and 3 NombreTraces.
    QTest::addColumn<int>("barre");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("texte");
    QTest::newRow("change -1") << 0 << -100 << QStringLiteral("-1");
    // Only the first bar is scaled, 5 / 100 = 0,05, with no trailing zeros; the other three show
    // their position as it is.
    QTest::newRow("change 0,05") << 0 << 5 << QStringLiteral("0,05");
    QTest::newRow("change 0") << 0 << 0 << QStringLiteral("0");
    QTest::newRow("change -0,6") << 0 << -60 << QStringLiteral("-0,6");
    QTest::newRow("discontinuity") << 1 << 300 << QStringLiteral("300");
    QTest::newRow("focus") << 2 << 0 << QStringLiteral("0");
    QTest::newRow("rays") << 3 << 2000 << QStringLiteral("2000");
}

void TstFormDetSurf::lecturesDesBarres()
{
    QFETCH(int, barre);
    QFETCH(int, position);
    QFETCH(QString, texte);
    QScrollBar* barres[] = {w->deltaV, w->Prof, w->Proffoyer, w->NombreTraces};
    QLineEdit* lectures[] = {w->LDeltaV, w->LProf, w->LProffoyer, w->LNbTraces};
    // A scroll bar signals only a change of value, and init has already set -60, for instance.
    // Moving away first makes sure that setting the position updates the read-out.
    barres[barre]->setValue(barres[barre]->minimum() + 1);
    barres[barre]->setValue(position);
    QCOMPARE(lectures[barre]->text(), texte);
}

void TstFormDetSurf::profilGardeJusquATracer()
{
    // A copy of its own, so that a later repaint of the profile cannot change the reference image.
    const QImage avant = w->VarieVit->bitmap().copy();
    const float v100 = w->V[100];
    // Moving the bars alone must leave both the drawing and the table V as they were; they follow
    // at the next trace.
    w->deltaV->setValue(0);
    w->Prof->setValue(200);
    QCOMPARE(w->VarieVit->bitmap(), avant);
    QCOMPARE(w->V[100], v100);
    w->NombreTraces->setValue(100);
    w->BTracer->click();
    QVERIFY(w->VarieVit->bitmap() != avant);
    // A change of 0 removes the slow zone, so the velocity at 100 km goes up, from about 7.75 to
    // 8.35 km/s.
    QVERIFY(w->V[100] > v100);
    QCOMPARE(w->NbTrace, 100);
}

void TstFormDetSurf::lectureSouris_data()
{
    QTest::addColumn<QPoint>("pixel");
    QTest::addColumn<QString>("texte");
    // Column 463 is the middle of the view, 0.216878 rad from its left edge, which is 12.43 °. At
    // the surface the second line gives a distance, below it a depth.
    QTest::newRow("surface") << QPoint(463, 7)
                             << QStringLiteral("Angle : 12,43 °\nDistance : 1382 km");
    QTest::newRow("depth") << QPoint(463, 100)
                           << QStringLiteral("Angle : 12,43 °\nProfondeur : 302 km");
    QTest::newRow("margin") << QPoint(34, 100) << QString();
    // The globe's strip begins at column 35, but this first column still gives no reading.
    QTest::newRow("left column") << QPoint(35, 100) << QString();
    QTest::newRow("above ground") << QPoint(463, 0) << QString();
}

void TstFormDetSurf::lectureSouris()
{
    QFETCH(QPoint, pixel);
    QFETCH(QString, texte);
    // A child widget counts as visible only while its window is shown, so the label could not be
    // tested on a hidden window.
    w->show();
    w->SurfGlobeMouseMove(Qt::NoButton, 463, 7);  // shown first, so hiding is seen
    w->SurfGlobeMouseMove(Qt::NoButton, pixel.x(), pixel.y());
    QCOMPARE(w->EtiquetteMobile->isVisible(), !texte.isEmpty());
    if (!texte.isEmpty()) {
        QCOMPARE(w->EtiquetteMobile->text(), texte);
        QCOMPARE(w->EtiquetteMobile->pos(), pixel + QPoint(20, 0));
    }
    w->SurfGlobeMouseLeave();
    QVERIFY(!w->EtiquetteMobile->isVisible());
}

// The focus symbol and legend come only after the last ray.
void TstFormDetSurf::trace()
{
    int pauses = 0;
    bool symboleAvant = false;
    traceAvec(w, [&] {
        // The first pause comes before the view is cleared.
        if (++pauses > 1)
            symboleAvant |= estJaune(w->SurfGlobe->bitmap().pixel(10, 10));
        // Inside the lambda a failed QVERIFY leaves only the lambda; the failure is still recorded
        // and the trace goes on.
        QVERIFY(!w->PretATracer);
    });
    QVERIFY(pauses > 10);
    QVERIFY(!symboleAvant);
    const QImage& b = w->SurfGlobe->bitmap();
    QVERIFY(estJaune(b.pixel(10, 10)));
    // Where a focus 10 km deep falls in this view, the depth that init sets.
    QVERIFY(estJaune(b.pixel(43, 55)));
    QVERIFY(qRed(b.pixel(75, 200)) > 100);  // ray 0 on its way down
    QVERIFY(w->PretATracer);
    QCOMPARE(w->NbTrace, 800);
    QCOMPARE(w->Z0, std::numbers::pi);
}

// Neither a second click nor the main window's "LVZ" item starts a trace
// inside the running one.
void TstFormDetSurf::traceImbriqueIgnore()
{
    w->NombreTraces->setValue(200);
    int relances = 0;
    traceAvec(w, [&] {
        // True once, at the fourth pause. The later pauses do nothing, so the running trace can
        // finish.
        if (relances++ == 3) {
            w->deltaV->setValue(0);
            w->NombreTraces->setValue(100);
            w->BTracer->click();
            fenetres().Form1->Surface1Click();
            w->BTracer->click();
        }
    });
    QVERIFY(relances > 3);
    // The count is the one read when the first trace began, not the 100 set during it.
    QCOMPARE(w->NbTrace, 200);
    QVERIFY(w->V[100] < w->V[95]);  // still the profile of the first trace
    QVERIFY(w->PretATracer);
}

void TstFormDetSurf::fermetureDuProgramme()
{
    int pauses = 0;
    traceAvec(w, [&] {
        if (++pauses == 5)
            annonceFermeture();
    });
    // Withdrawn before any check, since a failed check would leave the test and the announcement
    // would still stand for the cases after it.
    annonceFermeture(false);
    QCOMPARE(pauses, 5);  // stopped at the first pause after the close
    // The symbol is drawn after the last ray, so a stopped trace must not show it, not even one
    // left from an earlier picture.
    QVERIFY(!estJaune(w->SurfGlobe->bitmap().pixel(10, 10)));
    QVERIFY(w->PretATracer);
    QVERIFY(!w->traceEnCours());
}

void TstFormDetSurf::menus()
{
    QStringList titres;
    for (QAction* a : w->menuBar()->actions())
        titres << a->iconText();
    QCOMPARE(titres, (QStringList{"Fermer", "Copier", "Imprimer", "Enregistrer l'image…",
                                  "Information"}));
    QCOMPARE(w->MCopier->data().toInt(), 0);
    QCOMPARE(w->MImprimer->data().toInt(), 1);

    fenetres().Info_b->hide();
    // Read while the window is hidden, to show that opening it from the menu does not move it.
    const QPoint place = fenetres().Info_b->pos();
    w->MInfo->trigger();
    QVERIFY(fenetres().Info_b->isVisible());
    QCOMPARE(fenetres().Info_b->pos(), place);
    fenetres().Info_b->hide();

    // Shown first, so that being hidden afterwards is the work of the menu item.
    w->show();
    w->MFermer->trigger();
    QVERIFY(!w->isVisible());
}

// Widgets need a full QApplication, which this macro creates and initTestCase uses through qApp.
QTEST_MAIN(TstFormDetSurf)
#include "tst_formdetsurf.moc"
