/*
 * Runs the command line program's render command and checks the pictures it writes. rendu() looks
 * at the size and one telling pixel of each picture, and refus() at the exit code of bad requests
 * and that no picture is left behind. disquePlein() fills a tiny private disk to check that a
 * failed save keeps the earlier picture and leaves no partial file. All three start the program as
 * a separate process, so each run begins from a clean state.
 */
#include "lancecli.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <unistd.h>

class TstCliRender : public QObject {
    Q_OBJECT
private slots:
    void rendu_data();
    void rendu();
    void refus_data();
    void refus();
    void disquePlein();
};

void TstCliRender::rendu_data()
{
    // Each row gives one pixel whose colour only the right drawing has at that place, written as
    // 0xAARRGGBB, rather than a whole reference picture.
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QSize>("taille");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<uint>("couleur");
    QTest::newRow("main") << QStringList{"main", "--rays", "41"} << QSize(500, 520)
                          << QPoint(413, 87) << 0xFFFF0000u;  // rays from the focus
    // The S fan leaves the focus in cyan.
    QTest::newRow("main ondes S") << QStringList{"main", "--rays", "41", "--wave", "S"} << QSize(500, 520)
                                  << QPoint(413, 87) << 0xFF00E0FFu;
    QTest::newRow("main avec graphe") << QStringList{"main", "--graph", "--model", "uniform"}
                                      << QSize(500, 520) << QPoint(5, 5) << 0xFFFFFFCCu;
    // The graph is drawn at double size too: its pale ground spans twice its 250-pixel width.
    QTest::newRow("main avec graphe, échelle 2")
        << QStringList{"main", "--graph", "--model", "uniform", "--scale", "2"} << QSize(1000, 1040)
        << QPoint(490, 10) << 0xFFFFFFCCu;
    // The section starts at (96, 192) in the picture and its surface is at row 20, so the ray is
    // looked for 300 pixels in along that row.
    QTest::newRow("moho") << QStringList{"moho", "--focus", "0", "--distance", "20", "--delay",
                                         "6", "--crust", "6"}
                          // The direct ray runs along the surface row to the right edge.
                          << QSize(1003, 464) << QPoint(96 + 300, 192 + 20) << 0xFF00FF00u;
    QTest::newRow("lvz") << QStringList{"lvz", "--rays", "100"} << QSize(1190, 386)
                         // Ray 0, straight down the focus's radius.
                         << QPoint(86, 250) << 0xFFFF0000u;
    // The shaded P shadow at 115°, near the time axis.
    QTest::newRow("hodochrone") << QStringList{"hodochrone", "--phases", "P,PKP,PKIKP"}
                                << QSize(692, 447) << QPoint(448, 400) << 0xFFF2D2F2u;
    // Twice the size, the shadow band at twice its place.
    QTest::newRow("hodochrone, échelle 2")
        << QStringList{"hodochrone", "--phases", "P,PKP,PKIKP", "--scale", "2"} << QSize(1384, 894)
        << QPoint(896, 800) << 0xFFF2D2F2u;
    // Both sides are doubled, from 1190 × 386 to 2380 × 772.
    QTest::newRow("lvz, échelle 2") << QStringList{"lvz", "--rays", "100", "--scale", "2"} << QSize(2380, 772)
                                    << QPoint(8, 8) << 0xFF0000FFu;
    // From a deep focus, only the asked phases: the picture is made.
    QTest::newRow("hodochrone, foyer de 600 km, P et S")
        << QStringList{"hodochrone", "--depth", "600", "--phases", "P,S"} << QSize(692, 447)
        << QPoint(5, 5) << 0xFFFFFFCCu;
    // A real Earth model: no direct P ray between about 100° and 110° (here 105°).
    QTest::newRow("hodochrone ak135")
        << QStringList{"hodochrone", "--model", "modeles/ak135.tvel", "--rays", "2001", "--phases", "P"}
        << QSize(692, 447) << QPoint(414, 400) << 0xFFF2D2F2u;
}

