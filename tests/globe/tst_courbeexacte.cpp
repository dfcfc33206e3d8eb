#include "core/globe/courbeexacte.h"
#include "core/globe/phases.h"
#include "core/model/modeleterre.h"
#include "core/model/reference.h"

#include <QTest>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <numbers>

using namespace vellaro;

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kDeg = kPi / 180.0;

ModeleExact modele(std::initializer_list<PointTerre> points, double rayon)
{
    return ModeleExact{std::vector<PointTerre>(points), rayon};
}

// Uniform shell of velocity v1 over a uniform core of radius rc and velocity
// v2, by straight chords and Snell's law at the core (d = p v is the chord's
// distance to the centre). Returns {distance (rad), time (s)}.
std::pair<double, double> raiDeuxCouches(double p, double R, double rc, double v1, double v2)
{
    const double d = p * v1;
    if (d >= rc)
        return {2 * std::acos(d / R), 2 * std::sqrt(R * R - d * d) / v1};
    double dist = 2 * (std::acos(d / R) - std::acos(d / rc));
    double temps = 2 * (std::sqrt(R * R - d * d) - std::sqrt(rc * rc - d * d)) / v1;
    const double d2 = p * v2;
    if (d2 < rc) { // refracted through the core, else totally reflected
        dist += 2 * std::acos(d2 / rc);
        temps += 2 * std::sqrt(rc * rc - d2 * d2) / v2;
    }
    return {dist, temps};
}

double replie(double dist)
{
    const double deg = std::fmod(dist / kDeg, 360.0);
    return deg > 180 ? 360 - deg : deg;
}

// Earliest arrival at every whole degree among all rays of a closed-form
// family: scan p, bisect every bracket, keep the smallest time; -1 where no
// ray lands.
std::array<double, 181> premieresArrivees(const std::function<std::pair<double, double>(double)>& rai,
                                          double pMax, double pSaut)
{
    std::vector<double> p;
    for (int k = 0; k < 200000; ++k)
        p.push_back(pMax * k / 200000);
    // The distance varies as a square root just below the jump.
    for (int e = 3; e <= 12; ++e)
        p.push_back(pSaut * (1 - std::pow(10.0, -e)));
    std::sort(p.begin(), p.end());
    const std::size_t n = p.size();
    std::vector<double> deg(n);
    for (std::size_t k = 0; k < n; ++k)
        deg[k] = replie(rai(p[k]).first);
    std::array<double, 181> meilleur;
    meilleur.fill(-1);
    for (int degre = 1; degre <= 180; ++degre) {
        auto ecart = [&](double q) { return replie(rai(q).first) - degre; };
        for (std::size_t k = 0; k + 1 < n; ++k) {
            if (deg[k] == degre) { // the vertical ray at 180 degrees
                const double t = rai(p[k]).second;
                meilleur[degre] = meilleur[degre] < 0 ? t : std::min(meilleur[degre], t);
            }
            // The distance jumps where rays start to enter the core: no bracket there.
            if ((deg[k] <= degre) == (deg[k + 1] <= degre) || (p[k] < pSaut && p[k + 1] >= pSaut))
                continue;
            double lo = p[k], hi = p[k + 1];
            const bool basDessous = deg[k] <= degre;
            for (int it = 0; it < 60; ++it) {
                const double m = 0.5 * (lo + hi);
                ((ecart(m) <= 0) == basDessous ? lo : hi) = m;
            }
            const double t = rai(0.5 * (lo + hi)).second;
            if (meilleur[degre] < 0 || t < meilleur[degre])
                meilleur[degre] = t;
        }
    }
    return meilleur;
}

// Distance and time of one ray by plain numerical integration over radius,
// with r = rt + (R - rt) s^2 to tame the turning point; v(r) given.
std::pair<double, double> integreDirectement(const std::function<double(double)>& v, double R,
                                             double p, double rt)
{
    const int n = 400000;
    double dist = 0, temps = 0;
    for (int k = 0; k < n; ++k) {
        const double s = (k + 0.5) / n;
        const double r = rt + (R - rt) * s * s;
        const double drds = 2 * (R - rt) * s / n;
        const double eta = r / v(r);
        const double racine = std::sqrt(eta * eta - p * p);
        dist += p / (r * racine) * drds;
        temps += eta * eta / (r * racine) * drds;
    }
    return {2 * dist, 2 * temps};
}

