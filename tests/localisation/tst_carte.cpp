#include "core/localisation/carte.h"
#include "core/localisation/cotes.h"
#include "core/model/donnees.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

using namespace vellaro;

namespace {

// 900 x 700: the disc's radius at zoom 1 is 0.95 x 350 = 332.5 px about the
// picture's centre, (449.5, 349.5) with integer coordinates at pixel centres.
const QSize kTaille(900, 700);
constexpr double kR = 332.5;
constexpr double kCx = 449.5, kCy = 349.5;
constexpr double kRad = M_PI / 180;

QRgb pixel(const QImage& image, QPointF p)
{
    return image.pixel(qRound(p.x()), qRound(p.y()));
}

// The map's colours by what they must look like: a pale blue sea, a beige land.
bool estOcean(QRgb c) { return qBlue(c) >= qRed(c) + 25 && qRed(c) > 150; }
bool estTerre(QRgb c) { return qRed(c) >= qBlue(c) + 10 && qRed(c) > 200; }
bool estBlanc(QRgb c) { return qRed(c) > 245 && qGreen(c) > 245 && qBlue(c) > 245; }

// A map file written the way its format says (tools/monde/convertit.mjs):
// quantized with a step of 0.01 degree from (0, 0).
void varint(QByteArray& o, qint64 v)
{
    quint64 z = v >= 0 ? quint64(v) * 2 : quint64(-v) * 2 - 1;
    while (z >= 0x80) {
        o.append(char((z & 0x7F) | 0x80));
        z >>= 7;
    }
    o.append(char(z));
}
void u32(QByteArray& o, quint32 v)
{
    for (int k = 0; k < 4; ++k)
        o.append(char((v >> (8 * k)) & 0xFF));
}
void f64(QByteArray& o, double v)
{
    quint64 b;
    std::memcpy(&b, &v, 8);
    for (int k = 0; k < 8; ++k)
        o.append(char((b >> (8 * k)) & 0xFF));
}
struct FormeFichier {
    int genre;
    std::vector<std::pair<double, double>> lonLat;
};
QByteArray fichierCarte(const std::vector<FormeFichier>& formes)
{
    QByteArray o("VELMONDE");
    u32(o, 1);
    for (double v : {0.01, 0.01, 0.0, 0.0})
        f64(o, v);
    u32(o, static_cast<quint32>(formes.size()));
    for (const FormeFichier& f : formes) {
        o.append(char(f.genre));
        u32(o, static_cast<quint32>(f.lonLat.size()));
        qint64 px = 0, py = 0;
        for (auto [lon, lat] : f.lonLat) {
            const qint64 x = std::llround(lon * 100), y = std::llround(lat * 100);
            varint(o, x - px);
            varint(o, y - py);
            px = x;
            py = y;
        }
    }
    return o;
}

// A land square, 0..20 N and 0..20 E, anticlockwise (land on its left), and a
// border across it.
QByteArray carre()
{
    return fichierCarte({{0, {{0, 0}, {20, 0}, {20, 20}, {0, 20}, {0, 0}}}, {1, {{10, 0}, {10, 20}}}});
}

Cotes litFixture(const QByteArray& octets, ResultatFichier* resultat = nullptr)
{
    QTemporaryDir dossier;
    const QString nom = dossier.filePath(QStringLiteral("carte.bin"));
    QFile f(nom);
    if (!f.open(QIODevice::WriteOnly) || f.write(octets) != octets.size() || !f.flush())
        qFatal("fixture not written");
    f.close();
    Cotes c;
    const ResultatFichier r = litCotes(nom, c);
    if (resultat)
        *resultat = r;
    return c;
}

double distancePixels(QPointF a, QPointF b) { return std::hypot(a.x() - b.x(), a.y() - b.y()); }

} // namespace

class TstCarte : public QObject {
    Q_OBJECT
private slots:
    void projection_data();
    void projection();
    void pointDeCarteInverse_data();
    void pointDeCarteInverse();
    void vues();
    void tourneVueSuitLaSouris_data();
    void tourneVueSuitLaSouris();
    void terreEtOcean_data();
    void terreEtOcean();
    void terreCoupeeParLeLimbe();
    void cercles_data();
    void cercles();
    void bandes_data();
    void bandes();
    void region();
    void marques();
    void echelleEtLegende();
    void lecteurRefuse_data();
    void lecteurRefuse();
    void lecteurLitFixture();
};

