// The pace of the three long drawings, on a fake clock, and Escape stopping them.

#include "app/application.h"
#include "ui/main/form1.h"
#include "ui/widgets/fenetres.h"
#include "ui/lvz/formdetsurf.h"
#include "core/globe/faisceaurais.h"
#include "core/globe/reglagesglobe.h"
#include "core/moho/animationmoho.h"
#include "ui/moho/fmoho.h"
#include "ui/widgets/cadence.h"

#include <QAction>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTimer>
#include <QtTest>
#include <algorithm>
#include <functional>
#include <vector>

using namespace vellaro;

namespace {

constexpr std::int64_t kSeconde = 1'000'000'000;

// A clock that only moves while a drawing waits; computing takes no time on it.
std::int64_t maintenant = 0;

void horlogeFactice()
{
    Cadence::remplace([] { return maintenant; },
                      [](std::int64_t ns) {
                          laisseCourirEvenements();
                          maintenant += std::min<std::int64_t>(ns, kSeconde / 1000);
                      });
}

// Fake seconds taken by `trace`.
double duree(const std::function<void()>& trace)
{
    const std::int64_t debut = maintenant;
    trace();
    return double(maintenant - debut) / kSeconde;
}

// Runs `action` once from the first event pause in which `pret` holds.
void desQue(QObject* contexte, std::function<bool()> pret, std::function<void()> action)
{
    auto* minuterie = new QTimer(contexte);
    QObject::connect(minuterie, &QTimer::timeout, contexte, [=] {
        if (!pret())
            return;
        minuterie->stop();
        minuterie->deleteLater();
        action();
    });
    minuterie->start(0);
}

void active(QWidget* w)
{
    w->show();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
}

int rouges(const QImage& image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixel(x, y) == 0xFFFF0000u;
    return n;
}

// Records the fake time of every paint of a view.
class Peintures : public QObject {
public:
    std::vector<std::int64_t> instants;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            instants.push_back(maintenant);
        return false;
    }
};

} // namespace

class TstCadence : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void attendUneImage();
    void sansVueNiAttente();
    void imageLentePuisRapides();
    void blocageRattrapageBorne();
    void rythmePrincipal_data();
    void rythmePrincipal();
    void vitessesPrincipales();
    void repeintsEspaces();
    void repeintsLents();
    void echapPrincipal();
    void rythmeMoho();
    void echapMoho();
    void rythmeLvz();
    void echapLvz();

private:
    double tracePrincipal(int NbTrace, int vitesse);
    double animationMoho(int vitesse);
};

void TstCadence::initTestCase()
{
    prepareApplication(*qApp);
    horlogeFactice();
    creerFenetres();
    fenetres().Form1->Modele = 0;
}

void TstCadence::cleanupTestCase()
{
    detruireFenetres();
    Cadence::remplace({}, {});
}

// Waits just long enough: up to one frame after the previous image, no more.
void TstCadence::attendUneImage()
{
    maintenant = 0;
    Cadence c;
    c.attendImage();
    QCOMPARE(maintenant, Cadence::kImageNs);
    maintenant += Cadence::kImageNs / 4;  // a quarter frame of computing
    c.attendImage();
    QCOMPARE(maintenant, 2 * Cadence::kImageNs);
    maintenant += 3 * Cadence::kImageNs;  // computing slower than the display
    c.attendImage();
    QCOMPARE(maintenant, 5 * Cadence::kImageNs);
}

void TstCadence::sansVueNiAttente()
{
    maintenant = 0;
    Cadence hors;
    hors.attendImage(false);
    QCOMPARE(maintenant, 0);
    Cadence::sansAttente(true);
    Cadence libre;
    Cadence::sansAttente(false);
    libre.attendImage();
    QCOMPARE(maintenant, 0);
}

