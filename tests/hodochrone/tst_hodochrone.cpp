#include "core/hodochrone/hodochrone.h"

#include <QtTest>

using namespace vellaro;

namespace {

// A 700 x 500 plot has its area from (60, 30) to (675, 455).
constexpr int kGauche = 60, kDroite = 675, kHaut = 30, kBas = 455;

CourbeExacte courbeVide()
{
    return CourbeExacte{};
}

DonneesHodochrone avecTempsMax(double secondes)
{
    DonneesHodochrone d;
    d.courbe[100] = {secondes, TypePhase::P};
    return d;
}

} // namespace

class TstHodochrone : public QObject {
    Q_OBJECT
private slots:
    void echelleDesTemps_data();
    void echelleDesTemps();
    void coins_data();
    void coins();
    void horsDuTrace();
    void pointsOuLeTraceArrive();
    void bandesDOmbre();
    void couleursDeLaLegendeEtDeLaCourbe();
    void lecture_data();
    void lecture();
    void csv_data();
    void csv();
    void csvChampsProteges();
};

void TstHodochrone::echelleDesTemps_data()
{
    QTest::addColumn<double>("maximum");
    QTest::addColumn<double>("tMax");
    QTest::addColumn<double>("pas");
    QTest::newRow("usuel, PKIKP 20 min 10 s") << 1210.0 << 1500.0 << 5.0;
    QTest::newRow("20 min pile : au-dessus") << 1200.0 << 1500.0 << 5.0;
    QTest::newRow("sphère à 6,72 km/s") << 12740 / 6.72 << 2100.0 << 5.0;
    QTest::newRow("4 min") << 240.0 << 300.0 << 1.0;
    QTest::newRow("modèle lent, 100 min") << 6000.0 << 6300.0 << 15.0;
    QTest::newRow("aucun temps") << -1.0 << 1500.0 << 5.0;
}

void TstHodochrone::echelleDesTemps()
{
    QFETCH(double, maximum);
    QFETCH(double, tMax);
    QFETCH(double, pas);
    const CadreHodochrone c = calculeCadreHodochrone({700, 500}, avecTempsMax(maximum));
    QCOMPARE(c.tMax, tMax);
    QCOMPARE(c.pasMinutes, pas);
}

void TstHodochrone::coins_data()
{
    QTest::addColumn<double>("degres");
    QTest::addColumn<double>("secondes");
    QTest::addColumn<QPointF>("pixel");
    QTest::newRow("origine") << 0.0 << 0.0 << QPointF(kGauche, kBas);
    QTest::newRow("180°, 0 s") << 180.0 << 0.0 << QPointF(kDroite, kBas);
    QTest::newRow("0°, haut") << 0.0 << 1500.0 << QPointF(kGauche, kHaut);
    QTest::newRow("180°, haut") << 180.0 << 1500.0 << QPointF(kDroite, kHaut);
    QTest::newRow("milieu") << 90.0 << 750.0 << QPointF(367.5, 242.5);
}

void TstHodochrone::coins()
{
    QFETCH(double, degres);
    QFETCH(double, secondes);
    QFETCH(QPointF, pixel);
    const CadreHodochrone c = calculeCadreHodochrone({700, 500}, avecTempsMax(1210));
    QCOMPARE(versPixel(c, degres, secondes), pixel);
    if (pixel.x() == std::floor(pixel.x())) {
        const auto l = depuisPixel(c, int(pixel.x()), int(pixel.y()));
        QVERIFY(l);
        QCOMPARE(l->degres, degres);
        QCOMPARE(l->secondes, secondes);
    }
}

void TstHodochrone::horsDuTrace()
{
    const CadreHodochrone c = calculeCadreHodochrone({700, 500}, avecTempsMax(1210));
    for (const QPoint p : {QPoint(kGauche - 1, kBas), QPoint(kDroite + 1, kHaut),
                           QPoint(kGauche, kBas + 1), QPoint(kGauche, kHaut - 1)})
        QVERIFY2(!depuisPixel(c, p.x(), p.y()), qPrintable(QString("%1,%2").arg(p.x()).arg(p.y())));
}

