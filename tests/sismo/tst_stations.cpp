#include "core/sismo/stations.h"
#include "fabrique.h"
#include "lancecli.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <ctime>

using namespace vellaro;

namespace {

// 2011-03-11 00:00 UTC is 15044 days after 1970-01-01 = 1299801600 s;
// 05:46:24 adds 20784 s.
constexpr double kSeisme = 1299822384;

// Sets TZ for the life of the object, and puts it back.
class FuseauHoraire {
public:
    explicit FuseauHoraire(const QByteArray& tz) : ancien_(qgetenv("TZ")), avait_(qEnvironmentVariableIsSet("TZ"))
    {
        qputenv("TZ", tz);
        tzset();
    }
    ~FuseauHoraire()
    {
        if (avait_)
            qputenv("TZ", ancien_);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    QByteArray ancien_;
    bool avait_;
};

} // namespace

class TestStations : public QObject {
    Q_OBJECT
private slots:
    void finsDeLigne_data();
    void finsDeLigne();
    void refus_data();
    void refus();
    void evenementNonFini_data();
    void evenementNonFini();
    void origineEnHeureDeParis();
    void ligneDeCommande_data();
    void ligneDeCommande();

private:
    QTemporaryDir dossier;
};

void TestStations::finsDeLigne_data()
{
    QTest::addColumn<QString>("texte");
    // "CSV (Macintosh)" from a spreadsheet ends its lines with CR alone.
    QTest::newRow("CR seul, en-tête") << "station;latitude;longitude\rECH;48,216;7,158\rSSB;45,279;4,542\r";
    QTest::newRow("CR seul, sans fin") << "ECH;48,216;7,158\rSSB;45,279;4,542";
    QTest::newRow("CR LF") << "ECH;48,216;7,158\r\n\r\nSSB;45,279;4,542\r\n";
    QTest::newRow("mélange") << "# lycée\rECH;48,216;7,158\nSSB;45,279;4,542\r\n";
    // Words where the coordinates go: a heading, whatever its wording.
    QTest::newRow("en-tête en mots") << "Nom,Lat (°),Lon (°)\nECH,48.216,7.158\nSSB,45.279,4.542\n";
    QTest::newRow("en-tête à quatre colonnes") << "nom;lat;lon;altitude\nECH;48,216;7,158\nSSB;45,279;4,542\n";
}

void TestStations::finsDeLigne()
{
    QFETCH(QString, texte);
    std::vector<Station> s;
    const ResultatFichier r = analyseStations(texte, s);
    QVERIFY2(r, qPrintable(r.message));
    QCOMPARE(s.size(), std::size_t{2});
    QCOMPARE(s[0].nom, QStringLiteral("ECH"));
    QCOMPARE(s[0].latitude, 48.216);
    QCOMPARE(s[1].nom, QStringLiteral("SSB"));
    QCOMPARE(s[1].longitude, 4.542);
}

void TestStations::refus_data()
{
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("attendu");  // a part of the message
    // A first line with a number where a coordinate goes is data: its typo is
    // reported, not skipped as a heading.
    QTest::newRow("faute en première ligne") << "ECH;48,2x;7,158\nSSB;45,279;4,542\n" << "Ligne 1 ";
    QTest::newRow("faute de signe en première ligne") << "ECH,-4x,7.158\nSSB,45.279,4.542\n" << "Ligne 1 ";
    QTest::newRow("première ligne à quatre nombres") << "ECH;48;7;120\nSSB;45;4\n" << "Ligne 1 ";
    // Lines ended by CR alone are counted as lines.
    QTest::newRow("CR seul, faute en ligne 3") << "station;lat;lon\rECH;48;7\rSSB;quarante;4\r" << "Ligne 3 ";
    QTest::newRow("CR seul, hors bornes") << "ECH;48;7\rSSB;91;4\r" << "Ligne 2 ";
    QTest::newRow("latitude NaN") << "ECH;nan;7\n" << "Ligne 1 ";
    QTest::newRow("longitude infinie") << "ECH;48;inf\n" << "Ligne 1 ";
    QTest::newRow("en-tête seul") << "station;latitude;longitude\r" << "aucune station";
}

void TestStations::refus()
{
    QFETCH(QString, texte);
    QFETCH(QString, attendu);
    std::vector<Station> s{{QStringLiteral("AVANT"), 1, 2}};
    const ResultatFichier r = analyseStations(texte, s);
    QVERIFY(!r);
    QVERIFY2(r.message.contains(attendu), qPrintable(r.message));
    QCOMPARE(s.size(), std::size_t{1});  // untouched on refusal
}

void TestStations::evenementNonFini_data()
{
    QTest::addColumn<QString>("texte");
    QTest::newRow("latitude NaN") << "nan,142.4,29,2011-03-11 05:46:24";
    QTest::newRow("longitude NaN") << "38.3,NaN,29,2011-03-11 05:46:24";
    QTest::newRow("profondeur NaN") << "38.3,142.4,nan,2011-03-11 05:46:24";
    QTest::newRow("latitude infinie") << "-inf,142.4,29,2011-03-11 05:46:24";
    QTest::newRow("longitude infinie") << "38.3,inf,29,2011-03-11 05:46:24";
    QTest::newRow("profondeur hors des doubles") << "38.3,142.4,1e400,2011-03-11 05:46:24";
}

void TestStations::evenementNonFini()
{
    QFETCH(QString, texte);
    QString erreur;
    const auto e = analyseEvenement(texte, &erreur);
    QVERIFY2(!e, qPrintable(texteEvenement(e.value_or(Evenement{}))));
    QVERIFY(erreur.contains(QStringLiteral("nombres")) || erreur.contains(QStringLiteral("profondeur")));
}

// The origin is universal time whatever the machine's zone: in Paris the
// same text must give the same instant as in UTC.
void TestStations::origineEnHeureDeParis()
{
    // A POSIX rule, so that no zone database is needed: UTC+1, UTC+2 in summer.
    const FuseauHoraire paris("CET-1CEST,M3.5.0,M10.5.0/3");
    // The zone did take: local midnight is not UTC midnight.
    QCOMPARE(QDateTime(QDate(2011, 3, 11), QTime(5, 46, 24)).offsetFromUtc(), 3600);
    QCOMPARE(analyseOrigine(QStringLiteral("2011-03-11 05:46:24")).value_or(0), kSeisme);
    QCOMPARE(analyseOrigine(QStringLiteral("11/03/2011 05:46:24")).value_or(0), kSeisme);
    // Summer time: 2011-07-01 is 181 days after 2011-01-01 (1293840000 s).
    QCOMPARE(analyseOrigine(QStringLiteral("2011-07-01T12:00:00Z")).value_or(0), 1293840000.0 + 181 * 86400 + 43200);
    const auto e = analyseEvenement(QStringLiteral("38.3,142.4,29,2011-03-11 05:46:24"));
    QVERIFY(e);
    QCOMPARE(e->origine, kSeisme);
    QCOMPARE(texteOrigine(kSeisme), QStringLiteral("2011-03-11T05:46:24.000"));
}

void TestStations::ligneDeCommande_data()
{
    QTest::addColumn<QStringList>("arguments");  // {STATIONS}: the station file
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("attendu");
    QTest::addColumn<QString>("exclu");
    const QString evenement = QStringLiteral("0,0,10,2024-03-01T12:00:00");
    // The file names other stations than the record's (STA).
    QTest::newRow("station absente du fichier")
        << QStringList{"sismogramme", "{MSEED}", "--stations", "{STATIONS}", "--event", evenement} << 1
        << "le fichier des stations « {STATIONS} » ne nomme pas la station STA : ajoutez-y une ligne "
           "STA;latitude;longitude."
        << "--stations";
    QTest::newRow("coupe, station absente du fichier")
        << QStringList{"render", "sismogrammes", "{MSEED}", "--stations", "{STATIONS}", "--event", evenement,
                       "--out", "{PNG}"}
        << 1 << "ne nomme pas la station STA" << "--stations";
    QTest::newRow("sans fichier des stations")
        << QStringList{"sismogramme", "{MSEED}", "--event", evenement} << 1
        << "STA : distance épicentrale inconnue ; donnez --stations." << "--event";
    QTest::newRow("sans rien")
        << QStringList{"sismogramme", "{MSEED}"} << 1 << "donnez --stations et --event." << "fichier des stations";
    QTest::newRow("station nommée, sans événement")
        << QStringList{"sismogramme", "{MSEED}", "--stations", "{STATIONS2}"} << 1
        << "STA : distance épicentrale inconnue ; donnez --event." << "--stations";
    // A NaN event is refused as unreadable, not taken with no rows to print.
    QTest::newRow("événement NaN")
        << QStringList{"sismogramme", "{MSEED}", "--stations", "{STATIONS2}", "--event",
                       "nan,142.4,29,2011-03-11 05:46:24"}
        << 2 << "Événement illisible" << "";
    QTest::newRow("profondeur NaN, coupe")
        << QStringList{"render", "sismogrammes", "{MSEED}", "--stations", "{STATIONS2}", "--event",
                       "38.3,142.4,nan,2011-03-11 05:46:24", "--out", "{PNG}"}
        << 2 << "Événement illisible" << "";
}

void TestStations::ligneDeCommande()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, code);
    QFETCH(QString, attendu);
    QFETCH(QString, exclu);
    QVERIFY(dossier.isValid());
    const QString mseed = dossier.filePath(QStringLiteral("a.mseed"));
    const QString stations = dossier.filePath(QStringLiteral("autres.csv"));
    const QString stations2 = dossier.filePath(QStringLiteral("sta.csv"));
    QVERIFY(fabrique::ecrit(mseed, fabrique::miniSeed(std::vector<int>(200, 5), 1709294400.0, 20.0, fabrique::Steim2)));
    QVERIFY(fabrique::ecrit(stations, "station;latitude;longitude\nECH;48,216;7,158\n"));
    QVERIFY(fabrique::ecrit(stations2, "STA;10;20\n"));
    const QList<std::pair<QString, QString>> remplace{{QStringLiteral("{MSEED}"), mseed},
                                                      {QStringLiteral("{STATIONS}"), stations},
                                                      {QStringLiteral("{STATIONS2}"), stations2},
                                                      {QStringLiteral("{PNG}"), dossier.filePath("c.png")}};
    for (auto& [marque, chemin] : remplace) {
        arguments.replaceInStrings(marque, chemin);
        attendu.replace(marque, chemin);
    }
    const SortieCli r = lanceCli(arguments);
    QCOMPARE(r.code, code);
    QVERIFY2(r.erreur.contains(attendu), qPrintable(r.erreur));
    if (!exclu.isEmpty())
        QVERIFY2(!r.erreur.contains(exclu), qPrintable(r.erreur));
    QVERIFY(r.lignes.size() <= 1);  // the heading at most: no row
}

QTEST_GUILESS_MAIN(TestStations)
#include "tst_stations.moc"
