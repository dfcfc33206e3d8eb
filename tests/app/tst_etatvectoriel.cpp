// The engines run with the upper vector state clean, whatever Qt drew before:
// a dirty state makes every SSE instruction pay a transition penalty on Intel.

#include "app/application.h"
#include "core/globe/courbeexacte.h"
#include "ui/lvz/formdetsurf.h"
#include "ui/main/form1.h"
#include "ui/moho/fmoho.h"
#include "ui/widgets/cadence.h"
#include "ui/widgets/fenetres.h"

#include <QMenuBar>
#include <QPainter>
#include <QScrollBar>
#include <QSpinBox>
#include <QtTest>
#include <functional>

using namespace vellaro;

namespace {

std::int64_t maintenant = 0;
long entrees = 0;
long sales = 0;

void sonde()
{
    ++entrees;
    sales += ymmHautEnUsage() == 1;
}

// What any window does between two runs of an engine: antialiased QPainter
// work on a QImage.
void dessineAvecQPainter()
{
    QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::red);
    p.drawEllipse(QRectF(3.5, 4.5, 50, 40));
}

} // namespace

class TstEtatVectoriel : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void moteurs_data();
    void moteurs();
};

void TstEtatVectoriel::initTestCase()
{
    if (ymmHautEnUsage() < 0)
        QSKIP("Ce processeur ne permet pas de lire XINUSE (XGETBV avec ECX = 1).");
    prepareApplication(*qApp);
    // A fake clock keeps the windows' pace (pauses, repaints, events between
    // runs of visits) without making the test wait; each pause ends with
    // QPainter work, the last thing before the engine runs again.
    Cadence::remplace([] { return maintenant; }, [](std::int64_t ns) {
        laisseCourirEvenements();
        dessineAvecQPainter();
        maintenant += ns;
    });
    creerFenetres();
    sondeCalcul = sonde;
}

void TstEtatVectoriel::cleanupTestCase()
{
    sondeCalcul = nullptr;
    detruireFenetres();
    Cadence::remplace({}, {});
}

void TstEtatVectoriel::moteurs_data()
{
    QTest::addColumn<std::function<void()>>("entre");
    QTest::newRow("faisceau principal") << std::function<void()>([] {
        TForm1* f = fenetres().Form1;
        f->show();
        f->ScrollBar1->setValue(20);
        f->VitTrace->setValue(1000);
        f->VitTraceChange();
        f->RaisClick();
    });
    // Twice the size, as in full screen on a large board: the rays are drawn
    // finer between the same runs of the engine.
    QTest::newRow("faisceau principal à l'échelle 2") << std::function<void()>([] {
        TForm1* f = fenetres().Form1;
        f->show();
        f->resize(2000, 1372 + f->menuBar()->height());
        laisseCourirEvenements();
        QCOMPARE(f->facteurEchelle(), 2.0);
        f->ScrollBar1->setValue(20);
        f->VitTrace->setValue(1000);
        f->VitTraceChange();
        f->RaisClick();
    });
    QTest::newRow("faisceau LVZ") << std::function<void()>([] {
        TFormDetSurf* f = fenetres().FormDetSurf;
        f->show();
        f->NombreTraces->setValue(200);
        f->BTracerClick();
    });
    QTest::newRow("animation Moho") << std::function<void()>([] {
        TFMoho* f = fenetres().FMoho;
        f->show();
        f->VitTrace->setValue(1000);
        f->OKClick();
    });
    QTest::newRow("courbe exacte") << std::function<void()>([] {
        fenetres().Form1->Modele = 0;
        const CourbeExacte courbe = calculeCourbeExacte(fenetres().Form1->modeleExactCourant());
        QVERIFY(courbe[30].temps > 0);
    });
}

void TstEtatVectoriel::moteurs()
{
    QFETCH(std::function<void()>, entre);
    dessineAvecQPainter();
    // Without AVX2, Qt has nothing to leave dirty and the test would prove nothing.
    if (__builtin_cpu_supports("avx2"))
        QCOMPARE(ymmHautEnUsage(), 1);
    entrees = 0;
    sales = 0;
    entre();
    QVERIFY(entrees > 0);
    QCOMPARE(sales, 0L);
}

QTEST_MAIN(TstEtatVectoriel)
#include "tst_etatvectoriel.moc"
