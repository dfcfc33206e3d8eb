// Records whose headers lie: sizes, offsets, rates, dates and coordinates
// that a careless reader would trust, and the outputs they could break.

#include "core/sismo/coupe.h"
#include "core/sismo/enregistrement.h"
#include "fabrique.h"
#include "lancecli.h"

#include <QLocale>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>
#include <cmath>
#include <libmseed.h>
#include <limits>

using namespace vellaro;
using namespace fabrique;

namespace {

// The records of `fabrique::miniSeed` are big-endian, 512 bytes, with
// blockette 1000 right after the 48-byte fixed header.
void ecrit16(QByteArray& octets, int position, int valeur)
{
    qToBigEndian(static_cast<quint16>(valeur), octets.data() + position);
}

QByteArray unRecord(Codage codage)
{
    return miniSeed(std::vector<int>(50, 3), kMidi, 20, codage).left(512);
}

} // namespace

class TestLecteursHostiles : public QObject {
    Q_OBJECT
private slots:
    void miniSeedEnteteMensonger_data();
    void miniSeedEnteteMensonger();
    void miniSeedLacune_data();
    void miniSeedLacune();
    void miniSeedChangementDeFrequence();
    void sacDateHorsCalendrier_data();
    void sacDateHorsCalendrier();
    void sacMillisecondes();
    void sacChampsHorsLimites_data();
    void sacChampsHorsLimites();
    void stationAvecSeparateur();
    void petitFichierSousPlafondMemoire();
};

void TestLecteursHostiles::miniSeedEnteteMensonger_data()
{
    QTest::addColumn<QByteArray>("octets");
    QTest::addColumn<QString>("raison");

    const QByteArray i32 = unRecord(Entier32);
    auto change = [](QByteArray o, int position, int valeur, bool octet = false) {
        if (octet)
            o[position] = char(valeur);
        else
            ecrit16(o, position, valeur);
        return o;
    };
    // Uncompressed: 456 bytes of data from byte 56.
    QTest::newRow("65535 entiers 32 bits") << change(i32, 30, 65535) << "65535 échantillons";
    QTest::newRow("115 entiers 32 bits") << change(i32, 30, 115) << "au plus 114";
    QTest::newRow("entiers 16 bits") << change(unRecord(Entier16), 30, 229) << "au plus 228";
    QTest::newRow("réels 32 bits") << change(unRecord(Reel32), 30, 115) << "au plus 114";
    QTest::newRow("réels 64 bits") << change(change(i32, 52, DE_FLOAT64, true), 30, 58) << "au plus 57";
    QTest::newRow("DWWSSN") << change(change(i32, 52, DE_DWWSSN, true), 30, 65535) << "au plus 228";
    // Steim: 448 bytes from byte 64, 7 frames of 15 words, two of them the
    // integration constants.
    QTest::newRow("Steim-2") << change(unRecord(Steim2), 30, 65535) << "au plus 721";
    QTest::newRow("Steim-1") << change(unRecord(Steim1), 30, 413) << "au plus 412";
    QTest::newRow("codage inconnu") << change(i32, 52, 99, true) << "codage de ses échantillons (99)";
    QTest::newRow("longueur 2^6") << change(i32, 54, 6, true) << "2 puissance 6";
    QTest::newRow("longueur 2^21") << change(i32, 54, 21, true) << "2 puissance 21";
    QTest::newRow("longueur au-delà du fichier") << change(i32, 54, 10, true) << "n° 1 est tronqué";
    QTest::newRow("données après la fin") << change(i32, 44, 600) << "octet 600 sur 512";
    QTest::newRow("données dans l'en-tête") << change(i32, 44, 20) << "octet 20 sur 512";
    QTest::newRow("blockette dans l'en-tête") << change(i32, 46, 40) << "blockettes est incohérente";
    QTest::newRow("blockette qui boucle") << change(i32, 50, 48) << "blockettes est incohérente";
    QTest::newRow("blockette au bout du record") << change(change(i32, 50, 508), 508, 1000)
                                                 << "blockette 1000 (octet 508) déborde";
    QTest::newRow("sans blockette 1000") << change(i32, 48, 999) << "pas de blockette 1000";
    QTest::newRow("en-tête fixe seul") << i32.left(48) << "n° 1 est tronqué";
    QTest::newRow("moins qu'un en-tête") << i32.left(40) << "n° 1 est tronqué";
    QTest::newRow("second record d'un octet") << i32 + i32.left(1) << "n° 2 est tronqué";
    // Year 3000 read either way: the byte order of the counts is unknown.
    QTest::newRow("année impossible") << change(i32, 20, 3000) << "année 3000";
    // 20 kHz: a sample interval under 0.1 ms.
    QTest::newRow("20 kHz") << change(change(i32, 32, 20000), 34, 1) << "fréquence";
}

