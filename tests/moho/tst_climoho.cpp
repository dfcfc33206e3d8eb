/*
 * Runs the command line program as a child process, once per row of moho_data(), and compares its
 * exit code, standard output and standard error with that row. Code 0 comes with four name=value
 * lines. Code 1 means that the options were accepted but the numbers give no depth, and code 2
 * that options are missing, mixed, unreadable or out of range. A calculation takes either a delay
 * and a crust speed, or the two arrival times.
 */
#include "lancecli.h"

#include <QProcess>
#include <QTest>

class TestCliMoho : public QObject {
    Q_OBJECT
private slots:
    void moho_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("sortie");
        QTest::addColumn<QString>("erreur");
        // Surface focus, 20 km away: rows add to it the options of one mode, or a faulty set of
        // them.
        const QStringList base{"moho", "--focus", "0", "--distance", "20"};
        QTest::newRow("défauts") << (base + QStringList{"--delay", "6", "--crust", "6"}) << 0
                                 << "profondeur_moho_km=26.15\ntemps_direct_s=3.33\n"
                                    "temps_reflechi_s=9.33\ncelerite_croute_kms=6.00\n"
                                 << "";
        // The direct path is √(10² + 20²) = 22.36 km, 3.73 s at 6 km/s. The reflected one is 36 km
        // longer, and (2h − 10)² + 20² = 58.36² gives h = 32.41 km.
        QTest::newRow("foyer 10 km")
            << QStringList{"moho", "--focus", "10", "--distance", "20", "--delay", "6",
                           "--crust", "6", "--mantle", "8"}
            << 0
            << "profondeur_moho_km=32.41\ntemps_direct_s=3.73\ntemps_reflechi_s=9.73\n"
               "celerite_croute_kms=6.00\n"
            << "";
        // 1000 km at 6 km/s takes 166.67 s, and both times are printed as 100. The depth does not
        // come from those clamped times: it still follows from 1036² − 1000² = (2h)², so h =
        // 135.37 km.
        QTest::newRow("bornes") << QStringList{"moho", "--focus", "0", "--distance", "1000",
                                               "--delay", "6", "--crust", "6"}
                                << 0
                                << "profondeur_moho_km=135.37\ntemps_direct_s=100.00\n"
                                   "temps_reflechi_s=100.00\ncelerite_croute_kms=6.00\n"
                                << "";
        // The crust speed is 20 / 2.5 = 8 km/s and the delay 9.5 s, so the reflected path is 20 +
        // 76 = 96 km and h = √(96² − 20²) / 2 = 46.95 km.
        QTest::newRow("temps d'arrivée")
            << (base + QStringList{"--direct", "2.5", "--reflected", "12"}) << 0
            << "profondeur_moho_km=46.95\ntemps_direct_s=2.50\ntemps_reflechi_s=12.00\n"
               "celerite_croute_kms=8.00\n"
            << "";
        // A buried focus: the direct path is the slant √(focus² + distance²).
        // 20 km deep, 20 km away: 28.28 km in 4 s gives 7.07 km/s; the Moho
        // satisfies (2h − 20)² + 20² = (28.28 + 7.07 × 6)², h = 43.91 km.
        QTest::newRow("temps d'arrivée, foyer 20 km")
            << QStringList{"moho", "--focus", "20", "--distance", "20", "--direct", "4",
                           "--reflected", "10"}
            << 0
            << "profondeur_moho_km=43.91\ntemps_direct_s=4.00\ntemps_reflechi_s=10.00\n"
               "celerite_croute_kms=7.07\n"
            << "";
        // 10 km deep, 30 km away: 31.62 km in 5 s, 6.32 km/s;
        // (2h − 10)² + 30² = (31.62 + 6.32 × 4)², h = 29.18 km.
        QTest::newRow("temps d'arrivée, foyer 10 km")
            << QStringList{"moho", "--focus", "10", "--distance", "30", "--direct", "5",
                           "--reflected", "9"}
            << 0
            << "profondeur_moho_km=29.18\ntemps_direct_s=5.00\ntemps_reflechi_s=9.00\n"
               "celerite_croute_kms=6.32\n"
            << "";
        // 10 km in 2 s would be 5 km/s at the surface; from 20 km down the path
        // is 22.36 km, 11.18 km/s, faster than any crust.
        QTest::newRow("élevée, foyer 20 km")
            << QStringList{"moho", "--focus", "20", "--distance", "10", "--direct", "2",
                           "--reflected", "8"}
            << 1 << "" << "n'est pas si élevée";
        // Each number is within its own range; only the speed they imply together, 20 / 2.4 = 8.33
        // km/s, is too high. Hence code 1 and not 2.
        QTest::newRow("élevée") << (base + QStringList{"--direct", "2.4", "--reflected", "12"})
                                << 1 << "" << "n'est pas si élevée";
        QTest::newRow("égaux") << (base + QStringList{"--direct", "5", "--reflected", "5"}) << 1
                               << "" << "L'onde réfléchie met plus de temps";
        // Zero is inside the delay's range of 0 to 100, so it passes the option check and fails
        // later, in the calculation.
        QTest::newRow("décalage nul") << (base + QStringList{"--delay", "0", "--crust", "6"})
                                      << 1 << "" << "Décalage";
        // One option of the other mode is enough for a refusal, even when the first mode is
        // complete.
        QTest::newRow("modes mêlés")
            << (base + QStringList{"--delay", "6", "--crust", "6", "--direct", "2"}) << 2 << ""
            << "Usage";
        QTest::newRow("sans distance") << QStringList{"moho", "--focus", "0", "--delay", "6",
                                                      "--crust", "6"}
                                       << 2 << "" << "Usage";
        // Outside a box's range: refused with the range, never clamped.
        QTest::newRow("distance trop grande")
            << QStringList{"moho", "--focus", "0", "--distance", "5000", "--delay", "6", "--crust", "6"}
            << 2 << "" << "--distance attend un nombre de 1 à 1000";
        // The "-1" has to be read as the value of --focus and not as another option, or the
        // message would not be the one about the range.
        QTest::newRow("foyer négatif")
            << QStringList{"moho", "--focus", "-1", "--distance", "20", "--delay", "6", "--crust", "6"}
            << 2 << "" << "--focus attend un nombre de 0 à 20";
        QTest::newRow("décalage négatif") << (base + QStringList{"--delay", "-2", "--crust", "6"})
                                          << 2 << "" << "--delay attend un nombre de 0 à 100";
        QTest::newRow("célérité négative") << (base + QStringList{"--delay", "6", "--crust", "-6"})
                                           << 2 << "" << "--crust attend un nombre de 2 à 8";
        QTest::newRow("manteau trop lent")
            << (base + QStringList{"--delay", "6", "--crust", "6", "--mantle", "7"}) << 2 << ""
            << "--mantle attend un nombre de 7.5 à 9";
        QTest::newRow("temps direct négatif")
            << (base + QStringList{"--direct", "-1", "--reflected", "5"}) << 2 << "" << "--direct";
        // The message quotes the unreadable word, so the user can find it among the options.
        QTest::newRow("nombre illisible")
            << (base + QStringList{"--delay", "six", "--crust", "6"}) << 2 << "" << "six";
    }
    void moho()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, code);
        QFETCH(QString, sortie);
        QFETCH(QString, erreur);
        QProcess cli;
        cli.start(QStringLiteral(VELLARO_CLI), arguments);
        // waitForFinished() does the waiting itself, so the test needs no event loop.
        QVERIFY(cli.waitForFinished(10000));
        // The exit code means something only after a normal exit, so a crash is ruled out first.
        QCOMPARE(cli.exitStatus(), QProcess::NormalExit);
        QCOMPARE(cli.exitCode(), code);
        // The whole output is compared, so the order of the lines, the two decimals and the
        // decimal points are part of the contract with scripts that read it.
        QCOMPARE(QString::fromUtf8(cli.readAllStandardOutput()), sortie);
        const QString stderrTexte = QString::fromUtf8(cli.readAllStandardError());
        // A sanitizer report fails the row even when the exit code and the output are right.
        QVERIFY2(rapportSanitizer(stderrTexte).isEmpty(), qPrintable(stderrTexte));
        QVERIFY2(stderrTexte.contains(erreur), qPrintable(stderrTexte));
    }
};

QTEST_APPLESS_MAIN(TestCliMoho)
#include "tst_climoho.moc"
