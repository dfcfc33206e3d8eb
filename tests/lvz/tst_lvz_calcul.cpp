// The LVZ window's computation: profile table and drawing, view geometry,
// ray fan and mouse read-out values.

#include "core/lvz/faisceaulvz.h"
#include "core/lvz/profil.h"
#include "core/lvz/surface.h"
#include "core/raster/draw.h"
#include "core/raster/traceur.h"

#include <QtTest>
#include <limits>
#include <numbers>

using namespace vellaro;

namespace {

bool estBlanc(QRgb c) { return qRed(c) > 200 && qGreen(c) > 200 && qBlue(c) > 200; }
bool estRouge(QRgb c) { return qRed(c) > 100 && qGreen(c) < 60 && qBlue(c) < 60; }

float at(const std::vector<float>& V, int i) { return V[static_cast<std::size_t>(i)]; }

// Rays reaching the surface between `de` and `a` km from the strip's left edge.
int raisEntre(int dv, int de, int a)
{
    const auto V = calculeProfilLvz(dv, 100);
    const auto g = calculeGeometrieLvz(kLargeurSurfGlobe, kHauteurSurfGlobe);
    FaisceauLvz f(V, g, 10, 800);
    f.acheve();
    int n = 0;
    for (int i = 0; i < f.nombreRais(); ++i) {
        const double km = (f.angleRai(i) + g.Ang2) * kRTLvz;
        n += f.atteintSurface(i) && km >= de && km < a;
    }
    return n;
}

} // namespace

class TstLvzCalcul : public QObject {
    Q_OBJECT
private slots:
    void profilBase_data();
    void profilBase();
    void zone_data();
    void zone();
    void profilDessine();
    void geometrie();
    void globeVide();
    void foyer_data();
    void foyer();
    void rai0();
    void cordesDroitesTableUniforme();
    void snellDeuxCouches();
    void tableCasseeTermine_data();
    void tableCasseeTermine();
    void zoneOmbre_data();
    void zoneOmbre();
    void lecture_data();
    void lecture();
};

// The three-piece law, whatever the settings when there is no change.
void TstLvzCalcul::profilBase_data()
{
    QTest::addColumn<int>("p");
    QTest::addColumn<int>("depth");
    QTest::addColumn<double>("v");
    QTest::newRow("surface") << 100 << 0 << 3.05;
    QTest::newRow("10 km") << 100 << 10 << 5.8;
    QTest::newRow("crust end") << 5 << 18 << 8.0;
    QTest::newRow("mantle top") << 300 << 19 << 8.0042183;
    QTest::newRow("696 km") << 100 << 696 << 10.86;
    QTest::newRow("697 km") << 5 << 697 << 10.8618154;
    QTest::newRow("bottom") << 100 << 1600 << 12.5011077;
}

void TstLvzCalcul::profilBase()
{
    QFETCH(int, p);
    QFETCH(int, depth);
    QFETCH(double, v);
    const auto V = calculeProfilLvz(0, p);
    QCOMPARE(V.size(), std::size_t(kProfMaxLvz + 1));
    QVERIFY2(std::fabs(at(V, depth) - v) < 1e-5, qPrintable(QString::number(at(V, depth), 'g', 9)));
}

// Change against the base profile at given depths.
void TstLvzCalcul::zone_data()
{
    QTest::addColumn<int>("dv");
    QTest::addColumn<int>("p");
    QTest::addColumn<QList<int>>("depths");
    QTest::addColumn<QList<double>>("deltas");
    QTest::newRow("start settings")
        << -60 << 100 << QList<int>{95, 96, 97, 98, 99, 100, 101, 499, 500, 1000}
        << QList<double>{0, -0.12, -0.24, -0.36, -0.48, -0.60, -0.5985, -0.0015, 0, 0};
    QTest::newRow("deepest zone ends in third segment")
        << -60 << 300 << QList<int>{295, 296, 300, 699, 700}
        << QList<double>{0, -0.12, -0.6, -0.0015, 0};
    // A shallow zone leaves the crust ending at 19 km.
    QTest::newRow("shallowest zone")
        << -60 << 5 << QList<int>{0, 1, 5, 10, 18, 19, 405}
        << QList<double>{0, -0.12, -0.6, -0.5925, -0.5805, -0.579, 0};
    QTest::newRow("fast zone") << 100 << 20 << QList<int>{15, 20, 21, 420}
                               << QList<double>{0, 1.0, 0.9975, 0};
}

