/*
 * Checks how station lists, in plain text and in StationXML, and event strings are read, and what
 * the command line answers when a distance cannot be worked out. Most tests are pairs: a _data
 * slot fills a table, then Qt Test runs the slot of the same name once per row, reading the
 * columns by name. The parsers get their text straight from memory, while the file reader and the
 * command line work on files written to one temporary folder held by the test object. Much of what
 * is compared is French message text, line numbers included, so rewording a message or moving a
 * line in a sample breaks rows here.
 */
#include "core/sismo/stations.h"
#include "fabrique.h"
#include "lancecli.h"

#include <QDateTime>
#include <QFileInfo>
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
    // Both members are read from the environment before the body overwrites TZ, so the order
    // matters. qgetenv gives an empty array for an unset variable as well as for an empty one,
    // hence the separate flag.
    explicit FuseauHoraire(const QByteArray& tz) : ancien_(qgetenv("TZ")), avait_(qEnvironmentVariableIsSet("TZ"))
    {
        qputenv("TZ", tz);
        // The C library keeps its own copy of the zone rules; tzset makes it read TZ again, here
        // and once more on restoring.
        tzset();
    }
    ~FuseauHoraire()
    {
        // A TZ that was unset must be removed again, because an empty TZ is not the same as none:
        // POSIX systems can take it for UTC instead of the machine's zone.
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

// Qt Test finds the slots through the meta-object and runs them in declaration order. A slot
// X_data is not a test of its own: it supplies the rows for X, so both names must change together.
class TestStations : public QObject {
    Q_OBJECT
private slots:
    void finsDeLigne_data();
    void finsDeLigne();
    void refus_data();
    void refus();
    void avertissementsTexte();
    void stationXml_data();
    void stationXml();
    void stationXmlRefusEtAvertissements_data();
    void stationXmlRefusEtAvertissements();
    void stationXmlParLeFichier();
    void evenementNonFini_data();
    void evenementNonFini();
    void origineEnHeureDeParis();
    void ligneDeCommande_data();
    void ligneDeCommande();

private:
    // Shared by the tests that need real files and deleted with the object. Each test picks its
    // own file names in it, and ligneDeCommande writes its files again for every row, so no test
    // depends on what another left there.
    QTemporaryDir dossier;
};

void TestStations::finsDeLigne_data()
{
    // Every row is another spelling of the same two stations, ECH and SSB, which lets one test
    // body check them all.
    QTest::addColumn<QString>("texte");
    // "CSV (Macintosh)" from a spreadsheet ends its lines with CR alone.
    QTest::newRow("CR seul, en-tête") << "station;latitude;longitude\rECH;48,216;7,158\rSSB;45,279;4,542\r";
    // No heading, and no line end after SSB: the first line must count as data and the last one
    // must still be read. The comma is a decimal mark here, since the semicolon separates the
    // fields.
    QTest::newRow("CR seul, sans fin") << "ECH;48,216;7,158\rSSB;45,279;4,542";
    // The empty line between the two stations must be skipped, neither refused nor read as a
    // station.
    QTest::newRow("CR LF") << "ECH;48,216;7,158\r\n\r\nSSB;45,279;4,542\r\n";
    // Three kinds of line end in one text: LF after the comment, CR after ECH reversed by none of
    // the others, so the split cannot settle on the first kind it meets.
    QTest::newRow("mélange") << "# lycée\rECH;48,216;7,158\nSSB;45,279;4,542\r\n";
    // Words where the coordinates go: a heading, whatever its wording.
    QTest::newRow("en-tête en mots") << "Nom,Lat (°),Lon (°)\nECH,48.216,7.158\nSSB,45.279,4.542\n";
    // The heading has one column more than the data lines; its words, not its field count, make it
    // a heading. Compare the refused first line with four numbers in refus_data.
    QTest::newRow("en-tête à quatre colonnes") << "nom;lat;lon;altitude\nECH;48,216;7,158\nSSB;45,279;4,542\n";
}

void TestStations::finsDeLigne()
{
    QFETCH(QString, texte);
    std::vector<Station> s;
    const ResultatFichier r = analyseStations(texte, s);
    QVERIFY2(r, qPrintable(r.message));
    // A failed QCOMPARE leaves the function, so the indexing below is reached only with two
    // stations present.
    QCOMPARE(s.size(), std::size_t{2});
    QCOMPARE(s[0].nom, QStringLiteral("ECH"));
    // A latitude is checked on one station and a longitude on the other, so swapped columns would
    // fail on either.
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
    // A sign opens a number too: "-4x" is a mistyped coordinate, not a heading word.
    QTest::newRow("faute de signe en première ligne") << "ECH,-4x,7.158\nSSB,45.279,4.542\n" << "Ligne 1 ";
    QTest::newRow("première ligne à quatre nombres") << "ECH;48;7;120\nSSB;45;4\n" << "Ligne 1 ";
    // Lines ended by CR alone are counted as lines.
    QTest::newRow("CR seul, faute en ligne 3") << "station;lat;lon\rECH;48;7\rSSB;quarante;4\r" << "Ligne 3 ";
    // The same fault costs only one station in avertissementsTexte, where others remain. Here
    // nothing is left, so the reading fails, and the message must carry the reason rather than
    // just say that the list is empty.
    QTest::newRow("seule station hors bornes") << "ECH;91;4\r" << "latitude 91 hors de −90° à 90°";
    // NaN compares false with everything, so a check written as "below −90 or above 90" would let
    // it through; the word has to be refused for itself.
    QTest::newRow("latitude NaN") << "ECH;nan;7\n" << "Ligne 1 ";
    QTest::newRow("longitude infinie") << "ECH;48;inf\n" << "Ligne 1 ";
    QTest::newRow("en-tête seul") << "station;latitude;longitude\r" << "aucune station";
}

void TestStations::refus()
{
    QFETCH(QString, texte);
    QFETCH(QString, attendu);
    // A marker station, to show that a refused text leaves the caller's list as it was.
    std::vector<Station> s{{QStringLiteral("AVANT"), 1, 2}};
    const ResultatFichier r = analyseStations(texte, s);
    QVERIFY(!r);
    QVERIFY2(r.message.contains(attendu), qPrintable(r.message));
    QCOMPARE(s.size(), std::size_t{1});  // untouched on refusal
}

// A station out of range or placed twice loses that station alone.
void TestStations::avertissementsTexte()
{
    std::vector<Station> s;
    QStringList avertissements;
    const ResultatFichier r = analyseStations(QStringLiteral("station;lat;lon\r"
                                                             "ECH;48,216;7,158\r"
                                                             "SSB;91;4\r"
                                                             "ech;48,5;7,158\r"
                                                             "ECH;48,2201;7,1512\r"
                                                             "OBS;10;370\r"
                                                             "EST;10;350\r"
                                                             "est;10;-10,005\r"),
                                              s, &avertissements);
    QVERIFY2(r, qPrintable(r.message));
    QCOMPARE(s.size(), std::size_t{2});
    QCOMPARE(s[0].latitude, 48.216);  // the first of the three ECH
    // 350° and -10.005° are 0.005° apart across the meridian: one station.
    QCOMPARE(s[1].nom, QStringLiteral("EST"));
    // The longitude stays as written: 350, not turned into −10.
    QCOMPARE(s[1].longitude, 350.0);
    QCOMPARE(avertissements.size(), 3);
    QCOMPARE(avertissements[0], QStringLiteral("Station SSB (ligne 3) : latitude 91 hors de −90° à 90° ; station ignorée."));
    QVERIFY2(avertissements[1].startsWith(QStringLiteral("Station ech (ligne 4) : déjà décrite ligne 2 "))
                 && avertissements[1].contains(QStringLiteral("48,5°")),
             qPrintable(avertissements[1]));
    QVERIFY2(avertissements[2].contains(QStringLiteral("OBS (ligne 6) : longitude 370")), qPrintable(avertissements[2]));
}

namespace {

// An inventory as data centres write it, with `reseaux` inside.
QByteArray inventaire(const QString& reseaux)
{
    // The heading takes exactly three lines, and the line numbers expected in the messages rest on
    // that. An added or removed newline shifts them all.
    return (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                           "<FDSNStationXML xmlns=\"http://www.fdsn.org/xml/station/1\" schemaVersion=\"1.1\">\n"
                           "<Source>Vellaro</Source><Created>2024-01-01T00:00:00</Created>\n")
            + reseaux + QStringLiteral("</FDSNStationXML>\n"))
        .toUtf8();
}

// One station element on a single line.
QString station(const QString& code, const QString& lat, const QString& lon, const QString& reste = {})
{
    // The trailing newline gives each station its own line number. Values go in unescaped, so
    // callers must pass text that is valid inside XML. The four values are given in one arg call,
    // so a percent sign in one of them is not taken for a marker.
    return QStringLiteral("<Station code=\"%1\"><Latitude>%2</Latitude><Longitude>%3</Longitude>%4</Station>\n")
        .arg(code, lat, lon, reste);
}

} // namespace