void TstCliRender::rendu()
{
    QFETCH(QStringList, args);
    QFETCH(QSize, taille);
    QFETCH(QPoint, point);
    QFETCH(uint, couleur);
    // A model value with a slash is a file path, to be looked for from the current directory; a
    // name such as "uniform" is not. When the file is absent only this row is skipped.
    const qsizetype model = args.indexOf("--model");
    if (model >= 0 && args[model + 1].contains('/') && !QFile::exists(args[model + 1]))
        QSKIP("Earth model file not shipped in this build");
    QTemporaryDir dir;
    const QString png = dir.filePath("image.png");
    QProcess p;
    // Without it Qt complains on stderr, which carries only our own messages.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(VELLARO_CLI), QStringList{"render"} + args + QStringList{"--out", png});
    QVERIFY(p.waitForFinished(120000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 0);
    const QString erreur = QString::fromUtf8(p.readAllStandardError());
    // A successful render prints nothing on standard error, so any warning fails the row.
    QVERIFY2(erreur.isEmpty(), qPrintable(erreur));
    const QImage image(png);
    // The size is checked first: it fails on a picture that did not load, and it ensures that the
    // point lies inside the image.
    QCOMPARE(image.size(), taille);
    QCOMPARE(image.pixel(point), couleur);
}

void TstCliRender::refus_data()
{
    // Code 2 means the command itself is wrong: an option, a name or a value it does not take.
    // Code 1 means the command is well formed but cannot be carried out, as with a missing model
    // file or equal arrival times.
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::newRow("sans --out") << QStringList{"render", "main"} << 2;
    QTest::newRow("fenetre inconnue") << QStringList{"render", "graphe", "--out", "x.png"} << 2;
    QTest::newRow("pas un png") << QStringList{"render", "main", "--out", "x.jpg"} << 2;
    // --graph is accepted for the main window, but each window has its own options.
    QTest::newRow("option d'une autre fenetre") << QStringList{"render", "lvz", "--graph", "--out", "x.png"} << 2;
    QTest::newRow("incoherent") << QStringList{"render", "moho", "--focus", "0", "--distance", "20",
                                               "--direct", "5", "--reflected", "5", "--out", "x.png"}
                                << 1;
    // 701 km is just over the greatest depth accepted for this window.
    QTest::newRow("hodochrone, foyer trop profond")
        << QStringList{"render", "hodochrone", "--depth", "701", "--out", "x.png"} << 2;
    QTest::newRow("hodochrone, foyer négatif")
        << QStringList{"render", "hodochrone", "--depth", "-1", "--out", "x.png"} << 2;
    QTest::newRow("hodochrone, phase inconnue")
        << QStringList{"render", "hodochrone", "--phases", "P,PKJKP", "--out", "x.png"} << 2;
    QTest::newRow("fichier absent") << QStringList{"render", "main", "--model", "absent.sgv", "--out", "x.png"} << 1;
    QTest::newRow("échelle 3") << QStringList{"render", "lvz", "--scale", "3", "--out", "x.png"} << 2;
    QTest::newRow("échelle non numérique") << QStringList{"render", "hodochrone", "--scale", "double", "--out", "x.png"} << 2;
    QTest::newRow("onde inconnue") << QStringList{"render", "main", "--wave", "Q", "--out", "x.png"} << 2;
    // The path is made absolute here, in the test's own directory, because refus() starts the
    // program in a temporary one where a relative name would not be found.
    QTest::newRow("onde S d'une table")
        << QStringList{"render", "main", "--wave", "S", "--model",
                       QDir::current().absoluteFilePath("exemple.sgv"), "--out", "x.png"} << 1;
}

void TstCliRender::refus()
{
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QTemporaryDir dir;
    QProcess p;
    // The rows name their output without a directory, so this is where a picture would land if the
    // program wrote one.
    p.setWorkingDirectory(dir.path());
    p.start(QStringLiteral(VELLARO_CLI), args);
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), code);
    const QString erreur = QString::fromUtf8(p.readAllStandardError());
    QVERIFY2(rapportSanitizer(erreur).isEmpty(), qPrintable(erreur));
    QVERIFY(!QFile::exists(dir.filePath("x.png")));
}

