#include "app/application.h"
#include "ui/widgets/errorbox.h"
#include "ui/main/form1.h"
#include "core/lecon/lecon.h"
#include "ui/widgets/fenetres.h"
#include "core/model/donnees.h"
#include "core/model/fichiers.h"
#include "core/model/graphe.h"
#include "core/model/ondess.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

using namespace vellaro;

Q_DECLARE_METATYPE(vellaro::Onde)

class TstOndesSFenetre : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void auDemarrage();
    void lectureSExacteA201Rais();
    void menuSelonLeModele_data();
    void menuSelonLeModele();
    void faisceauSSurLeFaisceauP();
    void lectureSMoinsP();
    void unTracePEffaceLesS();

private:
    QStringList erreurs;
    QTemporaryDir dossier;
    static TForm1* f() { return fenetres().Form1; }
    static bool procheDe(QRgb c, QRgb voulu)
    {
        return std::abs(qRed(c) - qRed(voulu)) < 40 && std::abs(qGreen(c) - qGreen(voulu)) < 40
               && std::abs(qBlue(c) - qBlue(voulu)) < 40;
    }
    static int compte(const QImage& image, QRgb couleur)
    {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += image.pixel(x, y) == couleur;
        return n;
    }
    // The globe's pixel at a radius and an epicentral distance from the
    // focus (45 degrees on the drawing circle), on the clockwise side.
    static QPoint surAnneau(double rayon, double distance)
    {
        const double theta = (45 - distance) * M_PI / 180;
        return QPoint(int(std::lround(250 + rayon * std::cos(theta))),
                      int(std::lround(250 - rayon * std::sin(theta))));
    }
    void charge(const QString& nom)
    {
        f()->ChoixFichierCharger = [nom] { return nom; };
        f()->ChargerModClick();
        f()->ChoixFichierCharger = {};
    }
};

void TstOndesSFenetre::initTestCase()
{
    qRegisterMetaType<vellaro::Onde>();
    prepareApplication(*qApp);
    creerFenetres();
    setErreurHook([this](const QString& m) { erreurs << m; });
    f()->ScrollBar1->setValue(20);  // 41 rays keep the tracings short
    f()->VitTrace->setValue(1000);
    QVERIFY(dossier.isValid());
}

void TstOndesSFenetre::cleanupTestCase()
{
    setErreurHook({});
    detruireFenetres();
}

void TstOndesSFenetre::auDemarrage()
{
    // The start-up entered model is the uniform one, whose points carry S.
    QCOMPARE(f()->Modele, 1);
    QVERIFY(f()->RaisS->isEnabled());
    QCOMPARE(f()->RaisS->text(), QStringLiteral("les rais S"));
    const QList<QAction*> items = f()->Tracer->actions();
    QCOMPARE(items.indexOf(f()->RaisS), items.indexOf(f()->Rais) + 1);
    QVERIFY(f()->tableSCourante());
    QCOMPARE((*f()->tableSCourante())[200], double(3.72f));
}

void TstOndesSFenetre::lectureSExacteA201Rais()
{
    // 201 S rays through the uniform start-up model (S 3.72 km/s, radius
    // 6370 km) leave about every other degree without a ray; the read-out
    // gives the straight chord's time there, 2 * 6370 * sin(D / 2) / 3.72 s.
    f()->ScrollBar1->setValue(100);
    QCOMPARE(f()->Trace.NbTrace, 201);
    f()->RaisSClick();
    QVERIFY(f()->OndesS.FlgRTr);
    const auto& s = f()->OndesS.TempsParc;
    int vides = 0;
    for (int d = 1; d <= 97; ++d)
        vides += s[static_cast<std::size_t>(d)] <= 0;
    QVERIFY(vides > 20);
    struct Cas {
        int degres;
        QString exact;
    };
    // 45 deg: chord 4875.4 km, 1310.6 s; 90 deg: 9008.5 km, 2421.7 s;
    // 46 deg: 4977.9 km, 1338.1 s; 89 deg: 8929.6 km, 2400.4 s.
    const Cas cas[] = {{45, "21 min 51 s"}, {46, "22 min 18 s"}, {89, "40 min 0 s"}, {90, "40 min 22 s"}};
    int lus = 0;
    for (const Cas& c : cas) {
        if (s[static_cast<std::size_t>(c.degres)] > 0)
            continue;
        const QPoint point = surAnneau(235, c.degres);
        f()->globeMouseMove(Qt::NoButton, point.x(), point.y());
        QCOMPARE(f()->LTemps->text(), QStringLiteral("Angle : %1 ° ; S : pas de rai ; courbe exacte %2")
                                          .arg(c.degres).arg(c.exact));
        ++lus;
    }
    QVERIFY(lus > 0);
    f()->ScrollBar1->setValue(20);
}

