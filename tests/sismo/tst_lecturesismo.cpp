/*
 * Checks the reading of SAC and miniSEED records, the placing of a record relative to an
 * earthquake, and the parsing of station lists, events and origin times. Most tests build a file's
 * bytes with `sac` or `miniSeed`, hand them to a reader directly or through a temporary folder,
 * and compare the resulting `Enregistrement` with what went in. Others use real recordings, the
 * command-line program, or SAC files written by mseed2sac. Model and recording paths are relative,
 * so the working directory must contain `modeles` and `sismogrammes`.
 */
#include "core/sismo/enregistrement.h"
#include "core/sismo/stations.h"
#include "fabrique.h"
#include "lancecli.h"

#include <QDateTime>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <limits>
#include <sys/stat.h>

using namespace vellaro;
using namespace fabrique;

// Qt Test finds tests through these private slots and runs them in declaration order. A slot
// ending in `_data` is not a test: it fills the table for the slot of the same name, which then
// runs once per row. The class has no fields, so no test depends on another having run.
class TestLectureSismo : public QObject {
    Q_OBJECT
private slots:
    void sacLesDeuxBoutismes_data();
    void sacLesDeuxBoutismes();
    void sacProfondeurEnMetres_data();
    void sacProfondeurEnMetres();
    void sacDistance();
    void fichiersReels_data();
    void fichiersReels();
    void reperesEnLigneDeCommande();
    void sacRefuse_data();
    void sacRefuse();
    void refuseCeQuiNEstPasUnFichier();
    void miniSeedCodages_data();
    void miniSeedCodages();
    void miniSeedLacuneEtFlux();
    void miniSeedCorrompu();
    void sacEcritParUnAutre();
    void sacJourAberrant();
    void stations();
    void evenement();
    void origine_data();
    void origine();
};

// Both rows feed the same header and samples; only the byte order differs, so a failure in a
// single row points at the byte swapping.
void TestLectureSismo::sacLesDeuxBoutismes_data()
{
    QTest::addColumn<bool>("grosBout");
    QTest::newRow("petit-boutiste") << false;
    QTest::newRow("gros-boutiste") << true;
}

void TestLectureSismo::sacLesDeuxBoutismes()
{
    QFETCH(bool, grosBout);
    // The vector is later compared as a whole with ==, so each sample must come back exactly,
    // including 1e-3f, which has no exact binary form.
    const std::vector<float> valeurs = {0.5f, -1.25f, 3.0f, 1e-3f};
    Enregistrement e;
    const auto r = litSacOctets(sac(valeurs, 0.05f, enteteComplete(), grosBout), "x.sac", e);
    QVERIFY2(r, qPrintable(r.message));
    // The expected step is the float 0.05f, because that is what the header can hold; widened to
    // double it is about 0.05000000075.
    QCOMPARE(e.pas, 0.05f);
    QCOMPARE(e.segments.size(), std::size_t{1});
    QCOMPARE(e.segments[0].valeurs, valeurs);
    // The first sample is the header's reference time plus b. The reference is kMidi and b is -10,
    // so the trace starts ten seconds before noon.
    QCOMPARE(e.segments[0].debut, kMidi - 10);
    QCOMPARE(*e.origine, kMidi);
    QCOMPARE(e.station, QStringLiteral("ECH"));
    QCOMPARE(e.reseau, QStringLiteral("G"));
    QCOMPARE(e.composante, QStringLiteral("BHZ"));
    QCOMPARE(*e.latitudeStation, 45.0);
    QCOMPARE(*e.longitudeEvenement, 0.0);
    QCOMPARE(*e.profondeurEvenement, 33.0);
    // `a` unlabelled is the analyst's P; t0 and t3 are the file's markers,
    // named by their label or, without one, by their field.
    QCOMPARE(e.pointesAnalyste.size(), std::size_t{3});
    QCOMPARE(e.pointesAnalyste[0].phase, QStringLiteral("P"));
    // Picks are offsets from the same reference time as b: 368 in the header becomes kMidi + 368,
    // an absolute time.
    QCOMPARE(e.pointesAnalyste[0].temps, kMidi + 368);
    QVERIFY(e.pointesAnalyste[0].mesure);
    QCOMPARE(e.pointesAnalyste[1].phase, QStringLiteral("S"));
    QCOMPARE(e.pointesAnalyste[1].temps, kMidi + 655.5);
    QVERIFY(!e.pointesAnalyste[1].mesure);
    QCOMPARE(e.pointesAnalyste[2].phase, QStringLiteral("t3"));
    QVERIFY(!e.pointesAnalyste[2].mesure);
}