void TestStations::stationXml_data()
{
    QTest::addColumn<QByteArray>("document");
    // CTAO holds a channel with coordinates and an elevation of its own, which must not overwrite
    // the station's. ECH gives its longitude first and has no elevation, so neither the order nor
    // the presence of that element may be assumed.
    const QString corps = QStringLiteral(
        "<Network code=\"IU\" startDate=\"1988-01-01T00:00:00\">\n"
        "  <Description>Global Seismograph Network</Description>\n"
        "  <Station code=\"CTAO\" startDate=\"1992-01-01T00:00:00\">\n"
        "    <Latitude unit=\"DEGREES\">-20.0882</Latitude>\n"
        "    <Longitude unit=\"DEGREES\">146.2545</Longitude>\n"
        "    <Elevation unit=\"METERS\">357.0</Elevation>\n"
        "    <Site><Name>Charters Towers, Australia</Name></Site>\n"
        "    <Channel code=\"BHZ\" locationCode=\"00\">\n"
        "      <Latitude>-21.5</Latitude><Longitude>147.5</Longitude><Elevation>-100</Elevation>\n"
        "      <Depth>457</Depth>\n"
        "    </Channel>\n"
        "  </Station>\n"
        "</Network>\n"
        "<Network code=\"FR\">\n"
        "  <Station code=\"ECH\"><Longitude>7.158</Longitude><Latitude>48.216</Latitude></Station>\n"
        "</Network>\n");
    QTest::newRow("espace de noms par défaut") << inventaire(corps);
    // The same names under a prefix: only local names count.
    QString prefixe = corps;
    // The two replacements must run in this order. The first turns "</Network>" into
    // "<sx:/Network>", and the second mends that into "</sx:Network>".
    prefixe.replace(QStringLiteral("<"), QStringLiteral("<sx:")).replace(QStringLiteral("<sx:/"), QStringLiteral("</sx:"));
    QTest::newRow("préfixe") << QStringLiteral("<?xml version=\"1.0\"?>\n<sx:FDSNStationXML "
                                               "xmlns:sx=\"http://www.fdsn.org/xml/station/1\">\n%1"
                                               "</sx:FDSNStationXML>")
                                    .arg(prefixe)
                                    .toUtf8();
}

