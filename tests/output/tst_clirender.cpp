#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class TstCliRender : public QObject {
    Q_OBJECT
private slots:
    void rendu_data();
    void rendu();
    void refus_data();
    void refus();
};

void TstCliRender::rendu_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QSize>("taille");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<uint>("couleur");
    QTest::newRow("main") << QStringList{"main", "--rays", "41"} << QSize(500, 520)
                          << QPoint(413, 87) << 0xFFFF0000u;  // rays from the focus
    QTest::newRow("main avec graphe") << QStringList{"main", "--graph", "--model", "uniform"}
                                      << QSize(500, 520) << QPoint(5, 5) << 0xFFFFFFCCu;
    QTest::newRow("moho") << QStringList{"moho", "--focus", "0", "--distance", "20", "--delay",
                                         "6", "--crust", "6"}
                          << QSize(1003, 464) << QPoint(96 + 400, 192 + 5) << 0xFF00AAFFu;  // sky
    QTest::newRow("lvz") << QStringList{"lvz", "--rays", "100"} << QSize(1190, 386)
                         << QPoint(1000, 100) << 0xFF000000u;  // profile view
    // The shaded P shadow at 115°, near the time axis.
    QTest::newRow("hodochrone") << QStringList{"hodochrone", "--phases", "P,PKP,PKIKP"}
                                << QSize(692, 447) << QPoint(448, 400) << 0xFFF2D2F2u;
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
    const qsizetype model = args.indexOf("--model");
    if (model >= 0 && args[model + 1].contains('/') && !QFile::exists(args[model + 1]))
        QSKIP("Earth model file not shipped in this build");
    QTemporaryDir dir;
    const QString png = dir.filePath("image.png");
    QProcess p;
    p.start(QStringLiteral(VELLARO_CLI), QStringList{"render"} + args + QStringList{"--out", png});
    QVERIFY(p.waitForFinished(120000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 0);
    const QImage image(png);
    QCOMPARE(image.size(), taille);
    QCOMPARE(image.pixel(point), couleur);
}

void TstCliRender::refus_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::newRow("sans --out") << QStringList{"render", "main"} << 2;
    QTest::newRow("fenetre inconnue") << QStringList{"render", "graphe", "--out", "x.png"} << 2;
    QTest::newRow("pas un png") << QStringList{"render", "main", "--out", "x.jpg"} << 2;
    QTest::newRow("option d'une autre fenetre") << QStringList{"render", "lvz", "--graph", "--out", "x.png"} << 2;
    QTest::newRow("incoherent") << QStringList{"render", "moho", "--focus", "0", "--distance", "20",
                                               "--direct", "5", "--reflected", "5", "--out", "x.png"}
                                << 1;
    QTest::newRow("hodochrone, foyer trop profond")
        << QStringList{"render", "hodochrone", "--depth", "701", "--out", "x.png"} << 2;
    QTest::newRow("hodochrone, foyer négatif")
        << QStringList{"render", "hodochrone", "--depth", "-1", "--out", "x.png"} << 2;
    QTest::newRow("hodochrone, phase inconnue")
        << QStringList{"render", "hodochrone", "--phases", "P,PKJKP", "--out", "x.png"} << 2;
    QTest::newRow("fichier absent") << QStringList{"render", "main", "--model", "absent.sgv", "--out", "x.png"} << 1;
}

void TstCliRender::refus()
{
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QTemporaryDir dir;
    QProcess p;
    p.setWorkingDirectory(dir.path());
    p.start(QStringLiteral(VELLARO_CLI), args);
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), code);
    QVERIFY(!QFile::exists(dir.filePath("x.png")));
}

QTEST_GUILESS_MAIN(TstCliRender)
#include "tst_clirender.moc"