// The field carries no unit, so the reader must infer it from the size of the value. 700 must
// still be kilometres, while 15000 is taken as metres and gives 15 km.
void TestLectureSismo::sacProfondeurEnMetres_data()
{
    QTest::addColumn<float>("evdp");
    QTest::addColumn<double>("km");
    QTest::newRow("km") << 33.0f << 33.0;
    QTest::newRow("profond, en km") << 650.0f << 650.0;
    QTest::newRow("limite : encore des km") << 700.0f << 700.0;
    QTest::newRow("mètres") << 15000.0f << 15.0;
    QTest::newRow("mètres, profond") << 600000.0f << 600.0;
}

void TestLectureSismo::sacProfondeurEnMetres()
{
    QFETCH(float, evdp);
    QFETCH(double, km);
    EnteteSac h = enteteComplete();
    h.reels[kEvdp] = evdp;
    Enregistrement e;
    QVERIFY(litSacOctets(sac({1, 2}, 0.01f, h, false), "x.sac", e));
    QCOMPARE(*e.profondeurEvenement, km);
}

void TestLectureSismo::sacDistance()
{
    // Both at 45° N (geographic), 90° of longitude apart. Geocentric latitude:
    // tan φ' = k tan 45° = k with k = (1 - f)², so cos d = sin²φ' = k²/(1 + k²),
    // d = 60.2219419°, not the sphere's 60°.
    Enregistrement e;
    QVERIFY(litSacOctets(sac({1}, 0.01f, enteteComplete(), false), "x.sac", e));
    // The complete header leaves gcarc unset, so the placement has to compute the distance from
    // the two pairs of coordinates.
    QVERIFY(!e.distanceFichier);
    const Placement p = placeEnregistrement(e, {}, std::nullopt);
    QVERIFY2(std::abs(p.distance.value() - 60.2219419) < 1e-6, qPrintable(QString::number(*p.distance, 'g', 12)));
    QVERIFY(!p.distanceDuFichier);
    // gcarc, when set, is the file's word.
    EnteteSac h = enteteComplete();
    h.reels[kGcarc] = 42.5f;
    // The same `e` is read into again. The coordinates are still there and would give 60.22°, so
    // 42.5 shows that gcarc takes precedence over them.
    QVERIFY(litSacOctets(sac({1}, 0.01f, h, true), "x.sac", e));
    QCOMPARE(placeEnregistrement(e, {}, std::nullopt).distance.value(), 42.5);
    QVERIFY(placeEnregistrement(e, {}, std::nullopt).distanceDuFichier);
    // Antipodes are where rounding can push a cosine just past -1 and make an arc cosine return
    // NaN; the identical points below test the other end.
    QCOMPARE(distanceEpicentrale(0, 0, 0, 180), 180.0);
    QCOMPARE(distanceEpicentrale(90, 0, -90, 0), 180.0);
    // An absolute tolerance is needed: QCOMPARE is relative for doubles, so against an expected 0
    // even a rounding error of 1e-15 would fail.
    QVERIFY(std::abs(distanceEpicentrale(10, 20, 10, 20)) < 1e-9);
    // The poles and the equator are the same on the ellipsoid as on the sphere.
    QCOMPARE(distanceGeocentrique(90, 0, -90, 0), 180.0);
    // From a pole to the equator the distance is 90° whatever the longitude, hence the arbitrary
    // 75.
    QCOMPARE(distanceGeocentrique(90, 0, 0, 75), 90.0);
    QCOMPARE(distanceGeocentrique(0, -10, 0, 35), 45.0);
}

// Each row gives a folder, the number of files expected in it, and the one origin time and depth
// that all its files must agree on.
void TestLectureSismo::fichiersReels_data()
{
    QTest::addColumn<QString>("dossier");
    QTest::addColumn<int>("nombre");
    QTest::addColumn<double>("origine");
    QTest::addColumn<double>("profondeur");
    // 2003-05-05 15:50:08.47 UTC: 12177 days after 1970-01-01, + 57008.47 s.
    QTest::newRow("Halmahera 2003") << "sismogrammes/halmahera-2003" << 22 << 1052149808.47 << 123.6;
    // 2012-01-01 05:27:55.98 UTC: 15340 days, + 19675.98 s; evdp in metres.
    QTest::newRow("sud de Honshu 2012") << "sismogrammes/honshu-2012" << 15 << 1325395675.98 << 365.3;
}

