#include "core/raster/cercle.h"
#include "core/globe/lectureglobe.h"
#include "core/globe/section.h"
#include "core/raster/draw.h"
#include "core/raster/rounding.h"

#include "../halo.h"

#include <QtTest>
#include <algorithm>
#include <cmath>
#include <numbers>

using namespace vellaro;

class TstSection : public QObject {
    Q_OBJECT
private slots:
    void dessineSphere();
    void pointsCercle_data();
    void pointsCercle();
    void pointsArc();
    void arcInverseMemeTrace();
    void rayonNulNeDessineRien();
    void cercleContour();
    void zoneOmbre();
    void etiquettesLisibles();
    void lecture_data();
    void lecture();
    void tempsExactsHomogene();
    void texteAvecCourbeExacte_data();
    void texteAvecCourbeExacte();
};

static int distance(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b))
           + std::abs(qBlue(a) - qBlue(b));
}

void TstSection::dessineSphere()
{
    QImage bitmap;
    const SectionGeometrie g = vellaro::dessineSphere(bitmap, 500, 500, 20, 6370);
    QCOMPARE(bitmap.size(), QSize(500, 500));
    QCOMPARE(g.Rayon_Sphere, 230);
    QCOMPARE(g.XCentreC, 250);
    QCOMPARE(g.YCentreC, 250);
    QCOMPARE(g.Ech, 230.0 / 6370.0);
    QCOMPARE(bitmap.pixel(250, 250), 0xFF000000u);
    QCOMPARE(bitmap.pixel(250, 5), 0xFF00AAFFu);
    QCOMPARE(bitmap.pixel(0, 0), 0xFF0000FFu);
    QCOMPARE(bitmap.pixel(499, 499), 0xFF0000FFu);
    QCOMPARE(bitmap.pixel(250, 25), 0xFF000000u);  // just inside the Earth
    QCOMPARE(bitmap.pixel(250, 18), 0xFF00AAFFu);  // just outside it
    // The surface passes by the focus pixel (413, 87), 230.5 pixels from the
    // centre on the 45-degree line: the Earth 3 pixels inwards, the sky 3 out.
    QCOMPARE(bitmap.pixel(411, 89), 0xFF000000u);
    QCOMPARE(bitmap.pixel(416, 84), 0xFF00AAFFu);
}

void TstSection::pointsCercle_data()
{
    QTest::addColumn<int>("r");
    QTest::addColumn<int>("count");
    QTest::newRow("Terre") << 230 << 1446;
    QTest::newRow("anneau") << 250 << 1572;
    QTest::newRow("petit") << 3 << 20;
}

void TstSection::pointsCercle()
{
    QFETCH(int, r);
    QFETCH(int, count);
    const auto poly = vellaro::pointsCercle(250, 250, r);
    QCOMPARE(int(poly.size()), count);
    QCOMPARE(poly.front(), poly.back());
    QCOMPARE(poly.front(), toFixedPoint(250 + r, 250));
}

void TstSection::pointsArc()
{
    const auto poly = vellaro::pointsArc(250, 250, 230, std::numbers::pi / 2, std::numbers::pi);
    QCOMPARE(int(poly.size()), 362);
    QCOMPARE(poly.front(), toFixedPoint(250, 20));
    QCOMPARE(poly.back(), toFixedPoint(20, 250));
    QCOMPARE(poly.front().x, 250 * 65536);
}

void TstSection::arcInverseMemeTrace()
{
    QImage a = makeBitmap(100, 100, 0xFF000000);
    QImage b = a.copy();
    TraceArc(a, 50, 50, 40, 0.3, 2.0, 0xFFFFFFFF);
    TraceArc(b, 50, 50, 40, 2.0, 0.3, 0xFFFFFFFF);
    int differing = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            differing += distance(a.pixel(x, y), b.pixel(x, y)) > 12;
    QCOMPARE(differing, 0);
    QVERIFY(vellaro::pointsArc(50, 50, 40, 2.0, 0.3).front() == vellaro::pointsArc(50, 50, 40, 0.3, 2.0).back());
}

void TstSection::rayonNulNeDessineRien()
{
    QImage image = makeBitmap(20, 20, 0xFF000000);
    const QImage before = image.copy();
    TraceCercle(image, 10, 10, 0, 0xFFFFFF00, false);
    TraceCercle(image, 10, 10, 0, 0xFFFFFF00, true);
    TraceArc(image, 10, 10, 5, 1.0, 1.05, 0xFFFFFF00);  // 0.25 pixel long
    QCOMPARE(image, before);
    QVERIFY(vellaro::pointsCercle(10, 10, 0).empty());
}

void TstSection::cercleContour()
{
    QImage image = makeBitmap(100, 100, 0x00FFFFFF);
    TraceCercle(image, 50, 50, 30, 0xFFFFFF00, false);
    // On the outline the colour shows; the inside stays transparent.
    QVERIFY(qAlpha(image.pixel(80, 50)) > 100);
    QVERIFY(qRed(image.pixel(80, 50)) > 100);
    QCOMPARE(qAlpha(image.pixel(50, 50)), 0);
    QCOMPARE(qAlpha(image.pixel(95, 50)), 0);
}