void TstLvzCalcul::zone()
{
    QFETCH(int, dv);
    QFETCH(int, p);
    QFETCH(QList<int>, depths);
    QFETCH(QList<double>, deltas);
    const auto base = calculeProfilLvz(0, p);
    const auto V = calculeProfilLvz(dv, p);
    for (int k = 0; k < depths.size(); ++k) {
        const double d = double(at(V, depths[k])) - at(base, depths[k]);
        QVERIFY2(std::fabs(d - deltas[k]) < 1e-5,
                 qPrintable(QStringLiteral("depth %1: %2").arg(depths[k]).arg(d)));
    }
}

void TstLvzCalcul::profilDessine()
{
    QImage lvz, sans;
    traceProfilLvz(lvz, 252, 265, calculeProfilLvz(-60, 100));
    traceProfilLvz(sans, 252, 265, calculeProfilLvz(0, 100));
    QCOMPARE(lvz.size(), QSize(252, 265));
    const int MargeB = textSize(rasterFont(defaultFamily(), 8), QStringLiteral("Célérité")).height() + 20;
    const int HautV = 265 - MargeB;
    QCOMPARE(lvz.pixel(250, 263), 0xFF000000u);
    QVERIFY(estBlanc(lvz.pixel(30, MargeB + 50)));       // depth axis
    QVERIFY(estBlanc(lvz.pixel(26, 265 - 8)));            // its arrowhead, end pixel included
    QVERIFY(estBlanc(lvz.pixel(120, MargeB)));            // velocity axis
    QVERIFY(estBlanc(lvz.pixel(30 + 59, MargeB - 4)));    // the "4" tick, end pixel included
    // The curve at 100 km: 7.75 km/s with the zone, 8.35 without.
    const int y = MargeB + qRound(100.0 * HautV / 1601);
    QVERIFY(estBlanc(lvz.pixel(145, y)));
    QCOMPARE(sans.pixel(145, y), 0xFF000000u);
    QVERIFY(estBlanc(sans.pixel(154, y)));
}

void TstLvzCalcul::geometrie()
{
    const auto g = calculeGeometrieLvz(892, 316);
    QCOMPARE(g.MargeGG, 35);
    QCOMPARE(g.LargG, 857);
    QCOMPARE(g.R2, 1973);
    QCOMPARE(g.XCentreC, 463);
    QCOMPARE(g.YCentreC, 1980);
    QVERIFY(std::fabs(g.Ang2 - 0.216878) < 1e-5);
    QCOMPARE(g.Zoom, float(316 / 1020.0));
}

void TstLvzCalcul::globeVide()
{
    QImage b;
    traceGlobeLvz(b, calculeGeometrieLvz(892, 316));
    QCOMPARE(b.size(), QSize(892, 316));
    QCOMPARE(b.pixel(463, 2), 0xFF0000FFu);   // sky above the middle of the arc
    QCOMPARE(b.pixel(463, 12), 0xFF000000u);  // Earth just below it
    QCOMPARE(b.pixel(5, 50), 0xFF0000FFu);    // sky at the left side
    // Depth scale from (35, 53) with ticks from (42, 83) to (88, 295).
    QVERIFY(estBlanc(b.pixel(35, 53)));
    QVERIFY(estBlanc(b.pixel(40, 83)));
    QVERIFY(estBlanc(b.pixel(86, 295)));
    QCOMPARE(b.pixel(40, 90), 0xFF000000u);
}

void TstLvzCalcul::foyer_data()
{
    QTest::addColumn<int>("profondeur");
    QTest::addColumn<QPoint>("pixel");
    QTest::newRow("0 km") << 0 << QPoint(43, 52);
    QTest::newRow("10 km") << 10 << QPoint(43, 55);
    QTest::newRow("100 km") << 100 << QPoint(49, 82);
}

