// Locating an earthquake: picks whose times were worked out here, from
// straight chords in a sphere of one velocity and from published ak135
// tables, must give back the epicentre and origin they came from.

#include "boule.h"
#include "core/localisation/localisation.h"
#include "core/model/modeleterre.h"
#include "core/sismo/enregistrement.h"

#include <QRandomGenerator>
#include <QtTest>
#include <cmath>

using namespace vellaro;

namespace {

using namespace boule;

// The grid's value at a point, nearest cell.
float valeurGrille(const GrilleMisfit& g, PointGeo p)
{
    // The grid lies on the sphere of geocentric directions.
    const QPointF xy = versEquidistante(geocentrique(g.centre), geocentrique(p));
    const int col = static_cast<int>((xy.x() / g.demiCote + 1) / 2 * g.n);
    const int row = static_cast<int>((1 - xy.y() / g.demiCote) / 2 * g.n);
    if (col < 0 || row < 0 || col >= g.n || row >= g.n)
        return std::numeric_limits<float>::infinity();
    return g.rms[static_cast<std::size_t>(row * g.n + col)];
}

} // namespace

class TstLocalisation : public QObject {
    Q_OBJECT
private slots:
    void geodesie();
    void cordesRetrouventLEpicentre_data();
    void cordesRetrouventLEpicentre();
    void tablesPublieesAk135();
    void refus_data();
    void refus();
    void cerclesEtWadati();
};

void TstLocalisation::geodesie()
{
    // The pole seen from the equator: 90 degrees, due north.
    const DistanceAzimut nord = distanceAzimut({0, 10}, {90, 0});
    QCOMPARE(qRound(nord.distance * 1e6), 90000000);
    QCOMPARE(qRound(nord.azimut * 1e6), 0);
    // Along the equator eastwards: azimuth 90.
    QVERIFY(std::abs(distanceAzimut({0, 170}, {0, -170}).azimut - 90) < 1e-9);
    QVERIFY(std::abs(distanceAzimut({0, 170}, {0, -170}).distance - 20) < 1e-9);
    const PointGeo p = pointADistance({45, 6}, 30, 120);
    QVERIFY(std::abs(distanceAzimut({45, 6}, p).distance - 30) < 1e-9);
    // The small circle's points lie at the radius by the geocentric rule of gcarc.
    for (const PointGeo& q : petitCercle({60, 20}, 12.5, 36))
        QVERIFY2(std::abs(distanceGeocentrique(60, 20, q.latitude, q.longitude) - 12.5) < 1e-6,
                 qPrintable(QString::number(distanceGeocentrique(60, 20, q.latitude, q.longitude))));
    QVERIFY(std::abs(geographique(geocentrique({45, 0})).latitude - 45) < 1e-9);
    const PointGeo c = geocentrique({45, 0});
    QVERIFY(std::abs(c.latitude - versGeocentrique(45)) < 1e-9);
    // One degree is 111.2 km on a sphere of 6370 km.
    QVERIFY(std::abs(kmDeDegres(1) - 111.177) < 0.01);
}

void TstLocalisation::cordesRetrouventLEpicentre_data()
{
    QTest::addColumn<bool>("lointain");
    QTest::addColumn<double>("profondeur");
    QTest::addColumn<double>("bruit");
    QTest::newRow("régional, 10 km") << false << 10.0 << 0.0;
    QTest::newRow("régional, 10 km, pointés à ±0,5 s") << false << 10.0 << 0.5;
    QTest::newRow("lointain, 30 km") << true << 30.0 << 0.0;
    QTest::newRow("lointain, 30 km, pointés à ±0,5 s") << true << 30.0 << 0.5;
}