// The time of the drawn branches at a distance (degrees) that comes nearest
// to `temps`: a parabola through three successive points around it.
double tempsSurBranches(const std::vector<std::vector<QPointF>>& branches, double degres, double temps)
{
    double meilleur = -1;
    for (const auto& b : branches)
        for (std::size_t i = 1; i + 1 < b.size(); ++i) {
            const double x0 = b[i - 1].x(), x1 = b[i].x(), x2 = b[i + 1].x();
            if ((x1 - x0) * (x2 - x1) <= 0 || (degres - x0) * (degres - x2) > 0)
                continue;
            const double t = b[i - 1].y() * (degres - x1) * (degres - x2) / ((x0 - x1) * (x0 - x2))
                             + b[i].y() * (degres - x0) * (degres - x2) / ((x1 - x0) * (x1 - x2))
                             + b[i + 1].y() * (degres - x0) * (degres - x1) / ((x2 - x0) * (x2 - x1));
            if (meilleur < 0 || std::abs(t - temps) < std::abs(meilleur - temps))
                meilleur = t;
        }
    return meilleur;
}

const QString kAk135 = QStringLiteral("modeles/ak135.tvel");

} // namespace

class TstCourbeExacte : public QObject {
    Q_OBJECT
private slots:
    void sphereUniforme();
    void deuxCouches_data();
    void deuxCouches();
    void raiContreIntegration_data();
    void raiContreIntegration();
    void zoneFaibleVitesseOmbre();
    void noyauEtPhases();
    void ak135ContreTablesPubliees();
    void modeleInutilisable();
};

void TstCourbeExacte::sphereUniforme()
{
    // Straight chords: T = 2 R sin(D / 2) / v, by a file-like model and by a table.
    TableV table;
    table.fill(6.72);
    const CourbeExacte parTable = calculeCourbeExacte(modeleDepuisTable(table));
    const CourbeExacte parPoints = calculeCourbeExacte(modele({{0, 5.0}, {6371, 5.0}}, 6371));
    for (int d = 0; d <= 180; ++d) {
        QCOMPARE(parTable[d].phase, TypePhase::P);
        QVERIFY2(std::abs(parTable[d].temps - 2 * 6370 * std::sin(d * kDeg / 2) / 6.72) < 0.01,
                 qPrintable(QString::number(d)));
        QVERIFY(std::abs(parPoints[d].temps - 2 * 6371 * std::sin(d * kDeg / 2) / 5.0) < 0.01);
    }
    QCOMPARE(QString::number(parTable[180].temps, 'f', 2), QStringLiteral("1895.83"));
}

void TstCourbeExacte::deuxCouches_data()
{
    QTest::addColumn<double>("v1");
    QTest::addColumn<double>("v2");
    QTest::addColumn<int>("phaseNoyau");
    // A fast core makes a triplication (direct, reflected and refracted rays
    // overlap near the grazing distance); a slow core makes a shadow and PKP.
    QTest::newRow("noyau rapide") << 6.0 << 9.0 << int(TypePhase::P);
    QTest::newRow("noyau lent") << 10.0 << 6.0 << int(TypePhase::PKP);
}

void TstCourbeExacte::deuxCouches()
{
    QFETCH(double, v1);
    QFETCH(double, v2);
    QFETCH(int, phaseNoyau);
    const double R = 6371, rc = 3000;
    const CourbeExacte courbe = calculeCourbeExacte(
        modele({{0, v1}, {R - rc, v1}, {R - rc, v2}, {R, v2}}, R));
    const auto rai = [&](double p) { return raiDeuxCouches(p, R, rc, v1, v2); };
    const double grazing = 2 * std::acos(rc / R) / kDeg; // 123.8 degrees
    const std::array<double, 181> attendus = premieresArrivees(rai, R / v1, rc / v1);
    int ombre = 0, triplication = 0;
    for (int d = 1; d <= 180; ++d) {
        const double attendu = attendus[d];
        const QString lieu = QStringLiteral("%1 deg: %2 / %3").arg(d).arg(courbe[d].temps).arg(attendu);
        if (attendu < 0) {
            QVERIFY2(courbe[d].phase == TypePhase::Aucune, qPrintable(lieu));
            QCOMPARE(courbe[d].temps, -1.0);
            ++ombre;
            continue;
        }
        QVERIFY2(std::abs(courbe[d].temps - attendu) < 0.01, qPrintable(lieu));
        QCOMPARE(courbe[d].phase, d < grazing ? TypePhase::P : TypePhase(phaseNoyau));
        // Where the direct chord also arrives, a core ray may come first.
        if (d < grazing && attendu < 2 * R * std::sin(d * kDeg / 2) / v1 - 0.1)
            ++triplication;
    }
    if (v2 > v1)
        QVERIFY(triplication > 0);
    else // direct rays end at 123.8 degrees, core rays start at 129.95
        QCOMPARE(ombre, 6);
    QVERIFY(std::abs(courbe[180].temps - (2 * (R - rc) / v1 + 2 * rc / v2)) < 0.01);
}

