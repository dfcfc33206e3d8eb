#include "lancecli.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

class TstCliHodochrone : public QObject {
    Q_OBJECT
private slots:
    void courbes();
    void refus_data();
    void refus();
    void phases_data();
    void phases();
    void modeleArreteAvantLeCentre();
};

void TstCliHodochrone::courbes()
{
    // Uniform 6.72 km/s, radius 6370 km: straight chords, 2 R sin(D / 2) / v.
    SortieCli s = lanceCli({"hodochrone", "--model", "uniform"});
    QCOMPARE(s.code, 0);
    QStringList lignes = s.lignes;
    QCOMPARE(lignes.size(), 182);
    QCOMPARE(lignes[0], QStringLiteral("distance_deg,phase,time_s"));
    QCOMPARE(lignes[1], QStringLiteral("0,P,0.00"));
    QCOMPARE(lignes[1 + 90], QStringLiteral("90,P,1340.56"));
    QCOMPARE(lignes[1 + 180], QStringLiteral("180,P,1895.83"));
    for (int d = 0; d <= 180; ++d) {
        const double corde = 2 * 6370 * std::sin(d * M_PI / 360) / 6.72;
        const QStringList champs = lignes[1 + d].split(',');
        QCOMPARE(champs.size(), 3);
        QCOMPARE(champs[0].toInt(), d);
        QCOMPARE(champs[1], QStringLiteral("P"));
        QVERIFY2(std::abs(champs[2].toDouble() - corde) <= 0.0051, qPrintable(lignes[1 + d]));
    }

    // The program's reference table has a core: a shadow, then core phases.
    s = lanceCli({"hodochrone"});
    QCOMPARE(s.code, 0);
    lignes = s.lignes;
    QCOMPARE(lignes[1 + 110], QStringLiteral("110,-,-1"));
    QVERIFY(lignes[1 + 180].startsWith(QStringLiteral("180,PKIKP,")));
    // Every degree's first arrival: direct P to 101°, nothing to 137°, the
    // inner-core PKIKP from 138°, PKP first from 146° to 148°, PKIKP beyond.
    // Past its caustic PKP's bc branch comes first: both branches leave the
    // caustic at one time, and bc's smaller p makes its time grow slower.
    const auto phase = [](int d) {
        return d <= 101 ? "P" : d <= 137 ? "-" : d <= 145 ? "PKIKP" : d <= 148 ? "PKPbc" : "PKIKP";
    };
    double avant = -1;
    for (int d = 0; d <= 180; ++d) {
        const QStringList champs = lignes[1 + d].split(',');
        QCOMPARE(champs.size(), 3);
        QCOMPARE(champs[1], QString::fromLatin1(phase(d)));
        const double t = champs[2].toDouble();
        if (champs[1] == QStringLiteral("-")) {
            QCOMPARE(champs[2], QStringLiteral("-1"));
            continue;
        }
        // Within a branch the first arrival comes later the farther it is.
        if (d > 0 && champs[1] == QString::fromLatin1(phase(d - 1)))
            QVERIFY2(t > avant, qPrintable(lignes[1 + d]));
        avant = t;
    }

    // ak135 against its published P times (6 min 10.3 s, 10 min 8.3 s, 13 min 1.4 s).
    s = lanceCli({"hodochrone", "--model", "modeles/ak135.tvel"});
    QCOMPARE(s.code, 0);
    lignes = s.lignes;
    QCOMPARE(lignes.size(), 182);
    const std::pair<int, double> publies[] = {{30, 370.3}, {60, 608.3}, {90, 781.4}};
    for (const auto& [d, t] : publies) {
        const QStringList champs = lignes[1 + d].split(',');
        QCOMPARE(champs.size(), 3);
        QCOMPARE(champs[1], QStringLiteral("P"));
        QVERIFY2(std::abs(champs[2].toDouble() - t) < 0.5, qPrintable(lignes[1 + d]));
    }

    // traveltimes traces the same file through the shared loader.
    s = lanceCli({"traveltimes", "--model", "modeles/prem.nd"});
    QCOMPARE(s.code, 0);
    QCOMPARE(s.lignes.size(), 182);
}

