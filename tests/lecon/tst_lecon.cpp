// The lesson's state: picks that belong to records, one signal per change,
// and one zero of time for records that carry no origin.

#include "core/lecon/assemblage.h"
#include "core/lecon/lecon.h"

#include <QSignalSpy>
#include <QtTest>

using namespace vellaro;

namespace {

constexpr double kDebut = 1709294400.0;  // 2024-03-01 12:00:00 UTC

// A record of one sample a second for ten minutes; a distance only when given.
Enregistrement enregistrement(const char* station, std::optional<double> distance, double debut = kDebut,
                              std::optional<double> origine = std::nullopt)
{
    Enregistrement e;
    e.station = QString::fromLatin1(station);
    e.composante = QStringLiteral("BHZ");
    e.pas = 1;
    e.segments.push_back({debut, std::vector<float>(600, 0.0f)});
    e.segments.front().valeurs[100] = 1;
    e.distanceFichier = distance;
    e.profondeurEvenement = 10;
    e.origine = origine;
    return e;
}

} // namespace

class TstLecon : public QObject {
    Q_OBJECT
private slots:
    void pointesParEnregistrement();
    void unSignalParChangement();
    void tempsMesures();
    void zeroCommunSansOrigine();
    void coupeSansEvenement_data();
    void coupeSansEvenement();
    void pointeGardeeALAdoption();
};

void TstLecon::pointesParEnregistrement()
{
    Lecon l;
    // A record that cannot be placed comes first: it must not shift the others' picks.
    l.remplaceEnregistrements({enregistrement("SANS", std::nullopt), enregistrement("AAA", 30.0)});
    const int aaa = l.identite(1);
    l.pointe(aaa, QStringLiteral("P"), kDebut + 300);
    l.pointe(aaa, QStringLiteral("P"), kDebut + 310);  // replaces the first
    l.pointe(aaa, QStringLiteral("S"), kDebut + 500);
    QCOMPARE(l.pointes().size(), std::size_t{2});
    QCOMPARE(*l.instantPointe(aaa, QStringLiteral("P")), kDebut + 310);
    QVERIFY(l.pointesAExporter());

    // Records added after keep the picks where they were.
    l.ajouteEnregistrements({enregistrement("BBB", 60.0)});
    QCOMPARE(l.enregistrements()[*l.indiceDe(aaa)].station, QStringLiteral("AAA"));
    QCOMPARE(*l.instantPointe(aaa, QStringLiteral("S")), kDebut + 500);
    QVERIFY(!l.instantPointe(l.identite(2), QStringLiteral("P")));

    // Right click: the nearest pick of that record only.
    QVERIFY(!l.effacePointeProche(l.identite(2), kDebut + 500));
    QVERIFY(l.effacePointeProche(aaa, kDebut + 480));
    QVERIFY(!l.instantPointe(aaa, QStringLiteral("S")));
    QVERIFY(l.instantPointe(aaa, QStringLiteral("P")));
    l.marquePointesExportees();
    QVERIFY(!l.pointesAExporter());

    // A new section takes its picks along, and old identities mean nothing in it.
    l.remplaceEnregistrements({enregistrement("CCC", 45.0)});
    QVERIFY(l.pointes().empty());
    QVERIFY(!l.indiceDe(aaa));
    QVERIFY(l.identite(0) != aaa);
}

void TstLecon::unSignalParChangement()
{
    Lecon l;
    QSignalSpy modele(&l, &Lecon::modeleChange), trace(&l, &Lecon::traceChange),
        enrs(&l, &Lecon::enregistrementsChanges), stations(&l, &Lecon::stationsChangees),
        evenement(&l, &Lecon::evenementChange), pointes(&l, &Lecon::pointesChangees);
    ModeleEnUsage m;
    m.exact.points = {{0, 6, 3.5}, {6370, 6, 3.5}};
    m.nom = QStringLiteral("boule");
    l.fixeModele(m);
    l.fixeModele(m);  // the same model again: nothing changed
    QCOMPARE(modele.count(), 1);
    m.nom = QStringLiteral("autre");
    l.fixeModele(m);
    QCOMPARE(modele.count(), 2);
    l.fixeTrace(Onde::S, std::vector<std::int32_t>(181, -1), 41);
    QCOMPARE(trace.count(), 1);
    QCOMPARE(trace[0][0].value<Onde>(), Onde::S);
    QCOMPARE(l.trace(Onde::S)->modele, m.exact);
    QVERIFY(!l.trace(Onde::P));

    l.remplaceEnregistrements({enregistrement("AAA", 30.0)});
    QCOMPARE(enrs.count(), 1);
    QCOMPARE(pointes.count(), 0);  // there were none to lose
    l.pointe(l.identite(0), QStringLiteral("P"), kDebut);
    QCOMPARE(pointes.count(), 1);
    l.fixeStations({{QStringLiteral("AAA"), 1, 2}});
    l.fixeEvenement(Evenement{0, 0, 10, kDebut});
    QCOMPARE(stations.count(), 1);
    QCOMPARE(evenement.count(), 1);
    l.videCoupe();
    QCOMPARE(enrs.count(), 2);
    QCOMPARE(pointes.count(), 2);
    QCOMPARE(modele.count(), 2);
    QCOMPARE(trace.count(), 1);
}