void TstCourbeExacte::raiContreIntegration_data()
{
    QTest::addColumn<double>("p");
    QTest::newRow("crust") << 1000.0;
    QTest::newRow("just below the jump") << 6336.0 / 8.0 - 0.5;
    QTest::newRow("deep mantle") << 400.0;
    QTest::newRow("near vertical") << 20.0;
}

void TstCourbeExacte::raiContreIntegration()
{
    // Gradient crust 6 -> 6.5 km/s over 35 km, jump to 8, gradient to 12 at 2000 km,
    // then uniform.
    QFETCH(double, p);
    const double R = 6371;
    const auto v = [](double r) {
        const double z = 6371 - r;
        if (z < 35)
            return 6 + 0.5 * z / 35;
        if (z < 2000)
            return 8 + 4 * (z - 35) / 1965;
        return 12.0;
    };
    // Points every 5 km at most: within a layer the engine's velocity is a
    // power of the radius, which only thin layers keep linear in depth.
    ModeleExact m{{}, R};
    for (double z = 0; z < 35; z += 5)
        m.points.push_back({z, v(R - z)});
    m.points.push_back({35, 6.5});
    for (double z = 35; z < 2000; z += 5)
        m.points.push_back({z, v(R - z)});
    m.points.push_back({2000, 12});
    m.points.push_back({6371, 12});
    // Turning radius where r / v(r) = p, by bisection (eta falls with depth here).
    double lo = 0, hi = R;
    for (int it = 0; it < 200; ++it) {
        const double mid = 0.5 * (lo + hi);
        (mid / v(mid) > p ? hi : lo) = mid;
    }
    const auto [dist, temps] = integreDirectement(v, R, p, hi);
    // Other branches may arrive first there: look for the ray on any of them.
    const double t = tempsSurBranches(branchesPhase(m, 0, QStringLiteral("P")), replie(dist), temps);
    QVERIFY2(std::abs(t - temps) < 0.01, qPrintable(QStringLiteral("%1 s, attendu %2 s").arg(t).arg(temps)));
}

void TstCourbeExacte::zoneFaibleVitesseOmbre()
{
    // A gradient mantle, then the same with a slow layer below 100 km: rays
    // that enter it do not turn in it and land far away, leaving a stretch of
    // surface that no ray reaches. A 26 % drop that shallow is no core.
    const ModeleExact sans = modele({{0, 7}, {1000, 11}, {6371, 13}}, 6371);
    const ModeleExact avec =
        modele({{0, 7}, {100, 7.4}, {100, 5.5}, {300, 5.6}, {1000, 11}, {6371, 13}}, 6371);
    const CourbeExacte a = calculeCourbeExacte(sans);
    const CourbeExacte b = calculeCourbeExacte(avec);
    int debut = -1, fin = -1;
    for (int d = 1; d <= 60; ++d) {
        QVERIFY(a[d].temps > 0);
        if (b[d].temps < 0 && debut < 0)
            debut = d;
        if (b[d].temps < 0)
            fin = d;
    }
    QVERIFY(debut > 1);
    QVERIFY(fin - debut >= 3);
    for (int d = debut; d <= fin; ++d)
        QCOMPARE(b[d].phase, TypePhase::Aucune);
    QCOMPARE(b[fin + 1].phase, TypePhase::P);
    // The shadow starts where the ray grazing the layer's top lands.
    const auto v = [](double r) { return 7 + 0.4 * (6371 - r) / 100; };
    const double rasant = integreDirectement(v, 6371, 6271 / 7.4, 6271).first / kDeg;
    QVERIFY2(std::abs(rasant - (debut - 0.5)) <= 0.5, qPrintable(QString::number(rasant)));
}