void TstCliHodochrone::refus_data()
{
    QTest::addColumn<QByteArray>("contenu");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    QTest::newRow("profondeur qui diminue")
        << QByteArray("t\nt\n0 6 3\n50 7 4\n40 8 4\n") << QStringList{"--model", "@"} << 1
        << "ligne 5";
    QTest::newRow("première profondeur non nulle")
        << QByteArray("t\nt\n30 6 3\n6371 8 4\n") << QStringList{"--model", "@"} << 1
        << "ligne 3, la première profondeur vaut 30 km";
    QTest::newRow("fichier absent") << QByteArray() << QStringList{"--model", "absent.tvel"} << 1
                                    << "absent.tvel";
    QTest::newRow("option inconnue") << QByteArray() << QStringList{"--rays", "201"} << 2
                                     << "--rays";
}

void TstCliHodochrone::refus()
{
    QFETCH(QByteArray, contenu);
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString fichier = dir.filePath("casse.tvel");
    if (!contenu.isEmpty()) {
        QFile f(fichier);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(contenu), contenu.size());
        f.close();
    }
    args.replaceInStrings(QStringLiteral("@"), fichier);
    const SortieCli s = lanceCli(QStringList{"hodochrone"} + args);
    QCOMPARE(s.code, code);
    QVERIFY(s.lignes.isEmpty());
    QVERIFY2(s.erreur.contains(message), qPrintable(s.erreur));
}

void TstCliHodochrone::phases_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("attendu"); // a row of stdout, or a part of stderr
    QTest::addColumn<double>("temps");    // the row's time, -1 when none is checked
    QTest::addColumn<QString>("absente"); // no row of stdout starts so; empty: not checked

    const QStringList ak135{"--model", "modeles/ak135.tvel"};
    // Published ak135: P from 600 km at 30 degrees, 321.6 s; S from the surface, 669.1 s.
    QTest::newRow("P 600 km") << ak135 + QStringList{"--depth", "600", "--phases", "P"} << 0
                              << "30,P," << 321.6 << "";
    QTest::newRow("S surface") << ak135 + QStringList{"--phases", "S"} << 0 << "30,S," << 669.1
                               << "";
    QTest::newRow("up-going named p")
        << ak135 + QStringList{"--depth", "600", "--phases", "P,p", "--distance", "2.5"} << 0
        << "2.5,p," << -1.0 << "";
    // A focus on the jump at 35 km still sends its up-going p to 2 degrees.
    QTest::newRow("p from a jump") << ak135 + QStringList{"--depth", "35", "--phases", "p",
                                                          "--distance", "2"}
                                   << 0 << "2,p," << -1.0 << "";
    // Published ak135, surface focus, 120 degrees: the inner core's reflection
    // PKiKP at 18 min 52.6 s, and no PKP branch there.
    QTest::newRow("PKiKP 120") << ak135 + QStringList{"--phases", "PKP,PKiKP", "--distance", "120"}
                               << 0 << "120,PKiKP," << 1132.6 << "120,PKP";
    // Between the caustic and the inner core both PKP branches arrive.
    QTest::newRow("PKPab 150") << ak135 + QStringList{"--phases", "PKP", "--distance", "150"} << 0
                               << "150,PKPab," << -1.0 << "150,PKP,";
    QTest::newRow("PKPbc 150") << ak135 + QStringList{"--phases", "PKP", "--distance", "150"} << 0
                               << "150,PKPbc," << -1.0 << "150,PKP,";
    // The SKS branch reaches 144.25 degrees from 200 km. Published ak135 gives
    // 1568.45 s from 205 km; the 5 km of S leg that a 200 km focus adds take
    // 5 sqrt(1 / v^2 - (p / r)^2) = 1.11 s (v = 4.50 km/s, p = 118 s/rad near
    // the branch's tip, r = 6171 km).
    QTest::newRow("SKS 200 km 144") << ak135 + QStringList{"--depth", "200", "--phases", "SKS",
                                                           "--distance", "144"}
                                    << 0 << "144,SKS," << 1569.56 << "";
    // The reference and uniform tables carry their S tables, as in the windows:
    // in the uniform one S runs along chords at 3.72 km/s, 2 R sin(45°) / 3.72.
    QTest::newRow("S reference") << QStringList{"--phases", "S", "--distance", "30"} << 0
                                 << "30,S," << -1.0 << "";
    QTest::newRow("S uniforme") << QStringList{"--model", "uniform", "--phases", "S", "--distance",
                                               "90"}
                                << 0 << "90,S," << 2 * 6370 * std::sqrt(0.5) / 3.72 << "";
    QTest::newRow("phase inconnue")
        << ak135 + QStringList{"--phases", "P,Pdiff"} << 2
        << "Phases connues : P, p, PKP, PKPab, PKPbc, PKiKP, PKIKP, PcP, S, s, ScS, SKS" << -1.0
        << "";
    QTest::newRow("liste vide") << ak135 + QStringList{"--phases", ""} << 2 << "Phase inconnue"
                                << -1.0 << "";
    QTest::newRow("profondeur 701") << ak135 + QStringList{"--depth", "701", "--phases", "P"} << 2
                                    << "--depth" << -1.0 << "";
    QTest::newRow("profondeur négative") << QStringList{"--depth", "-1"} << 2 << "--depth" << -1.0 << "";
    QTest::newRow("profondeur non numérique") << QStringList{"--depth", "6OO"} << 2 << "--depth"
                                              << -1.0 << "";
    QTest::newRow("distance 181") << QStringList{"--phases", "P", "--distance", "181"} << 2
                                  << "--distance" << -1.0 << "";
    QTest::newRow("distance sans valeur") << QStringList{"--phases", "P", "--distance"} << 2
                                          << "--distance" << -1.0 << "";
}