void TestLectureSismo::fichiersReels()
{
    QFETCH(QString, dossier);
    QFETCH(int, nombre);
    QFETCH(double, origine);
    QFETCH(double, profondeur);
    const QFileInfoList fichiers = QDir(dossier).entryInfoList({"*.SAC", "*.sac"}, QDir::Files);
    // A missing folder yields an empty list. Without this count the loop below would then run zero
    // times and the test would pass without reading anything.
    QCOMPARE(fichiers.size(), nombre);
    for (const QFileInfo& f : fichiers) {
        Enregistrement e;
        const auto r = litSac(f.filePath(), e);
        QVERIFY2(r, qPrintable(r.message));
        QVERIFY(e.distanceFichier && e.latitudeStation && e.latitudeEvenement);
        QVERIFY2(std::abs(*e.origine - origine) < 0.01, qPrintable(f.fileName()));
        // The depth is stored as a 32-bit float, in which 123.6 has no exact form, so the
        // comparison needs a tolerance.
        QVERIFY2(std::abs(*e.profondeurEvenement - profondeur) < 0.01, qPrintable(f.fileName()));
        // The data centre's gcarc is the geocentric great circle; geographic
        // latitudes on a sphere miss it by 0.03 to 0.24° on these files.
        const double gcarc = *e.distanceFichier;
        // Clearing the file's distance forces the placement to compute its own. Otherwise gcarc
        // would be returned as is and compared with itself.
        e.distanceFichier.reset();
        const Placement p = placeEnregistrement(e, {}, std::nullopt);
        // The tolerance of 0.0001° is far below the 0.03° that geographic latitudes would cost, so
        // a return to the plain sphere would fail here.
        QVERIFY2(std::abs(p.distance.value() - gcarc) < 1e-4,
                 qPrintable(QStringLiteral("%1 : %2 au lieu de %3").arg(f.fileName()).arg(*p.distance).arg(gcarc)));
    }
}

// Follows two header times through the reader and the command into the CSV. The label decides
// which phase row a time lands in, and the field it came from decides the column: `a` goes to
// pick_time_s, t0 to file_marker_s.
void TestLectureSismo::reperesEnLigneDeCommande()
{
    // t0 labelled P is a marker of the file; `a` labelled S is the analyst's.
    EnteteSac h = enteteComplete();
    h.reels[kGcarc] = 30.0f;
    h.reels[kA] = 700.0f;
    h.textes[kKa] = "S";
    h.reels[kT0] = 400.0f;
    h.textes[kKt0] = "P";
    QTemporaryDir dossier;
    QVERIFY(ecrit(dossier.filePath("ECH.sac"), sac(std::vector<float>(100, 0.0f), 1.0f, h, false)));
    const SortieCli r = lanceCli({"sismogramme", dossier.filePath("ECH.sac"), "--model", "modeles/ak135.tvel"});
    QCOMPARE(r.code, 0);
    QCOMPARE(r.lignes.value(0),
             QStringLiteral("station,distance_deg,depth_km,phase,model_time_s,pick_time_s,file_marker_s"));
    // The rows are found by their phase column. The heading line holds the word "phase" there and
    // matches neither, and value() returns an empty string on a short line instead of failing.
    // Splitting on commas works because the station name ECH has none.
    QStringList p, s;
    for (const QString& ligne : r.lignes) {
        const QStringList champs = ligne.split(u',');
        if (champs.value(3) == QLatin1String("P"))
            p = champs;
        else if (champs.value(3) == QLatin1String("S"))
            s = champs;
    }
    // This would also pass if no P row existed, since value(5) of an empty list is an empty
    // string; the 400.00 on the next line proves the row was found.
    QCOMPARE(p.value(5), QString());
    QCOMPARE(p.value(6), QStringLiteral("400.00"));
    // Times are printed relative to the origin, which in this header coincides with the reference
    // time, so 700 in the file stays 700.00.
    QCOMPARE(s.value(5), QStringLiteral("700.00"));
    QCOMPARE(s.value(6), QString());
}