void TstOndesSFenetre::menuSelonLeModele_data()
{
    QTest::addColumn<QString>("modele");
    QTest::addColumn<bool>("avecS");
    QTest::newRow("modèle usuel") << "usuel" << true;
    QTest::newRow("texte avec S") << "avecS.txt" << true;
    QTest::newRow("texte sans colonne S") << "sansS.txt" << false;
    QTest::newRow("texte à S illisible") << "illisible.txt" << false;
    QTest::newRow("table .sgv") << "table.sgv" << false;
    QTest::newRow("cliqué sur le graphe") << "clic" << false;
    QTest::newRow("chargé pendant la saisie puis cliqué") << "saisie" << false;
    QTest::newRow("ak135") << "ak135" << true;
}

void TstOndesSFenetre::menuSelonLeModele()
{
    QFETCH(QString, modele);
    QFETCH(bool, avecS);
    auto ecrit = [this](const QString& nom, const QByteArray& texte) {
        QFile fichier(dossier.filePath(nom));
        QVERIFY(fichier.open(QIODevice::WriteOnly));
        QCOMPARE(fichier.write(texte), texte.size());
        QVERIFY(fichier.flush());
    };
    if (modele == "usuel") {
        f()->ModusuClick();
    } else if (modele == "ak135") {
        charge(cheminDonnees(QStringLiteral("modeles/ak135.tvel")));
    } else if (modele == "clic") {
        ecrit("avecS.txt", "0 6.0 3.5\n100 8.0 4.5\n6370 10.0 5.0\n");
        charge(dossier.filePath("avecS.txt"));
        QVERIFY(f()->RaisS->isEnabled());
        f()->DefModClick();
        f()->grapheMouseDown(Qt::LeftButton, 60, 40);
        f()->BOKModClick();
    } else if (modele == "saisie") {
        // The pupil is entering a model, loads a file with S, then clicks:
        // the S table described the file, not the clicked row.
        ecrit("avecS.txt", "0 6.0 3.5\n100 8.0 4.5\n6370 10.0 5.0\n");
        f()->DefModClick();
        charge(dossier.filePath("avecS.txt"));
        f()->grapheMouseDown(Qt::LeftButton, 60, 40);
        f()->BOKModClick();
    } else if (modele == "table.sgv") {
        TableV t;
        t.fill(7.0);
        QVERIFY(ecritTable(dossier.filePath(modele), t));
        charge(dossier.filePath(modele));
    } else {
        ecrit("avecS.txt", "0 6.0 3.5\n100 8.0 4.5\n6370 10.0 5.0\n");
        ecrit("sansS.txt", "0 6.0\n100 8.0\n6370 10.0\n");
        // The reader gives -1 for an S field it cannot convert.
        ecrit("illisible.txt", "0 6.0 3.5\n100 8.0 4,5,0\n6370 10.0 5.0\n");
        charge(dossier.filePath(modele));
    }
    QVERIFY2(erreurs.isEmpty(), qPrintable(erreurs.join('\n')));
    QCOMPARE(f()->RaisS->isEnabled(), avecS);
    QCOMPARE(f()->tableSCourante() != nullptr, avecS);
    if (!avecS)
        QVERIFY(f()->RaisS->statusTip().contains(QStringLiteral("ne donne pas de célérité des ondes S")));
    // The graph adds the S curve and its legend where the model has S.
    QCOMPARE(compte(f()->graphe->bitmap(), kCouleurCourbeS) > 40, avecS);
}

