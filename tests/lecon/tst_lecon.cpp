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

QTEST_GUILESS_MAIN(TstLecon)
#include "tst_lecon.moc"