// Each row pairs a bad file with a fragment of the message it must produce, so that a file refused
// for the wrong reason still fails.
void TestLectureSismo::sacRefuse_data()
{
    QTest::addColumn<QByteArray>("octets");
    QTest::addColumn<QString>("raison");
    const QByteArray bon = sac({1, 2, 3, 4}, 0.05f, enteteComplete(), false);
    QTest::newRow("tronqué dans l'en-tête") << bon.left(300) << "tronqué";
    // The header takes 632 bytes and a sample 4, so 8 more bytes leave two samples out of the four
    // announced.
    QTest::newRow("npts au-delà du fichier") << bon.left(632 + 8) << "n'en contient que 2";
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Messages number samples from 1: the NaN at index 1 is reported as n° 2.
    QTest::newRow("NaN") << sac({1, nan, 3}, 0.05f, {}, false) << "n° 2 n'est pas un nombre fini";
    QTest::newRow("infini") << sac({1, 2, -inf}, 0.05f, {}, true) << "n° 3 n'est pas un nombre fini";
    QTest::newRow("delta nul") << sac({1, 2}, 0.0f, {}, false) << "delta = 0";
    QTest::newRow("delta négatif") << sac({1, 2}, -0.01f, {}, false) << "absurde";
    QTest::newRow("delta de 150 s") << sac({1, 2}, 150.0f, {}, false) << "absurde";
    // This delta is positive and finite, so a test for zero or negative values would let it
    // through; only the lower bound of 0.0001 s stops it.
    QTest::newRow("delta de 1e-38 s") << sac({1, 2}, 1e-38f, {}, false) << "entre 0,0001 et 100 s";
    EnteteSac enorme;
    // Only two samples follow this count. The expected message is the one about the 50 million
    // limit, so that limit has to be checked before the announced count is compared with the
    // file's size.
    enorme.entiers[kNpts] = 60'000'000;
    QTest::newRow("60 millions d'échantillons") << sac({1, 2}, 0.05f, enorme, false) << "50 millions";
    EnteteSac vide;
    vide.entiers[kNpts] = 0;
    QTest::newRow("aucun échantillon") << sac({}, 0.05f, vide, false) << "aucun échantillon";
    EnteteSac version;
    version.entiers[kNvhdr] = 99;
    QTest::newRow("pas du SAC") << sac({1}, 0.05f, version, false) << "pas un fichier SAC";
    EnteteSac spectre;
    spectre.entiers[kIftype] = 2;
    QTest::newRow("spectre") << sac({1}, 0.05f, spectre, false) << "série temporelle";
}

void TestLectureSismo::sacRefuse()
{
    QFETCH(QByteArray, octets);
    QFETCH(QString, raison);
    Enregistrement e;
    // A marker value: a refused read must leave the caller's record as it was, which the last line
    // checks.
    e.station = QStringLiteral("AVANT");
    const auto r = litSacOctets(octets, "mauvais.sac", e);
    QVERIFY(!r);
    QVERIFY2(r.message.contains(raison), qPrintable(r.message));
    QVERIFY(r.message.contains(QStringLiteral("« mauvais.sac »")));
    QCOMPARE(e.station, QStringLiteral("AVANT"));
}

void TestLectureSismo::refuseCeQuiNEstPasUnFichier()
{
    QTemporaryDir dossier;
    std::vector<Enregistrement> enrs;
    auto r = litSismogramme(dossier.path(), enrs);
    QVERIFY(!r && r.message.contains(QStringLiteral("dossier")));
    const QString tube = dossier.filePath("tube");
    // Opening a FIFO for reading waits until someone opens it for writing, and nobody does here,
    // so the reader must look at the file's type first.
    QCOMPARE(::mkfifo(QFile::encodeName(tube).constData(), 0600), 0);
    r = litSismogramme(tube, enrs);  // would block if it were opened
    QVERIFY(!r && r.message.contains(QStringLiteral("tube")));
    // A device such as this one never reaches an end of file, so reading it whole would not
    // finish.
    r = litSismogramme(QStringLiteral("/dev/zero"), enrs);
    QVERIFY(!r && r.message.contains(QStringLiteral("périphérique")));
    r = litSismogramme(dossier.filePath("absent.sac"), enrs);
    QVERIFY(!r && r.message.contains(QStringLiteral("n'existe pas")));
    // The same vector went through all four refusals, so none of them may have added a record.
    QVERIFY(enrs.empty());
}

void TestLectureSismo::miniSeedCodages_data()
{
    QTest::addColumn<int>("codage");
    QTest::newRow("Steim-1") << int(Steim1);
    QTest::newRow("Steim-2") << int(Steim2);
    QTest::newRow("entiers 16 bits") << int(Entier16);
    QTest::newRow("entiers 32 bits") << int(Entier32);
    QTest::newRow("réels 32 bits") << int(Reel32);
}

