// vellaro-cli localise and render localisation: a picks file and a station
// file written here from straight chords in a sphere of one velocity.

#include "boule.h"
#include "lancecli.h"

#include <QDateTime>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

using namespace boule;

namespace {

// Takes seconds since the epoch and rounds to whole milliseconds, so a binary fraction just under
// a millisecond is not cut down: 24.4999999 s gives 24.500. The Z is appended by hand because the
// format string has no zone.
QString iso(double instant)
{
    return QDateTime::fromMSecsSinceEpoch(std::llround(instant * 1000), Qt::UTC)
               .toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"))
           + QLatin1Char('Z');
}

// True only when the file opens, every byte is accepted and the flush succeeds, so a short write
// stops the test that asked for it.
bool ecrit(const QString& nom, const QByteArray& octets)
{
    QFile f(nom);
    return f.open(QIODevice::WriteOnly) && f.write(octets) == octets.size() && f.flush();
}

} // namespace

// Qt Test runs initTestCase() first; the other tests read the three files it leaves in Dossier and
// add their own beside them.
class TstCliLocalise : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void localise();
    void refus_data();
    void refus();
    void rendu();

private:
    // The directory and all files in it are deleted with the test object.
    QTemporaryDir Dossier;
    QString Pointes, Stations, Modele;
};

void TstCliLocalise::initTestCase()
{
    QVERIFY(Dossier.isValid());
    Pointes = Dossier.filePath(QStringLiteral("pointes.csv"));
    Stations = Dossier.filePath(QStringLiteral("stations.csv"));
    Modele = Dossier.filePath(QStringLiteral("boule.tvel"));
    const PointGeo vrai{45.9, 6.6};
    // The picks are separated by commas and the stations by semicolons, so the command has to read
    // both forms.
    QByteArray csv = "station,phase,time_utc\n", stations = "station;latitude;longitude\n";
    for (const PointeLocalisation& p : pointesBoule(kAlpes, vrai, 10)) {
        csv += QStringLiteral("%1,%2,%3\n").arg(p.station, QString(QLatin1Char(p.phase)), iso(p.instant)).toUtf8();
        // A station comes back once per phase; writing its row only at the P pick lists it once.
        if (p.phase == 'P')
            stations += QStringLiteral("%1;%2;%3\n").arg(p.station).arg(p.position.latitude).arg(p.position.longitude).toUtf8();
    }
    QVERIFY(ecrit(Pointes, csv));
    QVERIFY(ecrit(Stations, stations));
    // Both depth rows carry the same speeds, which makes the velocity constant from 0 to 6370. kVs
    // is written with six decimals because the default format keeps only six significant digits.
    QVERIFY(ecrit(Modele, QStringLiteral("boule - P\nboule - S\n0 %1 %2 3\n6370 %1 %2 3\n").arg(kVp).arg(kVs, 0, 'f', 6).toUtf8()));
}

void TstCliLocalise::localise()
{
    // The depth passed is the 10 that initTestCase() gave to pointesBoule(); another value would
    // shift the computed times away from the picks.
    const SortieCli s = lanceCli({QStringLiteral("localise"), QStringLiteral("--picks"), Pointes,
                                  QStringLiteral("--stations"), Stations, QStringLiteral("--model"), Modele,
                                  QStringLiteral("--depth"), QStringLiteral("10")});
    QCOMPARE(s.code, 0);
    // One line for the solution, then one per pick: 1 + 8 stations x 2 phases = 17.
    QCOMPARE(s.lignes.size(), 17);
    const QStringList champs = s.lignes.first().split(QLatin1Char(','));
    QCOMPARE(champs.size(), 6);
    const PointGeo trouve{champs[0].toDouble(), champs[1].toDouble()};
    QVERIFY2(km(trouve, {45.9, 6.6}) < 5, qPrintable(s.lignes.first()));
    QCOMPARE(champs[2], QStringLiteral("10.0"));
    // 05:52:24.5 within 0.3 s.
    const double origine = QDateTime::fromString(champs[3], Qt::ISODateWithMs).toMSecsSinceEpoch() / 1000.0;
    QVERIFY2(std::abs(origine - kOrigine) < 0.3, qPrintable(champs[3]));
    QVERIFY(champs[4].toDouble() < 0.05);
    QCOMPARE(champs[5], QStringLiteral("16"));
    // LSN at 46.52 N 6.63 E is 0.62 degrees from the epicentre (haversine, geocentric).
    const QStringList lsn = s.lignes[1].split(QLatin1Char(','));
    QCOMPARE(lsn[0], QStringLiteral("LSN"));
    QCOMPARE(lsn[1], QStringLiteral("P"));
    QVERIFY2(std::abs(lsn[2].toDouble() - angleEntre({46.52, 6.63}, {45.9, 6.6})) < 0.05, qPrintable(s.lignes[1]));
    QVERIFY(std::abs(lsn[3].toDouble()) < 0.1);
}

