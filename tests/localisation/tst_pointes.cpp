/*
 * Checks the reading of pick files, one seismic phase arrival per line, from text in memory, from
 * files on disk and from the CSV that the section window exports. Table-driven cases feed
 * analysePointes texts that must be read without a warning, then texts that must be refused with a
 * given message. The other cases cover duplicates and network prefixes, litPointes on real files,
 * and a round trip from csvPointes back through analysePointes. Most picks are compared as short
 * strings, so an expected list and a result differ visibly when a case fails.
 */
#include "core/localisation/pointes.h"
#include "core/sismo/coupe.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace vellaro;

namespace {

// 2011-03-11 00:00 UTC is 15044 days after 1970-01-01 = 1299801600 s;
// 05:52:31.960 adds 21151.96 s, 05:58:00 adds 21480 s.
constexpr double kP = 1299822751.96;
constexpr double kS = 1299823080;
// 2003-05-05 is 12177 days after 1970-01-01 = 1052092800 s; 16:01:02.5 adds 57662.5 s.
constexpr double kPmg = 1052150462.5;

// "ECH P 1299822751.96" for each pick, to compare in one go.
QStringList resume(const std::vector<PointeLue>& pointes)
{
    // The order of the picks is kept, so a comparison also checks that they come out in the order
    // of the file. The line number is left out and is compared separately where it matters.
    QStringList r;
    for (const PointeLue& p : pointes)
        r << QStringLiteral("%1 %2 %3").arg(p.station, p.phase).arg(p.instant, 0, 'f', 3);
    // Three decimals make the comparison one to the millisecond. Near 1.3e9 a double has steps of
    // about 2.4e-7 s, far below that.
    return r;
}

QString pointe(const char* station, const char* phase, double instant)
{
    // Must keep the same format as resume, since the two strings are compared as they stand.
    return QStringLiteral("%1 %2 %3").arg(QLatin1String(station), QLatin1String(phase)).arg(instant, 0, 'f', 3);
}

const QString kEnteteFr = QStringLiteral(
    "\uFEFFStation;Distance (°);Phase;Temps mesuré (s);Temps du modèle (s);Écart (s);Temps UTC\r\n");
// The column names stay French here too; the separator is a comma, and the rows added to it use
// decimal points.
const QString kEnteteEn = QStringLiteral(
    "Station,Distance (°),Phase,Temps mesuré (s),Temps du modèle (s),Écart (s),Temps UTC\r\n");

} // namespace

// Qt Test runs each slot that has a "_data" partner once per row of that partner's table.
class TestPointes : public QObject {
    Q_OBJECT
private slots:
    void lues_data();
    void lues();
    void refus_data();
    void refus();
    void doublonsEtReseaux();
    void fichier();
    void exportDeLaFenetre_data();
    void exportDeLaFenetre();
};