void TstLecon::tempsMesures()
{
    Lecon l;
    // CCC has no distance of its own: the station file and the event give 45°.
    l.remplaceEnregistrements({enregistrement("AAA", 30.0, kDebut, kDebut - 20), enregistrement("CCC", std::nullopt)});
    l.pointe(l.identite(0), QStringLiteral("P"), kDebut + 280);
    l.pointe(l.identite(1), QStringLiteral("P"), kDebut + 400);
    auto mesures = l.tempsMesures();
    QCOMPARE(mesures.size(), std::size_t{1});
    QCOMPARE(mesures[0].degres, 30.0);
    QCOMPARE(mesures[0].secondes, 300.0);  // after the record's own origin
    QCOMPARE(mesures[0].phase, QStringLiteral("P"));
    l.fixeStations({{QStringLiteral("CCC"), 0, 45}});
    l.fixeEvenement(Evenement{0, 0, 10, kDebut + 100});
    mesures = l.tempsMesures();
    QCOMPARE(mesures.size(), std::size_t{2});
    QCOMPARE(mesures[1].degres, 45.0);
    QCOMPARE(mesures[1].secondes, 300.0);  // after the event's origin
}

// Records without an origin share the earliest start as their zero, in the
// window and in `render sismogrammes` alike: a record that starts 30 s later
// is drawn 30 s later.
void TstLecon::zeroCommunSansOrigine()
{
    Lecon l;
    l.remplaceEnregistrements({enregistrement("AAA", 30.0, kDebut + 30), enregistrement("BBB", 60.0, kDebut)});
    const CoupeAssemblee c = assembleCoupe(l, 0, {});
    QCOMPARE(c.traces.size(), std::size_t{2});
    QCOMPARE(c.traces[0].origine, kDebut);
    QCOMPARE(c.traces[1].origine, kDebut);
    QCOMPARE(c.traces[0].segments.front().debut, 30.0);
    QCOMPARE(c.traces[1].segments.front().debut, 0.0);
    QCOMPARE(c.enregistrementDeTrace, (std::vector<std::size_t>{0, 1}));
}

// Without a distance for any record, hidden or never given, every record is
// drawn, by station code then Z, N, E, from one zero: the earliest start,
// even for a record whose file gives its own origin.
void TstLecon::coupeSansEvenement_data()
{
    QTest::addColumn<bool>("cache");
    QTest::addColumn<int>("composante");
    QTest::addColumn<QStringList>("attendues");
    const QStringList z{"AAA BHZ", "MMM BHZ", "ZZZ BHZ"};
    QTest::newRow("rien ne les place, Z") << false << 0 << z;
    QTest::newRow("événement caché, Z") << true << 0 << z;
    QTest::newRow("événement caché, les trois")
        << true << kLesTroisComposantes << QStringList{"AAA BHZ", "AAA BHE", "MMM BHZ", "ZZZ BHZ"};
}

