#include "core/globe/faisceaurais.h"
#include "core/globe/refraction.h"
#include "core/model/reference.h"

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
    void celeriteDemesureeTermine_data();
    void celeriteDemesureeTermine();
    void pasGeometrique_data();
    void pasGeometrique();
    void reflexionTotale();
    void refraction_data();
    void refraction();
    void invariantDeSnell();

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
    QVERIFY(f.visite(0, t).vide());
    QVERIFY(f.FinTrac[0]);
    QCOMPARE(f.DeltaT[0], 0.0);
    QCOMPARE(f.Fin, 1);
    QVERIFY(f.visite(0, t).vide());  // a finished ray is only visited
    QCOMPARE(f.Fin, 1);
}

void TstFaisceau::milieuHomogeneCordesDroites()
{
    const TableV t = uniforme(6.72);
    FaisceauRais f = faisceau(t, 201);
    // Nothing refracts a ray in a uniform table: the near-vertical ray is a
    // chord through the centre, 2 x 6370 km long, at 33.6 km a step.
    int pas = 0;
    while (!f.FinTrac[100]) {
        f.visite(100, t);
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
    const auto t = tempsParDistance({angles.begin(), angles.end()}, {temps.begin(), temps.end()}, 5,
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
    QTest::newRow("1000 km/s") << 1000.0 << true;
    QTest::newRow("au-dela de 1000 km/s") << 1000.5 << false;
    QTest::newRow("3e303") << 3e303 << false;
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
    while (!f.termine())
        for (int i = 0; i < 3; ++i)
            f.visite(i, t);
    QVERIFY(!f.Abandonne[0]);
    QVERIFY(f.Abandonne[1] && f.Abandonne[2]);
    QCOMPARE(f.NbPas[1], FaisceauRais::kMaxPas);
    QVERIFY(std::isnan(f.tempsClasses()[1]));
    const auto temps = tempsParDistance(f.Angle, f.tempsClasses(), 3, std::numbers::pi / 4);
    QVERIFY(std::all_of(temps.begin(), temps.end(), [](int v) { return v == -1; }));
}

void TstFaisceau::celeriteDemesureeTermine_data()
{
    QTest::addColumn<double>("valeur");
    QTest::newRow("3e303") << 3e303;
    QTest::newRow("1e306") << 1e306;
    QTest::newRow("max") << std::numeric_limits<double>::max();
}

void TstFaisceau::celeriteDemesureeTermine()
{
    // Samples this large overflow the law of cosines: the radius becomes NaN,
    // which passes neither end test. Every ray must still end, the broken ones
    // unclassified.
    QFETCH(double, valeur);
    const TableV t = uniforme(valeur);
    FaisceauRais f = faisceau(t, 41);
    std::int64_t visites = 0;
    while (!f.termine() && visites < 41LL * 2 * FaisceauRais::kMaxPas)
        for (int i = 0; i < 41; ++i, ++visites)
            f.visite(i, t);
    QVERIFY(f.termine());
    QVERIFY(std::any_of(f.Abandonne.begin(), f.Abandonne.end(), [](bool b) { return b; }));
    const auto temps = tempsParDistance(f.Angle, f.tempsClasses(), 41, std::numbers::pi / 4);
    QVERIFY(std::all_of(temps.begin(), temps.end(), [](int v) { return v >= -1 && v < 100000; }));
}

void TstFaisceau::pasGeometrique_data()
{
    QTest::addColumn<double>("rayon");
    QTest::addColumn<double>("incidence");
    QTest::addColumn<double>("longueur");
    QTest::addColumn<double>("tolerance");  // radians
    QTest::newRow("descendant") << 6000.0 << 0.4 << 33.6 << 1e-9;
    QTest::newRow("montant") << 3000.0 << 2.5 << 33.6 << 1e-9;
    QTest::newRow("vers les angles decroissants") << 5000.0 << -0.9 << 50.0 << 1e-9;
    // Passing within a segment of the centre: the antipode branch puts the end
    // on the far side. The law of sines cannot tell on which side of the
    // diameter it lies, so the end is mirrored across it, by 2 x (0.01 +
    // asin(0.1 / 23.6)) = 0.028 rad here; the radius stays exact.
    QTest::newRow("par le centre") << 10.0 << 0.01 << 33.6 << 0.03;
    QTest::newRow("par le centre, autre cote") << 20.0 << -0.005 << 33.6 << 0.03;
}

void TstFaisceau::pasGeometrique()
{
    // One step in a uniform table against plain vector geometry: the end
    // point, its polar angle and the incidence there.
    QFETCH(double, rayon);
    QFETCH(double, incidence);
    QFETCH(double, longueur);
    QFETCH(double, tolerance);
    const double v = longueur / 5;
    const TableV t = uniforme(v);
    FaisceauRais f = faisceau(t, 3);
    const double A = 0.7;
    f.RRT[1] = rayon;
    f.IncidR[1] = incidence;
    f.Angle[1] = A;
    f.visite(1, t);

    const double erx = std::sin(A), ery = std::cos(A);  // outward radial
    const double etx = std::cos(A), ety = -std::sin(A); // increasing polar angle
    const double dx = -std::cos(incidence) * erx + std::sin(incidence) * etx;
    const double dy = -std::cos(incidence) * ery + std::sin(incidence) * ety;
    const double x = rayon * erx + longueur * dx, y = rayon * ery + longueur * dy;
    const double r = std::hypot(x, y);
    const double angle = std::atan2(x, y);
    const double e2x = x / r, e2y = y / r;
    const double incid = std::atan2(dx * e2y - dy * e2x, -(dx * e2x + dy * e2y));
    auto memeAngle = [&](double a, double b) {
        return std::abs(std::remainder(a - b, 2 * std::numbers::pi)) < tolerance;
    };
    QVERIFY(qAbs(f.RRT[1] - r) < 1e-9 * rayon);
    QVERIFY2(memeAngle(f.Angle[1], angle), qPrintable(QString::number(f.Angle[1] - angle)));
    QVERIFY2(memeAngle(f.IncidR[1], incid), qPrintable(QString::number(f.IncidR[1] - incid)));
    QCOMPARE(f.DeltaT[1], 5.0);
}

void TstFaisceau::reflexionTotale()
{
    // 6 km/s down to sample 10, 20 km/s below: a ray at 0.6 rad meets
    // sin(i) x 20/6 > 1 and turns back, the sine of its incidence kept.
    TableV t = uniforme(6.0);
    for (int k = 11; k <= 250; ++k)
        t[k] = 20.0;
    FaisceauRais f = faisceau(t, 3);
    f.RRT[1] = 6370 - 250;  // sample 10 (254.8 km) is the nearest
    f.IncidR[1] = 0.6;
    f.DZRR[1] = 30;
    f.visite(1, t);
    QVERIFY(f.IncidR[1] > std::numbers::pi / 2);  // now heading outwards
    QVERIFY(std::sin(f.IncidR[1]) > std::sin(0.6));  // law of sines: larger at smaller radius
    QCOMPARE(f.NRR1[1], 20.0);
    // It never goes deeper and comes back up.
    while (!f.FinTrac[1]) {
        f.visite(1, t);
        QVERIFY(f.RRT[1] > 6370 - 300);
    }
    QVERIFY(!f.Abandonne[1]);
}

void TstFaisceau::refraction_data()
{
    // Snell's law keeps sin(i) / v; the new incidence must also stay on the
    // ray's side and keep it going up or down. The LVZ fan only leaves to the
    // right and keeps the plain arcsine for a left upgoing ray.
    constexpr double pi = std::numbers::pi;
    QTest::addColumn<double>("incid");
    QTest::addColumn<double>("v1");
    QTest::addColumn<double>("v2");
    QTest::addColumn<bool>("deuxCotes");
    QTest::addColumn<double>("bas");
    QTest::addColumn<double>("haut");
    QTest::newRow("descendant") << 0.4 << 6.0 << 8.0 << true << 0.0 << pi / 2;
    QTest::newRow("montant") << 2.5 << 8.0 << 6.0 << true << pi / 2 << pi;
    QTest::newRow("descendant a gauche") << -0.4 << 6.0 << 8.0 << true << -pi / 2 << 0.0;
    QTest::newRow("montant a gauche") << -2.5 << 8.0 << 6.0 << true << -pi << -pi / 2;
    QTest::newRow("montant a gauche, lvz") << -2.5 << 8.0 << 6.0 << false << -pi / 2 << 0.0;
}

void TstFaisceau::refraction()
{
    QFETCH(double, incid);
    QFETCH(double, v1);
    QFETCH(double, v2);
    QFETCH(bool, deuxCotes);
    QFETCH(double, bas);
    QFETCH(double, haut);
    const double r =
        refracte(incid, v1, v2, deuxCotes ? CotesFaisceau::Deux : CotesFaisceau::Droite);
    QVERIFY2(r > bas && r < haut, qPrintable(QString::number(r)));
    QVERIFY(std::abs(std::sin(r) / v2 - std::sin(incid) / v1) < 1e-12);
    // Equal velocities leave the ray alone; beyond the critical angle it turns
    // back, the angle to the radius kept.
    QCOMPARE(refracte(incid, v1, v1, CotesFaisceau::Deux), incid);
    QCOMPARE(refracte(0.6, 6.0, 20.0, CotesFaisceau::Droite), std::numbers::pi - 0.6);
}

void TstFaisceau::invariantDeSnell()
{
    // In a layered sphere r sin(i) / v is constant along a ray: straight
    // segments keep r sin(i), refraction keeps sin(i) / v. Checked on the way
    // down, before the first turn (a total reflection swaps the velocity).
    const TableV t = tableReference(119);
    FaisceauRais f = faisceau(t, 201);
    for (int i : {40, 60, 80, 95}) {
        const double p = std::abs(6370 * std::sin(f.IncidR[i]) / t[0]);
        int refractions = 0;
        double v = f.NRR1[i];
        while (!f.FinTrac[i] && std::abs(f.IncidR[i]) < std::numbers::pi / 2) {
            f.visite(i, t);
            if (f.NRR1[i] != v) {
                ++refractions;
                v = f.NRR1[i];
            }
            if (std::abs(f.IncidR[i]) < std::numbers::pi / 2) {
                const double q = std::abs(f.RRT[i] * std::sin(f.IncidR[i]) / f.NRR1[i]);
                QVERIFY2(std::abs(q - p) < 1e-9 * p, qPrintable(QString("rai %1").arg(i)));
            }
        }
        QVERIFY2(refractions > 3, qPrintable(QString("rai %1").arg(i)));
    }
}

QTEST_MAIN(TstFaisceau)
#include "tst_faisceau.moc"