void TstCarte::projection_data()
{
    QTest::addColumn<double>("latVue");
    QTest::addColumn<double>("lonVue");
    QTest::addColumn<double>("zoom");
    QTest::addColumn<double>("lat");
    QTest::addColumn<double>("lon");
    QTest::addColumn<bool>("vu");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::newRow("centre") << 45.0 << 10.0 << 1.0 << 45.0 << 10.0 << true << kCx << kCy;
    QTest::newRow("centre zoomé") << -30.0 << 150.0 << 7.0 << -30.0 << 150.0 << true << kCx << kCy;
    QTest::newRow("90° à l'est: le limbe") << 0.0 << 0.0 << 1.0 << 0.0 << 90.0 << true << kCx + kR << kCy;
    QTest::newRow("pôle nord: limbe en haut") << 0.0 << 0.0 << 1.0 << 90.0 << 0.0 << true << kCx << kCy - kR;
    QTest::newRow("30° à l'ouest: R sin 30") << 0.0 << 0.0 << 1.0 << 0.0 << -30.0 << true << kCx - kR / 2 << kCy;
    QTest::newRow("zoom 2") << 0.0 << 0.0 << 2.0 << 0.0 << 30.0 << true << kCx + kR << kCy;
    QTest::newRow("au-dessus du pôle") << 90.0 << 0.0 << 1.0 << 60.0 << 90.0 << true << kCx + kR / 2 << kCy;
    QTest::newRow("antipode") << 0.0 << 0.0 << 1.0 << 0.0 << 180.0 << false << 0.0 << 0.0;
    QTest::newRow("120° à l'est") << 0.0 << 0.0 << 1.0 << 0.0 << 120.0 << false << 0.0 << 0.0;
    QTest::newRow("100° au sud") << 40.0 << 0.0 << 1.0 << -60.0 << 0.0 << false << 0.0 << 0.0;
}

void TstCarte::projection()
{
    QFETCH(double, latVue);
    QFETCH(double, lonVue);
    QFETCH(double, zoom);
    QFETCH(double, lat);
    QFETCH(double, lon);
    QFETCH(bool, vu);
    QFETCH(double, x);
    QFETCH(double, y);
    QCOMPARE(rayonDisque(kTaille, zoom), kR * zoom);
    const auto p = projette(kTaille, {{latVue, lonVue}, zoom}, {lat, lon});
    QCOMPARE(p.has_value(), vu);
    if (vu) {
        QVERIFY2(std::abs(p->x() - x) < 1e-6, qPrintable(QString::number(p->x())));
        QVERIFY2(std::abs(p->y() - y) < 1e-6, qPrintable(QString::number(p->y())));
    }
}

void TstCarte::pointDeCarteInverse_data()
{
    QTest::addColumn<double>("latVue");
    QTest::addColumn<double>("lonVue");
    QTest::addColumn<double>("zoom");
    QTest::addColumn<double>("lat");
    QTest::addColumn<double>("lon");
    QTest::newRow("Paris") << 45.0 << 2.0 << 1.0 << 48.85 << 2.35;
    QTest::newRow("près du limbe") << 0.0 << 0.0 << 1.0 << -10.0 << 85.0;
    QTest::newRow("date") << 10.0 << 175.0 << 30.0 << 10.3 << -179.8;
    QTest::newRow("près du pôle sud") << -80.0 << 60.0 << 3.0 << -88.0 << -120.0;
}

void TstCarte::pointDeCarteInverse()
{
    QFETCH(double, latVue);
    QFETCH(double, lonVue);
    QFETCH(double, zoom);
    QFETCH(double, lat);
    QFETCH(double, lon);
    const VueCarte vue{{latVue, lonVue}, zoom};
    const auto px = projette(kTaille, vue, {lat, lon});
    QVERIFY(px);
    const auto g = pointDeCarte(kTaille, vue, *px);
    QVERIFY(g);
    QVERIFY2(std::abs(g->latitude - lat) < 1e-9, qPrintable(QString::number(g->latitude)));
    QVERIFY2(std::abs(std::remainder(g->longitude - lon, 360.0)) < 1e-9, qPrintable(QString::number(g->longitude)));
    // Off the disc: a corner at zoom 1, just past the limb.
    QVERIFY(!pointDeCarte(kTaille, {{latVue, lonVue}, 1}, QPointF(0, 0)));
    QVERIFY(!pointDeCarte(kTaille, {{latVue, lonVue}, 1}, QPointF(kCx + kR + 1, kCy)));
}