// Each lie is refused before libmseed reads past the record; the message
// names the file and the record.
void TestLecteursHostiles::miniSeedEnteteMensonger()
{
    QFETCH(QByteArray, octets);
    QFETCH(QString, raison);
    std::vector<Enregistrement> enrs;
    const auto r = litMiniSeedOctets(octets, QStringLiteral("faux.mseed"), enrs);
    QVERIFY(!r);
    QVERIFY2(r.message.contains(raison), qPrintable(r.message));
    QVERIFY2(r.message.contains(QStringLiteral("« faux.mseed »")) && r.message.contains(QStringLiteral("n° ")),
             qPrintable(r.message));
    QVERIFY(enrs.empty());
}

void TestLecteursHostiles::miniSeedLacune_data()
{
    QTest::addColumn<double>("decalage");  // of the second piece, in samples after the first's end
    QTest::addColumn<int>("segments");
    QTest::newRow("un échantillon manque") << 1.0 << 2;
    QTest::newRow("bord : 0,6 échantillon") << 0.6 << 2;
    QTest::newRow("gigue de 0,2 échantillon") << 0.2 << 1;
}

// One missing sample is a gap; the samples after it keep their own times.
void TestLecteursHostiles::miniSeedLacune()
{
    QFETCH(double, decalage);
    QFETCH(int, segments);
    const std::vector<int> a(400, 5), b(300, -5);
    const double debutB = kMidi + (400 + decalage) * 0.05;
    std::vector<Enregistrement> enrs;
    const auto r = litMiniSeedOctets(miniSeed(a, kMidi, 20, Steim2) + miniSeed(b, debutB, 20, Steim2),
                                     QStringLiteral("l.mseed"), enrs);
    QVERIFY2(r, qPrintable(r.message));
    QCOMPARE(enrs.size(), std::size_t{1});
    const Enregistrement& e = enrs[0];
    QCOMPARE(static_cast<int>(e.segments.size()), segments);
    QCOMPARE(e.nombreEchantillons(), std::size_t{700});
    if (segments == 2) {
        QCOMPARE(e.segments[0].valeurs.size(), std::size_t{400});
        QVERIFY(std::abs(e.segments[1].debut - debutB) < 1e-6);
        QCOMPARE(e.segments[1].valeurs.front(), -5.0f);
        QVERIFY(std::abs(e.fin() - (debutB + 299 * 0.05)) < 1e-6);
    }
}

// 100 Hz then 20 Hz in one stream: two records of the same station, each at
// its own rate and time, rather than the 20 Hz samples squeezed to 100 Hz.
void TestLecteursHostiles::miniSeedChangementDeFrequence()
{
    std::vector<int> rapide(1000), lent(200);
    for (std::size_t i = 0; i < rapide.size(); ++i)
        rapide[i] = static_cast<int>(i);
    for (std::size_t i = 0; i < lent.size(); ++i)
        lent[i] = -static_cast<int>(i);
    // The 100 Hz part lasts 10 s; the 20 Hz part starts where it ends, and
    // 100 Hz comes back 10 s later.
    const QByteArray octets = miniSeed(rapide, kMidi, 100, Steim2) + miniSeed(lent, kMidi + 10, 20, Steim2)
                              + miniSeed(rapide, kMidi + 20, 100, Steim2);
    std::vector<Enregistrement> enrs;
    const auto r = litMiniSeedOctets(octets, QStringLiteral("f.mseed"), enrs);
    QVERIFY2(r, qPrintable(r.message));
    QCOMPARE(enrs.size(), std::size_t{2});
    for (const Enregistrement& e : enrs)
        QCOMPARE(e.station, QStringLiteral("STA"));
    const Enregistrement& a = enrs[0];
    const Enregistrement& b = enrs[1];
    QCOMPARE(a.pas, 0.01);
    QCOMPARE(a.segments.size(), std::size_t{2});  // the 20 Hz part is a gap at 100 Hz
    QCOMPARE(a.segments[1].debut, kMidi + 20);
    QCOMPARE(a.segments[1].valeurs[999], 999.0f);
    QCOMPARE(b.pas, 0.05);
    QCOMPARE(b.segments.size(), std::size_t{1});
    QCOMPARE(b.debut(), kMidi + 10);
    QCOMPARE(b.segments[0].valeurs.size(), std::size_t{200});
    QCOMPARE(b.segments[0].valeurs[199], -199.0f);
    QVERIFY(std::abs(b.fin() - (kMidi + 10 + 199 * 0.05)) < 1e-6);
}

