#include "core/hodochrone/hodochrone.h"

#include <QtTest>

using namespace vellaro;

namespace {

// A 700 x 500 plot has its area from (60, 30) to (675, 455).
constexpr int kGauche = 60, kDroite = 675, kHaut = 30, kBas = 455;

DonneesHodochrone avecTempsMax(double secondes)
{
    DonneesHodochrone d;
    d.courbes.phases.push_back({QStringLiteral("P"), {{QPointF(100, secondes)}}});
    return d;
}

// A first-arrival table of t = pente x distance, nothing between debut and fin (degrees).
std::vector<ArriveeTabulee> tableLineaire(double pente, const QString& phase, double debut = 181,
                                          double fin = 181)
{
    std::vector<ArriveeTabulee> t(kHodoNbEchantillons);
    for (int k = 0; k < kHodoNbEchantillons; ++k) {
        const double degres = k / 10.0;
        if (degres < debut - 1e-9 || degres > fin + 1e-9)
            t[k] = {pente * degres, phase};
    }
    return t;
}

// Pixels nearer the label's colour than the band's tint, inside its box.
int pixelsDeLEtiquette(const QImage& image, const EtiquetteBande& e)
{
    int n = 0;
    for (int y = e.cadre.top(); y <= e.cadre.bottom(); ++y)
        for (int x = e.cadre.left(); x <= e.cadre.right(); ++x) {
            const QRgb c = image.pixel(x, y);
            n += std::abs(qRed(c) - qRed(e.couleur)) + std::abs(qGreen(c) - qGreen(e.couleur))
                     + std::abs(qBlue(c) - qBlue(e.couleur))
                 < 90;
        }
    return n;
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
    void etiquettesDesBandes();
    void couleursDeLaLegendeEtDeLaCourbe();
    void legendeACoteDesCourbes();
    void famillesDesPhases();
    void delaiSP();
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
    // P: every third degree without ray, the others at 6 s a degree. S: only
    // those third degrees, at 8 s a degree; the latest dot, 1440 s, puts the
    // top at 25 min. No exact curve.
    DonneesHodochrone d;
    d.tempsTrace.assign(181, -1);
    d.tempsTraceS.assign(181, -1);
    for (int k = 0; k <= 180; ++k) {
        if (k % 3 != 0)
            d.tempsTrace[k] = 6 * k;
        else if (k > 0)
            d.tempsTraceS[k] = 8 * k;
    }
    d.tempsTrace[3] = 0;  // a time of 0 still places a dot
    const auto pixel = [](int k, int t) {
        return QPoint(qRound(kGauche + k * 615.0 / 180), qRound(kBas - t * 425.0 / 1500));
    };
    QImage image = traceHodochrone({700, 500}, d);
    for (int k = 0; k <= 180; ++k) {
        const int t = k == 3 ? 0 : 6 * k;
        const bool rouge = image.pixel(pixel(k, t)) == kHodoPoint;
        QVERIFY2(rouge == (d.tempsTrace[k] >= 0), qPrintable(QString("degré %1").arg(k)));
        if (k > 3 && k % 3 == 0)
            QVERIFY2(image.pixel(pixel(k, 8 * k)) == kHodoPointS, qPrintable(QString("S, degré %1").arg(k)));
    }

    // "Ondes S" unchecked: the S dots go, the P dots stay.
    d.ondesS = false;
    image = traceHodochrone({700, 500}, d);
    QVERIFY(image.pixel(pixel(90, 720)) != kHodoPointS);
    // Without the S dots the latest time is 1074 s, and the top 20 min.
    QCOMPARE(image.pixel(QPoint(qRound(kGauche + 91 * 615.0 / 180), qRound(kBas - 546 * 425.0 / 1200))),
             kHodoPoint);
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
    // A dot stands for its whole degree: the band spans the empty ones.
    QCOMPARE(bandes[0].debut, 99.5);
    QCOMPARE(bandes[0].fin, 109.5);
    QVERIFY(bandesOmbreS(d).empty());  // no S tracing and no S in the model

    const QImage image = traceHodochrone({700, 500}, d);
    const auto x = [](double deg) { return qRound(kGauche + deg * 615.0 / 180); };
    QCOMPARE(image.pixel(x(104.5), 440), kHodoOmbre);
    QCOMPARE(image.pixel(x(99.5) - 1, 440), kHodoFond);   // just outside the band
    QCOMPARE(image.pixel(x(109.5) + 1, 440), kHodoFond);
    QCOMPARE(image.pixel(x(44), 440), kHodoFond);

    // Before any tracing, the exact first arrivals' own gaps are shaded.
    DonneesHodochrone avant;
    avant.courbes.premiereP = tableLineaire(5, QStringLiteral("P"), 103, 142);
    avant.courbes.premiereS = tableLineaire(9, QStringLiteral("S"), 99, 180);
    // An exact band runs from the last arrival before it to the first after.
    const auto bandesAvant = bandesOmbre(avant);
    QCOMPARE(bandesAvant.size(), std::size_t(1));
    QCOMPARE(bandesAvant[0].debut, 102.9);
    QCOMPARE(bandesAvant[0].fin, 142.1);
    const auto bandesS = bandesOmbreS(avant);
    QCOMPARE(bandesS.size(), std::size_t(1));
    QCOMPARE(bandesS[0].debut, 98.9);
    QCOMPARE(bandesS[0].fin, 180.0);

    // The exact curves outrun the dots, which land a few degrees apart: with
    // both, the band starts where the exact curve ends, not at the last dot.
    DonneesHodochrone lesDeux;
    lesDeux.tempsTrace.assign(181, 100);
    for (int k = 98; k <= 137; ++k)
        lesDeux.tempsTrace[k] = -1;
    lesDeux.courbes.premiereP = tableLineaire(5, QStringLiteral("P"), 101.3, 138);
    const auto exactes = bandesOmbre(lesDeux);
    QCOMPARE(exactes.size(), std::size_t(1));
    QCOMPARE(exactes[0].debut, 101.2);
    QCOMPARE(exactes[0].fin, 138.1);
    const QImage deux = traceHodochrone({700, 500}, lesDeux);
    QCOMPARE(deux.pixel(x(100), 440), kHodoFond);
    QCOMPARE(deux.pixel(x(102), 440), kHodoOmbre);

    // A model that gives no arrival at all has no shadow to shade.
    DonneesHodochrone rien;
    rien.courbes.premiereP.assign(kHodoNbEchantillons, ArriveeTabulee{});
    QVERIFY(bandesOmbre(rien).empty());
}

void TstHodochrone::etiquettesDesBandes()
{
    // P shadow 103-142°, S shadow 99-180°: each band names its wave, in its
    // own colour, and the two labels do not overlap.
    DonneesHodochrone d;
    d.courbes.premiereP = tableLineaire(5, QStringLiteral("P"), 103, 142);
    d.courbes.premiereS = tableLineaire(9, QStringLiteral("S"), 99, 180);
    const CadreHodochrone c = calculeCadreHodochrone({700, 500}, d);
    const auto etiquettes = etiquettesBandes(c, d);
    QCOMPARE(etiquettes.size(), std::size_t(2));
    QCOMPARE(etiquettes[0].texte, QString("zone d'ombre P"));
    QCOMPARE(etiquettes[1].texte, QString("zone d'ombre S"));
    QVERIFY(!etiquettes[0].cadre.intersects(etiquettes[1].cadre));
    // Centred on its band: 122.5° and 139.5°.
    QVERIFY(std::abs(etiquettes[0].cadre.center().x() - (kGauche + 122.5 * 615 / 180)) <= 1);
    QVERIFY(std::abs(etiquettes[1].cadre.center().x() - (kGauche + 139.5 * 615 / 180)) <= 1);
    const QImage image = traceHodochrone({700, 500}, d);
    QVERIFY(pixelsDeLEtiquette(image, etiquettes[0]) > 10);
    QVERIFY(pixelsDeLEtiquette(image, etiquettes[1]) > 10);
    // Where both shadows lie, the S hatching crosses the P tint.
    int teintes = 0;
    for (int y = 200; y < 260; ++y)
        teintes += image.pixel(qRound(kGauche + 125 * 615.0 / 180), y) != kHodoOmbre;
    QVERIFY2(teintes > 5 && teintes < 60, qPrintable(QString::number(teintes)));

    d.ondesS = false;
    const auto seule = etiquettesBandes(c, d);
    QCOMPARE(seule.size(), std::size_t(1));
    QCOMPARE(seule[0].texte, QString("zone d'ombre P"));
}

void TstHodochrone::couleursDeLaLegendeEtDeLaCourbe()
{
    // Flat P, PKP and PKIKP branches at 130 s, each over 60°, and a straight S
    // branch t = 7.5 s a degree. The latest time, 1350 s, puts the top at
    // 25 min: 40° and 300 s fall at (60 + 40 x 615 / 180, 455 - 300 x 425 / 1500)
    // = (196.7, 370.0), a pixel that the 2-pixel S line covers wholly.
    DonneesHodochrone d;
    d.courbes.phases = {{"P", {{QPointF(0, 130), QPointF(60, 130)}}},
                        {"PKP", {{QPointF(60, 130), QPointF(120, 130)}}},
                        {"PKIKP", {{QPointF(120, 130), QPointF(180, 130)}}},
                        {"S", {{QPointF(0, 0), QPointF(180, 1350)}}}};
    QImage image = traceHodochrone({700, 500}, d);
    QCOMPARE(image.pixel(197, 370), kCouleurS);
    const auto x = [](double deg) { return qRound(kGauche + deg * 615.0 / 180); };
    const int y130 = qRound(kBas - 130 * 425.0 / 1500);
    QCOMPARE(image.pixel(x(45), y130), kCouleurP);
    QCOMPARE(image.pixel(x(75), y130), kCouleurPKP);
    QCOMPARE(image.pixel(x(135), y130), kCouleurPKIKP);

    // The legend lists the drawn phases only: no dots, no PcP, no SKS.
    const auto legende = [](int rang) { return QPoint(kGauche + 20, kHaut + 12 + 16 * rang); };
    QStringList textes;
    for (const LigneLegende& l : lignesLegende(d))
        textes << l.texte;
    QCOMPARE(textes, QStringList({"Courbe exacte : P", "Courbe exacte : PKP",
                                  "Courbe exacte : PKIKP", "Courbe exacte : S"}));
    QCOMPARE(image.pixel(legende(0)), kCouleurP);
    QCOMPARE(image.pixel(legende(1)), kCouleurPKP);
    QCOMPARE(image.pixel(legende(2)), kCouleurPKIKP);
    QCOMPARE(image.pixel(legende(3)), kCouleurS);
    QCOMPARE(image.pixel(legende(4)), image.pixel(legende(4) + QPoint(0, 40)));  // past the box

    // A phase with no branch is not listed; p shares P's row; dots and the
    // reference come in when there are some.
    d.courbes.phases[1].branches.clear();
    d.courbes.phases.push_back({"p", {{QPointF(0, 10), QPointF(5, 60)}}});
    d.tempsTrace.assign(181, -1);
    d.courbesReference = d.courbes;
    textes.clear();
    for (const LigneLegende& l : lignesLegende(d))
        textes << l.texte;
    QCOMPARE(textes, QStringList({"Points du tracé P (pas de 5 s)", "Courbe exacte : P et p",
                                  "Courbe exacte : PKIKP", "Courbe exacte : S",
                                  "Terre réelle (ak135)"}));
    image = traceHodochrone({700, 500}, d);
    QCOMPARE(image.pixel(legende(0)), kHodoPoint);
    QCOMPARE(image.pixel(legende(4)), kHodoReference);
}

void TstHodochrone::legendeACoteDesCourbes()
{
    const auto x = [](double deg) { return qRound(kGauche + deg * 615.0 / 180); };
    // A flat P branch at 1450 s (top 25 min) runs along pixel row 44, through
    // the corner where the legend goes when it is clear.
    DonneesHodochrone d;
    d.courbes.phases = {{"P", {{QPointF(0, 1450), QPointF(180, 1450)}}}};
    CadreHodochrone c;
    QImage image = traceHodochrone({700, 500}, d, &c);
    QCOMPARE(image.pixel(x(10), 44), kCouleurP);
    QCOMPARE(image.pixel(x(45), 44), kCouleurP);
    QVERIFY(!c.legende.isEmpty());
    QVERIFY(c.zone.contains(c.legende));
    QVERIFY2(c.legende.top() > 46 || c.legende.bottom() < 42,
             qPrintable(QStringLiteral("%1 %2").arg(c.legende.top()).arg(c.legende.bottom())));
    QCOMPARE(image.pixel(c.legende.topLeft() + QPoint(14, 10)), kCouleurP);

    // No room inside: branches every 40 s leave no clear rows for the box.
    // The plot narrows and the legend stands at its right.
    d.courbes.phases.front().branches.clear();
    for (int t = 0; t <= 1450; t += 40)
        d.courbes.phases.front().branches.push_back({QPointF(0, t), QPointF(180, t)});
    image = traceHodochrone({700, 500}, d, &c);
    QVERIFY2(c.legende.left() > c.zone.right(), qPrintable(QString::number(c.legende.left())));
    QVERIFY(c.legende.right() < 700);
    QCOMPARE(image.pixel(c.legende.topLeft() + QPoint(14, 10)), kCouleurP);
    QVERIFY(c.zone.width() < kDroite - kGauche);
}

void TstHodochrone::famillesDesPhases()
{
    CourbesModele c;
    for (const char* nom : {"P", "p", "PKP", "PKPab", "PKPbc", "PKiKP", "PKIKP", "PcP", "S", "s",
                            "ScS", "SKS"})
        c.phases.push_back({QString::fromLatin1(nom), {{QPointF(0, 0), QPointF(1, 1)}}});
    const auto noms = [](const CourbesModele& m) {
        QStringList n;
        for (const CourbePhase& p : m.phases)
            n << p.phase;
        return n;
    };
    QCOMPARE(noms(filtreFamilles(c, {Famille::OndesP})),
             QStringList({"P", "p", "PKP", "PKPab", "PKPbc", "PKIKP"}));
    QCOMPARE(noms(filtreFamilles(c, {Famille::OndesS})), QStringList({"S", "s", "SKS"}));
    // The inner core's reflection goes with the core's.
    QCOMPARE(noms(filtreFamilles(c, {Famille::Reflexions})), QStringList({"PKiKP", "PcP", "ScS"}));
}

void TstHodochrone::delaiSP()
{
    // P at 10 s a degree, S at 18 s a degree, no S beyond 100°: S - P = 8 s a degree.
    CourbesModele c;
    c.premiereP = tableLineaire(10, QStringLiteral("P"));
    c.premiereS = tableLineaire(18, QStringLiteral("S"), 100, 180);
    QCOMPARE(*delaiSMoinsP(c, 45.35), 362.8);
    QCOMPARE(*delaiSMoinsP(c, 0), 0.0);
    QVERIFY(!delaiSMoinsP(c, 120));
    QVERIFY(!delaiSMoinsP(c, -1));
    QVERIFY(!delaiSMoinsP(c, 181));
    c.premiereS.clear();  // a model without S
    QVERIFY(!delaiSMoinsP(c, 45));
    // Across a change of branch, the nearer sample rather than a blend.
    c.premiereP[501] = {600, QStringLiteral("PKP")};
    QCOMPARE(*premiereArrivee(c.premiereP, 50.04), 500.0);
    QCOMPARE(*premiereArrivee(c.premiereP, 50.07), 600.0);
}

void TstHodochrone::lecture_data()
{
    QTest::addColumn<QPoint>("pixel");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<double>("sMoinsP");
    QTest::addColumn<QString>("texte");
    QTest::newRow("origine") << QPoint(kGauche, kBas) << "fr_FR" << -1.0
                             << "Distance : 0 ° ; 0 km ; Temps : 0 s";
    QTest::newRow("antipode, haut") << QPoint(kDroite, kHaut) << "fr_FR" << -1.0
                                    << "Distance : 180 ° ; 20012 km ; Temps : 25 min 0 s";
    QTest::newRow("milieu, français") << QPoint(368, 236) << "fr_FR" << -1.0
                                      << "Distance : 90,1 ° ; 10022 km ; Temps : 12 min 53 s";
    QTest::newRow("milieu, C") << QPoint(368, 285) << "C" << -1.0
                               << "Distance : 90.1 ° ; 10022 km ; Temps : 10 min 0 s";
    QTest::newRow("avec S − P") << QPoint(368, 285) << "fr_FR" << 485.4
                                << "Distance : 90,1 ° ; 10022 km ; Temps : 10 min 0 s ; "
                                   "S − P : 8 min 5 s";
}

void TstHodochrone::lecture()
{
    QFETCH(QPoint, pixel);
    QFETCH(QString, locale);
    QFETCH(double, sMoinsP);
    QFETCH(QString, texte);
    const CadreHodochrone c = calculeCadreHodochrone({700, 500}, avecTempsMax(1210));
    const auto l = depuisPixel(c, pixel.x(), pixel.y());
    QVERIFY(l);
    QCOMPARE(texteLectureHodochrone(*l, sMoinsP < 0 ? std::nullopt : std::optional(sMoinsP),
                                    QLocale(locale)),
             texte);
}

void TstHodochrone::csv_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QByteArray>("debut");
    QTest::addColumn<QByteArray>("degre1");
    QTest::addColumn<QByteArray>("degre150");
    QTest::newRow("français") << "fr_FR"
                              << QByteArray("\xEF\xBB\xBFMod\xC3\xA8le : mod\xC3\xA8le usuel;"
                                            "Nombre de rais : 201;Profondeur du foyer : 600 km\r\n"
                                            "Distance (\xC2\xB0);Distance (km);Temps du trac\xC3\xA9 P (s);"
                                            "Temps exact P (s);Phase;Temps du trac\xC3\xA9 S (s);"
                                            "Temps exact S (s);S \xE2\x88\x92 P (s)\r\n"
                                            "0;0,0;;;;;;\r\n")
                              << QByteArray("\r\n1;111,2;20;15,25;p;31;27,50;12,25\r\n")
                              << QByteArray("\r\n150;16676,6;;1150,50;PKIKP;;;\r\n");
    QTest::newRow("C") << "C"
                       << QByteArray("Mod\xC3\xA8le : mod\xC3\xA8le usuel,Nombre de rais : 201,"
                                     "Profondeur du foyer : 600 km\r\n"
                                     "Distance (\xC2\xB0),Distance (km),Temps du trac\xC3\xA9 P (s),"
                                     "Temps exact P (s),Phase,Temps du trac\xC3\xA9 S (s),"
                                     "Temps exact S (s),S \xE2\x88\x92 P (s)\r\n"
                                     "0,0.0,,,,,,\r\n")
                       << QByteArray("\r\n1,111.2,20,15.25,p,31,27.50,12.25\r\n")
                       << QByteArray("\r\n150,16676.6,,1150.50,PKIKP,,,\r\n");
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
    d.tempsTraceS.assign(181, -1);
    d.tempsTraceS[1] = 31;
    d.courbes.premiereP.assign(kHodoNbEchantillons, ArriveeTabulee{});
    d.courbes.premiereS.assign(kHodoNbEchantillons, ArriveeTabulee{});
    d.courbes.premiereP[10] = {15.25, "p"};
    d.courbes.premiereP[1500] = {1150.5, "PKIKP"};
    d.courbes.premiereP[1505] = {1151.0, "PKIKP"};  // between whole degrees: not a row
    d.courbes.premiereS[10] = {27.5, "S"};
    const QByteArray octets =
        csvTemps(d, QStringLiteral("modèle usuel"), 201, 600, QLocale(locale));
    QVERIFY2(octets.startsWith(debut), octets.left(300).constData());
    QVERIFY(octets.contains(degre1));
    QVERIFY(octets.contains(degre150));
    QCOMPARE(octets.count("\r\n"), 183);
    QVERIFY(octets.endsWith(locale == "C" ? "\r\n180,20011.9,,,,,,\r\n" : "\r\n180;20011,9;;;;;;\r\n"));
}

void TstHodochrone::csvChampsProteges()
{
    DonneesHodochrone d;
    const QByteArray c = csvTemps(d, QStringLiteral("a,b \"x\""), 0, 0, QLocale::c());
    QVERIFY(c.startsWith("\"Mod\xC3\xA8le : a,b \"\"x\"\"\",Nombre de rais : aucun trac\xC3\xA9,"
                         "Profondeur du foyer : 0 km\r\n"));
    const QByteArray f = csvTemps(d, QStringLiteral("a,b"), 0, 0, QLocale(QLocale::French));
    QVERIFY(f.startsWith("\xEF\xBB\xBFMod\xC3\xA8le : a,b;"));
}

QTEST_MAIN(TstHodochrone)
#include "tst_hodochrone.moc"