void TstCarte::vues()
{
    // The whole globe for nothing, or for points on both sides of it.
    QCOMPARE(vueEnglobante({}).zoom, 1.0);
    QCOMPARE(vueEnglobante({{0, 0}, {0, 180}}).zoom, 1.0);
    QCOMPARE(vueEnglobante({{0, -100}, {0, 0}, {0, 100}}).zoom, 1.0);

    // Symmetric about 45 N 5 E: the centre; the farthest point at 85 % of the radius.
    const std::vector<PointGeo> points{{45, 0}, {45, 10}, {40, 5}, {50, 5}};
    const VueCarte v = vueEnglobante(points);
    const auto centre = projette(kTaille, v, {45, 5});
    QVERIFY(distancePixels(*centre, {kCx, kCy}) < 20);
    double loin = 0;
    for (const PointGeo& p : points)
        loin = std::max(loin, distancePixels(*projette(kTaille, v, p), {kCx, kCy}));
    QVERIFY2(std::abs(loin - 0.85 * kR) < 1, qPrintable(QString::number(loin)));
    // One point: as close as the zoom goes.
    QCOMPARE(vueEnglobante({{10, 10}}).zoom, kZoomMax);

    QCOMPARE(zoomeVue({{}, 1.5}, 0.5).zoom, 1.0);
    QCOMPARE(zoomeVue({{}, 150}, 2).zoom, kZoomMax);
    QCOMPARE(zoomeVue({{}, 4}, 1.25).zoom, 5.0);
    // At the largest zoom 100 km (0.9 degree) span more than the picture's height.
    const VueCarte proche{{45, 5}, zoomeVue({{45, 5}, 1}, 1e9).zoom};
    const double km100 = 100.0 / 6370 / kRad;
    QVERIFY(distancePixels(*projette(kTaille, proche, {45, 5}), *projette(kTaille, proche, {45 + km100, 5}))
            > kTaille.height());
}

void TstCarte::tourneVueSuitLaSouris_data()
{
    QTest::addColumn<double>("latVue");
    QTest::addColumn<double>("lonVue");
    QTest::addColumn<double>("zoom");
    QTest::addColumn<QPointF>("depuis");
    QTest::addColumn<QPointF>("vers");
    QTest::newRow("vers l'est") << 0.0 << 0.0 << 1.0 << QPointF(449.5, 349.5) << QPointF(600, 349.5);
    QTest::newRow("en biais") << 30.0 << -40.0 << 1.0 << QPointF(400, 300) << QPointF(480, 420);
    QTest::newRow("zoomé") << 45.0 << 5.0 << 40.0 << QPointF(100, 100) << QPointF(700, 500);
    QTest::newRow("depuis le bord") << -20.0 << 120.0 << 1.0 << QPointF(740, 400) << QPointF(600, 380);
}

void TstCarte::tourneVueSuitLaSouris()
{
    QFETCH(double, latVue);
    QFETCH(double, lonVue);
    QFETCH(double, zoom);
    QFETCH(QPointF, depuis);
    QFETCH(QPointF, vers);
    const VueCarte avant{{latVue, lonVue}, zoom};
    const auto saisi = pointDeCarte(kTaille, avant, depuis);
    QVERIFY(saisi);
    const VueCarte apres = tourneVue(kTaille, avant, depuis, vers);
    QCOMPARE(apres.zoom, zoom);
    const auto ou = projette(kTaille, apres, *saisi);
    QVERIFY(ou);
    QVERIFY2(distancePixels(*ou, vers) < 0.01, qPrintable(QStringLiteral("%1 %2").arg(ou->x()).arg(ou->y())));
    // Grabbing off the disc moves nothing.
    const VueCarte rien = tourneVue(kTaille, {{latVue, lonVue}, 1}, QPointF(2, 2), vers);
    QCOMPARE(rien.centre.latitude, latVue);
    QCOMPARE(rien.centre.longitude, lonVue);
}