void TstLvzCalcul::foyer()
{
    QFETCH(int, profondeur);
    QFETCH(QPoint, pixel);
    const auto g = calculeGeometrieLvz(892, 316);
    const auto V = calculeProfilLvz(-60, 100);
    const FaisceauLvz f(V, g, profondeur, 100);
    QCOMPARE(QPoint(f.Foyer.XF, f.Foyer.YF), pixel);
    QCOMPARE(f.dernierPoint(0), pixel);
    QCOMPARE(f.incidence(1), std::numbers::pi / 100);
}

void TstLvzCalcul::rai0()
{
    const auto g = calculeGeometrieLvz(892, 316);
    const auto V = calculeProfilLvz(-60, 100);
    QImage b;
    traceGlobeLvz(b, g);
    FaisceauLvz f(V, g, 10, 800);
    TraceurLignes traceur(b);
    acheveEnTracant(f, traceur);
    QCOMPARE(f.incidence(0), 0.0);
    QVERIFY(!f.atteintSurface(0));
    QVERIFY(f.dernierPoint(0).y() > 316);
    // On the radius through the focus, down to the bottom edge.
    const double A0 = f.A0;
    for (int y : {100, 200, 315}) {
        const int x = qRound(g.XCentreC - (g.YCentreC - y) * std::tan(-A0));
        QVERIFY2(estRouge(b.pixel(x, y)), qPrintable(QStringLiteral("(%1, %2)").arg(x).arg(y)));
    }
}

// Steps of one ray in the globe's plane, in km from the centre: the focus,
// then the end of every step, until the ray ends.
struct Pas {
    double x, y, rayon, incidence;
};

std::vector<Pas> pasDuRai(FaisceauLvz& f, int i)
{
    std::vector<Pas> pas;
    auto note = [&] {
        const double r = f.rayonRai(i), a = f.angleRai(i);
        pas.push_back({r * std::sin(a), r * std::cos(a), r, f.incidence(i)});
    };
    note();
    while (!f.fini(i)) {
        f.visite(i);
        note();
    }
    return pas;
}

void TstLvzCalcul::cordesDroitesTableUniforme()
{
    // At 8 km/s everywhere every ray is a straight line from the focus, walked
    // 8 km a second: the n-th point lies 8n km along the first direction.
    const std::vector<float> V(700, 8.0f);
    const auto g = calculeGeometrieLvz(kLargeurSurfGlobe, kHauteurSurfGlobe);
    FaisceauLvz f(V, g, 10, 8);
    for (int i : {1, 2, 3, 5, 7}) {
        const std::vector<Pas> pas = pasDuRai(f, i);
        QVERIFY(pas.size() > 2);
        // The first direction: the incidence from the downward radius, turned
        // toward growing polar angles.
        const double a0 = f.A0, th = i * std::numbers::pi / 8;
        const double dx = -std::cos(th) * std::sin(a0) + std::sin(th) * std::cos(a0);
        const double dy = -std::cos(th) * std::cos(a0) - std::sin(th) * std::sin(a0);
        for (std::size_t n = 1; n < pas.size(); ++n) {
            const double ex = pas[0].x + 8.0 * n * dx, ey = pas[0].y + 8.0 * n * dy;
            QVERIFY2(std::hypot(pas[n].x - ex, pas[n].y - ey) < 1e-6,
                     qPrintable(QStringLiteral("rai %1, pas %2").arg(i).arg(n)));
        }
    }
}