void TestLectureSismo::miniSeedCodages()
{
    QFETCH(int, codage);
    // Several records' worth, with a spike and values that need every Steim width.
    std::vector<int> valeurs(3000);
    // The ordinary values alternate in sign and stay within ±1800: index 3 gives 150, index 4
    // gives -200. With the 30000 spike they still fit in 16 bits, so one series serves every
    // coding, and a float holds each of them exactly.
    for (std::size_t i = 0; i < valeurs.size(); ++i)
        valeurs[i] = static_cast<int>(i % 37) * (i % 2 ? 1 : -1) * 50;
    valeurs[1234] = 30000;
    QTemporaryDir dossier;
    const QString nom = dossier.filePath("ECH.mseed");
    const QByteArray octets = miniSeed(valeurs, kMidi + 0.25, 20, Codage(codage));
    // Records are 512 bytes long, so this guarantees more than two of them; the single segment
    // expected below then shows that contiguous records are joined.
    QVERIFY(octets.size() > 1024);
    QVERIFY(ecrit(nom, octets));
    std::vector<Enregistrement> enrs;
    const auto r = litSismogramme(nom, enrs);
    QVERIFY2(r, qPrintable(r.message));
    QCOMPARE(enrs.size(), std::size_t{1});
    const Enregistrement& e = enrs[0];
    QCOMPARE(e.station, QStringLiteral("STA"));
    QCOMPARE(e.reseau, QStringLiteral("XX"));
    QCOMPARE(e.composante, QStringLiteral("BHZ"));
    QCOMPARE(e.pas, 0.05);
    QCOMPARE(e.segments.size(), std::size_t{1});
    // The quarter second checks that the fraction of the start time survives the record header.
    QCOMPARE(e.segments[0].debut, kMidi + 0.25);
    // The sizes must match before the loop, which indexes both vectors with the same i; a failed
    // QCOMPARE leaves the function.
    QCOMPARE(e.segments[0].valeurs.size(), valeurs.size());
    for (std::size_t i = 0; i < valeurs.size(); ++i)
        QCOMPARE(e.segments[0].valeurs[i], float(valeurs[i]));
}

void TestLectureSismo::miniSeedLacuneEtFlux()
{
    // Two pieces 60 s apart (a gap), written out of order, and a second station.
    const std::vector<int> a(400, 7), b(400, -7), c(100, 1);
    // `b` comes first in the bytes although it is later in time, so the reader has to order the
    // pieces itself. `a` lasts 400 / 20 = 20 s, which leaves 60 s before `b` at +80 s.
    const QByteArray octets = miniSeed(b, kMidi + 80, 20, Steim2) + miniSeed(a, kMidi, 20, Steim2)
                              + miniSeed(c, kMidi, 20, Steim1, "AUT");
    QTemporaryDir dossier;
    const QString nom = dossier.filePath("evt.mseed");
    QVERIFY(ecrit(nom, octets));
    std::vector<Enregistrement> enrs;
    QVERIFY(litMiniSeed(nom, enrs));
    QCOMPARE(enrs.size(), std::size_t{2});
    // The test does not rely on the order in which the stations are returned.
    const Enregistrement& e = enrs[0].station == "STA" ? enrs[0] : enrs[1];
    QCOMPARE(e.segments.size(), std::size_t{2});
    QCOMPARE(e.segments[0].debut, kMidi);
    QCOMPARE(e.segments[0].valeurs.front(), 7.0f);
    QCOMPARE(e.segments[1].debut, kMidi + 80);
    QCOMPARE(e.segments[1].valeurs.front(), -7.0f);
    // The end is the time of the last sample, not one step after it: 400 samples have 399
    // intervals, so 80 + 19.95 s.
    QCOMPARE(e.fin(), kMidi + 80 + 399 * 0.05);
}