void TstCarte::terreEtOcean_data()
{
    QTest::addColumn<double>("latVue");
    QTest::addColumn<double>("lonVue");
    // Views whose limb cuts continents in many ways: a wrong join along the
    // limb floods the sea or empties the land.
    QTest::newRow("0 N 0 E") << 0.0 << 0.0;
    QTest::newRow("milieu du Pacifique") << 0.0 << -160.0;
    QTest::newRow("Asie") << 45.0 << 100.0;
    QTest::newRow("Antarctique") << -70.0 << 30.0;
    QTest::newRow("ligne de date") << 20.0 << 170.0;
    QTest::newRow("pôle nord") << 89.0 << 0.0;
    QTest::newRow("Amérique") << 10.0 << -80.0;
}

void TstCarte::terreEtOcean()
{
    QFETCH(double, latVue);
    QFETCH(double, lonVue);
    QVERIFY2(erreurCotesDuMonde().isEmpty(), qPrintable(erreurCotesDuMonde()));
    QVERIFY(!cotesDuMonde().vide());
    const VueCarte vue{{latVue, lonVue}, 1};
    DonneesCarte d;
    d.vue = vue;
    const QImage image = dessineCarte(kTaille, d);
    // Far from coasts and off the 10-degree graticule.
    const std::vector<PointGeo> terres{{16, 22}, {-24, 134}, {62, 104}, {39, -98}, {-82, 45}, {-8, -62}};
    const std::vector<PointGeo> mers{{4, -156}, {-34, -16}, {36, -44}, {-24, 76}, {-56, -125}, {25, 165}};
    int vus = 0;
    for (bool terre : {true, false})
        for (const PointGeo& g : terre ? terres : mers) {
            const auto p = projette(kTaille, vue, g);
            if (!p || distancePixels(*p, {kCx, kCy}) > 0.97 * kR)
                continue;
            ++vus;
            const QRgb c = pixel(image, *p);
            QVERIFY2(terre ? estTerre(c) : estOcean(c),
                     qPrintable(QStringLiteral("%1 %2: %3").arg(g.latitude).arg(g.longitude).arg(c, 8, 16)));
        }
    QVERIFY(vus >= 3);
    QVERIFY(estBlanc(image.pixel(2, 2)));
}

void TstCarte::terreCoupeeParLeLimbe()
{
    // The square 0..20 N, 0..20 E seen from 78 W or 100 E: only its part
    // under 90 degrees away shows, against the limb; from 10 E, all of it.
    ResultatFichier r;
    const Cotes c = litFixture(carre(), &r);
    QVERIFY2(r.reussi, qPrintable(r.message));
    DonneesCarte d;
    for (double lonVue : {-78.0, 100.0, 10.0}) {
        d.vue = {{10, lonVue}, 1};
        const QImage image = dessineCarte(kTaille, d, c);
        const auto dedans = projette(kTaille, d.vue, {7, lonVue < 0 ? 5.0 : 15.0});
        QVERIFY(dedans);
        QVERIFY2(estTerre(pixel(image, *dedans)), qPrintable(QString::number(lonVue)));
        // The sea everywhere else: the centre, and the limb south, north and across.
        if (lonVue != 10.0)
            QVERIFY(estOcean(pixel(image, {kCx, kCy})));
        for (const QPointF& limbe : {QPointF(kCx, kCy + kR - 3), QPointF(kCx, kCy - kR + 3),
                                     QPointF(kCx + (lonVue < 0 ? -1 : 1) * (kR - 3), kCy)})
            QVERIFY2(estOcean(pixel(image, limbe)), qPrintable(QStringLiteral("%1 %2").arg(lonVue).arg(limbe.y())));
    }
}

void TstCarte::cercles_data()
{
    QTest::addColumn<double>("lonVue");
    QTest::addColumn<double>("rayon");
    QTest::addColumn<double>("distance");  // from the picture's centre, east, px
    QTest::newRow("10°") << 0.0 << 10.0 << kR * std::sin(10 * kRad);
    QTest::newRow("60°") << 0.0 << 60.0 << kR * std::sin(60 * kRad);
    // Round the antipode of the view's centre: seen from it, a circle of 60°.
    QTest::newRow("120° vu de l'antipode") << 180.0 << 120.0 << kR * std::sin(60 * kRad);
}

