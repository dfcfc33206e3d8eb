/*
 * Plays the animation of seismic rays between the surface and the Moho into an off-screen image
 * and checks geometry, drawing and arrivals. calcul() derives the physical result,
 * calculeGeometrieMoho turns it into pixels, then anime() paints the layers, the marks and finally
 * the rays until the animation ends. arrivees() steps the animation by hand instead, since it
 * needs the pass at which each wave reaches the seismograph. Many pixel checks write rows and
 * columns out as numbers, so they hold only for the picture constants below.
 */
#include "core/moho/animationmoho.h"
#include "core/moho/calculmoho.h"
#include "core/raster/draw.h"
#include "core/raster/peintresegments.h"

#include "../halo.h"

#include <QTest>
#include <cmath>
#include <numbers>

using namespace vellaro::moho;

namespace {

// Row Niv0 is the first row of crust, and NbTrace is the number of equal angle steps between the
// first ray and the vertical one.
constexpr int W = 808, H = 200, Niv0 = 20, NbTrace = 20;

ResultatMoho calcul(int foyer, int distance, double delai, double croute = 6.0,
                    double manteau = 8.0)
{
    EntreesMoho e;
    e.ProfFoyer = foyer;
    e.DistSismo = distance;
    e.deltat = delai;
    e.CelerCroute = croute;
    e.CelerManteau = manteau;
    return calculeMoho(e);
}

// The whole picture of one animation, as the window draws it.
QImage anime(const ResultatMoho& r, int* passes = nullptr)
{
    const GeometrieMoho g = calculeGeometrieMoho(r.ProfM, r.DSismo, r.PF, W, H, Niv0, NbTrace);
    QImage image = vellaro::makeBitmap(W, H, 0xFF000000);
    traceFondMoho(image, Niv0, g.NivM);
    traceMarquesMoho(image, Niv0, g.YF, g.XSismo);
    AnimationMoho animation(g, Niv0, NbTrace, r.AngleBut, r.CC, r.CM);
    vellaro::PeintreSegments peintre(image);
    vellaro::acheveEnTracant(animation, peintre);
    if (passes)
        *passes = animation.nombrePasses();
    return image;
}

bool estPourpre(QRgb c)
{
    return qRed(c) > 40 && qBlue(c) > 40 && qGreen(c) < 40;
}

// Any refracted-branch pixel in the mantle to the right of column x0.
bool refracteADroite(const QImage& image, int x0)
{
    // Row 183 lies below the Moho row 180 of the default geometry, so strokes along the boundary
    // do not count.
    for (int y = 183; y < H; ++y)
        for (int x = x0; x < W; ++x)
            if (estPourpre(image.pixel(x, y)))
                return true;
    return false;
}

} // namespace