// One repaint costs ten frames, the next ones nothing: the late visits all
// come with the next repaint, and the repaints after it keep one frame apart
// with one frame's visits each, not a burst that catches up a schedule.
void TstCadence::imageLentePuisRapides()
{
    maintenant = 0;
    constexpr std::int64_t kParImage = 10;
    constexpr int kTotal = 400;
    int faites = 0;
    int depuisRepeint = 0;
    std::vector<std::pair<std::int64_t, int>> repeints;  // instant, visits shown
    DessinCadence d;
    d.parImage = [] { return kParImage; };
    d.visite = [&] {
        ++faites;
        ++depuisRepeint;
        return faites < kTotal;
    };
    d.repeint = [&] {
        repeints.emplace_back(maintenant, depuisRepeint);
        depuisRepeint = 0;
        if (repeints.size() == 3)
            maintenant += 10 * Cadence::kImageNs;
    };
    d.arret = [] { return false; };
    d.visible = [] { return true; };
    QVERIFY(dessineCadence(d));
    QCOMPARE(faites, kTotal);
    // Frames 0 and 1, the slow one at 2, then its ten frames of visits at once.
    QCOMPARE(repeints[3].first, 12 * Cadence::kImageNs);
    QCOMPARE(repeints[3].second, 100);
    for (std::size_t i = 1; i < repeints.size(); ++i)
        QVERIFY2(repeints[i].first - repeints[i - 1].first >= Cadence::kImageNs,
                 qPrintable(QString::number(i)));
    for (std::size_t i = 4; i < repeints.size(); ++i)
        QCOMPARE(repeints[i].second, 10);
    // 400 visits at 10 a frame: the last repaint comes at frame 39 as planned.
    QCOMPARE(repeints.back().first, 39 * Cadence::kImageNs);
}

// A 5-s stall (a window dragged, a machine suspended) after the third repaint:
// the next repaint catches up one second at most, 60 frames of 10 visits,
// not the 300 frames the stall lasted.
void TstCadence::blocageRattrapageBorne()
{
    maintenant = 0;
    int faites = 0;
    int depuisRepeint = 0;
    std::vector<int> visites;  // shown by each repaint
    DessinCadence d;
    d.parImage = [] { return std::int64_t{10}; };
    d.visite = [&] {
        ++faites;
        ++depuisRepeint;
        return faites < 2000;
    };
    d.repeint = [&] {
        visites.push_back(depuisRepeint);
        depuisRepeint = 0;
        if (visites.size() == 3)
            maintenant += 5 * kSeconde;
    };
    d.arret = [] { return false; };
    d.visible = [] { return true; };
    QVERIFY(dessineCadence(d));
    QCOMPARE(visites[2], 10);
    QCOMPARE(visites[3], 600);
    QCOMPARE(visites[4], 10);
}

double TstCadence::tracePrincipal(int NbTrace, int vitesse)
{
    fenetres().Form1->show();
    fenetres().Form1->ScrollBar1->setValue((NbTrace - 1) / 2);
    fenetres().Form1->VitTrace->setValue(vitesse);
    fenetres().Form1->VitTraceChange();
    return duree([] { fenetres().Form1->RaisClick(); });
}

// About 2 repaints per pass at speed 5 whatever the number of rays: the reference
// model's slowest rays need about 250 steps, so some 500 frames, 8 s.
void TstCadence::rythmePrincipal_data()
{
    QTest::addColumn<int>("rais");
    QTest::newRow("41") << 41;
    QTest::newRow("201") << 201;
    QTest::newRow("2001") << 2001;
}

void TstCadence::rythmePrincipal()
{
    QFETCH(int, rais);
    const double t = tracePrincipal(rais, 5);
    QVERIFY2(t > 4 && t < 15, qPrintable(QString::number(t)));
    QVERIFY(fenetres().Form1->Trace.PretATracer);
}

void TstCadence::vitessesPrincipales()
{
    const double t1 = tracePrincipal(41, 1);
    const double t5 = tracePrincipal(41, 5);
    const double t50 = tracePrincipal(41, 50);
    const double t1000 = tracePrincipal(41, 1000);
    QVERIFY2(t1 >= 3 * t5, qPrintable(QStringLiteral("%1 %2").arg(t1).arg(t5)));
    QVERIFY2(t50 * 4 <= t5, qPrintable(QStringLiteral("%1 %2").arg(t50).arg(t5)));
    QVERIFY(t1000 <= t5);
    QVERIFY(t1000 < 1);
}

