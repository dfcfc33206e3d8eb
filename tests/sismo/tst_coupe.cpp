#include "core/globe/courbeexacte.h"
#include "core/model/modeleterre.h"
#include "core/sismo/coupe.h"
#include "core/sismo/enregistrement.h"
#include "core/sismo/seisme.h"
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

// 600 s at 20 samples/s from the origin, alternating +a and -a: each pixel
// column spans -a to +a.
std::vector<float> carre(float a)
{
    std::vector<float> v(12000);
    for (std::size_t i = 0; i < v.size(); ++i)
        v[i] = i % 2 ? -a : a;
    return v;
}

Enregistrement enregistrementCarre(float a, const char* station)
{
    Enregistrement e;
    e.station = QString::fromLatin1(station);
    e.composante = QStringLiteral("BHZ");
    e.pas = 0.05;
    e.segments = {{0, carre(a)}};
    return e;
}

// 600 s over 600 columns.
const QSize kTaille(600 + kCoupeMargeGauche + kCoupeMargeDroite, 300);

bool sombre(const QImage& image, int x, double y)
{
    return qGray(image.pixel(x, static_cast<int>(std::lround(y)))) < 128;
}

TraceCoupe traceA(const char* station, double distance)
{
    TraceCoupe t;
    t.station = QString::fromLatin1(station);
    t.distance = distance;
    return t;
}