void TstLvzCalcul::snellDeuxCouches()
{
    // 6 km/s down to 50 km, 8 km/s below (the table is sampled every km, so
    // the interface sits at 50.5 km). Each one-second step is as long as the
    // velocity where it starts, and r·sin(i)/v, the ray parameter of a sphere,
    // is the same on both sides of the interface.
    std::vector<float> V(700, 8.0f);
    std::fill(V.begin(), V.begin() + 51, 6.0f);
    const auto vitesse = [](double rayon) { return kRTLvz - rayon < 50.5 ? 6.0 : 8.0; };
    const auto g = calculeGeometrieLvz(kLargeurSurfGlobe, kHauteurSurfGlobe);
    FaisceauLvz f(V, g, 10, 8);
    for (int i : {1, 2}) {  // steep enough to cross the interface
        const std::vector<Pas> pas = pasDuRai(f, i);
        int sousInterface = 0;
        const double p0 = pas[0].rayon * std::sin(pas[0].incidence) / 6.0;
        for (std::size_t n = 1; n + 1 < pas.size(); ++n) {
            const double corde = std::hypot(pas[n].x - pas[n - 1].x, pas[n].y - pas[n - 1].y);
            QVERIFY2(std::fabs(corde - vitesse(pas[n - 1].rayon)) < 1e-6,
                     qPrintable(QStringLiteral("rai %1, pas %2 : %3 km").arg(i).arg(n).arg(corde)));
            const double p = pas[n].rayon * std::sin(pas[n].incidence) / vitesse(pas[n].rayon);
            QVERIFY2(std::fabs(p - p0) < 1e-9 * p0,
                     qPrintable(QStringLiteral("rai %1, pas %2").arg(i).arg(n)));
            sousInterface += vitesse(pas[n].rayon) == 8.0;
        }
        QVERIFY(sousInterface > 5);
    }
}

void TstLvzCalcul::tableCasseeTermine_data()
{
    QTest::addColumn<float>("valeur");
    QTest::newRow("nulle") << 0.0f;  // a ray that cannot advance
    QTest::newRow("NaN") << std::numeric_limits<float>::quiet_NaN();
    QTest::newRow("enorme") << std::numeric_limits<float>::max();
}

void TstLvzCalcul::tableCasseeTermine()
{
    // The window only builds sound tables; the engine must end on any other.
    QFETCH(float, valeur);
    auto V = calculeProfilLvz(-60, 100);
    std::fill(V.begin() + 50, V.begin() + 150, valeur);
    FaisceauLvz f(V, calculeGeometrieLvz(kLargeurSurfGlobe, kHauteurSurfGlobe), 10, 100);
    for (std::int64_t visites = 0; !f.termine() && visites < 100LL * 2 * FaisceauLvz::kMaxPas;
         ++visites)
        f.visite(static_cast<int>(visites % 100));
    QVERIFY(f.termine());
}

// The zone's shadow: hardly a ray between 1200 and 1500 km with the start
// settings, and rays all along it without the zone.
void TstLvzCalcul::zoneOmbre_data()
{
    QTest::addColumn<int>("dv");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::newRow("start settings") << -60 << 0 << 2;
    QTest::newRow("no zone") << 0 << 8 << 800;
}

void TstLvzCalcul::zoneOmbre()
{
    QFETCH(int, dv);
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    const int n = raisEntre(dv, 1200, 1500);
    QVERIFY2(n >= minimum && n <= maximum, qPrintable(QString::number(n)));
    if (dv != 0)
        QVERIFY(raisEntre(dv, 1500, 1600) >= 8);  // they crowd just beyond
}

void TstLvzCalcul::lecture_data()
{
    QTest::addColumn<QPoint>("pixel");
    QTest::addColumn<double>("angle");
    QTest::addColumn<int>("distance");
    QTest::addColumn<int>("profondeur");
    QTest::newRow("surface middle") << QPoint(463, 7) << 12.43 << 1382 << 0;
    QTest::newRow("302 km deep") << QPoint(463, 100) << 12.43 << -1 << 302;
    QTest::newRow("well above ground") << QPoint(463, 0) << -1.0 << -1 << -1;
    for (int y : {0, 53, 150, 315})
        QTest::addRow("left column y=%d", y) << QPoint(35, y) << -1.0 << -1 << -1;
}

void TstLvzCalcul::lecture()
{
    QFETCH(QPoint, pixel);
    QFETCH(double, angle);
    QFETCH(int, distance);
    QFETCH(int, profondeur);
    const auto l = litSurfaceLvz(calculeGeometrieLvz(892, 316), pixel.x(), pixel.y());
    QVERIFY2(std::fabs(l.AngleDeg - angle) < 0.005, qPrintable(QString::number(l.AngleDeg)));
    QCOMPARE(l.DisteSouris, distance);
    QCOMPARE(l.ProfSouris, profondeur);
}

QTEST_MAIN(TstLvzCalcul)
#include "tst_lvz_calcul.moc"