void TestPointes::lues_data()
{
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QStringList>("attendues");
    // Nearly all rows spell these same two picks in another way, so what changes between rows is
    // the notation and not the result.
    const QStringList deux{pointe("ECH", "P", kP), pointe("ECH", "S", kS)};
    QTest::newRow("simple") << "ECH,P,2011-03-11T05:52:31.960Z\nECH,S,2011-03-11T05:58:00Z\n" << deux;
    // Blank and "#" lines are skipped, a lower-case phase comes out as a capital, and a time with
    // a space for the "T" and no "Z" is still taken as UTC.
    QTest::newRow("en-tête, CR LF, commentaire, BOM")
        << "\uFEFFstation,phase,time_utc\r\n# la classe de 1re S\r\n\r\nECH,p,2011-03-11T05:52:31.960Z\r\n"
           "ECH,s,2011-03-11 05:58:00\r\n"
        << deux;
    // A lone CR must end a line, and the last line counts even with nothing after it.
    QTest::newRow("CR seul, sans fin") << "ECH,P,2011-03-11T05:52:31.960Z\rECH,S,2011-03-11T05:58:00Z" << deux;
    // The date is read day first: 11/03/2011 must give 11 March, the day of kP, and not 3
    // November.
    QTest::newRow("points-virgules, heure française")
        << "Station;Phase;Heure\nECH;P;11/03/2011 05:52:31,96\nECH;S;11/03/2011 05:58:00\n" << deux;
    // Between commas, the decimal comma of the time is not a separator.
    QTest::newRow("virgules, virgule décimale") << "ECH,P,2011-03-11 05:52:31,96\nECH,S,2011-03-11 05:58:00,0\n" << deux;
    // The component is dropped, so "ECH BHZ" and "ECH BHN" are both ECH. The instant comes from
    // "Temps UTC" and not from the measured time, and a quoted station may hold the separator:
    // "PMG;1 BHZ" gives "PMG;1".
    QTest::newRow("export français")
        << kEnteteFr + "ECH BHZ;45,20;P;367,96;368,50;-0,54;2011-03-11T05:52:31.960Z\r\n"
                       "ECH BHN;45,20;S;696,00;;;2011-03-11T05:58:00.000Z\r\n"
                       "\"PMG;1 BHZ\";30,00;P;654,03;650,00;4,03;2003-05-05T16:01:02.500Z\r\n"
        << (deux + QStringList{pointe("PMG;1", "P", kPmg)});
    QTest::newRow("export anglais")
        << kEnteteEn + "ECH BHZ,45.20,P,367.96,368.50,-0.54,2011-03-11T05:52:31.960Z\r\n"
                       "ECH BHE,45.20,S,696.00,,,2011-03-11T05:58:00.000Z\r\n"
        << deux;
    // The columns are found by name, wherever they stand.
    QTest::newRow("colonnes dans un autre ordre")
        << "Temps UTC;Phase;Écart (s);Station\n2011-03-11T05:52:31.960Z;P;1,2;ECH BHZ\n"
           "2011-03-11T05:58:00.000Z;S;;ECH\n"
        << deux;
}

void TestPointes::lues()
{
    QFETCH(QString, texte);
    QFETCH(QStringList, attendues);
    std::vector<PointeLue> p;
    QStringList avertissements;
    // The result converts to bool, and its message is printed when the reading fails.
    const ResultatFichier r = analysePointes(texte, p, &avertissements);
    QVERIFY2(r, qPrintable(r.message));
    QCOMPARE(resume(p), attendues);
    // A text that is read correctly but raises a warning fails too.
    QVERIFY2(avertissements.isEmpty(), qPrintable(avertissements.join('\n')));
}

void TestPointes::refus_data()
{
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("attendu");  // part of the message
    const QString bon = QStringLiteral("ECH,P,2011-03-11T05:52:31.960Z\n");
    QTest::newRow("phase inconnue") << bon + "ECH,PKP,2011-03-11T05:59:00Z\n"
                                    << "Ligne 2 du fichier des pointés : phase « PKP » inconnue ; écrivez P ou S.";
    QTest::newRow("heure illisible") << "ECH,P,2011-03-11T25:52:31Z\n" << "Ligne 1 du fichier des pointés : heure « 2011";
    QTest::newRow("date seule") << bon + "ECH,S,2011-03-11\n" << "Ligne 2 du fichier des pointés : heure";
    // A first line without its time is a line of data, not a heading to skip.
    QTest::newRow("première ligne sans heure") << "ECH,P,\n" + bon << "Ligne 1 du fichier des pointés : heure «  » illisible";
    QTest::newRow("deux champs") << bon + "\n\nECH,P\n" << "Ligne 4 du fichier des pointés illisible : « ECH,P »";
    QTest::newRow("quatre champs") << "ECH;P;2011-03-11T05:52:31Z;8\n" << "Ligne 1 du fichier des pointés illisible";
    QTest::newRow("station vide") << ",P,2011-03-11T05:52:31Z\n" << "Ligne 1 du fichier des pointés illisible";
    QTest::newRow("guillemet ouvert") << bon + "\"ECH,P,2011-03-11T05:52:31Z\n" << "Ligne 2 du fichier des pointés illisible";
    // A text that holds no pick is refused rather than returned as an empty list.
    QTest::newRow("rien") << "\n# aucun\n" << "aucun pointé";
    QTest::newRow("en-tête seul") << "station,phase,temps\n" << "aucun pointé";
    // An export made before the pick times were written cannot be placed in time.
    QTest::newRow("ancien export")
        << "\uFEFFStation;Distance (°);Phase;Temps mesuré (s);Temps du modèle (s);Écart (s)\r\n"
           "ECH BHZ;45,20;P;367,96;368,50;-0,54\r\n"
        << "pas de colonne « Temps UTC » : rien n'y dit à quelle heure chaque onde est arrivée. Exportez de nouveau";
    // The SSB row has all seven fields with the last one empty, so the complaint is about the time
    // and not about an unreadable line.
    QTest::newRow("export sans heure sur une ligne")
        << kEnteteFr + "ECH BHZ;45,20;P;367,96;368,50;-0,54;2011-03-11T05:52:31.960Z\r\nSSB BHZ;10,00;P;140,00;;;\r\n"
        << "Ligne 3 du fichier des pointés : pas d'heure UTC. Exportez de nouveau";
    // Three fields under a heading of seven: the row stops before the time column, which makes the
    // whole line unreadable.
    QTest::newRow("export tronqué") << kEnteteEn + "ECH BHZ,45.20,P\r\n" << "Ligne 2 du fichier des pointés illisible";
    QTest::newRow("export sans station") << "Phase;Temps UTC\nP;2011-03-11T05:52:31.960Z\n"
                                         << "Ligne 1 du fichier des pointés : il manque la colonne « Station »";
}