void TestLectureSismo::miniSeedCorrompu()
{
    std::vector<int> valeurs(2000);
    for (std::size_t i = 0; i < valeurs.size(); ++i)
        valeurs[i] = static_cast<int>(i * i % 1000);
    QByteArray octets = miniSeed(valeurs, kMidi, 20, Steim2);
    QTemporaryDir dossier;
    const QString nom = dossier.filePath("x.mseed");
    std::vector<Enregistrement> enrs;

    // One whole record followed by 200 bytes of the next: the error must name the second, not the
    // first.
    QVERIFY(ecrit(nom, octets.left(512 + 200)));
    auto r = litSismogramme(nom, enrs);
    QVERIFY2(!r && r.message.contains(QStringLiteral("n° 2")), qPrintable(r.message));

    // The second record's header replaced by text.
    QByteArray abime = octets;
    // As many bytes are replaced as are removed, so the following records keep their positions.
    abime.replace(512, 48, QByteArray(48, 'z'));
    QVERIFY(ecrit(nom, abime));
    r = litSismogramme(nom, enrs);
    QVERIFY2(!r && r.message.contains(QStringLiteral("n° 2 est corrompu")), qPrintable(r.message));

    // The first Steim frame of the first record scrambled.
    abime = octets;
    // Bytes 64 to 127 are the first 64-byte frame of compressed data. The header before it is
    // intact, so the damage can only show when the samples are decoded. `abime` was reset from
    // `octets` so that this is the only fault.
    for (int i = 64; i < 128; ++i)
        abime[i] = char(0xA5 ^ i);
    QVERIFY(ecrit(nom, abime));
    r = litSismogramme(nom, enrs);
    QVERIFY2(!r && r.message.contains(QStringLiteral("n° 1")), qPrintable(r.message));
    // Nothing is kept from any of the three reads, even though the first record was intact in two
    // of them.
    QVERIFY(enrs.empty());
}

// Confronts the reader with SAC files from an independent program, since bytes made by `sac` could
// share a misreading with the reader. Without mseed2sac installed, QSKIP leaves the function and
// nothing is checked.
void TestLectureSismo::sacEcritParUnAutre()
{
    const QString outil = QStandardPaths::findExecutable(QStringLiteral("mseed2sac"));
    if (outil.isEmpty())
        QSKIP("mseed2sac absent : le lecteur SAC n'est pas confronté à un autre programme.");
    std::vector<int> valeurs(600, 0);
    valeurs[200] = 5000;
    QTemporaryDir dossier;
    QVERIFY(ecrit(dossier.filePath("ECH.mseed"), miniSeed(valeurs, kMidi + 30, 20, Steim2, "ECH")));
    for (const QString& format : {QStringLiteral("3"), QStringLiteral("4")}) {
        // The folder is emptied for each format; otherwise the SAC file of the first pass would
        // still be there and the count of one below would fail on the second.
        QDir(dossier.path()).removeRecursively();
        QDir().mkpath(dossier.path());
        QVERIFY(ecrit(dossier.filePath("ECH.mseed"), miniSeed(valeurs, kMidi + 30, 20, Steim2, "ECH")));
        QProcess p;
        p.setWorkingDirectory(dossier.path());
        // The event date is given by day of year: 2024 is a leap year, so day 61 is 31 + 29 + 1,
        // the first of March, and the origin is kMidi.
        p.start(outil, {"-k", "45/90", "-E", "2024,061,12:00:00.0/45/0/33/Essai", "-f", format,
                        "ECH.mseed"});
        // Also false if the program could not start, so the exit code below is that of a finished
        // run.
        QVERIFY(p.waitForFinished(20000));
        QCOMPARE(p.exitCode(), 0);
        const QStringList sortis = QDir(dossier.path()).entryList({"*.SAC"});
        QCOMPARE(sortis.size(), 1);
        Enregistrement e;
        const auto r = litSac(dossier.filePath(sortis[0]), e);
        QVERIFY2(r, qPrintable(r.message));
        QCOMPARE(e.station, QStringLiteral("ECH"));
        QCOMPARE(e.reseau, QStringLiteral("XX"));
        QCOMPARE(float(e.pas), 0.05f);  // SAC stores delta as a float
        QCOMPARE(e.segments[0].valeurs.size(), valeurs.size());
        QCOMPARE(e.segments[0].valeurs[200], 5000.0f);
        QVERIFY(std::abs(e.segments[0].debut - (kMidi + 30)) < 1e-3);
        QVERIFY(std::abs(*e.origine - kMidi) < 1e-3);
        QCOMPARE(*e.profondeurEvenement, 33.0);
        QCOMPARE(*e.latitudeStation, 45.0);
        QCOMPARE(*e.longitudeStation, 90.0);
        // The producer's gcarc is on the ellipsoid: within a few tenths of the sphere's 60°.
        QVERIFY(e.distanceFichier);
        QVERIFY(std::abs(placeEnregistrement(e, {}, std::nullopt).distance.value() - 60) < 0.5);
    }
}