void TstCarte::cercles()
{
    QFETCH(double, lonVue);
    QFETCH(double, rayon);
    QFETCH(double, distance);
    // On the equator geographic and geocentric latitudes agree: the circle
    // crosses it exactly `rayon` degrees from the station.
    DonneesCarte d;
    d.vue = {{0, lonVue}, 1};
    d.cercles = {{{0, 0}, rayon, 0, QColor(255, 0, 0)}};
    const QImage image = dessineCarte(kTaille, d, Cotes{});
    for (double sens : {1.0, -1.0}) {
        const QRgb sur = pixel(image, {kCx + sens * distance, kCy});
        QVERIFY2(qRed(sur) > 200 && qGreen(sur) < 150, qPrintable(QString::number(sur, 16)));
        QVERIFY(estOcean(pixel(image, {kCx + sens * (distance - 5), kCy + 3})));
    }
    // Also north: R sin(rayon) up to the geocentric correction (under 0.2 degree, 1 px).
    bool rouge = false;
    for (int dy = -2; dy <= 2; ++dy)
        rouge = rouge || qGreen(pixel(image, {kCx, kCy - distance + dy})) < 150;
    QVERIFY(rouge);

    // Off the equator, the drawn circle is petitCercle's, the true small circle.
    d.vue = {{45, 10}, 3};
    d.cercles = {{{45, 10}, 3, 0, QColor(255, 0, 0)}};
    const QImage loin = dessineCarte(kTaille, d, Cotes{});
    for (const PointGeo& g : petitCercle({45, 10}, 3, 12)) {
        const QPointF p = *projette(kTaille, d.vue, g);
        int vert = 255;
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                vert = std::min(vert, qGreen(loin.pixel(qRound(p.x()) + dx, qRound(p.y()) + dy)));
        QVERIFY2(vert < 150, qPrintable(QStringLiteral("%1 %2").arg(g.latitude).arg(g.longitude)));
    }
}

void TstCarte::bandes_data()
{
    QTest::addColumn<double>("rayon");
    QTest::addColumn<double>("bande");
    QTest::addColumn<double>("teinte");    // degrees from the view's centre, tinted
    QTest::addColumn<double>("pasTeinte"); // not tinted
    QTest::newRow("dans le disque") << 30.0 << 5.0 << 28.0 << 40.0;
    QTest::newRow("autour du limbe") << 90.0 << 10.0 << 85.0 << 70.0;
    QTest::newRow("au-delà du limbe") << 100.0 << 20.0 << 85.0 << 75.0;
    QTest::newRow("calotte") << 5.0 << 10.0 << 3.0 << 25.0;
}

void TstCarte::bandes()
{
    QFETCH(double, rayon);
    QFETCH(double, bande);
    QFETCH(double, teinte);
    QFETCH(double, pasTeinte);
    // A station at the view's centre, 5 N 5 E, between graticule lines: the
    // band tints the sea (red falls under the blue band), elsewhere it stays.
    DonneesCarte d;
    d.vue = {{5, 5}, 1};
    d.cercles = {{{5, 5}, rayon, bande, QColor(0, 0, 255)}};
    const QImage image = dessineCarte(kTaille, d, Cotes{});
    for (double sens : {1.0, -1.0}) {
        // Along the diagonal, away from the circle's line.
        const double s = std::sin(teinte * kRad) * kR / std::sqrt(2.0);
        const double n = std::sin(pasTeinte * kRad) * kR / std::sqrt(2.0);
        const QRgb dans = pixel(image, {kCx + sens * s, kCy + s});
        const QRgb hors = pixel(image, {kCx + sens * n, kCy + n});
        QVERIFY2(qRed(dans) < 175 && qBlue(dans) > 200, qPrintable(QString::number(dans, 16)));
        QVERIFY2(estOcean(hors) && qRed(hors) > 190, qPrintable(QString::number(hors, 16)));
    }
    // Nothing outside the globe.
    QVERIFY(estBlanc(image.pixel(2, 2)));
}

