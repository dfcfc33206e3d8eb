#include "core/sismo/coupe.h"
#include "core/sismo/enregistrement.h"
#include "fabrique.h"

#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <cmath>

using namespace vellaro;

namespace {

std::vector<float> sinus(double frequence, double pas, std::size_t n)
{
    std::vector<float> x(n);
    for (std::size_t i = 0; i < n; ++i)
        x[i] = static_cast<float>(std::sin(2 * M_PI * frequence * pas * static_cast<double>(i)));
    return x;
}

// Largest motion in the middle half, away from the ends.
float amplitudeMilieu(const std::vector<float>& x)
{
    float m = 0;
    for (std::size_t i = x.size() / 4; i < 3 * x.size() / 4; ++i)
        m = std::max(m, std::abs(x[i]));
    return m;
}

// A homogeneous ball, P 6 km/s and S 3.5 km/s: rays are chords.
ModeleExact boule()
{
    ModeleExact m;
    m.points = {{0, 6, 3.5}, {6370, 6, 3.5}};
    m.rayon = 6370;
    return m;
}

} // namespace

class TestCoupe : public QObject {
    Q_OBJECT
private slots:
    void filtreGain_data();
    void filtreGain();
    void filtreSansDephasage();
    void pointeAuBonPixel_data();
    void pointeAuBonPixel();
    void lacuneRestesVide();
    void zoomEtDeplacement();
    void textes();
    void distanceParSMoinsP();
    void csv();
};

void TestCoupe::filtreGain_data()
{
    QTest::addColumn<double>("frequence");
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    // Run twice, a second-order Butterworth side passes |H|^4:
    // 2 Hz: (1 + (0.5/2)^4)^-1 (1 + (2/5)^4)^-1 = 0.97, so about 0.94 after both passes.
    QTest::newRow("2 Hz, dans la bande") << 2.0 << 0.90 << 1.02;
    QTest::newRow("1,5 Hz, dans la bande") << 1.5 << 0.93 << 1.02;
    // 0.05 Hz: (0.05/0.5)^4 = 1e-4 per pass pair.
    QTest::newRow("0,05 Hz, trop lent") << 0.05 << 0.0 << 0.01;
    // 9 Hz: below (1 + (9/5)^4)^-1 = 0.093 (the bilinear map cuts more).
    QTest::newRow("9 Hz, trop rapide") << 9.0 << 0.0 << 0.093;
    // At a corner each pass gives 1/sqrt(2) per side: 1/2 in all.
    QTest::newRow("coin bas 0,5 Hz") << 0.5 << 0.45 << 0.55;
}

void TestCoupe::filtreGain()
{
    QFETCH(double, frequence);
    QFETCH(double, min);
    QFETCH(double, max);
    std::vector<float> x = sinus(frequence, 0.05, 8000);
    for (float& v : x)
        v += 3.0f;  // an offset, which the mean removal takes away
    retireMoyenne(x);
    filtrePasseBande(x, 0.05, 0.5, 5.0);
    const float a = amplitudeMilieu(x);
    QVERIFY2(a >= min && a <= max, qPrintable(QString::number(a)));
}

void TestCoupe::filtreSansDephasage()
{
    // A symmetric pulse (Gaussian, 0.1 s wide) at sample 1000 stays centred and symmetric.
    std::vector<float> x(2001);
    for (std::size_t i = 0; i < x.size(); ++i) {
        const double t = (static_cast<double>(i) - 1000) * 0.01;
        x[i] = static_cast<float>(std::exp(-t * t / (2 * 0.1 * 0.1)));
    }
    filtrePasseBande(x, 0.01, 0.5, 5.0);
    const auto pic = std::max_element(x.begin(), x.end()) - x.begin();
    QCOMPARE(pic, 1000);
    for (int k = 1; k < 300; k += 7)
        QVERIFY(std::abs(x[1000 + k] - x[1000 - k]) < 1e-3f * x[1000]);
}

void TestCoupe::pointeAuBonPixel_data()
{
    QTest::addColumn<QString>("format");
    QTest::newRow("SAC petit-boutiste") << "sac-le";
    QTest::newRow("SAC gros-boutiste") << "sac-be";
    QTest::newRow("miniSEED Steim-2") << "mseed";
}