void TstCliRender::disquePlein()
{
    // A 64 KB tmpfs in a private mount namespace (as root, or mapped to root
    // where user namespaces are allowed), so nothing outlives the test: a
    // picture rendered, the disk filled, then a second render over the first
    // and one to a new name.
    if (QStandardPaths::findExecutable(QStringLiteral("unshare")).isEmpty())
        QSKIP("unshare is not installed");
    QTemporaryDir dir;
    const QString disque = dir.filePath(QStringLiteral("disque"));
    QVERIFY(QDir().mkpath(disque));
    // $1 is the small disk, $2 the temporary directory outside it and $3 the program. Codes 77 and
    // 78 mark a failed mount and a failed preparation. The copy is kept outside the disk so that
    // it can be compared once the disk is full. Filling the disk ends in an error by design, and
    // its message is thrown away so that it does not count among the program's own.
    const QString script = QStringLiteral(
        "mount -t tmpfs -o size=64k vellaro \"$1\" || exit 77\n"
        "\"$3\" render main --rays 41 --out \"$1/ancien.png\" || exit 78\n"
        "cp \"$1/ancien.png\" \"$2/copie.png\" || exit 78\n"
        "cat /dev/zero > \"$1/plein\" 2>/dev/null\n"
        "\"$3\" render main --model uniform --out \"$1/ancien.png\"\n"
        "echo \"remplace=$?\"\n"
        "\"$3\" render main --out \"$1/neuf.png\"\n"
        "echo \"neuf=$?\"\n"
        "cmp -s \"$2/copie.png\" \"$1/ancien.png\" && echo intact\n"
        "echo \"fichiers=$(ls -A \"$1\" | wc -l)\"\n");
    // Private propagation keeps the mount out of the rest of the system, and it disappears with
    // the last process of the namespace, so the temporary directory can be removed afterwards.
    QStringList args{"-m", "--propagation", "private"};
    // Mounting takes root rights. An ordinary user gets them only inside a new user namespace,
    // which -r creates and maps to root.
    if (::geteuid() != 0)
        args.prepend(QStringLiteral("-r"));
    // The second "sh" becomes $0, so the paths after it start at $1.
    args << "sh" << "-c" << script << "sh" << disque << dir.path() << VELLARO_CLI;
    QProcess p;
    p.start(QStringLiteral("unshare"), args);
    QVERIFY(p.waitForFinished(120000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    const QString sortie = QString::fromUtf8(p.readAllStandardOutput());
    const QString erreur = QString::fromUtf8(p.readAllStandardError());
    // A failure with nothing on standard output means that the script stopped before its first
    // echo, for example when unshare itself was refused. The machine cannot run the test then, so
    // it is skipped rather than failed.
    if (p.exitCode() == 77 || (p.exitCode() != 0 && sortie.isEmpty()))
        QSKIP(qPrintable(QStringLiteral("no private tmpfs here: ") + erreur));
    // The script prints each render's exit code because its own code only reflects its last
    // command.
    QVERIFY2(sortie.contains(QStringLiteral("remplace=1\n")), qPrintable(sortie + erreur));
    QVERIFY2(sortie.contains(QStringLiteral("neuf=1\n")), qPrintable(sortie + erreur));
    QVERIFY2(sortie.contains(QStringLiteral("intact\n")), qPrintable(sortie + erreur));
    // The two files are the first picture and the one that fills the disk. ls -A also lists hidden
    // names, so a temporary file left by a failed save would be counted.
    QVERIFY2(sortie.contains(QStringLiteral("fichiers=2\n")), qPrintable(sortie));  // no leftover
    // Two French messages and nothing else: no libpng "Write Error".
    const QStringList lignes = erreur.split(u'\n', Qt::SkipEmptyParts);
    // One line for each of the two failed renders; the first, successful one adds none.
    QCOMPARE(lignes.size(), 2);
    for (const QString& l : lignes)
        QVERIFY2(l.startsWith(QStringLiteral("Impossible d'enregistrer le fichier"))
                     && l.endsWith(QStringLiteral(" : le disque est plein.")),
                 qPrintable(erreur));
}

// Only a core application is created: the program under test runs on its own and QImage needs no
// display, so these tests can run without a screen.
QTEST_GUILESS_MAIN(TstCliRender)
#include "tst_clirender.moc"