void TestLectureSismo::stations()
{
    std::vector<Station> s;
    // One list mixes CRLF and LF endings, a heading, a comment line and a blank line, none of
    // which may become a station. With semicolons as separators, a decimal comma and a decimal
    // point are both accepted.
    auto r = analyseStations(QStringLiteral("station;latitude;longitude\r\n"
                                            "# réseau du lycée\n"
                                            "ECH;48,216;7,158\n\n"
                                            "SSB;45.279;4.542\n"),
                             s);
    QVERIFY2(r, qPrintable(r.message));
    QCOMPARE(s.size(), std::size_t{2});
    QCOMPARE(s[0].nom, QStringLiteral("ECH"));
    QCOMPARE(s[0].latitude, 48.216);
    QCOMPARE(s[1].longitude, 4.542);
    // With commas as separators the decimals must use a point. The two stations of the previous
    // call are replaced, not added to.
    r = analyseStations(QStringLiteral("ECH,48.216,7.158\n"), s);
    QVERIFY(r && s.size() == 1 && s[0].longitude == 7.158);
    r = analyseStations(QStringLiteral("ECH;48,2;7,1\nSSB;quarante;4\n"), s);
    QVERIFY(!r && r.message.contains(QStringLiteral("Ligne 2")));
    r = analyseStations(QStringLiteral("ECH;95;7\n"), s);
    QVERIFY(!r && r.message.contains(QStringLiteral("latitude")));
    QCOMPARE(s.size(), std::size_t{1});

    // A miniSEED record takes its coordinates from the file, matched by name
    // (on the equator, where the ellipsoid changes no latitude).
    Enregistrement e;
    // Lower case on purpose: the name must match "ECH" in the list whatever its case.
    e.station = QStringLiteral("ech");
    Evenement ev{0, 0, 10, kMidi};
    const Placement p = placeEnregistrement(e, {{"ECH", 0, 60}}, ev);
    QCOMPARE(p.distance.value(), 60.0);
    QCOMPARE(p.profondeur, 10.0);
    QCOMPARE(p.origine.value(), kMidi);
    // With no station of that name the distance stays empty instead of falling back on some
    // default.
    QVERIFY(!placeEnregistrement(e, {{"AUTRE", 0, 60}}, ev).distance);
}

void TestLectureSismo::evenement()
{
    QString erreur;
    const auto e = analyseEvenement(QStringLiteral("38.3,142.4,29,2024-03-01T12:00:00.5"), &erreur);
    QVERIFY2(e, qPrintable(erreur));
    QCOMPARE(e->latitude, 38.3);
    QCOMPARE(e->profondeur, 29.0);
    QCOMPARE(e->origine, kMidi + 0.5);
    // Writing the event out and parsing it back must not lose the half second.
    QCOMPARE(analyseEvenement(texteEvenement(*e))->origine, kMidi + 0.5);
    // A French origin keeps its decimal comma.
    const auto f = analyseEvenement(QStringLiteral("38.3,142.4,29,01/03/2024 12:00:00,25"), &erreur);
    // The decimal comma is also the field separator, so the origin has to be everything after the
    // third comma; cutting at each comma would lose the ",25".
    QVERIFY2(f, qPrintable(erreur));
    QCOMPARE(f->origine, kMidi + 0.25);
    QVERIFY(!analyseEvenement(QStringLiteral("38.3,142.4,29"), &erreur));
    QVERIFY(!analyseEvenement(QStringLiteral("38.3,142.4,900,2024-03-01T12:00:00"), &erreur));
    QVERIFY(erreur.contains(QStringLiteral("700 km")));
    QVERIFY(!analyseEvenement(QStringLiteral("38.3,142.4,10,hier"), &erreur));
    QVERIFY2(erreur.contains(QStringLiteral("« hier »")) && erreur.contains(QStringLiteral("11/03/2011 05:46:24,12")),
             qPrintable(erreur));
    // One comma may introduce the fraction, but a second one makes the origin invalid.
    QVERIFY(!analyseEvenement(QStringLiteral("38.3,142.4,10,2024-03-01T12:00:00,5,6"), &erreur));
}