void TestStations::stationXml()
{
    QFETCH(QByteArray, document);
    std::vector<Station> s;
    // The list starts with an old entry: the reader must empty it, or the isEmpty check below
    // fails.
    QStringList avertissements{QStringLiteral("ancien")};
    const ResultatFichier r = analyseStationXml(document, s, &avertissements);
    QVERIFY2(r, qPrintable(r.message));
    QVERIFY2(avertissements.isEmpty(), qPrintable(avertissements.join('\n')));
    QCOMPARE(s.size(), std::size_t{2});
    // The station's own coordinates, not its channel's.
    QCOMPARE(s[0].nom, QStringLiteral("CTAO"));
    QCOMPARE(s[0].reseau, QStringLiteral("IU"));
    QCOMPARE(s[0].latitude, -20.0882);
    QCOMPARE(s[0].longitude, 146.2545);
    // The altitude is optional; if it were missing, value_or would give 0 and the comparison would
    // fail instead of reading an empty optional.
    QCOMPARE(s[0].altitude.value_or(0), 357.0);
    QCOMPARE(s[1].nom, QStringLiteral("ECH"));
    QCOMPARE(s[1].reseau, QStringLiteral("FR"));
    QCOMPARE(s[1].latitude, 48.216);
    QCOMPARE(s[1].longitude, 7.158);
    // A missing elevation stays absent and must not become 0 m, which is a real altitude.
    QVERIFY(!s[1].altitude);
}