void TestLecteursHostiles::sacDateHorsCalendrier_data()
{
    QTest::addColumn<int>("mot");
    QTest::addColumn<int>("valeur");
    const int min = std::numeric_limits<int>::min(), max = std::numeric_limits<int>::max();
    QTest::newRow("année INT_MAX") << int(kNzyear) << max;
    QTest::newRow("année INT_MIN") << int(kNzyear) << min;
    QTest::newRow("heure 24") << int(kNzhour) << 24;
    QTest::newRow("heure INT_MIN") << int(kNzhour) << min;
    QTest::newRow("minute 60") << int(kNzmin) << 60;
    QTest::newRow("seconde 61") << int(kNzsec) << 61;
    QTest::newRow("seconde -1") << int(kNzsec) << -1;
    QTest::newRow("milliseconde 1000") << int(kNzmsec) << 1000;
    QTest::newRow("milliseconde INT_MAX") << int(kNzmsec) << max;
}

// A reference time with a field no calendar has is as good as unset: times
// stay relative to the file's own zero, b included.
void TestLecteursHostiles::sacDateHorsCalendrier()
{
    QFETCH(int, mot);
    QFETCH(int, valeur);
    EnteteSac h = enteteComplete();
    h.entiers[mot] = valeur;
    Enregistrement e;
    const auto r = litSacOctets(sac(std::vector<float>(10, 1.0f), 0.5f, h, false), QStringLiteral("d.sac"), e);
    QVERIFY2(r, qPrintable(r.message));
    QCOMPARE(e.debut(), -10.0);
    QCOMPARE(e.origine.value(), 0.0);
}

// nzmsec counts thousandths: 500 moves the first sample and the analyst's
// pick by half a second, in the reader and in the command's pick column.
void TestLecteursHostiles::sacMillisecondes()
{
    QTemporaryDir dossier;
    std::vector<QString> temps;
    for (int msec : {0, 500}) {
        EnteteSac h = enteteComplete();
        h.entiers[kNzmsec] = msec;
        h.reels[kO] = -12345.0f;  // the origin comes from --event
        h.reels[kGcarc] = 30.0f;
        const QByteArray octets = sac(std::vector<float>(100, 0.0f), 1.0f, h, msec > 0);
        Enregistrement e;
        QVERIFY(litSacOctets(octets, QStringLiteral("m.sac"), e));
        QCOMPARE(e.debut(), kMidi - 10 + msec / 1000.0);
        QCOMPARE(e.pointesAnalyste.at(0).temps, kMidi + 368 + msec / 1000.0);

        const QString nom = dossier.filePath(QStringLiteral("m%1.sac").arg(msec));
        QVERIFY(ecrit(nom, octets));
        const SortieCli r = lanceCli({"sismogramme", nom, "--model", "modeles/ak135.tvel", "--event",
                                      "45,0,33,2024-03-01T12:00:00"});
        QCOMPARE(r.code, 0);
        for (const QString& ligne : r.lignes)
            if (ligne.split(u',').value(3) == QLatin1String("P"))
                temps.push_back(ligne.split(u',').value(5));
    }
    QCOMPARE(temps, (std::vector<QString>{QStringLiteral("368.00"), QStringLiteral("368.50")}));
}

void TestLecteursHostiles::sacChampsHorsLimites_data()
{
    QTest::addColumn<int>("mot");
    QTest::addColumn<float>("valeur");
    QTest::addColumn<QString>("raison");  // empty: read as unset
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    QTest::newRow("stla 95") << int(kStla) << 95.0f
                             << QStringLiteral("le champ stla (latitude de la station) vaut 95 : hors de −90…90");
    QTest::newRow("stla NaN") << int(kStla) << nan
                              << QStringLiteral("le champ stla (latitude de la station) n'est pas un nombre fini");
    QTest::newRow("stlo -361") << int(kStlo) << -361.0f << QStringLiteral("stlo (longitude de la station) vaut −361");
    QTest::newRow("evla 1e30") << int(kEvla) << 1e30f << QStringLiteral("evla (latitude du séisme) vaut 1e+30");
    QTest::newRow("evlo infini") << int(kEvlo) << inf << QStringLiteral("evlo (longitude du séisme) n'est pas");
    QTest::newRow("evdp 800") << int(kEvdp) << 800.0f << QStringLiteral("evdp (profondeur du séisme) vaut 800 : hors de 0…700 km");
    QTest::newRow("evdp -5") << int(kEvdp) << -5.0f << QStringLiteral("evdp (profondeur du séisme) vaut −5");
    QTest::newRow("evdp 800 000 m") << int(kEvdp) << 800000.0f << QStringLiteral("en mètres) vaut 800000 : hors de 0…700000 m");
    QTest::newRow("gcarc 200") << int(kGcarc) << 200.0f << QStringLiteral("gcarc (distance épicentrale) vaut 200");
    QTest::newRow("b NaN") << int(kB) << nan << QStringLiteral("le champ b (début des échantillons)");
    QTest::newRow("a 1e20") << int(kA) << 1e20f << QStringLiteral("le champ a (pointé de l'analyste) vaut 1e+20");
    QTest::newRow("t7 NaN") << int(kT0 + 7) << nan << QStringLiteral("le champ t7 (repère du fichier)");
    QTest::newRow("evla indéfini") << int(kEvla) << -12345.0f << QString();
    QTest::newRow("evdp 700") << int(kEvdp) << 700.0f << QString();
    QTest::newRow("stla -90") << int(kStla) << -90.0f << QString();
}