void TstSection::zoneOmbre()
{
    QImage bitmap;
    const SectionGeometrie g = vellaro::dessineSphere(bitmap, 500, 500, 20, 6370);
    dessineZoneOmbre(bitmap, g);
    const QRgb magenta = 0xFFFF00FF;
    // On each double arc, 239 pixels from the centre, the two antialiased
    // strokes blend to a strong magenta over the light-blue ring.
    for (double deg : {150.0, 167.5, 185.0, 265.0, 282.5, 300.0}) {
        const double a = deg * std::numbers::pi / 180;
        bool found = false;
        for (double r = 238.5; r <= 240.5; r += 0.5) {
            const QRgb p = bitmap.pixel(roundEven(249.5 + r * std::cos(a)),
                                        roundEven(249.5 - r * std::sin(a)));
            found = found || (qRed(p) > 140 && qGreen(p) < 100 && qBlue(p) > 200);
        }
        QVERIFY2(found, qPrintable(QString::number(deg)));
    }
    // Nothing outside the arcs' spans, e.g. at 120 and 220 degrees.
    for (double deg : {120.0, 220.0}) {
        const double a = deg * std::numbers::pi / 180;
        const int x = int(std::floor(250 + 239.5 * std::cos(a)));
        const int y = int(std::floor(250 - 239.5 * std::sin(a)));
        QCOMPARE(bitmap.pixel(x, y), 0xFF00AAFFu);
    }
    // The labels start at (353, 470) and (427, 78): magenta appears just right
    // of and below those corners, not above the second one.
    auto magentaIn = [&](const QRect& r) {
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (distance(bitmap.pixel(x, y), magenta) < 120)
                    return true;
        return false;
    };
    QVERIFY(magentaIn(QRect(353, 470, 40, 16)));
    QVERIFY(magentaIn(QRect(427, 78, 40, 16)));
    QVERIFY(!magentaIn(QRect(427, 60, 40, 17)));
    // The Earth's disc is untouched.
    QCOMPARE(bitmap.pixel(250, 250), 0xFF000000u);
}

void TstSection::etiquettesLisibles()
{
    // Magenta on blue reads at 2.7:1; the dark outline brings each label to
    // 4.5:1 or better, and changes nothing but the labels and their outline.
    QImage sans, avec;
    const SectionGeometrie g = vellaro::dessineSphere(sans, 500, 500, 20, 6370);
    vellaro::dessineSphere(avec, 500, 500, 20, 6370);
    dessineZoneOmbre(avec, g);
    const QFont font = rasterFont(defaultFamily(), 12, true);
    // Label corners from the section's layout: (353, 470) and (427, 78).
    const QRect zone(QPoint(353, 470), textSize(font, QStringLiteral("Zone d'ombre")));
    const QRect epicentre(QPoint(427, 78), textSize(font, QStringLiteral("épicentre")));
    for (const QRect& boite : {zone, epicentre}) {
        const QString defaut = halo::defautHalo(avec, sans, boite, 0xFFFF00FF);
        QVERIFY2(defaut.isEmpty(), qPrintable(defaut));
    }
    // The arcs lie 239 to 240 pixels from the centre; the labels' outline
    // stays within 2 pixels of their boxes.
    QList<QRect> zones{zone.adjusted(-2, -2, 2, 2), epicentre.adjusted(-2, -2, 2, 2)};
    int horsArcs = 0;
    for (int y = 0; y < 500; ++y)
        for (int x = 0; x < 500; ++x) {
            const double r = std::hypot(x - 249.5, y - 249.5);
            if (avec.pixel(x, y) != sans.pixel(x, y) && (r < 237 || r > 242)) {
                bool dedans = false;
                for (const QRect& z : zones)
                    dedans = dedans || z.contains(x, y);
                horsArcs += !dedans;
            }
        }
    QCOMPARE(horsArcs, 0);
}

// A 500-pixel view with a 20-pixel margin: disc of radius 230 around (250, 250),
// focus at 45 degrees clockwise from the top, i.e. near (413, 87).
void TstSection::lecture_data()
{
    QTest::addColumn<int>("X");
    QTest::addColumn<int>("Y");
    QTest::addColumn<int>("RCercle");
    QTest::addColumn<int>("RcKm");
    QTest::addColumn<bool>("surface");
    QTest::addColumn<int>("Num");
    // 230 px = 6370 km, 254.8 steps of 25 km.
    QTest::newRow("top") << 250 << 20 << 230 << 6375 << true << 45;
    QTest::newRow("right") << 480 << 250 << 230 << 6375 << true << 45;
    QTest::newRow("bottom") << 250 << 480 << 230 << 6375 << true << 135;
    QTest::newRow("focus") << 413 << 87 << 231 << 6400 << true << 0;
    QTest::newRow("antipode") << 87 << 413 << 231 << 6400 << true << 180;
    // 115 px = 3185 km, 127.4 steps.
    QTest::newRow("half radius") << 250 << 135 << 115 << 3175 << false << 45;
    // The ring runs from 229 to 249 pixels.
    QTest::newRow("just inside the ring") << 250 << 21 << 229 << 6350 << true << 45;
    QTest::newRow("under the ring") << 250 << 22 << 228 << 6325 << false << 45;
    QTest::newRow("ring's outer edge") << 250 << 1 << 249 << 6900 << true << 45;
    QTest::newRow("past the ring") << 250 << 0 << 250 << 6925 << false << 45;
}