void TstOndesSFenetre::faisceauSSurLeFaisceauP()
{
    f()->ModusuClick();
    QVERIFY(f()->Trace.FlgRTr);
    const QPoint ombre = surAnneau(235, 150);
    QVERIFY(!procheDe(f()->globe->bitmap().pixel(ombre), kCouleurOndeS));
    const int rougesP = compte(f()->globe->bitmap(), 0xFFFF0000);

    QSignalSpy fin(&f()->lecon(), &Lecon::traceChange);
    f()->RaisS->trigger();
    QVERIFY(f()->Trace.PretATracer);
    QCOMPARE(fin.count(), 1);
    QCOMPARE(fin[0][0].value<Onde>(), Onde::S);
    QVERIFY(f()->lecon().trace(Onde::S));
    QCOMPARE(f()->lecon().trace(Onde::S)->nbRais, 41);
    const auto tempsS = f()->lecon().trace(Onde::S)->tempsParc;
    QCOMPARE(int(tempsS.size()), 181);
    QVERIFY(f()->OndesS.FlgRTr);
    // S rays die at the liquid core: nothing arrives beyond about 100 degrees.
    for (int d = 101; d <= 180; ++d)
        QCOMPARE(tempsS[static_cast<std::size_t>(d)], -1);
    // And they are slower than P: S at 30 degrees takes about 670 s, P 370 s.
    int d = 1;
    while (d < 100 && !(tempsS[d] > 0 && f()->Trace.TempsParc[d] > 0))
        ++d;
    QVERIFY(d < 100);
    QVERIFY(tempsS[d] > 1.6 * f()->Trace.TempsParc[d]);

    const QImage& b = f()->globe->bitmap();
    // The P fan stays under the S fan, mostly still visible.
    QVERIFY(compte(b, 0xFFFF0000) > rougesP / 4);
    QVERIFY(compte(b, kCouleurOndeS) > 500);
    // The legend: a red and a cyan stroke in the top-left corner.
    QCOMPARE(b.pixel(13, 12), 0xFFFF0000u);
    QCOMPARE(b.pixel(13, 28), kCouleurOndeS);
    // The S shadow on the ring, inside the fixed magenta marks, edged in black.
    QVERIFY(procheDe(b.pixel(ombre), kCouleurOndeS));
    QCOMPARE(b.pixel(surAnneau(243, 150)), 0xFF00AAFFu);
    // Where S rays meet the core (3350.6 km from the centre, 121 px) white marks.
    int blancs = 0;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x) {
            const double r = std::hypot(x - 250, y - 250);
            blancs += r > 116 && r < 126 && b.pixel(x, y) == 0xFFFFFFFFu;
        }
    QVERIFY(blancs > 10);
}

void TstOndesSFenetre::lectureSMoinsP()
{
    QVERIFY(f()->Trace.FlgRTr && f()->OndesS.FlgRTr);
    const auto& p = f()->Trace.TempsParc;
    const auto& s = f()->OndesS.TempsParc;
    int d = 1;
    while (d < 100 && !(s[d] > 0 && p[d] > 0))
        ++d;
    QVERIFY(d < 100);
    QPoint point = surAnneau(235, d);
    f()->globeMouseMove(Qt::NoButton, point.x(), point.y());
    QCOMPARE(f()->LTemps->text(), QStringLiteral("Angle : %1 ° ; P : %2 s ; S : %3 s ; S − P : %4 s")
                                      .arg(d).arg(p[d]).arg(s[d]).arg(s[d] - p[d]));
    // The whole text fits in the box.
    QVERIFY(f()->LTemps->width() > f()->LTemps->fontMetrics().horizontalAdvance(f()->LTemps->text()));
    // P arrives at 160 degrees, S does not.
    point = surAnneau(235, 160);
    f()->globeMouseMove(Qt::NoButton, point.x(), point.y());
    QVERIFY(f()->LTemps->text().endsWith(QStringLiteral(" ; S : pas de rai")));
    QVERIFY(!f()->LTemps->text().contains(QStringLiteral("S − P")));
}

void TstOndesSFenetre::unTracePEffaceLesS()
{
    f()->RaisClick();
    QVERIFY(!f()->OndesS.FlgRTr);
    const QImage& b = f()->globe->bitmap();
    QCOMPARE(compte(b, kCouleurOndeS), 0);
    QCOMPARE(b.pixel(13, 28), 0xFF0000FFu);
    const QPoint point = surAnneau(235, 30);
    f()->globeMouseMove(Qt::NoButton, point.x(), point.y());
    QVERIFY(!f()->LTemps->text().contains(QStringLiteral("S :")));
}

QTEST_MAIN(TstOndesSFenetre)
#include "tst_ondess_fenetre.moc"