void TestStations::stationXmlRefusEtAvertissements_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<bool>("reussi");
    QTest::addColumn<QStringList>("gardees");  // "CODE lat lon" of each station kept
    QTest::addColumn<QString>("attendu");      // part of the message or of the one warning
    const QString abc = station("ABC", "10", "20");
    // Lines 1 to 3 are the inventory's heading, so the networks start on line 4.
    QTest::newRow("XML mal formé") << inventaire("<Network code=\"IU\">\n" + abc + "<Station code=\"X\">\n</Network>\n")
                                   << false << QStringList{} << "ligne 7";
    // The cut falls just after the opening Network tag: 181 bytes of heading plus 19. The root and
    // the network are both left open, which must be told apart from a syntax error.
    QTest::newRow("document tronqué") << inventaire("<Network code=\"IU\">\n" + abc).left(200) << false
                                      << QStringList{} << "s'arrête avant sa fin";
    QTest::newRow("aucune station") << inventaire("<Network code=\"IU\"></Network>\n") << false << QStringList{}
                                    << "aucune station";
    // The root element decides, even though a Station element sits inside; the message quotes the
    // root's name.
    QTest::newRow("une autre racine") << QByteArray("<?xml version=\"1.0\"?>\n<quakeml><Station code=\"A\"/></quakeml>")
                                      << false << QStringList{} << "« quakeml »";
    QTest::newRow("latitude 95")
        << inventaire("<Network code=\"IU\">\n" + station("BAD", "95", "20") + abc + "</Network>\n") << true
        << QStringList{"ABC 10 20"} << "Station IU.BAD (ligne 5) : latitude 95 hors de −90° à 90° ; station ignorée.";
    // StationXML longitudes stop at ±180°, whereas the text form takes 350 in avertissementsTexte.
    QTest::newRow("longitude 181")
        << inventaire("<Network code=\"IU\">\n" + abc + station("BAD", "5", "181") + "</Network>\n") << true
        << QStringList{"ABC 10 20"} << "Station IU.BAD (ligne 6) : longitude 181 hors de −180° à 180° ; station ignorée.";
    QTest::newRow("sans longitude")
        << inventaire("<Network code=\"IU\">\n" + abc + "<Station code=\"NUL\"><Latitude>5</Latitude></Station>\n"
                      "</Network>\n")
        << true << QStringList{"ABC 10 20"} << "Station IU.NUL (ligne 6) : pas de longitude ; station ignorée.";
    QTest::newRow("latitude illisible")
        << inventaire("<Network code=\"IU\">\n" + station("NUL", "nan", "20") + abc + "</Network>\n") << true
        << QStringList{"ABC 10 20"} << "Station IU.NUL (ligne 5) : latitude « nan » illisible ; station ignorée.";
    // Another network's station of the same code elsewhere: matched by code,
    // records could not tell them apart.
    QTest::newRow("même code, autres coordonnées")
        << inventaire("<Network code=\"IU\">\n" + abc + "</Network>\n<Network code=\"G\">\n"
                      + station("ABC", "10.5", "20") + "</Network>\n")
        << true << QStringList{"ABC 10 20"}
        << "Station G.ABC (ligne 8) : déjà décrite ligne 5 à d'autres coordonnées (10,5°, 20° ici, 10°, 20° ligne 5) ; "
           "celle de la ligne 5 est gardée.";
    // The second ABC is 0.004° and 0.003° from the first: it counts as the same place, so the
    // first is kept and no warning is given. DEF shows that reading goes on after a dropped
    // duplicate.
    QTest::newRow("même code, mêmes coordonnées")
        << inventaire("<Network code=\"IU\">\n" + abc + station("ABC", "10.004", "20.003") + station("DEF", "-5", "-170")
                      + "</Network>\n")
        << true << QStringList{"ABC 10 20", "DEF -5 -170"} << "";
}

