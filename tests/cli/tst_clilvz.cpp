// vellaro-cli lvz: the LVZ fan traced to its end, one row per ray.

#include "lancecli.h"

#include <QProcess>
#include <QTest>

// Runs the command-line program's lvz command as a child process and checks what a caller sees:
// exit code, standard output and standard error. Each test takes its rows from the matching _data
// slot and starts the program through lance(). fan() expects code 0 and a CSV table, then counts
// the rays that surface inside a distance band. refus() expects code 2, no table and a message
// about the bad argument.
class TstCliLvz : public QObject {
    Q_OBJECT
private slots:
    void fan_data();
    void fan();
    void refus_data();
    void refus();
};

namespace {

// Gives -1 when the program fails to start, runs past 60 seconds or crashes, which matches neither
// expected code; both outputs are then left untouched.
int lance(const QStringList& args, QStringList* lignes, QString* erreur)
{
    QProcess p;
    p.start(QStringLiteral(VELLARO_CLI), args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
        return -1;
    *lignes = QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    *erreur = QString::fromUtf8(p.readAllStandardError());
    // A sanitizer report on standard error overrides the exit code.
    return rapportSanitizer(*erreur).isEmpty() ? p.exitCode() : kCodeRapportSanitizer;
}

} // namespace

void TstCliLvz::fan_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("rais");
    // Rays emerging between `de` and `a` km: the zone's shadow, or none.
    QTest::addColumn<int>("de");
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    // With no arguments the program must trace 800 rays by itself.
    QTest::newRow("réglages de départ") << QStringList{} << 800 << 1200 << 1500 << 0 << 2;
    // The maximum equals the ray count, so only the minimum of 8 matters here.
    QTest::newRow("sans zone") << QStringList{"--dv", "0"} << 800 << 1200 << 1500 << 8 << 800;
    // A focus at 50 km, above the zone, casts the shadow nearer, from about
    // 800 km; the same fan without the zone lands rays all along it.
    QTest::newRow("100 rais, foyer 50 km")
        << QStringList{"--rays", "100", "--focus", "50"} << 100 << 800 << 1400 << 0 << 0;
    QTest::newRow("100 rais, foyer 50 km, sans zone")
        << QStringList{"--rays", "100", "--focus", "50", "--dv", "0"} << 100 << 800 << 1400 << 5 << 100;
}

void TstCliLvz::fan()
{
    QFETCH(QStringList, args);
    QFETCH(int, rais);
    QFETCH(int, de);
    QFETCH(int, a);
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QStringList lignes;
    QString erreur;
    QCOMPARE(lance(QStringList{"lvz"} + args, &lignes, &erreur), 0);
    // One header plus one line per ray: 100 rays give 101 lines. QCOMPARE leaves the test on a
    // mismatch, so the indexing below stays in range.
    QCOMPARE(lignes.size(), rais + 1);
    QCOMPARE(lignes[0], QStringLiteral("ray,end,surface_km"));
    // Ray 0 goes straight down and leaves the view at the bottom.
    QCOMPARE(lignes[1], QStringLiteral("0,edge,-1"));
    int surface = 0, dansLOmbre = 0;
    for (int i = 1; i <= rais; ++i) {
        const QStringList champs = lignes[i].split(u',');
        QCOMPARE(champs.size(), 3);
        QCOMPARE(champs[0].toInt(), i - 1);
        if (champs[1] == QStringLiteral("edge")) {
            QCOMPARE(champs[2], QStringLiteral("-1"));
            continue;
        }
        QCOMPARE(champs[1], QStringLiteral("surface"));
        const int km = champs[2].toInt();
        ++surface;
        QVERIFY2(km >= 0 && km < 3000, qPrintable(lignes[i]));
        // The band is half open: with 1200 and 1500, a ray at 1200 km counts and one at 1500 does
        // not.
        dansLOmbre += km >= de && km < a;
    }
    // With 800 rays at least 401 must surface, so an empty shadow can't come from a fan that
    // hardly surfaces.
    QVERIFY(surface > rais / 2);
    QVERIFY2(dansLOmbre >= minimum && dansLOmbre <= maximum, qPrintable(QString::number(dansLOmbre)));
}

void TstCliLvz::refus_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    QTest::newRow("dv hors plage") << QStringList{"--dv", "-101"} << "--dv attend un entier de -100 à 100";
    QTest::newRow("profondeur hors plage") << QStringList{"--depth", "4"} << "--depth";
    QTest::newRow("foyer hors plage") << QStringList{"--focus", "101"} << "--focus";
    QTest::newRow("rais hors plage") << QStringList{"--rays", "99"} << "--rays";
    QTest::newRow("illisible") << QStringList{"--dv", "beaucoup"} << "beaucoup";
    QTest::newRow("option inconnue") << QStringList{"--vite"} << "--vite";
}

void TstCliLvz::refus()
{
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    QStringList lignes;
    QString erreur;
    QCOMPARE(lance(QStringList{"lvz"} + args, &lignes, &erreur), 2);
    // A refusal must not leave even the header on standard output.
    QVERIFY(lignes.isEmpty());
    QVERIFY2(erreur.contains(message), qPrintable(erreur));
}

QTEST_GUILESS_MAIN(TstCliLvz)
#include "tst_clilvz.moc"