void TstCourbeExacte::noyauEtPhases()
{
    QCOMPARE(nomPhase(TypePhase::P), QStringLiteral("P"));
    QCOMPARE(nomPhase(TypePhase::PKP), QStringLiteral("PKP"));
    QCOMPARE(nomPhase(TypePhase::PKIKP), QStringLiteral("PKIKP"));
    QCOMPARE(nomPhase(TypePhase::Aucune), QStringLiteral("-"));

    ModeleTerre terre;
    QVERIFY(litModeleTerre(kAk135, terre));
    const ModeleExact ak135 = modeleDepuisTerre(terre);
    QCOMPARE(ak135.rayon, 6371.0);
    const LimitesNoyau noyau = calculeLimitesNoyau(ak135);
    QCOMPARE(noyau.noyauExterne, 2891.5);
    QCOMPARE(noyau.noyauInterne, 5153.5);

    // The program's own table: the core starts at sample 119, and the inner
    // core's rise from sample 197 to 203 (5019 to 5172 km) is smoothed.
    const ModeleExact reference = modeleDepuisTable(tableReference(119));
    QCOMPARE(reference.points.size(), std::size_t(251));
    QCOMPARE(reference.points[250].profondeur, 6370.0);
    const LimitesNoyau noyauRef = calculeLimitesNoyau(reference);
    QCOMPARE(noyauRef.noyauExterne, 119 * 25.48);
    QVERIFY(noyauRef.noyauInterne > 5019 && noyauRef.noyauInterne < 5172);

    // Uniform: no core at all.
    QCOMPARE(calculeLimitesNoyau(modele({{0, 6}, {6371, 6}}, 6371)).noyauExterne, -1.0);

    const CourbeExacte c = calculeCourbeExacte(ak135);
    QCOMPARE(c[30].phase, TypePhase::P);
    QCOMPARE(c[97].phase, TypePhase::P);
    QCOMPARE(c[105].phase, TypePhase::Aucune); // the core's shadow
    QCOMPARE(c[105].temps, -1.0);
    QCOMPARE(c[160].phase, TypePhase::PKIKP);
    const CourbeExacte r = calculeCourbeExacte(reference);
    QCOMPARE(r[146].phase, TypePhase::PKP);
    QCOMPARE(r[180].phase, TypePhase::PKIKP);
}

void TstCourbeExacte::ak135ContreTablesPubliees()
{
    // Published ak135 times for a surface focus (Kennett 2005 tables), seconds.
    ModeleTerre terre;
    QVERIFY(litModeleTerre(kAk135, terre));
    const CourbeExacte c = calculeCourbeExacte(modeleDepuisTerre(terre));
    const std::pair<int, double> publies[] = {{30, 370.3}, {60, 608.3}, {90, 781.4}, {180, 1212.5}};
    for (const auto& [d, t] : publies)
        QVERIFY2(std::abs(c[d].temps - t) < 0.5, qPrintable(QStringLiteral("%1: %2").arg(d).arg(c[d].temps)));
    // Along each branch the times rise with distance.
    for (int d = 2; d <= 97; ++d)
        QVERIFY(c[d].temps > c[d - 1].temps);
}

void TstCourbeExacte::modeleInutilisable()
{
    const ModeleExact sansPoint{};
    const ModeleExact vitesseNulle = modele({{0, 6}, {100, 0}, {6371, 8}}, 6371);
    const ModeleExact profondeurDecroissante = modele({{0, 6}, {100, 7}, {50, 8}, {6371, 8}}, 6371);
    for (const ModeleExact* m : {&sansPoint, &vitesseNulle, &profondeurDecroissante}) {
        QVERIFY(!modeleExactUtilisable(*m));
        const CourbeExacte c = calculeCourbeExacte(*m);
        for (const ArriveeExacte& a : c) {
            QCOMPARE(a.temps, -1.0);
            QCOMPARE(a.phase, TypePhase::Aucune);
        }
    }
}

QTEST_APPLESS_MAIN(TstCourbeExacte)
#include "tst_courbeexacte.moc"