class TestAnimationMoho : public QObject {
    Q_OBJECT
private slots:
    void geometrie_data()
    {
        QTest::addColumn<int>("foyer");
        QTest::addColumn<int>("distance");
        QTest::addColumn<double>("delai");
        QTest::addColumn<double>("echelle");
        QTest::addColumn<int>("nivM");
        QTest::addColumn<int>("xSismo");
        QTest::addColumn<int>("yF");
        QTest::addColumn<double>("angle0");
        QTest::addColumn<bool>("unKm");
        QTest::addColumn<int>("lse");
        // The scale is in pixels per km: 20 km x 6.118 = 122 for xSismo. lse is the length of 5
        // km, 5 x 6.118 = 31, or of 1 km when unKm is set, as in the last row: 69.83 gives 70.
        QTest::newRow("défauts") << 0 << 20 << 6.0 << 6.118 << 180 << 122 << 20 << 0.0 << false
                                 << 31;
        // yF is 20 + 10 x 4.936 = 69. The first ray aims up at the seismograph, so angle0 is
        // -atan(49 / 99) = -0.4596, taken from the rounded pixels.
        QTest::newRow("foyer 10 km") << 10 << 20 << 6.0 << 4.936 << 180 << 99 << 69 << -0.4596
                                     << false << 25;
        // The seismograph would fall outside: the distance sets the scale.
        QTest::newRow("500 km") << 0 << 500 << 6.0 << 1.616 << 176 << 808 << 20 << 0.0 << false
                                << 8;
        QTest::newRow("Moho peu profond") << 0 << 2 << 0.5 << 69.83 << 180 << 140 << 20 << 0.0
                                          << true << 70;
    }
    void geometrie()
    {
        QFETCH(int, foyer);
        QFETCH(int, distance);
        QFETCH(double, delai);
        QFETCH(double, echelle);
        QFETCH(int, nivM);
        QFETCH(int, xSismo);
        QFETCH(int, yF);
        QFETCH(double, angle0);
        QFETCH(bool, unKm);
        QFETCH(int, lse);
        const ResultatMoho r = calcul(foyer, distance,
                                      delai);
        const GeometrieMoho g = calculeGeometrieMoho(r.ProfM, r.DSismo, r.PF, W, H, Niv0, NbTrace);
        QVERIFY2(std::fabs(g.Echelle - echelle) < 0.001,
                 qPrintable(QString::number(g.Echelle)));
        QCOMPARE(g.NivM, nivM);
        QCOMPARE(g.XSismo, xSismo);
        QCOMPARE(g.YF, yF);
        QVERIFY(std::fabs(g.Angle0 - angle0) < 0.0001);
        // The fan covers the angles from Angle0 to straight down; with the focus at the surface
        // that makes 90 / 20 = 4.5 degrees a step.
        QVERIFY(std::fabs(g.DAngle - (std::numbers::pi / 2 - g.Angle0) / NbTrace) < 1e-12);
        QCOMPARE(g.UnKm, unKm);
        QCOMPARE(g.LSE, lse);
    }

    void fondEtMarques()
    {
        QImage image = vellaro::makeBitmap(W, H, 0xFF000000);
        traceFondMoho(image, Niv0, 180);
        QCOMPARE(image.pixel(400, 19), kCiel);
        QCOMPARE(image.pixel(400, 20), kCroute);
        QCOMPARE(image.pixel(400, 179), kCroute);
        QCOMPARE(image.pixel(400, 180), kManteau);
        QCOMPARE(image.pixel(807, 199), kManteau);

        traceMarquesMoho(image, Niv0, 69, 99);
        QCOMPARE(image.pixel(0, 69), kFoyer);
        QCOMPARE(image.pixel(1, 67), kFoyer);
        QCOMPARE(image.pixel(98, 15), kSismographe);
        QCOMPARE(image.pixel(99, 19), kSismographe);
        QCOMPARE(image.pixel(100, 17), kCiel);
        QCOMPARE(image.pixel(97, 17), kCiel);
        // "Sismographe" starts right of the mark.
        bool texte = false;
        for (int y = 2; y < 15; ++y)
            for (int x = 102; x < 170; ++x)
                texte = texte || estPourpre(image.pixel(x, y));
        QVERIFY(texte);
    }

    void etiquetteLisible()
    {
        // Magenta on the light-blue sky reads at 1.2:1: the dark outline makes
        // "Sismographe" readable and changes nothing else.
        QImage sans = vellaro::makeBitmap(W, H, 0xFF000000);
        traceFondMoho(sans, Niv0, 180);
        QImage avec = sans;
        traceMarquesMoho(avec, Niv0, 69, 99);
        const QFont police = vellaro::rasterFont(vellaro::defaultFamily(), 8);
        const QRect boite(QPoint(102, 2), vellaro::textSize(police, QStringLiteral("Sismographe")));
        const QString defaut = halo::defautHalo(avec, sans, boite, kSismographe);
        QVERIFY2(defaut.isEmpty(), qPrintable(defaut));
        // Besides the label: the focus disc at (0, 69) and the mark at 98..99.
        const QList<QRect> zones{boite.adjusted(-2, -2, 2, 2), QRect(-4, 65, 9, 9),
                                 QRect(98, 15, 2, 5)};
        QCOMPARE(halo::changementsHors(avec, sans, zones), 0);
    }