void TstSection::lecture()
{
    QFETCH(int, X);
    QFETCH(int, Y);
    const SectionGeometrie g = geometrieSection(500, 500, 20, 6370);
    const LectureGlobe l = litGlobe(g, std::numbers::pi / 4, X, Y);
    QTEST(l.RCercle, "RCercle");
    QTEST(l.RcKm, "RcKm");
    QTEST(l.Surface, "surface");
    QTEST(l.Num, "Num");
}

// A homogeneous Earth of radius 6370 km: every ray is a straight chord, so the
// time at a distance D is 2 * 6370 * sin(D / 2) / v.
void TstSection::tempsExactsHomogene()
{
    ModeleExact modele{{{0, 6.74, 3.72}, {6370, 6.74, 3.72}}, 6370};
    MemoireTempsExacts memoire;
    const TempsExactsGlobe& t = memoire.pour(modele);
    QVERIFY(std::abs(t.S[45] - 1310.59) < 0.5);   // chord 4875.4 km
    QVERIFY(std::abs(t.P[45] - 723.35) < 0.5);
    QVERIFY(std::abs(t.S[90] - 2421.65) < 0.5);   // chord 9008.5 km
    QVERIFY(std::abs(t.S[170] - 3411.7) < 1);     // chord 12691.5 km
    // The same model again keeps its times; another S velocity changes them.
    QVERIFY(std::abs(memoire.pour(modele).S[45] - 1310.59) < 0.5);
    for (PointTerre& p : modele.points)
        p.celeriteS = 4;
    QVERIFY(std::abs(memoire.pour(modele).S[45] - 1218.87) < 0.5);
    // A model without S velocities gives no S time at all.
    for (PointTerre& p : modele.points)
        p.celeriteS = -1;
    const TempsExactsGlobe& sansS = memoire.pour(modele);
    QVERIFY(std::all_of(sansS.S.begin(), sansS.S.end(), [](double t) { return t < 0; }));
    QVERIFY(std::abs(sansS.P[45] - 723.35) < 0.5);
}

void TstSection::texteAvecCourbeExacte_data()
{
    QTest::addColumn<int>("Num");
    QTest::addColumn<int>("tempsP");  // -1: no P fan traced
    QTest::addColumn<int>("tempsS");
    QTest::addColumn<double>("exactP");
    QTest::addColumn<double>("exactS");
    QTest::addColumn<QString>("texte");
    QTest::newRow("S sans rai") << 45 << 723 << 0 << 723.35 << 1310.59
        << "Angle : 45 ° ; P : 723 s ; S : pas de rai ; courbe exacte 21 min 51 s"
           " ; S − P (courbe exacte) : 9 min 47 s";
    QTest::newRow("les deux rais") << 45 << 723 << 1311 << 723.35 << 1310.59
        << "Angle : 45 ° ; P : 723 s ; S : 1311 s ; S − P : 588 s";
    QTest::newRow("P sans rai") << 45 << 0 << 1311 << 723.35 << 1310.59
        << "Angle : 45 ° ; P : pas de rai ; S : 1311 s ; S − P (courbe exacte) : 9 min 47 s";
    QTest::newRow("sans faisceau P") << 45 << -1 << 0 << 723.35 << 1310.59
        << "Angle : 45 ° ; S : pas de rai ; courbe exacte 21 min 51 s";
    QTest::newRow("ombre des S") << 150 << 1150 << 0 << 1150.2 << -1.0
        << "Angle : 150 ° ; P : 1150 s ; S : pas de rai";
    QTest::newRow("moins d'une minute") << 1 << 0 << 0 << 16.5 << 29.9
        << "Angle : 1 ° ; P : pas de rai ; S : pas de rai ; courbe exacte 30 s"
           " ; S − P (courbe exacte) : 13 s";
}

void TstSection::texteAvecCourbeExacte()
{
    QFETCH(int, Num);
    QFETCH(int, tempsP);
    QFETCH(int, tempsS);
    QFETCH(double, exactP);
    QFETCH(double, exactS);
    TempsExactsGlobe exacts;
    exacts.P.fill(-1);
    exacts.S.fill(-1);
    exacts.P[static_cast<std::size_t>(Num)] = exactP;
    exacts.S[static_cast<std::size_t>(Num)] = exactS;
    const std::optional<std::int32_t> p = tempsP < 0 ? std::nullopt : std::optional(tempsP);
    QTEST(texteTempsGlobe(Num, p, tempsS, &exacts), "texte");
}

QTEST_MAIN(TstSection)
#include "tst_section.moc"
