#include "globe/faisceau.h"
#include "model/reference.h"

#include <QtTest>
#include <cmath>
#include <limits>
#include <numbers>

using namespace vellaro;

class TstFaisceau : public QObject {
    Q_OBJECT
private slots:
    void rai0SortAuPremierPas();
    void milieuHomogeneCordesDroites();
    void zoneOmbreDuNoyau();
    void classement_data();
    void classement();
    void tablesImpossibles_data();
    void tablesImpossibles();
    void raiPrisonnierAbandonne();

private:
    static FaisceauRais faisceau(const TableV& t, int n)
    {
        return FaisceauRais(n, std::numbers::pi / 2, std::numbers::pi / 4, 6370, 5, t[0],
                            geometrieSection(500, 500, 20, 6370));
    }
    static TableV uniforme(double v)
    {
        TableV t;
        t.fill(v);
        return t;
    }
};

void TstFaisceau::rai0SortAuPremierPas()
{
    const TableV t = uniforme(6.72);
    FaisceauRais f = faisceau(t, 201);
    QCOMPARE(f.IncidR[0], -std::numbers::pi / 2);
    QCOMPARE(f.XPrec[0], 413);
    QCOMPARE(f.YPrec[0], 87);
    SegmentRai s;
    QVERIFY(!f.visite(0, t, s));
    QVERIFY(f.FinTrac[0]);
    QCOMPARE(f.DeltaT[0], 0.0);
    QCOMPARE(f.Fin, 1);
    QVERIFY(!f.visite(0, t, s));  // a finished ray is only visited
    QCOMPARE(f.Fin, 1);
}

void TstFaisceau::milieuHomogeneCordesDroites()
{
    const TableV t = uniforme(6.72);
    FaisceauRais f = faisceau(t, 201);
    SegmentRai s;
    // Nothing refracts a ray in a uniform table: the near-vertical ray is a
    // chord through the centre, 2 x 6370 km long, at 33.6 km a step.
    int pas = 0;
    while (!f.FinTrac[100]) {
        f.visite(100, t, s);
        ++pas;
        QVERIFY(pas < 1000);
    }
    QCOMPARE(pas, 380);  // 379 steps inside, the last one leaves the Earth
    QCOMPARE(f.DeltaT[100], 1895.0);
    QCOMPARE(f.NRR1[100], 6.72);
}

void TstFaisceau::zoneOmbreDuNoyau()
{
    const std::vector<std::int32_t> temps = tempsParcours(tableReference(119), 201);
    QCOMPARE(int(temps.size()), 181);
    for (int d = 102; d <= 129; ++d)
        QVERIFY2(temps[d] == -1, qPrintable(QString::number(d)));
    QCOMPARE(temps[45], 515);
    // Rays emerge on both sides of the shadow zone.
    QVERIFY(std::count_if(temps.begin() + 60, temps.begin() + 100, [](int v) { return v > 0; }) > 5);
    QVERIFY(std::count_if(temps.begin() + 134, temps.end(), [](int v) { return v > 0; }) > 5);
}

void TstFaisceau::classement_data()
{
    QTest::addColumn<QVector<double>>("angles");
    QTest::addColumn<QVector<double>>("temps");
    QTest::addColumn<int>("degre");
    QTest::addColumn<int>("attendu");
    const double a0 = std::numbers::pi / 4;
    const double deg = std::numbers::pi / 180;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Five rays: rays 1 to round(2.5 + 0.3) = 3 are classified.
    QTest::newRow("plus court garde") << QVector<double>{a0, a0 - 10 * deg, a0 - 10 * deg, a0 - 10.2 * deg, a0}
                                      << QVector<double>{0, 300, 200, 250, 0} << 10 << 200;
    QTest::newRow("rai 0 ignore") << QVector<double>{a0 - 20 * deg, a0, a0, a0, a0}
                                  << QVector<double>{100, 5, 5, 5, 5} << 20 << -1;
    QTest::newRow("rai 4 ignore") << QVector<double>{a0, a0, a0, a0, a0 + 30 * deg}
                                  << QVector<double>{0, 5, 5, 5, 100} << 30 << -1;
    QTest::newRow("rai 3 classe") << QVector<double>{a0, a0, a0, a0 + 30 * deg, a0}
                                  << QVector<double>{0, 5, 5, 100, 5} << 30 << 100;
    QTest::newRow("au-dela de l'antipode") << QVector<double>{a0, a0 - 200 * deg, a0, a0, a0}
                                           << QVector<double>{0, 1200, 5, 5, 5} << 160 << 1200;
    QTest::newRow("temps nul garde") << QVector<double>{a0, a0 - 1 * deg, a0, a0, a0}
                                     << QVector<double>{0, 0, 5, 5, 5} << 1 << 0;
    QTest::newRow("rai abandonne") << QVector<double>{a0, a0 - 50 * deg, a0, a0, a0}
                                   << QVector<double>{0, nan, 5, 5, 5} << 50 << -1;
}

void TstFaisceau::classement()
{
    QFETCH(QVector<double>, angles);
    QFETCH(QVector<double>, temps);
    QFETCH(int, degre);
    QFETCH(int, attendu);
    const auto t = classeRais({angles.begin(), angles.end()}, {temps.begin(), temps.end()}, 5,
                              std::numbers::pi / 4);
    QCOMPARE(int(t.size()), 181);
    QCOMPARE(t[degre], attendu);
}

void TstFaisceau::tablesImpossibles_data()
{
    QTest::addColumn<double>("valeur");
    QTest::addColumn<bool>("tracable");
    QTest::newRow("positive") << 6.72 << true;
    QTest::newRow("nulle") << 0.0 << false;
    QTest::newRow("negative") << -1.0 << false;
    QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << false;
    QTest::newRow("infinie") << std::numeric_limits<double>::infinity() << false;
}

void TstFaisceau::tablesImpossibles()
{
    QFETCH(double, valeur);
    QFETCH(bool, tracable);
    TableV t = uniforme(6.72);
    t[137] = valeur;
    QCOMPARE(tableTracable(t), tracable);
}

void TstFaisceau::raiPrisonnierAbandonne()
{
    // Steps of 5 metres never bring a downgoing ray back to the surface.
    const TableV t = uniforme(0.001);
    FaisceauRais f = faisceau(t, 3);
    SegmentRai s;
    while (!f.termine())
        for (int i = 0; i < 3; ++i)
            f.visite(i, t, s);
    QVERIFY(!f.Abandonne[0]);
    QVERIFY(f.Abandonne[1] && f.Abandonne[2]);
    QCOMPARE(f.NbPas[1], FaisceauRais::kMaxPas);
    QVERIFY(std::isnan(f.tempsClasses()[1]));
    const auto temps = classeRais(f.Angle, f.tempsClasses(), 3, std::numbers::pi / 4);
    QVERIFY(std::all_of(temps.begin(), temps.end(), [](int v) { return v == -1; }));
}

QTEST_MAIN(TstFaisceau)
#include "tst_faisceau.moc"
