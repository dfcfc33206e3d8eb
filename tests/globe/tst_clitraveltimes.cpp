#include "lancecli.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

class TstCliTraveltimes : public QObject {
    Q_OBJECT
private slots:
    void table();
    void tableDeReferenceEntiere();
    void refus_data();
    void refus();
    void ondeS();
    void aide();

private:
    static int lance(const QStringList& args, QStringList* lignes = nullptr, QString* erreur = nullptr)
    {
        QProcess p;
        p.start(QStringLiteral(VELLARO_CLI), args);
        if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
            return -1;  // a hang or a crash is never an exit code
        if (lignes)
            *lignes = QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        const QString texte = QString::fromUtf8(p.readAllStandardError());
        if (erreur)
            *erreur = texte;
        return rapportSanitizer(texte).isEmpty() ? p.exitCode() : kCodeRapportSanitizer;
    }
};

void TstCliTraveltimes::table()
{
    QStringList lignes;
    QCOMPARE(lance({"traveltimes"}, &lignes), 0);
    QCOMPARE(lignes.size(), 182);
    QCOMPARE(lignes[0], QStringLiteral("distance_deg,time_s"));
    QCOMPARE(lignes[1 + 45], QStringLiteral("45,515"));     // reference model, 201 rays
    QCOMPARE(lignes[1 + 110], QStringLiteral("110,-1"));    // in the core's shadow
    QCOMPARE(lignes[181], QStringLiteral("180,-1"));

    // A text model loads as "Charger" loads it; the uniform row is homogeneous.
    QCOMPARE(lance({"traveltimes", "--model", "exemple.txt", "--rays", "41"}, &lignes), 0);
    QCOMPARE(lignes.size(), 182);
    QCOMPARE(lance({"traveltimes", "--model", "uniform"}, &lignes), 0);
    QCOMPARE(lignes[1 + 45], QStringLiteral("45,720"));
    // Uniform rock: straight chords, 2 R sin(D / 2) / 6.72 s. A time counts
    // whole 5-s steps, and a ray is filed at the nearest degree, which moves it
    // by at most half a degree: 0.5 x 6370 x pi / 180 / 6.72 = 8.3 s.
    int arrivees = 0;
    for (int d = 0; d <= 180; ++d) {
        const QStringList champs = lignes[1 + d].split(',');
        QCOMPARE(champs.size(), 2);
        QCOMPARE(champs[0].toInt(), d);
        const int t = champs[1].toInt();
        if (t == -1)
            continue;
        ++arrivees;
        QCOMPARE(t % 5, 0);
        const double corde = 2 * 6370 * std::sin(d * M_PI / 360) / 6.72;
        QVERIFY2(std::abs(t - corde) <= 5 + 8.3, qPrintable(lignes[1 + d]));
    }
    QVERIFY(arrivees > 90);  // 201 rays over 180 degrees

    // An all-zero table ends in 0: the reference row is traced instead. An
    // empty file is a cut table, refused.
    QTemporaryDir dir;
    const QString vide = dir.filePath("vide.sgv");
    QFile f(vide);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    QString erreur;
    QCOMPARE(lance({"traveltimes", "--model", vide}, &lignes, &erreur), 1);
    QVERIFY2(erreur.contains(QStringLiteral("fichier incomplet (0 octet au lieu de 2008)")),
             qPrintable(erreur));
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(QByteArray(2008, '\0')), 2008);
    f.close();
    QCOMPARE(lance({"traveltimes", "--model", vide}, &lignes), 0);
    QCOMPARE(lignes[1 + 45], QStringLiteral("45,515"));

    // Samples of 3e303 km/s overflowed the step and traced for ever: no rock is
    // faster than 1000 km/s, so the reader refuses such a table.
    for (double v : {3e303, 1000.5}) {
        const QString enorme = dir.filePath("enorme.sgv");
        QFile g(enorme);
        QVERIFY(g.open(QIODevice::WriteOnly));
        for (int i = 0; i < 251; ++i)
            QCOMPARE(g.write(reinterpret_cast<const char*>(&v), 8), 8);  // little-endian machine
        QVERIFY(g.flush());
        g.close();
        QCOMPARE(lance({"traveltimes", "--model", enorme}, &lignes, &erreur), 1);
        QVERIFY2(erreur.contains(QStringLiteral("échantillon 0 (profondeur 0 km), la célérité P vaut")),
                 qPrintable(erreur));
    }
}