void TstLecon::coupeSansEvenement()
{
    QFETCH(bool, cache);
    QFETCH(int, composante);
    QFETCH(QStringList, attendues);
    Lecon l;
    Enregistrement aaaE = enregistrement("AAA", std::nullopt, kDebut + 20);
    aaaE.composante = QStringLiteral("BHE");
    // MMM's file knows its event fully: only the hidden mode leaves it out.
    Enregistrement mmm = enregistrement("MMM", std::nullopt, kDebut + 40, kDebut - 100);
    if (cache) {
        mmm.latitudeStation = 0;
        mmm.longitudeStation = 30;
        mmm.latitudeEvenement = 0;
        mmm.longitudeEvenement = 0;
        mmm.distanceFichier = 30;
    }
    l.remplaceEnregistrements({enregistrement("ZZZ", std::nullopt, kDebut + 10), aaaE, mmm,
                               enregistrement("AAA", std::nullopt, kDebut + 30)});
    QSignalSpy evenement(&l, &Lecon::evenementChange);
    l.fixeEvenementInconnu(cache);
    QCOMPARE(evenement.count(), cache ? 1 : 0);
    QCOMPARE(l.evenementInconnu(), cache);
    const CoupeAssemblee c = assembleCoupe(l, composante, {});
    QStringList stations;
    for (const TraceCoupe& t : c.traces) {
        stations << t.station;
        QCOMPARE(t.origine, kDebut + 10);
        QCOMPARE(t.profondeur, 0.0);
    }
    QCOMPARE(stations, attendues);
    QVERIFY(c.zeroUTC);
    QCOMPARE(*c.zeroUTC, kDebut + 10);
    QVERIFY(c.sansDistance.isEmpty());
    // MMM's first sample, 30 s after the zero.
    QCOMPARE(c.traces[static_cast<std::size_t>(attendues.indexOf("MMM BHZ"))].segments.front().debut, 30.0);
    if (cache) {
        l.fixeEvenementInconnu(false);
        QCOMPARE(evenement.count(), 2);
        QCOMPARE(*l.placement(2).distance, 30.0);
        QCOMPARE(*l.placement(2).origine, kDebut - 100);
    }
}

// A pick made without the event keeps its instant when the pupil adopts an
// epicentre, which then places the records before what their files say.
void TstLecon::pointeGardeeALAdoption()
{
    Lecon l;
    // The file says 50° and its own origin; its station lies at 0° N 30° E.
    Enregistrement aaa = enregistrement("AAA", 50.0, kDebut, kDebut - 500);
    aaa.latitudeStation = 0;
    aaa.longitudeStation = 30;
    // BBB's coordinates come from the station file: 0° N 60° E.
    l.fixeStations({{QStringLiteral("BBB"), 0, 60}});
    l.remplaceEnregistrements({aaa, enregistrement("BBB", std::nullopt)});
    l.fixeEvenementInconnu(true);
    QVERIFY(!l.placement(0).distance);
    l.pointe(l.identite(0), QStringLiteral("P"), kDebut + 123.5);
    QVERIFY(l.tempsMesures().empty());  // no distance: nothing for the hodochrone

    QSignalSpy evenement(&l, &Lecon::evenementChange);
    const double origine = kDebut - 300;
    l.adopteEvenement(Evenement{0, 0, 15, origine});
    QCOMPARE(evenement.count(), 1);
    QVERIFY(!l.evenementInconnu());
    QVERIFY(l.evenementAdopte());
    QCOMPARE(*l.instantPointe(l.identite(0), QStringLiteral("P")), kDebut + 123.5);
    const CoupeAssemblee c = assembleCoupe(l, 0, {});
    QVERIFY(!c.zeroUTC);
    QCOMPARE(c.traces.size(), std::size_t{2});
    // Along the equator the central angle is the difference of longitudes.
    QCOMPARE(c.traces[0].distance, 30.0);
    QVERIFY(!c.traces[0].distanceDuFichier);
    QCOMPARE(c.traces[1].distance, 60.0);
    QCOMPARE(c.traces[0].origine, origine);
    QCOMPARE(c.traces[0].profondeur, 15.0);
    const auto mesures = l.tempsMesures();
    QCOMPARE(mesures.size(), std::size_t{1});
    QCOMPARE(mesures[0].degres, 30.0);
    QCOMPARE(mesures[0].secondes, 423.5);

    // The dialog's event only fills what the files lack: AAA's 50° again.
    l.fixeEvenement(Evenement{0, 0, 15, origine});
    QVERIFY(!l.evenementAdopte());
    QCOMPARE(*l.placement(0).distance, 50.0);
    // A new section ends an adoption too.
    l.adopteEvenement(Evenement{0, 0, 15, origine});
    l.remplaceEnregistrements({aaa});
    QVERIFY(!l.evenementAdopte());
    QCOMPARE(*l.placement(0).distance, 50.0);
}

QTEST_GUILESS_MAIN(TstLecon)
#include "tst_lecon.moc"
