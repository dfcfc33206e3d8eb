#include "core/globe/faisceaurais.h"
#include "core/globe/section.h"

#include <QtTest>
#include <cmath>
#include <numbers>

using namespace vellaro;

class TstFaisceauS : public QObject {
    Q_OBJECT
private slots:
    void uniformeCordesALaCeleriteS_data();
    void uniformeCordesALaCeleriteS();
    void liquideArreteLeRai();
    void ombreAuDelaDuLiquide();
    void tablesTracables_data();
    void tablesTracables();

private:
    static FaisceauRais faisceau(const TableV& t, int n)
    {
        return FaisceauRais(n, std::numbers::pi / 2, std::numbers::pi / 4, 6370, 5, t[0],
                            geometrieSection(500, 500, 20, 6370), kCouleurOndeS);
    }
    static TableV uniforme(double v)
    {
        TableV t;
        t.fill(v);
        return t;
    }
    // Solid at 4 km/s down to sample 99, liquid from sample 100 (2548 km)
    // to the centre: the top of the liquid is 6370 - 99.5 x 25.48 = 3834.74 km
    // from the centre.
    static TableV noyauLiquide()
    {
        TableV t = uniforme(4.0);
        for (int i = 100; i < kNbEchantillons; ++i)
            t[static_cast<std::size_t>(i)] = 0.0;
        return t;
    }
};

void TstFaisceauS::uniformeCordesALaCeleriteS_data()
{
    QTest::addColumn<int>("degres");
    for (int d : {30, 60, 90, 120, 150})
        QTest::newRow(qPrintable(QString::number(d))) << d;
}

void TstFaisceauS::uniformeCordesALaCeleriteS()
{
    QFETCH(int, degres);
    // A chord between two points of the surface d degrees apart is
    // 2 x 6370 x sin(d / 2) km long, crossed at 3.72 km/s. Times are whole
    // steps of 5 s, and a degree gathers the rays of +-0.5 degree: at most
    // 15 s apart at these distances.
    const std::vector<std::int32_t> temps = tempsParcours(uniforme(3.72), 401);
    const double attendu = 2 * 6370 * std::sin(degres * std::numbers::pi / 360) / 3.72;
    const int t = temps[static_cast<std::size_t>(degres)];
    QVERIFY2(std::abs(t - attendu) <= 20, qPrintable(QStringLiteral("%1 s, attendu %2 s").arg(t).arg(attendu)));
}

void TstFaisceauS::liquideArreteLeRai()
{
    const TableV t = noyauLiquide();
    FaisceauRais f = faisceau(t, 201);
    // Ray 100 leaves pi/402 from the vertical: it goes straight down to the liquid.
    Visite derniere;
    int visites = 0;
    while (!f.FinTrac[100]) {
        derniere = f.visite(100, t);
        QVERIFY(++visites < 1000);
    }
    QVERIFY(f.ArreteLiquide[100]);
    QVERIFY(std::abs(f.RRT[100] - 3834.74) < 0.01);
    QVERIFY(std::isnan(f.tempsClasses()[100]));
    // Its last segment in the S colour, cut at the liquid, then the white mark.
    QCOMPARE(derniere.nombre, 2);
    QCOMPARE(derniere.segments[0].couleur, kCouleurOndeS);
    QCOMPARE(derniere.segments[1].couleur, 0xFFFFFFFFu);
    // The mark lies across the boundary, 3834.74 x 230 / 6370 = 138.5 px from the centre.
    const Segment& m = derniere.segments[1];
    const double r1 = std::hypot(m.x1 - 250, m.y1 - 250), r2 = std::hypot(m.x2 - 250, m.y2 - 250);
    QVERIFY(std::min(r1, r2) < 138.5 && std::max(r1, r2) > 138.5);
    // Only the steps that ended in the solid count: 126 steps of 20 km
    // (4 km/s x 5 s) stay above the liquid's top, 2535.26 km deep.
    QCOMPARE(f.DeltaT[100], 5.0 * std::floor((6370 - 3834.74) / 20.0));
}

void TstFaisceauS::ombreAuDelaDuLiquide()
{
    const TableV t = noyauLiquide();
    FaisceauRais f = faisceau(t, 201);
    while (!f.termine())
        f.avance(t);
    // A straight ray misses the liquid when it passes above 3834.74 km, that is
    // when it leaves more than asin(3834.74 / 6370) = 37.01 degrees from the
    // vertical, and it lands at 180 - 2 x 37.01 = 105.97 degrees at most.
    const std::vector<std::int32_t> temps =
        tempsParDistance(f.Angle, f.tempsClasses(), 201, std::numbers::pi / 4);
    for (int d = 107; d <= 180; ++d)
        QCOMPARE(temps[static_cast<std::size_t>(d)], -1);
    QVERIFY(temps[60] > 0 || temps[61] > 0);
    // The fan is sparse (rays 1.8 degrees apart here), yet only the liquid's
    // shadow is one.
    const std::vector<ZoneOmbreDegres> zones = zonesOmbre(f, std::numbers::pi / 4);
    QCOMPARE(int(zones.size()), 1);
    QVERIFY2(zones[0].debut >= 104 && zones[0].debut <= 107, qPrintable(QString::number(zones[0].debut)));
    QCOMPARE(zones[0].fin, 180);
}

void TstFaisceauS::tablesTracables_data()
{
    QTest::addColumn<int>("cas");
    QTest::addColumn<bool>("p");
    QTest::addColumn<bool>("s");
    QTest::newRow("noyau liquide") << 0 << false << true;
    QTest::newRow("surface liquide") << 1 << false << false;
    QTest::newRow("célérité négative") << 2 << false << false;
    QTest::newRow("solide partout") << 3 << true << true;
}

void TstFaisceauS::tablesTracables()
{
    QFETCH(int, cas);
    QFETCH(bool, p);
    QFETCH(bool, s);
    TableV t = cas == 3 ? uniforme(4.0) : noyauLiquide();
    if (cas == 1)
        t[0] = 0.0;
    if (cas == 2)
        t[50] = -4.0;
    QCOMPARE(tableTracable(t, Onde::P), p);
    QCOMPARE(tableTracable(t, Onde::S), s);
}

QTEST_APPLESS_MAIN(TstFaisceauS)
#include "tst_faisceau_s.moc"