void TstCarte::region()
{
    // Misfit = distance from the grid's centre, in degrees; shaded within 2.
    GrilleMisfit g;
    g.centre = {10, 20};
    g.demiCote = 5;
    g.n = 11;
    g.seuil = 2;
    for (int i = 0; i < g.n; ++i)
        for (int j = 0; j < g.n; ++j) {
            const double x = -5 + (j + 0.5) * 10 / 11.0, y = 5 - (i + 0.5) * 10 / 11.0;
            g.rms.push_back(static_cast<float>(std::hypot(x, y)));
        }
    // The cell under the grid's centre is row 5, column 5.
    const PointGeo milieu = pointDeGrille(g, 5, 5);
    QVERIFY(std::abs(milieu.latitude - 10) < 1e-9 && std::abs(milieu.longitude - 20) < 1e-9);
    DonneesCarte d;
    d.vue = {{10, 20}, 10};
    d.region = g;
    const QImage image = dessineCarte(kTaille, d, Cotes{});
    d.region.reset();
    const QImage sans = dessineCarte(kTaille, d, Cotes{});
    const auto orange = [](QRgb c) { return qBlue(c) < 190 && qRed(c) > 200; };
    // Shaded at the centre and one cell north-west (1.3 degrees away).
    QVERIFY(orange(image.pixel(450, 350)));
    QVERIFY(orange(pixel(image, *projette(kTaille, d.vue, pointDeGrille(g, 4, 4)))));
    // Not 3 degrees away, nor outside the square, where the sea is as without.
    for (const PointGeo& loin : {pointDeGrille(g, 2, 5), pointDeGrille(g, 5, 8), PointGeo{10, 27}}) {
        const QPointF p = *projette(kTaille, d.vue, loin);
        QCOMPARE(pixel(image, p), pixel(sans, p));
    }
    // A region spread beyond the view, at 900 x 700, shades where it should.
    g.demiCote = 50;
    g.seuil = 1e9;
    d.region = g;
    d.vue.zoom = 1;
    const QImage large = dessineCarte(kTaille, d, Cotes{});
    QVERIFY(orange(large.pixel(450, 350)));
    QVERIFY(!orange(large.pixel(qRound(kCx), qRound(kCy + kR - 2))));
}

void TstCarte::marques()
{
    DonneesCarte d;
    d.vue = {{0, 0}, 4};
    d.stations = {{QStringLiteral("ECH"), {3, 3}}};
    d.epicentre = PointGeo{-3, -3};
    d.catalogue = PointGeo{3, -3};
    d.essai = PointGeo{-3, 3};
    const QImage image = dessineCarte(kTaille, d, Cotes{});
    const auto ici = [&](PointGeo g) { return pixel(image, *projette(kTaille, d.vue, g)); };
    const QRgb station = ici({3, 3});
    QVERIFY2(qBlue(station) > 150 && qRed(station) < 100, qPrintable(QString::number(station, 16)));
    const QRgb etoile = ici({-3, -3});
    QVERIFY(qRed(etoile) > 180 && qGreen(etoile) < 80 && qBlue(etoile) < 80);
    const QRgb catalogue = ici({3, -3});
    QVERIFY(qGreen(catalogue) > qRed(catalogue) + 40 && qGreen(catalogue) > qBlue(catalogue) + 40);
    const QRgb croix = ici({-3, 3});
    QVERIFY(qRed(croix) < 110 && qGreen(croix) < 110 && qBlue(croix) < 110);
    // The station's code is written beside it: dark pixels to its right.
    const QPointF s = *projette(kTaille, d.vue, {3, 3});
    int sombres = 0;
    for (int x = 8; x < 40; ++x)
        for (int y = -14; y < 0; ++y)
            sombres += qRed(image.pixel(qRound(s.x()) + x, qRound(s.y()) + y)) < 80;
    QVERIFY(sombres > 10);
}

void TstCarte::echelleEtLegende()
{
    DonneesCarte d;
    d.vue = {{45, 2}, 1};
    const QPoint barre(20, kTaille.height() - 14);
    QVERIFY(estBlanc(dessineCarte(kTaille, d, Cotes{}).pixel(barre)));
    // Zoomed in, a bar at the bottom-left; the legend box at the top-left.
    d.vue.zoom = 30;
    d.legende = {QStringLiteral("Épicentre calculé"), QStringLiteral("Écart moyen : 1,2 s")};
    const QImage image = dessineCarte(kTaille, d, Cotes{});
    QVERIFY(qRed(image.pixel(barre)) < 100);
    QVERIFY(estOcean(image.pixel(300, 300)));
    QVERIFY(estBlanc(image.pixel(9, 9)) || qRed(image.pixel(9, 9)) > 240);
    int sombres = 0;
    for (int x = 12; x < 80; ++x)
        for (int y = 10; y < 40; ++y)
            sombres += qRed(image.pixel(x, y)) < 80;
    QVERIFY(sombres > 20);
}