// Every repaint of the rays comes at least one frame after the previous one.
void TstCadence::repeintsEspaces()
{
    fenetres().Form1->show();
    fenetres().Form1->ScrollBar1->setValue(20);
    fenetres().Form1->VitTrace->setValue(1);
    fenetres().Form1->VitTraceChange();
    laisseCourirEvenements();
    Peintures p;
    // Pending paints of the fresh section run at the tracing's first pause.
    desQue(fenetres().Form1, [] { return !fenetres().Form1->Trace.PretATracer; },
           [&] { fenetres().Form1->globe->installEventFilter(&p); });
    fenetres().Form1->RaisClick();
    fenetres().Form1->globe->removeEventFilter(&p);
    QVERIFY(p.instants.size() > 100);
    for (std::size_t i = 1; i < p.instants.size(); ++i)
        QVERIFY2(p.instants[i] - p.instants[i - 1] >= Cadence::kImageNs,
                 qPrintable(QString::number(i)));
}

// Visits of the whole 201-ray fan on the reference model, each ray slot counted.
static int visitesFaisceau201()
{
    const TableV& table = fenetres().Form1->V[0];
    FaisceauRais f(201, kZ0, kA0, kRT, kDR, table[0], geometrieSectionPrincipale());
    int n = 0;
    for (; !f.termine(); ++n)
        f.avance(table);
    return n;
}

// Slow repaints (three frame times each, as in a real X window on a busy
// machine) change how many frames show the tracing, not how long it lasts
// nor what it draws: at speed 5 it shows 100 visits of the clock per frame.
void TstCadence::repeintsLents()
{
    const double prevu = double(visitesFaisceau201()) / 100 / 60;
    const double rapide = tracePrincipal(201, 5);
    const QImage imageRapide = fenetres().Form1->globe->bitmap();

    class Lent : public QObject {
    public:
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Paint)
                maintenant += 3 * Cadence::kImageNs;
            return false;
        }
    } lent;
    fenetres().Form1->globe->installEventFilter(&lent);
    const double lente = tracePrincipal(201, 5);
    fenetres().Form1->globe->removeEventFilter(&lent);

    QVERIFY2(std::abs(rapide - prevu) <= 0.1 * prevu, qPrintable(QStringLiteral("%1 %2").arg(rapide).arg(prevu)));
    QVERIFY2(std::abs(lente - prevu) <= 0.1 * prevu, qPrintable(QStringLiteral("%1 %2").arg(lente).arg(prevu)));
    QVERIFY(fenetres().Form1->globe->bitmap() == imageRapide);
    QCOMPARE(imageRapide.pixel(413, 87), 0xFFFF0000u);
}

// Escape stops the tracing where it is; only the rays already back at the
// surface are classified, and the window is ready for the next one.
void TstCadence::echapPrincipal()
{
    active(fenetres().Form1);
    fenetres().Form1->ScrollBar1->setValue(20);
    fenetres().Form1->VitTrace->setValue(5);
    fenetres().Form1->VitTraceChange();
    bool actifPendant = false;
    // A few pauses in: past the first one, which comes before the section is redrawn.
    desQue(fenetres().Form1, [n = 0]() mutable { return !fenetres().Form1->Trace.PretATracer && ++n > 5; }, [&] {
        actifPendant = fenetres().Form1->MArreter->isEnabled();
        QTest::keyClick(fenetres().Form1, Qt::Key_Escape);
    });
    const double t = duree([] { fenetres().Form1->RaisClick(); });
    QVERIFY(actifPendant);
    QVERIFY(t < 0.1);
    QVERIFY(fenetres().Form1->Trace.PretATracer);
    QVERIFY(!fenetres().Form1->MArreter->isEnabled());
    QVERIFY(fenetres().Form1->ScrollBar1->isEnabled());
    // Stopped within the first pass: no classified ray has come back up yet.
    QVERIFY(std::all_of(fenetres().Form1->Trace.TempsParc.begin(), fenetres().Form1->Trace.TempsParc.end(),
                        [](int temps) { return temps == -1; }));
    QCOMPARE(fenetres().Form1->globe->bitmap().pixel(413, 87), 0xFFFF0000u);  // drawn so far
    QVERIFY(rouges(fenetres().Form1->globe->bitmap()) < 200);

    fenetres().Form1->VitTrace->setValue(1000);
    fenetres().Form1->VitTraceChange();
    fenetres().Form1->RaisClick();
    QVERIFY(std::count_if(fenetres().Form1->Trace.TempsParc.begin(), fenetres().Form1->Trace.TempsParc.end(),
                          [](int temps) { return temps > 0; }) > 10);
    QVERIFY(rouges(fenetres().Form1->globe->bitmap()) > 500);
}