void TstLocalisation::cordesRetrouventLEpicentre()
{
    QFETCH(bool, lointain);
    QFETCH(double, profondeur);
    QFETCH(double, bruit);
    const PointGeo vrai = lointain ? PointGeo{0.215, 127.354} : PointGeo{45.9, 6.6};
    const auto pointes = lointain ? pointesBoule(kHalmahera, vrai, profondeur, bruit)
                                  : pointesBoule(kAlpes, vrai, profondeur, bruit);
    const TablesTemps tables = tablesTemps(modeleBoule(), profondeur);
    const auto l = localise(pointes, tables);
    QVERIFY(l);
    const double ecartKm = km(l->epicentre, vrai);
    const double ecartOrigine = std::abs(l->origine - kOrigine);
    const QString quoi = QStringLiteral("%1 km, origine %2 s, rms %3 s").arg(ecartKm).arg(ecartOrigine).arg(l->rms);
    qInfo("%s", qPrintable(quoi));
    if (bruit == 0) {
        QVERIFY2(lointain ? angleEntre(l->epicentre, vrai) < 0.1 : ecartKm < 5, qPrintable(quoi));
        QVERIFY2(ecartOrigine < (lointain ? 0.5 : 0.3), qPrintable(quoi));
        QVERIFY2(l->rms < 0.05, qPrintable(quoi));
    } else {
        // A few times the picks' error, in time and in the distance P covers meanwhile.
        QVERIFY2(ecartOrigine < 3 * bruit, qPrintable(quoi));
        QVERIFY2(ecartKm < 3 * bruit * kVp * (lointain ? 4 : 1), qPrintable(quoi));
    }
    QCOMPARE(l->nbPointes, 16);
    QCOMPARE(l->nbStations, 8);
    QCOMPARE(static_cast<int>(l->residus.size()), 16);
    // The shaded region holds the true epicentre, and is no wider than the station network.
    QVERIFY2(valeurGrille(l->region, vrai) <= l->region.seuil, qPrintable(quoi));
    QVERIFY(l->region.demiCote < (lointain ? 20 : 2));
}

void TstLocalisation::tablesPublieesAk135()
{
    // Published ak135 times for a surface focus (Kennett 2005 tables): P at
    // 30, 60 and 90 degrees 370.3, 608.3 and 781.4 s; S at 30 degrees 669.1 s.
    ModeleTerre terre;
    QVERIFY(litModeleTerre(QStringLiteral("modeles/ak135.tvel"), terre));
    const TablesTemps tables = tablesTemps(modeleDepuisTerre(terre), 0);
    // Epicentre on the equator, where geocentric and geographic latitudes agree;
    // stations placed along meridians and the equator at the tables' distances.
    const PointGeo vrai{0, 100};
    const auto station = [](const char* code, char phase, double latc, double lon, double t) {
        return PointeLocalisation{QString::fromLatin1(code), phase, kOrigine + t, {versGeographique(latc), lon}};
    };
    const std::vector<PointeLocalisation> pointes = {
        station("N30", 'P', 30, 100, 370.3),  station("N30", 'S', 30, 100, 669.1),
        station("E60", 'P', 0, 160, 608.3),   station("S90", 'P', -90, 0, 781.4),
        station("W30", 'P', 0, 70, 370.3),    station("W30", 'S', 0, 70, 669.1),
    };
    const auto l = localise(pointes, tables);
    QVERIFY(l);
    qInfo("%g degrees, origin %g s", angleEntre(l->epicentre, vrai), l->origine - kOrigine);
    QVERIFY2(angleEntre(l->epicentre, vrai) < 0.1 && std::abs(l->origine - kOrigine) < 0.5,
             qPrintable(QStringLiteral("%1 %2, origine %3").arg(l->epicentre.latitude).arg(l->epicentre.longitude)
                            .arg(l->origine - kOrigine)));
}

void TstLocalisation::refus_data()
{
    QTest::addColumn<int>("nbStations");
    QTest::addColumn<bool>("avecS");
    QTest::addColumn<bool>("modeleSansS");
    QTest::addColumn<QString>("attendu");
    QTest::newRow("deux stations") << 2 << true << false << "il y en a 4 à 2 stations.";
    QTest::newRow("trois P seuls") << 3 << false << false << "il y en a 3 à 3 stations.";
    QTest::newRow("modèle sans S") << 3 << true << true << "les pointés S ne comptent pas.";
    QTest::newRow("aucun") << 0 << true << false << "il n'y en a aucun.";
}