void TstCliTraveltimes::tableDeReferenceEntiere()
{
    // The usual model's whole table with 201 rays, as it stood when it was
    // checked against a separate computation of the fan. A change of any rule
    // of the engine (a total reflection dropped, a step length changed) moves
    // some of these 181 rows, where spot checks of three rows miss it.
    QFile f(QStringLiteral("../tests/globe/temps_reference_201.csv"));
    QVERIFY(f.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList attendues = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(attendues.size(), 182);
    QStringList lignes;
    QCOMPARE(lance({"traveltimes", "--model", "reference", "--rays", "201"}, &lignes), 0);
    QCOMPARE(lignes.size(), 182);
    for (int k = 0; k < 182; ++k)
        QCOMPARE(lignes[k], attendues[k]);
}

void TstCliTraveltimes::refus_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    QTest::newRow("fichier absent") << QStringList{"traveltimes", "--model", "absent.sgv"} << 1
                                    << "absent.sgv";
    QTest::newRow("trop peu de rais") << QStringList{"traveltimes", "--rays", "2"} << 2 << "--rays";
    QTest::newRow("trop de rais") << QStringList{"traveltimes", "--rays", "20002"} << 2 << "--rays";
    QTest::newRow("option inconnue") << QStringList{"traveltimes", "--vite"} << 2 << "--vite";
    QTest::newRow("onde inconnue") << QStringList{"traveltimes", "--wave", "SH"} << 2 << "--wave";
    QTest::newRow("S d'une table") << QStringList{"traveltimes", "--wave", "S", "--model", "exemple.sgv"}
                                   << 1 << "ne donne pas de célérité des ondes S";
}

void TstCliTraveltimes::refus()
{
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QString, message);
    QString erreur;
    QCOMPARE(lance(args, nullptr, &erreur), code);
    QVERIFY2(erreur.contains(message), qPrintable(erreur));
}

void TstCliTraveltimes::ondeS()
{
    // The uniform model's S velocity is 3.72 km/s. With 201 rays, ray 100
    // leaves pi/402 from the vertical: a chord of 2 x 6370 x cos(pi/402) =
    // 12739.6 km holds 684 whole steps of 18.6 km (3420 s) and lands at
    // 180 - 2 x 0.448 = 179.1 degrees.
    QStringList lignes;
    QCOMPARE(lance({"traveltimes", "--wave", "S", "--model", "uniform"}, &lignes), 0);
    QCOMPARE(lignes.size(), 182);
    QCOMPARE(lignes[1 + 179], QStringLiteral("179,3420"));

    // The reference model's liquid core stops every S ray that reaches it.
    QCOMPARE(lance({"traveltimes", "--wave", "S"}, &lignes), 0);
    QCOMPARE(lignes.size(), 182);
    for (int d = 101; d <= 180; ++d)
        QCOMPARE(lignes[1 + d], QStringLiteral("%1,-1").arg(d));
    int arrivees = 0;
    for (int d = 1; d <= 100; ++d)
        arrivees += !lignes[1 + d].endsWith(QStringLiteral(",-1"));
    QVERIFY(arrivees > 20);
    // "--wave P" is the default table.
    QStringList p;
    QCOMPARE(lance({"traveltimes", "--wave", "P"}, &p), 0);
    QCOMPARE(p[1 + 45], QStringLiteral("45,515"));
}

void TstCliTraveltimes::aide()
{
    // --help is a question, not a mistake: the usage on stdout, exit 0.
    QStringList lignes;
    QString erreur;
    QCOMPARE(lance({"--help"}, &lignes, &erreur), 0);
    QVERIFY(!lignes.isEmpty() && lignes[0].startsWith(QStringLiteral("Usage : vellaro-cli")));
    for (const char* commande : {"traveltimes", "moho", "lvz", "render", "hodochrone", "convert"})
        QVERIFY2(lignes.join('\n').contains(QLatin1String(commande)), commande);
    QVERIFY(erreur.isEmpty());
    QCOMPARE(lance({"aide-moi"}, &lignes, &erreur), 2);
    QVERIFY(erreur.contains(QStringLiteral("Commande inconnue")));
}

QTEST_GUILESS_MAIN(TstCliTraveltimes)
#include "tst_clitraveltimes.moc"