void TstCliLocalise::refus_data()
{
    // %P stands for the picks file, %S for the station file.
    QTest::addColumn<QStringList>("arguments");
    // Rows with faulty arguments expect 2; rows whose arguments are well formed but whose files
    // are missing or insufficient expect 1.
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    QTest::newRow("sans --picks") << QStringList{"--stations", "%S"} << 2 << "Usage";
    QTest::newRow("sans --stations") << QStringList{"--picks", "%P"} << 2 << "Usage";
    QTest::newRow("option inconnue") << QStringList{"--picks", "%P", "--stations", "%S", "--vite"} << 2 << "--vite";
    QTest::newRow("profondeur négative") << QStringList{"--picks", "%P", "--stations", "%S", "--depth", "-5"} << 2
                                         << "--depth";
    QTest::newRow("pointés introuvables") << QStringList{"--picks", "/nonexistent/p.csv", "--stations", "%S"} << 1
                                          << "p.csv";
    // %D is replaced in refus() by the path of the two-station file.
    QTest::newRow("deux stations") << QStringList{"--picks", "%D", "--stations", "%S"} << 1
                                   << "au moins trois stations";
}

void TstCliLocalise::refus()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, code);
    QFETCH(QString, message);
    // Four picks at two stations, and a line whose station nobody knows.
    const QString deux = Dossier.filePath(QStringLiteral("deux.csv"));
    QVERIFY(ecrit(deux, "LSN,P,2011-03-11T05:52:34.000Z\nLSN,S,2011-03-11T05:52:41.000Z\n"
                        "GRN,P,2011-03-11T05:52:36.000Z\nGRN,S,2011-03-11T05:52:44.000Z\n"
                        "XXX,P,2011-03-11T05:52:36.000Z\n"));
    QStringList args{QStringLiteral("localise")};
    // A placeholder is replaced only when it is the whole argument; options and literal paths pass
    // through unchanged.
    for (const QString& a : arguments)
        args << (a == QLatin1String("%P") ? Pointes : a == QLatin1String("%S") ? Stations
                                                   : a == QLatin1String("%D") ? deux : a);
    const SortieCli s = lanceCli(args);
    QCOMPARE(s.code, code);
    // A refusal must leave the result lines empty, with its text in erreur alone.
    QVERIFY(s.lignes.isEmpty());
    QVERIFY2(s.erreur.contains(message), qPrintable(s.erreur));
    if (arguments.contains(QStringLiteral("%D")))
        QVERIFY2(s.erreur.contains(QStringLiteral("Station inconnue : XXX (ligne 5")), qPrintable(s.erreur));
}

void TstCliLocalise::rendu()
{
    const QString png = Dossier.filePath(QStringLiteral("carte.png"));
    const SortieCli s = lanceCli({QStringLiteral("render"), QStringLiteral("localisation"), QStringLiteral("--picks"),
                                  Pointes, QStringLiteral("--stations"), Stations, QStringLiteral("--model"), Modele,
                                  QStringLiteral("--out"), png});
    QCOMPARE(s.code, 0);
    const QImage image(png);
    // An image that failed to load has size 0 x 0, so this also catches a missing or unreadable
    // file.
    QCOMPARE(image.size(), QSize(900, 700));
    // The red star and the eight blue station triangles are on the picture.
    int rouges = 0, bleus = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Each comparison adds 0 or 1, so the sums count matching pixels. The margins around
            // pure red leave room for smoothed edges.
            rouges += c.red() > 200 && c.green() < 40 && c.blue() < 40;
            bleus += c.red() < 60 && c.green() > 70 && c.green() < 110 && c.blue() > 190;
        }
    QVERIFY2(rouges > 40, qPrintable(QString::number(rouges)));
    // This is a total over the picture: more than 80 pixels, or ten per station on average.
    QVERIFY2(bleus > 8 * 10, qPrintable(QString::number(bleus)));
}

// The class is declared in a .cpp file, so its moc output has to be included below for the
// Q_OBJECT code to be built.
QTEST_MAIN(TstCliLocalise)
#include "tst_clilocalise.moc"