void TestLectureSismo::origine_data()
{
    QTest::addColumn<QString>("texte");
    QTest::addColumn<double>("attendu");  // s since 1970 UTC; NaN: refused
    // 2011-03-11 00:00 UTC is 15044 days after 1970-01-01 = 1299801600 s;
    // 05:46:24 adds 20784 s.
    const double seisme = 1299822384;
    QTest::newRow("ISO, espace") << "2011-03-11 05:46:24.12" << seisme + 0.12;
    QTest::newRow("ISO, T et Z") << "2011-03-11T05:46:24.12Z" << seisme + 0.12;
    QTest::newRow("français") << "11/03/2011 05:46:24,12" << seisme + 0.12;
    QTest::newRow("français, point") << "11/03/2011 05:46:24.12" << seisme + 0.12;
    QTest::newRow("ISO, virgule") << "2011-03-11 05:46:24,12" << seisme + 0.12;
    QTest::newRow("sans fraction") << "2011-03-11 05:46:24" << seisme;
    // The fraction is decimal, not a count of milliseconds: "5" is 500 ms and, on the next row,
    // "05" is 50 ms.
    QTest::newRow("un chiffre : dixièmes") << "2011-03-11T05:46:24.5" << seisme + 0.5;
    QTest::newRow("zéro en tête : centièmes") << "2011-03-11T05:46:24.05" << seisme + 0.05;
    QTest::newRow("trois chiffres") << "2011-03-11 05:46:24.123Z" << seisme + 0.123;
    QTest::newRow("espaces autour") << "  11/03/2011  05:46:24  " << seisme;
    // The day comes first: 1/3 is the first of March, ten days before the 11th. Read month first,
    // it would be 3 January, 67 days before.
    QTest::newRow("jour, mois, heure à un chiffre") << "1/3/2011 5:46:24" << seisme - 10 * 86400.0;
    // 2012-02-29 exists: 59 days after 2012-01-01 (1325376000 s), + 86399 s.
    QTest::newRow("29 février bissextile") << "29/02/2012 23:59:59" << 1330559999.0;
    // NaN marks the texts to refuse, since any finite number could be a valid time.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("mois 13") << "2011-13-11 05:46:24" << nan;
    QTest::newRow("heure 25") << "11/03/2011 25:00:00" << nan;
    QTest::newRow("seconde 60") << "2011-03-11 05:46:60" << nan;
    QTest::newRow("29 février 2011") << "2011-02-29 00:00:00" << nan;
    QTest::newRow("date seule") << "2011-03-11" << nan;
    QTest::newRow("sans secondes") << "2011-03-11 05:46" << nan;
    QTest::newRow("heure avant la date") << "05:46:24 11/03/2011" << nan;
    QTest::newRow("tirets à la française") << "11-03-2011 05:46:24" << nan;
    QTest::newRow("année sur deux chiffres") << "11/03/11 05:46:24" << nan;
    QTest::newRow("quatre décimales") << "2011-03-11 05:46:24.1234" << nan;
    QTest::newRow("texte en trop") << "2011-03-11 05:46:24.12 heure de Paris" << nan;
    // An offset must be refused and not skipped: ignoring +09:00 would silently shift the origin
    // by nine hours.
    QTest::newRow("décalage horaire") << "2011-03-11T05:46:24+09:00" << nan;
    // These characters are digits to Unicode, so a check such as QChar::isDigit would accept them.
    QTest::newRow("chiffres arabes") << QStringLiteral("٢٠١١-03-11 05:46:24") << nan;
    QTest::newRow("vide") << "" << nan;
}

void TestLectureSismo::origine()
{
    QFETCH(QString, texte);
    QFETCH(double, attendu);
    const auto lu = analyseOrigine(texte);
    // std::isnan is required because NaN compares unequal to everything, itself included.
    if (std::isnan(attendu)) {
        QVERIFY2(!lu, qPrintable(QString::number(lu.value_or(0), 'f', 3)));
        return;
    }
    // Stops the test on an empty result, which the next check would dereference.
    QVERIFY(lu);
    // A plain QCOMPARE of doubles near 1.3e9 s would let a millisecond pass.
    QVERIFY2(std::abs(*lu - attendu) < 1e-5, qPrintable(QString::number(*lu, 'f', 6)));
}

// A day of the year no calendar has leaves the times relative to the file's
// own zero, as an unset date does (found by fuzzing: INT_MIN - 1 overflowed).
void TestLectureSismo::sacJourAberrant()
{
    // 0 and 367 sit just outside the possible days of a year, and the smallest int is where
    // subtracting one overflows.
    for (int jour : {std::numeric_limits<int>::min(), 0, 367}) {
        EnteteSac h = enteteComplete();
        h.entiers[kNzjday] = jour;
        Enregistrement e;
        QVERIFY(litSacOctets(sac(std::vector<float>(10, 1.0f), 0.5f, h, false), QStringLiteral("j.sac"), e));
        // Only b is left, so the trace starts at -10 s and not at kMidi - 10; the read itself
        // still succeeds.
        QCOMPARE(e.debut(), -10.0);
    }
}

// Generates a main with a QCoreApplication, so the tests need no display. The include after it is
// required because a Q_OBJECT class declared in a .cpp needs its moc output compiled in the same
// unit.
QTEST_GUILESS_MAIN(TestLectureSismo)
#include "tst_lecturesismo.moc"