// Three stations a fraction of a degree apart, listed out of distance order.
DonneesCoupe troisVoisines()
{
    DonneesCoupe d;
    d.traces = {traceA("PMG BHZ", 22.0), traceA("MBWA BHZ", 23.0), traceA("GUMO BHZ", 21.8)};
    d.vue = {0, 600};
    return d;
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
    void picEnFinDeColonne_data();
    void picEnFinDeColonne();
    void zoomEtDeplacement();
    void tempsAbsurdesDessines_data();
    void tempsAbsurdesDessines();
    void pasDeLAxeDuTemps_data();
    void pasDeLAxeDuTemps();
    void courbesAuFoyer();
    void textes();
    void distanceParSMoinsP();
    void csv_data();
    void csv();
    void heuresUTC_data();
    void heuresUTC();
    void graduationsUTC_data();
    void graduationsUTC();
    void coupeSansEvenement();
    void gainDoubleLaDemiHauteur();
    void memeEchelleGardeFaibleLaTraceFaible();
    void reperesDuFichierPlusPales();
    void etiquettesDuTemps_data();
    void etiquettesDuTemps();
    void couleursDesPhases_data();
    void couleursDesPhases();
    void composantes_data();
    void composantes();
    void memeSeisme_data();
    void memeSeisme();
    void debutsLointains_data();
    void debutsLointains();
    void rangeesEtClics_data();
    void rangeesEtClics();
    void uneLigneParStationTroisComposantes();
    void uneLigneParStationSansCourbes();
    void etiquettesLisiblesAuGainFort();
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

void TestCoupe::picEnFinDeColonne_data()
{
    // Samples every 0.3 s, columns of 1 s: column 0 holds samples 0 to 3,
    // column 1 samples 4 to 6. A spike of 1 between zeros.
    QTest::addColumn<int>("echantillon");
    QTest::addColumn<int>("colonne");
    QTest::newRow("dernier de la colonne 0, à 0,9 s") << 3 << 0;
    QTest::newRow("premier de la colonne 1, à 1,2 s") << 4 << 1;
    QTest::newRow("dernier de la colonne 1, à 1,8 s") << 6 << 1;
}

void TestCoupe::picEnFinDeColonne()
{
    QFETCH(int, echantillon);
    QFETCH(int, colonne);
    TraceCoupe t;
    t.pas = 0.3;
    std::vector<float> v(12, 0.0f);
    v[static_cast<std::size_t>(echantillon)] = 1.0f;
    t.segments = {{0, v}};
    const auto c = etenduesColonnes(t, 0, 1, 3);
    // The spike reaches its full height in its own column; the line towards
    // it only part of it in the neighbour's (at most 2/3 at 1 s from 0.9 s).
    QCOMPARE(c[static_cast<std::size_t>(colonne)].max, 1.0f);
    for (int k = 0; k < 3; ++k)
        if (k != colonne)
            QVERIFY2(c[static_cast<std::size_t>(k)].max < 0.7f, qPrintable(QString::number(k)));
}

void TestCoupe::zoomEtDeplacement()
{
    const VueCoupe v{0, 100};
    const VueCoupe z = zoomeVue(v, 25, 0.5);
    QCOMPARE(z.tDebut, 12.5);  // 25 s stays a quarter of the way across
    QCOMPARE(z.tFin, 62.5);
    QCOMPARE(zoomeVue(v, 50, 1e-6).tFin - zoomeVue(v, 50, 1e-6).tDebut, 1.0);
    QCOMPARE(deplaceVue(v, -10).tDebut, -10.0);
    // Zooming out stops at a day, and never widens a view already wider.
    QCOMPARE(zoomeVue({0, 80000}, 0, 1.25).tFin, 86400.0);
    QCOMPARE(zoomeVue({0, 1e6}, 5e5, 1.25).tFin - zoomeVue({0, 1e6}, 5e5, 1.25).tDebut, 1e6);
    TraceCoupe a, b;
    a.pas = b.pas = 1;
    a.segments = {{-5, std::vector<float>(11)}};
    b.segments = {{100, std::vector<float>(100)}};
    QCOMPARE(vueEntiere({a, b}).tDebut, -5.0);
    QCOMPARE(vueEntiere({a, b}).tFin, 200.0);
}

void TestCoupe::tempsAbsurdesDessines_data()
{
    // Each used to hang the drawing or take it minutes; the ticks must stay
    // at least 40 pixels apart, and records on the view must still show.
    constexpr double kAn = 365.25 * 86400;
    QTest::addColumn<QList<double>>("debuts");  // of 20-s segments, s after the origin
    QTest::addColumn<double>("zoomArriere");    // wheel notches of x 1.25 from the whole view
    QTest::addColumn<bool>("visible");
    QTest::newRow("origine 1e20 s après le début") << QList<double>{-1e20} << 0.0 << false;
    QTest::newRow("un flux de 1900 à 2100") << QList<double>{-120 * kAn, 80 * kAn} << 0.0 << true;
    QTest::newRow("80 crans de zoom arrière") << QList<double>{0} << 80.0 << true;
    QTest::newRow("zoom avant à 1e20 s") << QList<double>{1e20} << -40.0 << false;
}

void TestCoupe::tempsAbsurdesDessines()
{
    QFETCH(QList<double>, debuts);
    QFETCH(double, zoomArriere);
    QFETCH(bool, visible);
    TraceCoupe t = traceA("ECH BHZ", 30);
    t.pas = 1;
    for (double debut : debuts)
        t.segments.push_back({debut, {1, -1, 1, -1, 1, -1, 1, -1, 1, -1, 1, -1, 1, -1, 1, -1, 1, -1, 1, -1}});
    t.predites = {{"P", 30, 300.0, 0}};
    DonneesCoupe d;
    d.traces = {t};
    // The model's P curve from 0 to 180 degrees, dashed.
    std::vector<QPointF> courbe;
    for (int degre = 0; degre <= 180; ++degre)
        courbe.emplace_back(degre, 8.0 * degre);
    d.branches = {{QStringLiteral("P"), {courbe}}};
    d.vue = vueEntiere(d.traces);
    for (int k = 0; k < std::abs(zoomArriere); ++k)
        d.vue = zoomeVue(d.vue, debuts.front() + 10, zoomArriere > 0 ? 1.25 : 0.8);
    if (zoomArriere > 0)
        QCOMPARE(d.vue.tFin - d.vue.tDebut, kLargeurVueMax);
    const QImage image = dessineCoupe(kTaille, d);
    const CadreCoupe c = calculeCadreCoupe(kTaille, d);
    QVERIFY(c.vue.tFin > c.vue.tDebut);
    // The ticks under the plot: black, from zone.bottom() + 1 down.
    int graduations = 0;
    for (int x = c.zone.left(); x <= c.zone.right(); ++x)
        graduations += image.pixel(x, c.zone.bottom() + 3) == 0xFF000000u;
    QVERIFY2(graduations >= 1 && graduations <= c.zone.width() / 40 + 1, qPrintable(QString::number(graduations)));
    int encre = 0;
    const int y = static_cast<int>(std::lround(yDeDistance(c, 30) - 0.5 * c.demiHauteur));
    for (int x = c.zone.left() + 1; x <= c.zone.right(); ++x)  // right of the axis
        encre += sombre(image, x, y);
    QCOMPARE(encre > 0, visible);
}

void TestCoupe::pasDeLAxeDuTemps_data()
{
    QTest::addColumn<double>("voulu");
    QTest::addColumn<double>("pas");
    QTest::newRow("moins d'une seconde") << 0.2 << 1.0;
    QTest::newRow("66 s") << 66.0 << 60.0;
    QTest::newRow("2 h 30") << 9000.0 << 7200.0;
    QTest::newRow("1,5 jour") << 129600.0 << 86400.0;
    QTest::newRow("3 jours") << 259200.0 << 172800.0;
    QTest::newRow("40 jours") << 40 * 86400.0 << 20 * 86400.0;
    QTest::newRow("2 siècles") << 73050 * 86400.0 << 50000 * 86400.0;
}

void TestCoupe::pasDeLAxeDuTemps()
{
    QFETCH(double, voulu);
    QFETCH(double, pas);
    QCOMPARE(pasAxeTemps(voulu), pas);
}

void TestCoupe::courbesAuFoyer()
{
    // ak135, focus 600 km deep, 30 degrees: P at 321.61 s (published tables);
    // from the surface it would come some 50 s later.
    ModeleTerre terre;
    QVERIFY(litModeleTerre(QString::fromLatin1(kFichierAk135), terre));
    DonneesCoupe d;
    d.traces = {traceA("ECH BHZ", 30)};
    d.traces[0].profondeur = 600;
    calculeArrivees(d, modeleDepuisTerre(terre));
    const auto tick = tempsModele(d.traces[0], QStringLiteral("P"));
    QVERIFY(tick);
    QVERIFY2(std::abs(*tick - 321.61) < 0.5, qPrintable(QString::number(*tick)));
    // The P curve passes through the same time at 30 degrees.
    bool croise = false;
    for (const auto& [phase, branches] : d.branches)
        for (const auto& b : branches)
            for (std::size_t k = 1; phase == QLatin1String("P") && k < b.size(); ++k)
                if ((b[k - 1].x() - 30) * (b[k].x() - 30) <= 0 && b[k].x() != b[k - 1].x()) {
                    const double f = (30 - b[k - 1].x()) / (b[k].x() - b[k - 1].x());
                    croise |= std::abs(b[k - 1].y() + f * (b[k].y() - b[k - 1].y()) - 321.61) < 0.5;
                }
    QVERIFY(croise);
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

// The origin 2011-03-11 05:47:31.96 UTC: P picked 301.25 s after it is at
// 05:52:33.21, S 540 s after at 05:56:31.96. The instant's column keeps its
// decimal point in every locale, and is the only time without an event.
void TestCoupe::csv_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<bool>("sansEvenement");
    QTest::addColumn<QByteArray>("entetes");
    QTest::addColumn<QByteArray>("ligneP");
    QTest::addColumn<QByteArray>("ligneS");
    const QByteArray fr = "\xEF\xBB\xBFStation;Distance (\xC2\xB0);Phase;Temps mesur\xC3\xA9 (s);"
                          "Temps du mod\xC3\xA8le (s);\xC3\x89" "cart (s);Temps UTC\r\n";
    const QByteArray en = "Station,Distance (\xC2\xB0),Phase,Temps mesur\xC3\xA9 (s),"
                          "Temps du mod\xC3\xA8le (s),\xC3\x89" "cart (s),Temps UTC\r\n";
    const QLocale francais(QLocale::French, QLocale::France), anglais(QLocale::English, QLocale::UnitedStates);
    QTest::newRow("français") << francais << false << fr
                              << QByteArray("ECH BHZ;23,50;P;301,25;300,00;1,25;2011-03-11T05:52:33.210Z\r\n")
                              << QByteArray("ECH BHZ;23,50;S;540,00;;;2011-03-11T05:56:31.960Z\r\n");
    QTest::newRow("anglais") << anglais << false << en
                             << QByteArray("ECH BHZ,23.50,P,301.25,300.00,1.25,2011-03-11T05:52:33.210Z\r\n")
                             << QByteArray("ECH BHZ,23.50,S,540.00,,,2011-03-11T05:56:31.960Z\r\n");
    QTest::newRow("français, sans événement") << francais << true << fr
                                              << QByteArray("ECH BHZ;;P;;;;2011-03-11T05:52:33.210Z\r\n")
                                              << QByteArray("ECH BHZ;;S;;;;2011-03-11T05:56:31.960Z\r\n");
    QTest::newRow("anglais, sans événement") << anglais << true << en
                                             << QByteArray("ECH BHZ,,P,,,,2011-03-11T05:52:33.210Z\r\n")
                                             << QByteArray("ECH BHZ,,S,,,,2011-03-11T05:56:31.960Z\r\n");
}

void TestCoupe::csv()
{
    QFETCH(QLocale, locale);
    QFETCH(bool, sansEvenement);
    QFETCH(QByteArray, entetes);
    QFETCH(QByteArray, ligneP);
    QFETCH(QByteArray, ligneS);
    DonneesCoupe d;
    TraceCoupe t;
    t.station = "ECH BHZ";
    t.distance = 23.5;
    t.origine = 1299822451.96;
    t.predites = {{"P", 23.5, 300.0, 0}};
    d.traces = {t};
    if (sansEvenement)
        d.zeroUTC = t.origine;
    // The S pick lies 0.4 ms before a whole millisecond: rounded, not truncated.
    d.pointes = {{0, "P", 301.25}, {0, "S", 539.9996}};
    QCOMPARE(csvPointes(d, locale), entetes + ligneP + ligneS);
}

// 1299822751.96 s after 1970 is 2011-03-11 05:52:31.96 UTC.
void TestCoupe::heuresUTC_data()
{
    QTest::addColumn<double>("instant");
    QTest::addColumn<int>("decimales");
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("heure");
    QTest::addColumn<QString>("iso");
    const QLocale fr(QLocale::French, QLocale::France), en(QLocale::English, QLocale::UnitedStates);
    QTest::newRow("arrondie à la seconde") << 1299822751.96 << 0 << fr << "05:52:32" << "2011-03-11T05:52:31.960Z";
    QTest::newRow("centièmes, français") << 1299822751.96 << 2 << fr << "05:52:31,96" << "2011-03-11T05:52:31.960Z";
    QTest::newRow("centièmes, anglais") << 1299822751.96 << 2 << en << "05:52:31.96" << "2011-03-11T05:52:31.960Z";
    QTest::newRow("retenue jusqu'au jour") << 1299887999.9996 << 2 << fr << "00:00:00,00"
                                          << "2011-03-12T00:00:00.000Z";
    QTest::newRow("avant 1970") << -0.25 << 2 << fr << "23:59:59,75" << "1969-12-31T23:59:59.750Z";
    QTest::newRow("absurde") << 1e300 << 0 << fr << "" << "";
}

void TestCoupe::heuresUTC()
{
    QFETCH(double, instant);
    QFETCH(int, decimales);
    QFETCH(QLocale, locale);
    QFETCH(QString, heure);
    QFETCH(QString, iso);
    QCOMPARE(texteHeureUTC(instant, decimales, locale), heure);
    QCOMPARE(texteIsoUTC(instant), iso);
}

// A view of 60 s over 600 pixels has a tick every 10 s: at round UTC
// instants, not at round times after the first record.
void TestCoupe::graduationsUTC_data()
{
    QTest::addColumn<double>("utc");  // NaN: the event is known
    QTest::addColumn<double>("premiere");  // s after the zero
    QTest::addColumn<QStringList>("textes");
    QTest::addColumn<QString>("titre");
    QTest::newRow("mars 2011") << 1299822751.96 << 8.04
                               << QStringList{"05:52:40", "05:52:50", "05:53:00", "05:53:10", "05:53:20", "05:53:30"}
                               << "Temps UTC, 2011-03-11";
    // 2011-03-11 23:59:50 UTC.
    QTest::newRow("minuit") << 1299887990.0 << 0.0
                            << QStringList{"23:59:50", "00:00:00", "00:00:10", "00:00:20", "00:00:30", "00:00:40",
                                           "00:00:50"}
                            << "Temps UTC, 2011-03-11 – 2011-03-12";
    QTest::newRow("événement connu") << qQNaN() << 0.0
                                     << QStringList{"0:00", "0:10", "0:20", "0:30", "0:40", "0:50", "1:00"}
                                     << "Temps après l'origine (min:s)";
}

void TestCoupe::graduationsUTC()
{
    QFETCH(double, utc);
    QFETCH(double, premiere);
    const std::optional<double> zero = std::isnan(utc) ? std::nullopt : std::optional(utc);
    QFETCH(QStringList, textes);
    QFETCH(QString, titre);
    const VueCoupe vue{0, 60};
    const auto g = graduationsTemps(vue, 600, zero);
    QStringList lus;
    for (const GraduationTemps& x : g)
        lus << x.texte;
    QCOMPARE(lus, textes);
    QVERIFY(std::abs(g.front().temps - premiere) < 1e-6);
    QVERIFY(std::abs(g[1].temps - g[0].temps - 10) < 1e-6);
    QCOMPARE(titreAxeTemps(vue, zero), titre);
}

// Without an event: rows one under another in the traces' order whatever
// the layout asked for, no arrivals or model curves, and the grid at the
// round UTC instants.
void TestCoupe::coupeSansEvenement()
{
    DonneesCoupe d;
    d.traces = {traceA("ZZZ BHZ", 0), traceA("AAA BHZ", 0), traceA("MMM BHZ", 0)};
    for (TraceCoupe& t : d.traces)
        t.origine = 1299822751.96;
    d.zeroUTC = 1299822751.96;
    d.vue = {0, 60};
    d.disposition = Disposition::Distance;
    calculeArrivees(d, boule());
    for (const TraceCoupe& t : d.traces)
        QVERIFY(t.predites.empty());
    QVERIFY(d.branches.empty());
    const CadreCoupe c = calculeCadreCoupe(kTaille, d);
    QCOMPARE(c.disposition, Disposition::Lignes);
    const double pas = c.zone.height() / 3.0;
    for (int k = 0; k < 3; ++k)
        QCOMPARE(yDeTrace(c, d, k), c.zone.top() + (k + 0.5) * pas);
    const QImage image = dessineCoupe(kTaille, d);
    const int y = c.zone.bottom() - 3;
    QCOMPARE(image.pixel(static_cast<int>(std::lround(xDuTemps(c, 8.04))), y), 0xFFE0E0E0u);
    QCOMPARE(image.pixel(static_cast<int>(std::lround(xDuTemps(c, 10))), y), 0xFFFFFFFFu);
    // The ticks under the axis stand at the same columns.
    QCOMPARE(image.pixel(static_cast<int>(std::lround(xDuTemps(c, 8.04))), c.zone.bottom() + 3), 0xFF000000u);
}

void TestCoupe::gainDoubleLaDemiHauteur()
{
    DonneesCoupe d;
    TraceCoupe t;
    t.distance = 30;
    t.pas = 0.05;
    t.segments = {{0, carre(0.25f)}};
    d.traces = {t};
    d.vue = {0, 600};
    const CadreCoupe c = calculeCadreCoupe(kTaille, d);
    const int x = c.zone.left() + 300;
    const double y0 = yDeDistance(c, 30);
    const double h = c.demiHauteur;
    // × 1: a quarter of the half-height above the line; × 2: half of it.
    QImage image = dessineCoupe(kTaille, d);
    QVERIFY(sombre(image, x, y0 - 0.2 * h));
    QVERIFY(!sombre(image, x, y0 - 0.4 * h));
    d.gain = 2;
    image = dessineCoupe(kTaille, d);
    QVERIFY(sombre(image, x, y0 - 0.4 * h));
    QVERIFY(sombre(image, x, y0 + 0.4 * h));
    QVERIFY(!sombre(image, x, y0 - 0.6 * h));
    // × 16 would reach 4 half-heights: it stops a little beyond its own row.
    d.gain = 16;
    image = dessineCoupe(kTaille, d);
    QVERIFY(sombre(image, x, y0 - h));
    QVERIFY(!sombre(image, x, y0 - 2 * h));
    QVERIFY(!sombre(image, x, y0 + 2 * h));
}

void TestCoupe::memeEchelleGardeFaibleLaTraceFaible()
{
    // A motion ten times smaller, at 60°, under a strong one at 30°.
    Placement fort, faible;
    fort.distance = 30;
    faible.distance = 60;
    DonneesCoupe d;
    d.traces = {prepareTrace(enregistrementCarre(10, "FORT"), fort, 0, {}),
                prepareTrace(enregistrementCarre(1, "FAIB"), faible, 0, {})};
    d.vue = {0, 600};
    const CadreCoupe c = calculeCadreCoupe(kTaille, d);
    const int x = c.zone.left() + 300;
    const double h = c.demiHauteur;
    // Each to its own largest motion, both fill their rows.
    QImage image = dessineCoupe(kTaille, d);
    QVERIFY(sombre(image, x, yDeDistance(c, 30) - 0.8 * h));
    QVERIFY(sombre(image, x, yDeDistance(c, 60) - 0.8 * h));
    // On one scale the weak one keeps a tenth of the strong one's height.
    d.memeEchelle = true;
    image = dessineCoupe(kTaille, d);
    QVERIFY(sombre(image, x, yDeDistance(c, 30) - 0.8 * h));
    QVERIFY(!sombre(image, x, yDeDistance(c, 60) - 0.3 * h));
    QVERIFY(sombre(image, x, yDeDistance(c, 60) - 0.05 * h));
}

void TestCoupe::reperesDuFichierPlusPales()
{
    Enregistrement e;
    e.pas = 0.05;
    e.pointesAnalyste = {{QStringLiteral("P"), 200, true}, {QStringLiteral("T1"), 400, false}};
    Placement place;
    place.distance = 30;
    DonneesCoupe d;
    d.traces = {prepareTrace(e, place, 0, {})};
    d.vue = {0, 600};
    const CadreCoupe c = calculeCadreCoupe(kTaille, d);
    const QImage image = dessineCoupe(kTaille, d);
    const double y0 = yDeDistance(c, 30);
    auto colonne = [&](int x, int& marques) {
        int plusSombre = 255;
        marques = 0;
        for (int y = static_cast<int>(y0 - c.demiHauteur); y < static_cast<int>(y0 + c.demiHauteur); ++y) {
            const int g = qGray(image.pixel(x, y));
            plusSombre = std::min(plusSombre, g);
            marques += g < 250;
        }
        return plusSombre;
    };
    int analyste = 0, fichier = 0;
    const int grisAnalyste = colonne(c.zone.left() + 200, analyste);
    const int grisFichier = colonne(c.zone.left() + 400, fichier);
    // Both drawn, dotted (not a solid line), the file's clearly paler and sparser.
    QVERIFY(fichier >= 5);
    QVERIFY(analyste < 2 * static_cast<int>(c.demiHauteur));
    QVERIFY2(grisFichier > grisAnalyste + 40, qPrintable(QStringLiteral("%1 %2").arg(grisFichier).arg(grisAnalyste)));
    QVERIFY(fichier < analyste);
}

void TestCoupe::etiquettesDuTemps_data()
{
    QTest::addColumn<double>("secondes");
    QTest::addColumn<QString>("texte");
    QTest::newRow("origine") << 0.0 << "0:00";
    QTest::newRow("6 min 15 s") << 375.0 << "6:15";
    QTest::newRow("arrondi") << 64.6 << "1:05";
    QTest::newRow("avant l'origine") << -30.0 << "-0:30";
    QTest::newRow("une heure") << 3600.0 << "60:00";
}

void TestCoupe::etiquettesDuTemps()
{
    QFETCH(double, secondes);
    QFETCH(QString, texte);
    QCOMPARE(texteTempsAxe(secondes), texte);
}

void TestCoupe::couleursDesPhases_data()
{
    // The travel-time graph's colours, which its information text names:
    // P "en bleu", PKIKP "en orange", PcP "en violet", S "en bleu-vert",
    // ScS "en rose foncé", SKS "en marron".
    QTest::addColumn<QString>("phase");
    QTest::addColumn<QString>("couleur");
    QTest::newRow("P") << "P" << "bleu";
    QTest::newRow("PKIKP") << "PKIKP" << "orange";
    QTest::newRow("PcP") << "PcP" << "violet";
    QTest::newRow("S") << "S" << "bleu-vert";
    QTest::newRow("ScS") << "ScS" << "rose foncé";
    QTest::newRow("SKS") << "SKS" << "marron";
}

void TestCoupe::couleursDesPhases()
{
    QFETCH(QString, phase);
    QFETCH(QString, couleur);
    // The phase's tick, drawn across its trace at 300 s.
    DonneesCoupe d;
    d.traces = {traceA("ECH BHZ", 30)};
    d.traces[0].predites = {{phase, 30, 300.0, 0}};
    d.vue = {0, 600};
    const CadreCoupe c = calculeCadreCoupe(kTaille, d);
    const QColor q = QColor::fromRgb(dessineCoupe(kTaille, d).pixel(c.zone.left() + 299, static_cast<int>(yDeDistance(c, 30))));
    const int r = q.red(), g = q.green(), b = q.blue();
    const QMap<QString, bool> attendu = {
        {"bleu", b > 200 && r < 60 && g < 120},
        {"orange", r > 200 && g > 100 && g < 180 && b < 60},
        {"violet", r > 100 && b > 180 && g < 80},
        {"bleu-vert", g > 100 && b > 100 && r < 60},
        {"rose foncé", r > 150 && g < 60 && b > 60 && b < r},
        {"marron", r > 100 && r < 180 && g > 40 && g < r && b < g},
    };
    QVERIFY2(attendu.value(couleur), qPrintable(q.name()));
}

void TestCoupe::composantes_data()
{
    QTest::addColumn<QString>("canal");
    QTest::addColumn<int>("indice");  // -1: none
    QTest::newRow("BHZ") << "BHZ" << 0;
    QTest::newRow("BHN") << "BHN" << 1;
    QTest::newRow("BH1 avec N") << "BH1" << 1;
    QTest::newRow("HHE") << "HHE" << 2;
    QTest::newRow("BH2 avec E") << "bh2" << 2;
    QTest::newRow("hydrophone") << "BDH" << -1;
    QTest::newRow("vide") << "" << -1;
}

void TestCoupe::composantes()
{
    QFETCH(QString, canal);
    QFETCH(int, indice);
    QCOMPARE(indiceComposante(canal).value_or(-1), indice);
}

void TestCoupe::memeSeisme_data()
{
    QTest::addColumn<bool>("origineConnue");
    QTest::addColumn<double>("origine");   // of the new record, s after the section's
    QTest::addColumn<double>("debut");     // its first sample, s after the section's origin
    QTest::addColumn<double>("latitude");  // of its epicentre, NaN: unknown
    QTest::addColumn<bool>("meme");
    const double nan = std::nan("");
    QTest::newRow("même origine à 2 s près") << true << 2.0 << 60.0 << 0.2 << true;
    QTest::newRow("origine 20 s plus tard") << true << 20.0 << 60.0 << 0.2 << false;
    QTest::newRow("épicentre à 3°") << true << 0.0 << 60.0 << 3.2 << false;
    QTest::newRow("sans origine, commence 10 min après") << false << 0.0 << 600.0 << nan << true;
    QTest::newRow("sans origine, commence un jour après") << false << 0.0 << 86400.0 << nan << false;
}

void TestCoupe::memeSeisme()
{
    QFETCH(bool, origineConnue);
    QFETCH(double, origine);
    QFETCH(double, debut);
    QFETCH(double, latitude);
    QFETCH(bool, meme);
    const double t0 = 1052149808.47;
    Enregistrement coupe;
    coupe.origine = t0;
    coupe.latitudeEvenement = 0.2;
    coupe.longitudeEvenement = 127.35;
    coupe.pas = 0.05;
    coupe.segments = {{t0 - 60, std::vector<float>(10)}};
    Enregistrement e;
    if (origineConnue)
        e.origine = t0 + origine;
    if (!std::isnan(latitude)) {
        e.latitudeEvenement = latitude;
        e.longitudeEvenement = 127.35;
    }
    e.pas = 0.05;
    e.segments = {{t0 + debut, std::vector<float>(10)}};
    QCOMPARE(vellaro::memeSeisme(seismeDe({coupe}), e), meme);
    const QString refus = texteAutreSeisme(seismeDe({coupe}), QLocale(QLocale::French));
    QCOMPARE(refus, QStringLiteral("Ces enregistrements ne sont pas du même séisme que la coupe (origine "
                                   "2003-05-05 15:50:08.47 TU, épicentre 0,20° N, 127,35° E) : ouvrez-les "
                                   "dans une nouvelle coupe."));
}

void TestCoupe::debutsLointains_data()
{
    // A section of two records without an origin, starting at 0 and 3000 s.
    QTest::addColumn<double>("debut");    // of the new record, s
    QTest::addColumn<double>("origine");  // its own, NaN: none
    QTest::addColumn<bool>("meme");
    const double nan = std::nan("");
    QTest::newRow("sans origine, 20 ans après") << 20 * 365.25 * 86400 << nan << false;
    // All within an hour of one time: within two hours of one another.
    QTest::newRow("sans origine, 7000 s après le premier") << 7000.0 << nan << true;
    QTest::newRow("sans origine, 4500 s avant le premier") << -4500.0 << nan << false;
    QTest::newRow("origine à 3500 s") << 3600.0 << 3500.0 << true;
    QTest::newRow("origine à 3700 s du premier") << 3600.0 << 3700.0 << false;
    // Its own origin 1e20 s from its first sample: a broken header.
    QTest::newRow("origine à 1e20 s de son début") << 1000.0 << 1e20 << false;
}

void TestCoupe::debutsLointains()
{
    QFETCH(double, debut);
    QFETCH(double, origine);
    QFETCH(bool, meme);
    const double t0 = 1052149808.47;
    std::vector<Enregistrement> coupe(2);
    coupe[0].segments = {{t0, std::vector<float>(10)}};
    coupe[1].segments = {{t0 + 3000, std::vector<float>(10)}};
    Enregistrement e;
    e.pas = coupe[0].pas = coupe[1].pas = 1;
    e.segments = {{t0 + debut, std::vector<float>(10)}};
    if (!std::isnan(origine))
        e.origine = t0 + origine;
    QCOMPARE(vellaro::memeSeisme(seismeDe(coupe), e), meme);
    QCOMPARE(debutVraisemblable(e), origine != 1e20);
    QCOMPARE(texteDebutInvraisemblable(QStringLiteral("ECH.sac")),
             QStringLiteral("Dans « ECH.sac », l'origine du séisme est à plus d'une heure du premier "
                            "échantillon : l'en-tête du fichier semble erroné."));
}

void TestCoupe::rangeesEtClics_data()
{
    // The plot zone of kTaille is 230 pixels high from y = 30.
    QTest::addColumn<int>("disposition");
    QTest::addColumn<QList<double>>("centres");  // of PMG, MBWA, GUMO
    // 21.4 to 23.4 degrees (a third of the spread beyond each end): 115 pixels a degree.
    QTest::newRow("à leur distance") << int(Disposition::Distance) << QList<double>{30 + 69, 30 + 184, 30 + 46};
    // Three rows of 230 / 3 pixels, GUMO first.
    QTest::newRow("une ligne par station")
        << int(Disposition::Lignes) << QList<double>{30 + 1.5 * 230 / 3, 30 + 2.5 * 230 / 3, 30 + 0.5 * 230 / 3};
}

void TestCoupe::rangeesEtClics()
{
    QFETCH(int, disposition);
    QFETCH(QList<double>, centres);
    DonneesCoupe d = troisVoisines();
    d.disposition = static_cast<Disposition>(disposition);
    const CadreCoupe c = calculeCadreCoupe(kTaille, d);
    for (int i = 0; i < 3; ++i) {
        QVERIFY2(std::abs(yDeTrace(c, d, i) - centres[i]) < 1e-6, qPrintable(QString::number(yDeTrace(c, d, i))));
        QCOMPARE(traceSousY(c, d, centres[i]), std::optional<int>(i));
    }
}

void TestCoupe::uneLigneParStationTroisComposantes()
{
    // STA's three components share one row; ONE, shown with three ranks but
    // holding only its Z, has a row of its own above, being nearer.
    DonneesCoupe d;
    for (int k = 0; k < 3; ++k) {
        TraceCoupe t = traceA(k == 0 ? "STA BHZ" : k == 1 ? "STA BHN" : "STA BHE", 22.0);
        t.composante = QString::fromLatin1(kNomsComposantes[k]);
        t.rang = k;
        t.nbRangs = 3;
        d.traces.push_back(t);
    }
    TraceCoupe seule = traceA("ONE BHZ", 21.8);
    seule.nbRangs = 3;
    d.traces.push_back(seule);
    d.disposition = Disposition::Lignes;
    QCOMPARE(rangeesCoupe(d.traces), (std::vector<int>{0, 0, 0, 1}));
    // Two rows of 115 pixels, half-height 0.45 of it: 51.75, a third per component.
    const CadreCoupe c = calculeCadreCoupe(kTaille, d);
    const double h = 0.45 * 115 / 3;
    const double attendus[] = {30 + 172.5 - 2 * h, 30 + 172.5, 30 + 172.5 + 2 * h, 30 + 57.5 - 2 * h};
    for (int i = 0; i < 4; ++i) {
        QVERIFY2(std::abs(yDeTrace(c, d, i) - attendus[i]) < 1e-6, qPrintable(QString::number(yDeTrace(c, d, i))));
        QCOMPARE(traceSousY(c, d, attendus[i]), std::optional<int>(i));
    }
    // ONE's name, due 6 pixels above the plot, comes down into it whole.
    const QImage image = dessineCoupe(kTaille, d);
    int encre = 0;
    for (int y = 30 + 7; y < 30 + 12; ++y)
        for (int x = c.zone.left() + 16; x < c.zone.left() + 80; ++x)
            encre += qBlue(image.pixel(x, y)) > 90 && qRed(image.pixel(x, y)) < 60;
    QVERIFY(encre >= 5);
}

void TestCoupe::uneLigneParStationSansCourbes()
{
    DonneesCoupe d = troisVoisines();
    for (TraceCoupe& t : d.traces)
        t.predites = {{"P", t.distance, 300.0, 0}};
    // A P curve standing at 100 s over every distance, a point a degree.
    std::vector<QPointF> verticale;
    for (int degre = 0; degre <= 180; ++degre)
        verticale.emplace_back(degre, 100);
    d.branches = {{QStringLiteral("P"), {verticale}}};
    auto pixelsDeCourbe = [](const QImage& image, int x) {
        int n = 0;
        for (int y = 30; y < 260; ++y) {
            const QRgb c = image.pixel(x, y);
            n += qBlue(c) - qRed(c) > 50;
        }
        return n;
    };
    const CadreCoupe c = calculeCadreCoupe(kTaille, d);
    const int xCourbe = static_cast<int>(std::lround(xDuTemps(c, 100)));
    QVERIFY(pixelsDeCourbe(dessineCoupe(kTaille, d), xCourbe) > 20);
    d.disposition = Disposition::Lignes;
    const QImage image = dessineCoupe(kTaille, d);
    QCOMPARE(pixelsDeCourbe(image, xCourbe), 0);
    // Each row keeps its P tick, in the phase's own colour, across its middle.
    const CadreCoupe lignes = calculeCadreCoupe(kTaille, d);
    const int xP = static_cast<int>(std::lround(xDuTemps(lignes, 300))) - 1;
    for (int i = 0; i < 3; ++i)
        QCOMPARE(image.pixel(xP, static_cast<int>(yDeTrace(lignes, d, i))), couleurPhase("P"));
}

void TestCoupe::etiquettesLisiblesAuGainFort()
{
    // At × 16 the square waves fill their rows and spill over their neighbours';
    // the names, listed from the bottom row up, must still read.
    Placement loin, milieu, pres;
    loin.distance = 23.0;
    milieu.distance = 22.0;
    pres.distance = 21.8;
    DonneesCoupe d;
    d.traces = {prepareTrace(enregistrementCarre(1, "MBWA"), loin, 0, {}),
                prepareTrace(enregistrementCarre(1, "PMG"), milieu, 0, {}),
                prepareTrace(enregistrementCarre(1, "GUMO"), pres, 0, {})};
    d.vue = {0, 600};
    d.gain = 16;
    d.disposition = Disposition::Lignes;
    const QImage image = dessineCoupe(kTaille, d);
    const CadreCoupe c = calculeCadreCoupe(kTaille, d);
    for (int i = 0; i < 3; ++i) {
        // The name stands at the row's left end, a few pixels above its line.
        const int y0 = static_cast<int>(yDeTrace(c, d, i));
        int encre = 0, halo = 0, trace = 0;
        for (int y = y0 - 14; y < y0 - 2; ++y)
            for (int x = c.zone.left() + 4; x < c.zone.left() + 40; ++x) {
                const QRgb p = image.pixel(x, y);
                encre += qBlue(p) > 90 && qRed(p) < 60;  // the labels' dark blue
                halo += qGray(p) > 240;
                trace += p == 0xFF202020u;
            }
        QVERIFY2(trace > 0, "the trace no longer reaches the label: the case shows nothing");
        QVERIFY2(encre >= 5 && halo >= 20, qPrintable(QStringLiteral("%1 %2 %3").arg(i).arg(encre).arg(halo)));
    }
}

QTEST_MAIN(TestCoupe)
#include "tst_coupe.moc"