void TestPointes::refus()
{
    QFETCH(QString, texte);
    QFETCH(QString, attendu);
    // A pick already in the list shows whether a refused text alters the caller's vector. The
    // warnings argument is left out here, as callers may do.
    std::vector<PointeLue> p{{QStringLiteral("AVANT"), QStringLiteral("P"), 1, 1}};
    const ResultatFichier r = analysePointes(texte, p);
    QVERIFY2(!r && r.message.contains(attendu), qPrintable(r.message));
    QCOMPARE(resume(p), QStringList{pointe("AVANT", "P", 1)});  // untouched on refusal
}

void TestPointes::doublonsEtReseaux()
{
    std::vector<PointeLue> p;
    QStringList avertissements;
    const ResultatFichier r = analysePointes(QStringLiteral("FR.ECH,P,2011-03-11T05:52:31.960Z\n"
                                                            "SSB,P,2011-03-11T05:50:00Z\n"
                                                            "ech,p,2011-03-11T05:53:00Z\n"
                                                            "G.SSB.00.BHZ,S,2011-03-11T05:58:00Z\n"),
                                             p, &avertissements);
    QVERIFY2(r, qPrintable(r.message));
    QCOMPARE(resume(p), (QStringList{pointe("ECH", "P", kP), pointe("SSB", "P", 1299822600),
                                     pointe("SSB", "S", kS)}));
    QCOMPARE(p[2].ligne, 4);
    QCOMPARE(avertissements,
             (QStringList{"Ligne 1 : « FR.ECH » est lue comme la station ECH, sans son réseau.",
                          "Ligne 3 : l'onde P de ech est déjà pointée ligne 1 ; le pointé de la ligne 1 est gardé."}));
}