void TestStations::stationXmlRefusEtAvertissements()
{
    QFETCH(QByteArray, document);
    QFETCH(bool, reussi);
    QFETCH(QStringList, gardees);
    QFETCH(QString, attendu);
    // On refusal this marker must survive. On success it must be gone, since the comparison with
    // gardees would show it if the reader appended instead of replacing.
    std::vector<Station> s{{QStringLiteral("AVANT"), 1, 2}};
    QStringList avertissements;
    const ResultatFichier r = analyseStationXml(document, s, &avertissements);
    QCOMPARE(r.reussi, reussi);
    // Refused documents are judged by their message alone; the warnings are compared only for
    // documents that were read.
    if (!reussi) {
        QVERIFY2(r.message.contains(attendu), qPrintable(r.message));
        QCOMPARE(s.size(), std::size_t{1});  // untouched on refusal
        return;
    }
    QStringList lues;
    // Numbers are printed in their short form, so 10.0 gives "10", and the rows must be written
    // the same way.
    for (const Station& x : s)
        lues << QStringLiteral("%1 %2 %3").arg(x.nom).arg(x.latitude).arg(x.longitude);
    QCOMPARE(lues, gardees);
    // An empty expected text means no warning at all, not a warning with empty text.
    QCOMPARE(avertissements, attendu.isEmpty() ? QStringList{} : QStringList{attendu});
}

// The menu's reader tells the forms apart by content and says what it skipped.
void TestStations::stationXmlParLeFichier()
{
    QVERIFY(dossier.isValid());
    // The extensions mislead on purpose: XML in a .txt here, plain text in a .xml further down.
    // Only the content can give the right answer.
    const QString xml = dossier.filePath(QStringLiteral("inventaire.txt"));
    QVERIFY(fabrique::ecrit(xml, "\xEF\xBB\xBF"
                                     + inventaire("<Network code=\"IU\">\n" + station("ABC", "10", "20")
                                                  + station("BAD", "-91", "20") + "</Network>\n")));
    std::vector<Station> s;
    QStringList avertissements;
    // Unlike a plain parse, a successful reading can carry a message: the file name with the
    // stations skipped. Callers must therefore test the result itself, not whether the message is
    // empty.
    ResultatFichier r = litStations(xml, s, &avertissements);
    QVERIFY2(r, qPrintable(r.message));
    QCOMPARE(s.size(), std::size_t{1});
    QCOMPARE(s[0].reseau, QStringLiteral("IU"));
    QCOMPARE(avertissements.size(), 1);
    QVERIFY2(r.message.contains(QStringLiteral("inventaire.txt"))
                 && r.message.contains(QStringLiteral("Station IU.BAD (ligne 6) : latitude -91")),
             qPrintable(r.message));
    // A text file with nothing to say says nothing.
    const QString texte = dossier.filePath(QStringLiteral("stations.xml"));
    QVERIFY(fabrique::ecrit(texte, "ECH;48,216;7,158\n"));
    // The warning list may be left out. The vector still holds ABC from the inventory, so an empty
    // network shows that it was replaced.
    r = litStations(texte, s);
    QVERIFY(r && r.message.isEmpty() && s.size() == 1 && s[0].reseau.isEmpty());
    // Past a text file's size, an inventory is still read.
    QByteArray grand = "<Network code=\"XX\">\n";
    // Codes differ, because repeated ones would be dropped and the count would fall short; i % 90
    // keeps latitudes within 0 to 89. The 40-letter name is needed for size: a station takes about
    // 81 bytes without it, under 1 MiB for 12000, and about 147 with it.
    for (int i = 0; i < 12000; ++i)
        grand += station(QStringLiteral("S%1").arg(i), QString::number(i % 90), "20",
                         QStringLiteral("<Site><Name>%1</Name></Site>").arg(QString(40, u'x')))
                     .toUtf8();
    const QString gros = dossier.filePath(QStringLiteral("gros.xml"));
    QVERIFY(fabrique::ecrit(gros, inventaire(QString::fromUtf8(grand) + "</Network>\n")));
    // Guards the test itself: a smaller file would prove nothing about the larger limit.
    QVERIFY(QFileInfo(gros).size() > (1 << 20));
    r = litStations(gros, s);
    QVERIFY2(r, qPrintable(r.message));
    QCOMPARE(s.size(), std::size_t{12000});
    // A text file keeps its own bound.
    const QString long_ = dossier.filePath(QStringLiteral("long.csv"));
    // One valid line of 9 bytes, then a single comment line of 1 MiB. Nothing in the content is at
    // fault, so only the size can cause the refusal.
    QVERIFY(fabrique::ecrit(long_, QByteArray("ECH;48;7\n").append(QByteArray(1 << 20, '#'))));
    r = litStations(long_, s);
    QVERIFY2(!r && r.message.contains(QStringLiteral("1 Mio")), qPrintable(r.message));
}