void TstHodochrone::pointsOuLeTraceArrive()
{
    // Every third degree without ray, the others at 6 s a degree; no exact
    // curve. The latest dot, 1074 s, puts the top at 20 min.
    DonneesHodochrone d;
    d.courbe = courbeVide();
    d.tempsTrace.assign(181, -1);
    for (int k = 0; k <= 180; ++k)
        if (k % 3 != 0)
            d.tempsTrace[k] = 6 * k;
    d.tempsTrace[3] = 0;  // a time of 0 still places a dot
    const QImage image = traceHodochrone({700, 500}, d);
    for (int k = 0; k <= 180; ++k) {
        const int t = k == 3 ? 0 : 6 * k;
        const QPoint p(qRound(kGauche + k * 615.0 / 180), qRound(kBas - t * 425.0 / 1200));
        const bool rouge = image.pixel(p) == 0xFFFF0000;
        QVERIFY2(rouge == (d.tempsTrace[k] >= 0), qPrintable(QString("degré %1").arg(k)));
    }
}

void TstHodochrone::bandesDOmbre()
{
    DonneesHodochrone d;
    d.tempsTrace.assign(181, 100);
    for (int k = 40; k <= 48; ++k)  // 9 degrees: a gap between rays
        d.tempsTrace[k] = -1;
    for (int k = 100; k <= 109; ++k)  // 10 degrees: a shadow
        d.tempsTrace[k] = -1;
    d.tempsTrace[180] = -1;
    const auto bandes = bandesOmbre(d);
    QCOMPARE(bandes.size(), std::size_t(1));
    QCOMPARE(bandes[0].debut, 100);
    QCOMPARE(bandes[0].fin, 109);

    const QImage image = traceHodochrone({700, 500}, d);
    const auto x = [](double deg) { return qRound(kGauche + deg * 615.0 / 180); };
    QCOMPARE(image.pixel(x(104.5), 440), kHodoOmbre);
    QCOMPARE(image.pixel(x(99.5) - 1, 440), kHodoFond);   // just outside the band
    QCOMPARE(image.pixel(x(109.5) + 1, 440), kHodoFond);
    QCOMPARE(image.pixel(x(44), 440), kHodoFond);

    // Before any tracing, the exact curve's own gap is shaded.
    DonneesHodochrone avant;
    for (int k = 0; k <= 180; ++k)
        avant.courbe[k] = {k < 103 || k > 142 ? 5.0 * k : -1.0, TypePhase::P};
    const auto bandesAvant = bandesOmbre(avant);
    QCOMPARE(bandesAvant.size(), std::size_t(1));
    QCOMPARE(bandesAvant[0].debut, 103);
    QCOMPARE(bandesAvant[0].fin, 142);
}

void TstHodochrone::couleursDeLaLegendeEtDeLaCourbe()
{
    // A flat curve at 130 s (top 3 min, so row 148) changing branch every 60°.
    DonneesHodochrone d;
    for (int k = 0; k <= 180; ++k)
        d.courbe[k] = {130.0, k < 60 ? TypePhase::P : k < 120 ? TypePhase::PKP : TypePhase::PKIKP};
    QImage image = traceHodochrone({700, 500}, d);
    const auto legende = [](int rang) { return QPoint(kGauche + 20, kHaut + 12 + 16 * rang); };
    QCOMPARE(image.pixel(legende(0)), 0xFFFF0000u);
    QCOMPARE(image.pixel(legende(1)), kHodoP);
    QCOMPARE(image.pixel(legende(2)), kHodoPKP);
    QCOMPARE(image.pixel(legende(3)), kHodoPKIKP);
    QVERIFY(image.pixel(legende(4)) != kHodoReference);
    const auto x = [](double deg) { return qRound(kGauche + deg * 615.0 / 180); };
    QCOMPARE(image.pixel(x(45), 148), kHodoP);
    QCOMPARE(image.pixel(x(75), 148), kHodoPKP);
    QCOMPARE(image.pixel(x(135), 148), kHodoPKIKP);

    d.courbeReference = d.courbe;
    image = traceHodochrone({700, 500}, d);
    QCOMPARE(image.pixel(legende(4)), kHodoReference);
}