void TestLecteursHostiles::sacChampsHorsLimites()
{
    QFETCH(int, mot);
    QFETCH(float, valeur);
    QFETCH(QString, raison);
    EnteteSac h = enteteComplete();
    h.reels[mot] = valeur;
    Enregistrement e;
    const auto r = litSacOctets(sac({1, 2, 3}, 0.05f, h, true), QStringLiteral("c.sac"), e);
    if (raison.isEmpty()) {
        QVERIFY2(r, qPrintable(r.message));
        QCOMPARE(e.latitudeEvenement.has_value(), mot != kEvla);
        return;
    }
    QVERIFY(!r);
    QVERIFY2(r.message.contains(raison), qPrintable(r.message));
    QVERIFY(r.message.contains(QStringLiteral("« c.sac »")));
}

// A separator, a quote or a line break in a station's name stays inside its
// CSV field, in the command's table and in the exported picks alike.
void TestLecteursHostiles::stationAvecSeparateur()
{
    EnteteSac h = enteteComplete();
    h.reels[kGcarc] = 30.0f;
    h.textes[kKstnm] = "E,C\"H";
    QTemporaryDir dossier;
    const QString nom = dossier.filePath(QStringLiteral("v.sac"));
    QVERIFY(ecrit(nom, sac(std::vector<float>(100, 0.0f), 1.0f, h, false)));
    const SortieCli r = lanceCli({"sismogramme", nom, "--model", "modeles/ak135.tvel"});
    QCOMPARE(r.code, 0);
    QVERIFY(r.lignes.size() > 1);
    for (const QString& ligne : r.lignes.mid(1)) {
        QVERIFY2(ligne.startsWith(QStringLiteral("\"E,C\"\"H\",30.00,33.00,")), qPrintable(ligne));
        QCOMPARE(ligne.count(u','), 7);  // six separators, one comma inside the quotes
    }

    DonneesCoupe d;
    TraceCoupe t;
    t.station = QStringLiteral("A;B\nC");
    t.distance = 12;
    d.traces = {t};
    d.pointes = {{0, "P", 100}};
    const QByteArray fr = csvPointes(d, QLocale(QLocale::French));
    QVERIFY2(fr.contains("\"A;B\nC\";12,00;P;100,00;;;1970-01-01T00:01:40.000Z\r\n"), fr.constData());
}

// A small record must not cost the size limit: under a 1 GB address-space
// cap the command reads it and exits normally.
void TestLecteursHostiles::petitFichierSousPlafondMemoire()
{
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("AddressSanitizer réserve plus d'espace d'adressage que le plafond.");
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    QSKIP("AddressSanitizer réserve plus d'espace d'adressage que le plafond.");
#endif
#endif
    EnteteSac h = enteteComplete();
    h.reels[kGcarc] = 30.0f;
    QTemporaryDir dossier;
    const QString nom = dossier.filePath(QStringLiteral("petit.sac"));
    QVERIFY(ecrit(nom, sac(std::vector<float>(1000, 0.0f), 0.05f, h, false)));
    QProcess p;
    p.start(QStringLiteral("sh"), {"-c", "ulimit -v 1000000 && exec \"$0\" sismogramme \"$1\" --model modeles/ak135.tvel",
                                   QStringLiteral(VELLARO_CLI), nom});
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
    QVERIFY(p.readAllStandardOutput().contains("ECH,30.00,33.00,P,"));
}

QTEST_GUILESS_MAIN(TestLecteursHostiles)
#include "tst_lecteurs_hostiles.moc"