void TstCliHodochrone::phases()
{
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QString, attendu);
    QFETCH(double, temps);
    QFETCH(QString, absente);
    const SortieCli s = lanceCli(QStringList{"hodochrone"} + args);
    QCOMPARE(s.code, code);
    if (code != 0) {
        QVERIFY(s.lignes.isEmpty());
        QVERIFY2(s.erreur.contains(attendu), qPrintable(s.erreur));
        return;
    }
    QCOMPARE(s.lignes.value(0), QStringLiteral("distance_deg,phase,time_s"));
    QStringList trouvees;
    for (const QString& l : s.lignes)
        if (l.startsWith(attendu))
            trouvees << l;
    QCOMPARE(trouvees.size(), 1);
    if (!absente.isEmpty())
        for (const QString& l : s.lignes)
            QVERIFY2(!l.startsWith(absente), qPrintable(l));
    const double t = trouvees.front().section(u',', 2).toDouble();
    QVERIFY(std::isfinite(t) && t > 0);
    if (temps > 0)
        QVERIFY2(std::abs(t - temps) < 0.1, qPrintable(trouvees.front()));
}

void TstCliHodochrone::modeleArreteAvantLeCentre()
{
    // An Earth model whose last depth is 100 km would be a 100 km planet.
    QTemporaryDir dir;
    const QString fichier = dir.filePath("court.tvel");
    QFile f(fichier);
    QVERIFY(f.open(QIODevice::WriteOnly));
    const QByteArray contenu("t\nt\n0 6 3.5\n100 8 4.5\n");
    QCOMPARE(f.write(contenu), contenu.size());
    QVERIFY(f.flush());
    f.close();
    for (const QStringList& args :
         {QStringList{"hodochrone", "--model", fichier, "--depth", "700"},
          QStringList{"hodochrone", "--model", fichier},
          QStringList{"traveltimes", "--model", fichier}}) {
        const SortieCli s = lanceCli(args);
        QCOMPARE(s.code, 1);
        QVERIFY(s.lignes.isEmpty());
        QVERIFY2(s.erreur.contains(QStringLiteral("Le modèle s'arrête à 100 km de profondeur")),
                 qPrintable(s.erreur));
    }
}

QTEST_GUILESS_MAIN(TstCliHodochrone)
#include "tst_clihodochrone.moc"