void TstHodochrone::lecture_data()
{
    QTest::addColumn<QPoint>("pixel");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("texte");
    QTest::newRow("origine") << QPoint(kGauche, kBas) << "fr_FR"
                             << "Distance : 0 ° ; 0 km ; Temps : 0 min 0 s";
    QTest::newRow("antipode, haut") << QPoint(kDroite, kHaut) << "fr_FR"
                                    << "Distance : 180 ° ; 20012 km ; Temps : 25 min 0 s";
    QTest::newRow("milieu, français") << QPoint(368, 236) << "fr_FR"
                                      << "Distance : 90,1 ° ; 10022 km ; Temps : 12 min 53 s";
    QTest::newRow("milieu, C") << QPoint(368, 285) << "C"
                               << "Distance : 90.1 ° ; 10022 km ; Temps : 10 min 0 s";
}

void TstHodochrone::lecture()
{
    QFETCH(QPoint, pixel);
    QFETCH(QString, locale);
    QFETCH(QString, texte);
    const CadreHodochrone c = calculeCadreHodochrone({700, 500}, avecTempsMax(1210));
    const auto l = depuisPixel(c, pixel.x(), pixel.y());
    QVERIFY(l);
    QCOMPARE(texteLectureHodochrone(*l, QLocale(locale)), texte);
}

void TstHodochrone::csv_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QByteArray>("debut");
    QTest::addColumn<QByteArray>("degre1");
    QTest::addColumn<QByteArray>("degre150");
    QTest::newRow("français") << "fr_FR"
                              << QByteArray("\xEF\xBB\xBFMod\xC3\xA8le : Mod\xC3\xA8le usuel;"
                                            "Nombre de rais : 201\r\n"
                                            "Distance (\xC2\xB0);Distance (km);Temps du trac\xC3\xA9 (s);"
                                            "Temps exact (s);Phase\r\n"
                                            "0;0,0;;;\r\n")
                              << QByteArray("\r\n1;111,2;20;15,25;P\r\n")
                              << QByteArray("\r\n150;16676,6;;1150,50;PKIKP\r\n");
    QTest::newRow("C") << "C"
                       << QByteArray("Mod\xC3\xA8le : Mod\xC3\xA8le usuel,Nombre de rais : 201\r\n"
                                     "Distance (\xC2\xB0),Distance (km),Temps du trac\xC3\xA9 (s),"
                                     "Temps exact (s),Phase\r\n"
                                     "0,0.0,,,\r\n")
                       << QByteArray("\r\n1,111.2,20,15.25,P\r\n")
                       << QByteArray("\r\n150,16676.6,,1150.50,PKIKP\r\n");
}

void TstHodochrone::csv()
{
    QFETCH(QString, locale);
    QFETCH(QByteArray, debut);
    QFETCH(QByteArray, degre1);
    QFETCH(QByteArray, degre150);
    DonneesHodochrone d;
    d.tempsTrace.assign(181, -1);
    d.tempsTrace[1] = 20;
    d.courbe[1] = {15.25, TypePhase::P};
    d.courbe[150] = {1150.5, TypePhase::PKIKP};
    const QByteArray octets = csvTemps(d, QStringLiteral("Modèle usuel"), 201, QLocale(locale));
    QVERIFY2(octets.startsWith(debut), octets.left(200).constData());
    QVERIFY(octets.contains(degre1));
    QVERIFY(octets.contains(degre150));
    QCOMPARE(octets.count("\r\n"), 183);
    QVERIFY(octets.endsWith(locale == "C" ? "\r\n180,20011.9,,,\r\n" : "\r\n180;20011,9;;;\r\n"));
}

void TstHodochrone::csvChampsProteges()
{
    DonneesHodochrone d;
    const QByteArray c = csvTemps(d, QStringLiteral("a,b \"x\""), 0, QLocale::c());
    QVERIFY(c.startsWith("\"Mod\xC3\xA8le : a,b \"\"x\"\"\",Nombre de rais : aucun trac\xC3\xA9\r\n"));
    const QByteArray f = csvTemps(d, QStringLiteral("a,b"), 0, QLocale(QLocale::French));
    QVERIFY(f.startsWith("\xEF\xBB\xBFMod\xC3\xA8le : a,b;"));
}

QTEST_MAIN(TstHodochrone)
#include "tst_hodochrone.moc"
