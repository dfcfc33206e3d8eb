#include "core/model/ondess.h"
#include "core/model/reference.h"

#include <QtTest>

using namespace vellaro;

class TstOndesS : public QObject {
    Q_OBJECT
private slots:
    void echantillonnageAvecLiquide_data();
    void echantillonnageAvecLiquide();
    void sansCeleriteS_data();
    void sansCeleriteS();
    void referenceLiquideOuLePNoyau();
};

namespace {

// 0-100 km solid (S 3.5 to 4.5), 100-200 km liquid, solid at 5 km/s below.
ModeleCeler modeleAvecLiquide()
{
    return {{0, 6.0f, 3.5f}, {100, 8.0f, 4.5f}, {100, 8.0f, 0.0f},
            {200, 9.0f, 0.0f}, {200, 10.0f, 5.0f}, {6370, 10.0f, 5.0f}};
}

} // namespace

void TstOndesS::echantillonnageAvecLiquide_data()
{
    QTest::addColumn<int>("echantillon");
    QTest::addColumn<double>("attendu");
    // Sample i lies at Round(i x 25.48) km.
    QTest::newRow("surface") << 0 << 3.5;
    QTest::newRow("51 km") << 2 << double(3.5f + 1.0f * 51 / 100);       // 4.01
    QTest::newRow("76 km") << 3 << double(3.5f + 1.0f * 76 / 100);       // 4.26
    QTest::newRow("102 km, liquide") << 4 << 0.0;
    QTest::newRow("178 km, liquide") << 7 << 0.0;
    QTest::newRow("204 km, solide") << 8 << 5.0;
    QTest::newRow("centre") << 250 << 5.0;
}

void TstOndesS::echantillonnageAvecLiquide()
{
    QFETCH(int, echantillon);
    QFETCH(double, attendu);
    const auto t = tableSDepuisPoints(modeleAvecLiquide());
    QVERIFY(t);
    QCOMPARE(float((*t)[static_cast<std::size_t>(echantillon)]), float(attendu));
    QCOMPARE(estLiquide((*t)[static_cast<std::size_t>(echantillon)]), attendu == 0.0);
}

void TstOndesS::sansCeleriteS_data()
{
    QTest::addColumn<int>("cas");
    QTest::newRow("modèle vide") << 0;
    QTest::newRow("colonne S absente") << 1;
    QTest::newRow("un seul point sans S") << 2;
}

void TstOndesS::sansCeleriteS()
{
    QFETCH(int, cas);
    ModeleCeler m;
    if (cas == 1)
        m = {{0, 6.0f, -1.0f}, {6370, 10.0f, -1.0f}};
    if (cas == 2)
        m = {{0, 6.0f, 3.5f}, {100, 8.0f, -1.0f}, {6370, 10.0f, 5.0f}};
    QVERIFY(!tableSDepuisPoints(m));
}

void TstOndesS::referenceLiquideOuLePNoyau()
{
    const TableV s = tableSReference(kNNoyau);
    const TableV p = tableReference(kNNoyau);
    // The P table's drop to the core is between samples 118 and 119; the point
    // list's liquid starts at 2887 km (sample 114) and ends at 5156 km, just
    // above sample 203 (5172 km). The S table is liquid over 119..202 only.
    QVERIFY(p[118] > 13 && p[119] < 8);
    for (int i = 0; i < kNbEchantillons; ++i)
        QCOMPARE(estLiquide(s[static_cast<std::size_t>(i)]), i >= 119 && i <= 202);
    QCOMPARE(float(s[0]), 3.72f);
    QCOMPARE(float(s[1]), 4.71f);  // 25 km, the second point
    // Samples 114..118 keep the mantle's deepest S, that of sample 113
    // (2879 km): 6.56 + 0.67 x 1529 / 1536 = 7.2270.
    QVERIFY(std::abs(s[113] - 7.2270) < 1e-4);
    QCOMPARE(s[118], s[113]);
    // The inner core: 3.46 + 0.01 x 15 / 214 at 5172 km.
    QVERIFY(std::abs(s[203] - 3.4607) < 1e-4);
}

QTEST_APPLESS_MAIN(TstOndesS)
#include "tst_ondess.moc"