void TstLocalisation::refus()
{
    QFETCH(int, nbStations);
    QFETCH(bool, avecS);
    QFETCH(bool, modeleSansS);
    QFETCH(QString, attendu);
    ModeleExact m = modeleBoule();
    if (modeleSansS)
        for (PointTerre& p : m.points)
            p.celeriteS = -1;
    const TablesTemps tables = tablesTemps(m, 10);
    std::vector<PointeLocalisation> pointes;
    for (int i = 0; i < nbStations; ++i) {
        pointes.push_back({QString::number(i), 'P', kOrigine + 30 + i, {45.0 + i, 6}});
        if (avecS)
            pointes.push_back({QString::number(i), 'S', kOrigine + 50 + i, {45.0 + i, 6}});
    }
    const QString refus = refusLocalisation(pointes, tables);
    QVERIFY2(refus.startsWith(QStringLiteral("Pour localiser le séisme, il faut des pointés à au moins trois stations")),
             qPrintable(refus));
    QVERIFY2(refus.endsWith(attendu), qPrintable(refus));
    QVERIFY(!localise(pointes, tables));
    // A model that gives no time at all is named as such.
    QVERIFY(refusLocalisation(pointes, tablesTemps(ModeleExact{}, 10)).contains(QStringLiteral("10 km")));
}

void TstLocalisation::cerclesEtWadati()
{
    // In the sphere of one velocity from a surface focus, S - P = L (1/vs - 1/vp)
    // with L = 2 R sin(delta / 2): 40 s is L = 426.67 km, delta = 3.8387 degrees.
    const std::vector<PointeLocalisation> pointes = {
        {QStringLiteral("A"), 'P', kOrigine + 53.33, {45, 6}}, {QStringLiteral("A"), 'S', kOrigine + 93.33, {45, 6}},
        {QStringLiteral("B"), 'P', kOrigine + 20, {46, 7}},    {QStringLiteral("B"), 'S', kOrigine + 35, {46, 7}},
        {QStringLiteral("C"), 'P', kOrigine + 40, {44, 8}},
    };
    const auto cercles = cerclesStations(pointes, tablesTemps(modeleBoule(), 0));
    QCOMPARE(static_cast<int>(cercles.size()), 2);
    QCOMPARE(cercles[0].station, QStringLiteral("A"));
    const double l = 40 / (1 / kVs - 1 / kVp);
    const double delta = 2 * std::asin(l / (2 * kR)) / kRad;
    QVERIFY2(std::abs(*cercles[0].rayon - delta) < 0.005, qPrintable(QString::number(*cercles[0].rayon)));
    // The band: S - P 39 and 41 s.
    QVERIFY(std::abs(*cercles[0].rayonMin - delta * 39 / 40) < 0.01);
    QVERIFY(std::abs(*cercles[0].rayonMax - delta * 41 / 40) < 0.01);

    // Wadati: S - P = (vp/vs - 1)(tP - t0). With vp/vs 1.75 the two points
    // (53.33, 40) and (20, 15) lie on a line of slope 0.75 through t0.
    const Wadati w = diagrammeWadati(pointes);
    QCOMPARE(static_cast<int>(w.points.size()), 2);
    QVERIFY(std::abs(*w.pente - 0.75) < 0.001);
    QVERIFY(std::abs(*w.vpvs - 1.75) < 0.001);
    QVERIFY2(std::abs(*w.origine - kOrigine) < 0.01, qPrintable(QString::number(*w.origine - kOrigine)));
    // One station gives no line.
    QVERIFY(!diagrammeWadati({pointes[0], pointes[1]}).pente);
}

QTEST_MAIN(TstLocalisation)
#include "tst_localisation.moc"