void TestCoupe::pointeAuBonPixel()
{
    // 10 minutes at 20 Hz from the origin; a spike 200 s after the origin.
    QFETCH(QString, format);
    const double origine = 1709294400.0;
    std::vector<float> valeurs(12000, 0.0f);
    valeurs[4000] = 1000.0f;
    QTemporaryDir dossier;
    const QString nom = dossier.filePath("essai");
    if (format == "mseed") {
        QVERIFY(fabrique::ecrit(nom, fabrique::miniSeed(std::vector<int>(valeurs.begin(), valeurs.end()),
                                                        origine, 20, fabrique::Steim2)));
    } else {
        fabrique::EnteteSac h;
        h.entiers = {{fabrique::kNzyear, 2024}, {fabrique::kNzjday, 61}, {fabrique::kNzhour, 12},
                     {fabrique::kNzmin, 0}, {fabrique::kNzsec, 0}, {fabrique::kNzmsec, 0}};
        h.reels = {{fabrique::kB, 0.0f}, {fabrique::kO, 0.0f}, {fabrique::kGcarc, 30.0f}};
        QVERIFY(fabrique::ecrit(nom, fabrique::sac(valeurs, 0.05f, h, format == "sac-be")));
    }
    std::vector<Enregistrement> enrs;
    QVERIFY(litSismogramme(nom, enrs));
    Placement place = placeEnregistrement(enrs[0], {}, Evenement{0, 0, 0, origine});
    place.distance = 30;
    DonneesCoupe d;
    d.traces.push_back(prepareTrace(enrs[0], place, 0, {}));
    d.vue = {0, 600};
    // 600 s over 600 columns: the spike at 200 s is column 200 of the plot.
    const QSize taille(600 + kCoupeMargeGauche + kCoupeMargeDroite, 300);
    const QImage image = dessineCoupe(taille, d);
    const CadreCoupe c = calculeCadreCoupe(taille, d);
    QCOMPARE(c.zone.width(), 600);
    const int y0 = static_cast<int>(std::lround(yDeDistance(c, 30)));
    const int yHaut = y0 - static_cast<int>(c.demiHauteur) + 1;  // well above the baseline
    QCOMPARE(qGray(image.pixel(c.zone.left() + 200, yHaut)) < 80, true);
    QCOMPARE(qGray(image.pixel(c.zone.left() + 198, yHaut)) > 200, true);
    QCOMPARE(qGray(image.pixel(c.zone.left() + 202, yHaut)) > 200, true);
    // Elsewhere the trace is its flat baseline.
    QCOMPARE(qGray(image.pixel(c.zone.left() + 400, y0)) < 80, true);
}

void TestCoupe::lacuneRestesVide()
{
    TraceCoupe t;
    t.pas = 1;
    t.segments = {{0, std::vector<float>(10, 0.5f)}, {20, std::vector<float>(10, -0.5f)}};
    const auto c = etenduesColonnes(t, 0, 1, 35);
    QVERIFY(!c[5].vide);
    QCOMPARE(c[5].max, 0.5f);
    QVERIFY(c[12].vide);
    QVERIFY(c[18].vide);
    QCOMPARE(c[25].min, -0.5f);
    QVERIFY(!c[29].vide);  // the last sample, at 29 s
    QVERIFY(c[31].vide);
    // Zoomed in (10 columns per sample), the line between two samples is kept.
    t.segments = {{0, {0.0f, 1.0f}}};
    const auto fin = etenduesColonnes(t, 0, 0.1, 10);
    QCOMPARE(fin[4].min, 0.4f);
    QCOMPARE(fin[4].max, 0.5f);
}

void TestCoupe::zoomEtDeplacement()
{
    const VueCoupe v{0, 100};
    const VueCoupe z = zoomeVue(v, 25, 0.5);
    QCOMPARE(z.tDebut, 12.5);  // 25 s stays a quarter of the way across
    QCOMPARE(z.tFin, 62.5);
    QCOMPARE(zoomeVue(v, 50, 1e-6).tFin - zoomeVue(v, 50, 1e-6).tDebut, 1.0);
    QCOMPARE(deplaceVue(v, -10).tDebut, -10.0);
    TraceCoupe a, b;
    a.pas = b.pas = 1;
    a.segments = {{-5, std::vector<float>(11)}};
    b.segments = {{100, std::vector<float>(100)}};
    QCOMPARE(vueEntiere({a, b}).tDebut, -5.0);
    QCOMPARE(vueEntiere({a, b}).tFin, 200.0);
}

void TestCoupe::textes()
{
    const QLocale fr(QLocale::French);
    QCOMPARE(textePointe("P", 368.2, 367.0, fr),
             QStringLiteral("P mesuré 6 min 8 s ; modèle 6 min 7 s ; écart +1,2 s"));
    QCOMPARE(textePointe("S", 48, 50.25, QLocale::c()),
             QStringLiteral("S mesuré 48 s ; modèle 50 s ; écart -2.3 s"));
    QCOMPARE(textePointe("S", 48, std::nullopt, fr), QStringLiteral("S mesuré 48 s"));
}

void TestCoupe::distanceParSMoinsP()
{
    // Chord of 60°: one radius, 6370 km; S - P = 6370 (1/3.5 - 1/6) = 758.33 s.
    const auto d = vellaro::distanceParSMoinsP(boule(), 0, 6370 * (1 / 3.5 - 1 / 6.0));
    QVERIFY(d);
    QVERIFY2(std::abs(*d - 60) < 0.2, qPrintable(QString::number(*d)));
    ModeleExact sansS = boule();
    for (PointTerre& p : sansS.points)
        p.celeriteS = -1;
    QVERIFY(!vellaro::distanceParSMoinsP(sansS, 0, 700));
    QVERIFY(!vellaro::distanceParSMoinsP(boule(), 0, 1e6));
}

void TestCoupe::csv()
{
    DonneesCoupe d;
    TraceCoupe t;
    t.station = "ECH BHZ";
    t.distance = 23.5;
    t.predites = {{"P", 23.5, 300.0, 0}};
    d.traces = {t};
    d.pointes = {{0, "P", 301.25}, {0, "S", 540}};
    const QByteArray fr = csvPointes(d, QLocale(QLocale::French));
    QVERIFY(fr.startsWith("\xEF\xBB\xBF"));
    QVERIFY(fr.contains("ECH BHZ;23,50;P;301,25;300,00;1,25\r\n"));
    QVERIFY(fr.contains("ECH BHZ;23,50;S;540,00;;\r\n"));
    const QByteArray c = csvPointes(d, QLocale::c());
    QVERIFY(c.startsWith("Station,"));
    QVERIFY(c.contains("ECH BHZ,23.50,P,301.25,300.00,1.25\r\n"));
}

QTEST_MAIN(TestCoupe)
#include "tst_coupe.moc"