double TstCadence::animationMoho(int vitesse)
{
    fenetres().FMoho->show();
    fenetres().FMoho->VitTrace->setValue(vitesse);
    return duree([] { fenetres().FMoho->OKClick(); });
}

// Some 17,600 ray slots: at 30 a frame by default, about 10 s; never minutes.
void TstCadence::rythmeMoho()
{
    const double t0 = animationMoho(0);
    const double tNeg = animationMoho(-50);
    const double t100 = animationMoho(100);
    const double t1000 = animationMoho(1000);
    QVERIFY2(t0 > 4 && t0 < 20, qPrintable(QString::number(t0)));
    QVERIFY(tNeg <= t0);
    QVERIFY2(t100 < t0 / 3, qPrintable(QString::number(t100)));
    QVERIFY2(t1000 < 2 && t1000 < t100, qPrintable(QString::number(t1000)));
    QVERIFY(fenetres().FMoho->OK->isEnabled());
}

void TstCadence::echapMoho()
{
    active(fenetres().FMoho);
    fenetres().FMoho->VitTrace->setValue(0);
    desQue(fenetres().FMoho, [] { return !fenetres().FMoho->Stop->isHidden(); },
           [] { QTest::keyClick(fenetres().FMoho, Qt::Key_Escape); });
    fenetres().FMoho->OKClick();
    QVERIFY(fenetres().FMoho->OK->isEnabled());
    QVERIFY(fenetres().FMoho->Stop->isHidden());
    // Stopped after a pass or two: the direct ray along row 20 is a few pixels long.
    QCOMPARE(fenetres().FMoho->coupe->bitmap().pixel(400, 20), moho::kCroute);
}

// One pass per frame: the LVZ fan lasts its number of passes in frames.
void TstCadence::rythmeLvz()
{
    fenetres().FormDetSurf->show();
    fenetres().FormDetSurf->NombreTraces->setValue(800);
    const double t = duree([] { fenetres().FormDetSurf->BTracerClick(); });
    QVERIFY2(t > 1 && t < 10, qPrintable(QString::number(t)));
}

void TstCadence::echapLvz()
{
    active(fenetres().FormDetSurf);
    fenetres().FormDetSurf->NombreTraces->setValue(800);
    desQue(fenetres().FormDetSurf, [n = 0]() mutable { return fenetres().FormDetSurf->traceEnCours() && ++n > 20; },
           [] { QTest::keyClick(fenetres().FormDetSurf, Qt::Key_Escape); });
    const double t = duree([] { fenetres().FormDetSurf->BTracerClick(); });
    QVERIFY(t < 0.1);
    QVERIFY(fenetres().FormDetSurf->PretATracer);
    QVERIFY(!fenetres().FormDetSurf->traceEnCours());
    // The picture stays as drawn: no focus symbol, which comes only at the end.
    // Its place (10, 10) is in design pixels: the offscreen screen, 800 pixels
    // wide, shrinks the window and its bitmap.
    const auto symbole = [] {
        const QImage& b = fenetres().FormDetSurf->SurfGlobe->bitmap();
        const int k = qRound(10 * b.devicePixelRatio());
        return b.pixel(k, k);
    };
    const QRgb legende = symbole();
    QVERIFY(!(qRed(legende) > 150 && qGreen(legende) > 150 && qBlue(legende) < 100));
    fenetres().FormDetSurf->BTracerClick();  // ready again: a whole trace runs
    const QRgb apres = symbole();
    QVERIFY(qRed(apres) > 150 && qGreen(apres) > 150 && qBlue(apres) < 100);
}

QTEST_MAIN(TstCadence)
#include "tst_cadence.moc"