void TstCarte::lecteurRefuse_data()
{
    QTest::addColumn<QByteArray>("octets");
    const QByteArray bon = carre();
    QTest::newRow("vide") << QByteArray();
    QTest::newRow("autre format") << QByteArray("GIF89a").append(bon.mid(6));
    QTest::newRow("en-tête tronqué") << bon.left(20);
    QTest::newRow("points tronqués") << bon.left(bon.size() - 3);
    QTest::newRow("octets en trop") << QByteArray(bon).append('\0');
    QByteArray version = bon;
    version[8] = 2;
    QTest::newRow("version inconnue") << version;
    QByteArray nombre = bon;
    nombre[44] = char(0xFF);
    nombre[45] = char(0xFF);
    QTest::newRow("trop de formes") << nombre;
    QByteArray genre = bon;
    genre[48] = 7;
    QTest::newRow("genre inconnu") << genre;
    QTest::newRow("hors du globe") << fichierCarte({{1, {{0, 0}, {0, 95}}}});
    QTest::newRow("un seul point") << fichierCarte({{1, {{0, 0}}}});
    QByteArray varintSansFin = bon.left(53);
    varintSansFin.append(QByteArray(8, char(0x80)));
    QTest::newRow("nombre sans fin") << varintSansFin;
    QTest::newRow("points opposés") << fichierCarte({{1, {{0, 0}, {180, 0}}}});
}

void TstCarte::lecteurRefuse()
{
    QFETCH(QByteArray, octets);
    Cotes c = litFixture(carre());
    QVERIFY(!c.vide());
    QTemporaryDir dossier;
    const QString nom = dossier.filePath(QStringLiteral("monde.bin"));
    QFile f(nom);
    QVERIFY(f.open(QIODevice::WriteOnly) && f.write(octets) == octets.size() && f.flush());
    f.close();
    const ResultatFichier r = litCotes(nom, c);
    QVERIFY(!r.reussi);
    QVERIFY2(r.message.startsWith(QStringLiteral("Impossible de charger")) && r.message.endsWith(u'.')
                 && r.message.contains(QStringLiteral("monde.bin")),
             qPrintable(r.message));
    // Refused: what was read before stays.
    QCOMPARE(c.formes.size(), std::size_t(3));
}

void TstCarte::lecteurLitFixture()
{
    ResultatFichier r;
    const Cotes c = litFixture(carre(), &r);
    QVERIFY2(r.reussi, qPrintable(r.message));
    // The land ring, its coast, the border.
    QCOMPARE(c.formes.size(), std::size_t(3));
    QCOMPARE(c.formes[0].genre, FormeCotes::Genre::Terre);
    QCOMPARE(c.formes[1].genre, FormeCotes::Genre::Cote);
    QCOMPARE(c.formes[2].genre, FormeCotes::Genre::Frontiere);
    // Sides come in steps of at most half a degree of great circle: three
    // sides of 20 degrees, 40 steps each; the northern one, along 20 N, is a
    // chord of 2 asin(cos 20 sin 10) = 18.79 degrees, 38 steps. The first
    // point is 0 N 0 E, the next 0.5 degree east.
    QCOMPARE(c.formes[0].points.size(), std::size_t(3 * 40 + 38 + 1));
    QVERIFY(std::abs(c.formes[0].points[0].x - 1) < 1e-12);
    QVERIFY(std::abs(c.formes[0].points[1].y - std::sin(0.5 * kRad)) < 1e-12);
    // The cuts along the 180th meridian and the South Pole are no coast.
    const Cotes antarctique = litFixture(fichierCarte(
        {{0, {{180, -70}, {90, -70}, {0, -70}, {-90, -70}, {-180, -70}, {-180, -89.99}, {180, -89.99}, {180, -70}}}}));
    QCOMPARE(antarctique.formes.size(), std::size_t(2));
    QCOMPARE(antarctique.formes[1].genre, FormeCotes::Genre::Cote);
    // Between points 90 degrees of longitude apart along 70 S the great
    // circle reaches atan(tan 70 / cos 45) = 75.5 S: no coast goes further.
    for (const Vecteur3& p : antarctique.formes[1].points)
        QVERIFY(std::asin(p.z) / kRad > -75.6 && std::asin(p.z) / kRad < -69.99);
    // The shipped map reads whole.
    Cotes monde;
    const ResultatFichier lu = litCotes(cheminDonnees(QStringLiteral("monde.bin")), monde);
    QVERIFY2(lu.reussi, qPrintable(lu.message));
    QVERIFY(monde.formes.size() > 1000);
}

QTEST_MAIN(TstCarte)
#include "tst_carte.moc"