    void etiquetteAGaucheAuBord()
    {
        QImage image = vellaro::makeBitmap(W, H, 0xFF000000);
        traceFondMoho(image, Niv0, 176);
        // XSismo = 808 is one past the last column, so only column 807 of the mark shows. A label
        // starting 3 pixels to the right would fall outside and has to go on the left.
        traceMarquesMoho(image, Niv0, 20, 808);
        QCOMPARE(image.pixel(807, 17), kSismographe);
        bool texte = false;
        for (int y = 2; y < 15; ++y)
            for (int x = 700; x < 805; ++x)
                texte = texte || estPourpre(image.pixel(x, y));
        QVERIFY(texte);
    }

    void imageParDefaut()
    {
        int passes = 0;
        const QImage image = anime(calcul(0, 20, 6.0), &passes);
        // Ray 0 runs along the surface row to the right edge.
        QCOMPARE(image.pixel(400, 20), kRaiVert);
        QCOMPARE(image.pixel(807, 20), kRaiVert);
        QCOMPARE(image.pixel(400, 19), kCiel);
        QCOMPARE(image.pixel(121, 16), kSismographe);
        QCOMPARE(image.pixel(790, 110), kCroute);
        // The vertical ray is refracted straight down.
        QVERIFY(estPourpre(image.pixel(0, 195)));
        QCOMPARE(image.pixel(700, 195), kManteau);
        // Ray 0 alone needs a pass for each of the 808 columns.
        QVERIFY(passes > W);
    }

    // Beyond arcsin(6/8) = 48.6 degrees of incidence no ray enters the mantle:
    // ray 9 (49.5 degrees) and the flatter ones reach the Moho right of x = 185.
    void angleCritique()
    {
        // The flattest ray that still enters, number 10 at 45 degrees, meets the Moho at column
        // 160 and leaves at asin(8/6 x sin 45°) = 70.5 degrees, so after 20 rows it is near column
        // 217, short of 225.
        QVERIFY(!refracteADroite(anime(calcul(0, 20, 6.0)), 225));
        QVERIFY(refracteADroite(anime(calcul(0, 20, 6.0, 8.0, 8.0)), 225));
    }

    void crouteRapide()
    {
        int passes = 0;
        // A crust faster than the mantle bends rays towards the vertical: 7.5 / 8 times the sine
        // stays below 1, so no incidence is totally reflected.
        const QImage image = anime(calcul(0, 20, 6.0, 8.0, 7.5), &passes);
        QVERIFY(passes > 0);
        QVERIFY(refracteADroite(image, 225));
    }

    void arrivees()
    {
        const ResultatMoho r = calcul(10, 20, 6.0);
        const GeometrieMoho g = calculeGeometrieMoho(r.ProfM, r.DSismo, r.PF, W, H, Niv0, NbTrace);
        AnimationMoho animation(g, Niv0, NbTrace, r.AngleBut, r.CC, r.CM);
        int passeDirecte = -1, passeReflechie = -1;
        while (!animation.termine()) {
            animation.avance();
            // The test for < 0 keeps the first pass only. A wave that never arrives leaves -1,
            // which fails the tolerances below.
            if (passeDirecte < 0 && animation.ondeDirecteArrivee())
                passeDirecte = animation.nombrePasses();
            if (passeReflechie < 0 && animation.ondeReflechieArrivee())
                passeReflechie = animation.nombrePasses();
        }
        // One pixel per pass: the direct ray covers about sqrt(99^2 + 49^2) = 110 pixels,
        // the reflected one about (2 * 160 - 49) / sin(AngleBut).
        QVERIFY(std::abs(passeDirecte - 110) <= 2);
        // Unfolded at the Moho, the path drops 111 pixels from the focus and climbs 160 to the
        // surface: 271 in all, or about 289 along the ray for the 99 columns.
        const double reflechi = (2.0 * (g.NivM - Niv0) - (g.YF - Niv0)) / std::sin(r.AngleBut);
        QVERIFY(std::abs(passeReflechie - reflechi) <= 3);
        QCOMPARE(animation.nombreFinis(), NbTrace + 2);
    }
};

// Text drawing needs fonts, hence a full application object.
QTEST_MAIN(TestAnimationMoho)
#include "tst_animationmoho.moc"