void TestStations::evenementNonFini_data()
{
    // The fields are latitude, longitude, depth and origin. Each row spoils one number and keeps
    // the rest valid, so a refusal can come only from that number.
    QTest::addColumn<QString>("texte");
    QTest::newRow("latitude NaN") << "nan,142.4,29,2011-03-11 05:46:24";
    QTest::newRow("longitude NaN") << "38.3,NaN,29,2011-03-11 05:46:24";
    QTest::newRow("profondeur NaN") << "38.3,142.4,nan,2011-03-11 05:46:24";
    QTest::newRow("latitude infinie") << "-inf,142.4,29,2011-03-11 05:46:24";
    QTest::newRow("longitude infinie") << "38.3,inf,29,2011-03-11 05:46:24";
    // 1e400 is written like an ordinary number but exceeds the largest double, about 1.8e308, so
    // it cannot be held as a finite value.
    QTest::newRow("profondeur hors des doubles") << "38.3,142.4,1e400,2011-03-11 05:46:24";
}

void TestStations::evenementNonFini()
{
    QFETCH(QString, texte);
    QString erreur;
    const auto e = analyseEvenement(texte, &erreur);
    // The optional is empty when the test passes, so the failure text goes through value_or rather
    // than dereferencing it.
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
    // Read as Paris time, this text would give 1299818784, an hour too early. A refused text gives
    // 0 and fails as well.
    QCOMPARE(analyseOrigine(QStringLiteral("2011-03-11 05:46:24")).value_or(0), kSeisme);
    // The slashed form is day first: 11 March, not 3 November.
    QCOMPARE(analyseOrigine(QStringLiteral("11/03/2011 05:46:24")).value_or(0), kSeisme);
    // Summer time: 2011-07-01 is 181 days after 2011-01-01 (1293840000 s).
    QCOMPARE(analyseOrigine(QStringLiteral("2011-07-01T12:00:00Z")).value_or(0), 1293840000.0 + 181 * 86400 + 43200);
    const auto e = analyseEvenement(QStringLiteral("38.3,142.4,29,2011-03-11 05:46:24"));
    QVERIFY(e);
    QCOMPARE(e->origine, kSeisme);
    // Writing must ignore the local zone too, or the text would show 06:46:24.
    QCOMPARE(texteOrigine(kSeisme), QStringLiteral("2011-03-11T05:46:24.000"));
}

void TestStations::ligneDeCommande_data()
{
    // Words in braces stand for paths not known until the folder exists; ligneDeCommande fills
    // them in. Code 1 is expected when the distance cannot be found, code 2 when the event itself
    // is unreadable.
    QTest::addColumn<QStringList>("arguments");  // {STATIONS}: the station file
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("attendu");
    // Text that must not appear in the error output: advice to give an option already given would
    // mislead the user. Empty means no such check.
    QTest::addColumn<QString>("exclu");
    // Its origin, 1709294400 s since 1970, is the same number that ligneDeCommande passes to
    // miniSeed.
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
    // With both options missing, one message must ask for both, and must not speak of a station
    // file that was never given.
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
    // The closing brace keeps {STATIONS} from matching inside {STATIONS2}, so the order of the
    // pairs does not matter. The expected text is filled in as well, since one message quotes the
    // path of the station file.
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

// Runs on a QCoreApplication, so no display is needed. The moc file is included below because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestStations)
#include "tst_stations.moc"