void TestPointes::fichier()
{
    QTemporaryDir dossier;
    QVERIFY(dossier.isValid());
    // Checks the opening, the size written, the flush and the error state after closing, so that a
    // failed write shows here and not as a misread file.
    auto ecrit = [&dossier](const char* nom, const QByteArray& octets) {
        QFile f(dossier.filePath(QLatin1String(nom)));
        const bool ok = f.open(QIODevice::WriteOnly) && f.write(octets) == octets.size() && f.flush();
        f.close();
        return ok && f.error() == QFileDevice::NoError;
    };
    // Two P picks for one station, 1.04 s apart: the first is kept and the second gives the single
    // warning expected below.
    QVERIFY(ecrit("export.csv", (kEnteteFr + "ECH BHZ;45,20;P;367,96;;;2011-03-11T05:52:31.960Z\r\n"
                                             "ECH BHZ;45,20;P;369,00;;;2011-03-11T05:52:33.000Z\r\n")
                                    .toUtf8()));
    std::vector<PointeLue> p;
    QStringList avertissements;
    ResultatFichier r = litPointes(dossier.filePath("export.csv"), p, &avertissements);
    QVERIFY2(r, qPrintable(r.message));
    QCOMPARE(resume(p), QStringList{pointe("ECH", "P", kP)});
    QCOMPARE(avertissements.size(), 1);
    // The caller that shows only the message shows the warning too.
    QVERIFY2(r.message.contains(QStringLiteral("export.csv")) && r.message.contains(avertissements[0]),
             qPrintable(r.message));

    // The explicit length of 10 is needed because the text holds zero bytes, at the first of which
    // a C string would end. The two bytes in front are the UTF-16 little-endian mark.
    QVERIFY(ecrit("large.csv", QByteArray("\xFF\xFE") + QByteArray("E\0C\0H\0,\0P\0", 10)));
    r = litPointes(dossier.filePath("large.csv"), p);
    QVERIFY(!r && r.message.contains(QStringLiteral("UTF-16")));
    // An error inside the text must reach the user with both the file's name and the line number.
    QVERIFY(ecrit("faux.csv", "ECH,X,2011-03-11T05:52:31Z\n"));
    r = litPointes(dossier.filePath("faux.csv"), p);
    QVERIFY2(!r && r.message.contains(QStringLiteral("faux.csv")) && r.message.contains(QStringLiteral("Ligne 1")),
             qPrintable(r.message));
    // One byte over the limit: 1048576 + 1. Filled with "#", the file would otherwise be one long
    // comment, so the message about the size shows which check refused it.
    QVERIFY(ecrit("gros.csv", QByteArray((1 << 20) + 1, '#')));
    r = litPointes(dossier.filePath("gros.csv"), p);
    QVERIFY2(!r && r.message.contains(QStringLiteral("1 Mio")), qPrintable(r.message));
    // This file was never written, so the opening itself must fail and the message must name it.
    r = litPointes(dossier.filePath("absent.csv"), p);
    QVERIFY(!r && r.message.contains(QStringLiteral("absent.csv")));
}

void TestPointes::exportDeLaFenetre_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<bool>("sansEvenement");
    QTest::newRow("français") << QLocale(QLocale::French, QLocale::France) << false;
    QTest::newRow("anglais") << QLocale(QLocale::English, QLocale::UnitedStates) << false;
    // With the event unknown the expected instants are the same; only the way the section is
    // filled in differs.
    QTest::newRow("français, événement inconnu") << QLocale(QLocale::French, QLocale::France) << true;
}

void TestPointes::exportDeLaFenetre()
{
    // What "Exporter les pointés…" writes is what the locator reads: the
    // station's code and each pick's instant, to the millisecond.
    QFETCH(QLocale, locale);
    QFETCH(bool, sansEvenement);
    DonneesCoupe d;
    TraceCoupe t;
    t.station = "ECH BHZ";
    t.distance = 23.5;
    // 300 s before kP, so the P at 300.0 falls on 1299822751.96 and the S at 540.125 on
    // 1299822992.085.
    t.origine = 1299822451.96;
    d.traces = {t};
    if (sansEvenement)
        d.zeroUTC = t.origine;
    d.pointes = {{0, "P", 300.0}, {0, "S", 540.125}};
    const QByteArray octets = csvPointes(d, locale);
    std::vector<PointeLue> p;
    // The export starts with a byte-order mark, as spreadsheets want.
    const QString texte = QString::fromUtf8(octets.startsWith("\xEF\xBB\xBF") ? octets.mid(3) : octets);
    const ResultatFichier r = analysePointes(texte, p);
    QVERIFY2(r, qPrintable(r.message));
    // Compared first because a failed QCOMPARE leaves the test, before p[0] and p[1] are indexed.
    QCOMPARE(static_cast<int>(p.size()), 2);
    QCOMPARE(p[0].station, QStringLiteral("ECH"));
    QCOMPARE(p[0].phase, QStringLiteral("P"));
    // Rounded to whole milliseconds, the precision of the export, so that the last bits of the
    // double do not count.
    QCOMPARE(qRound64(p[0].instant * 1000), 1299822751960LL);  // 05:52:31.960
    QCOMPARE(p[1].phase, QStringLiteral("S"));
    QCOMPARE(qRound64(p[1].instant * 1000), 1299822992085LL);  // 05:56:32.085
}

// No widget is created here, so a QCoreApplication is enough and no display is needed.
QTEST_GUILESS_MAIN(TestPointes)
#include "tst_pointes.moc"
