#include "core/globe/phases.h"
#include "core/model/modeleterre.h"

#include <QLocale>

#include <QTest>

#include <cmath>
#include <numbers>

using namespace vellaro;

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kDeg = kPi / 180.0;
constexpr double kR = 6371;
constexpr double kRc = kR - 2900; // core radius of the uniform test planet
constexpr double kVP = 10, kVS = 5.5;

// Uniform mantle (P 10, S 5.5 km/s) over a liquid core (P 8, S 0).
ModeleExact planeteUniforme()
{
    return ModeleExact{{{0, kVP, kVS}, {2900, kVP, kVS}, {2900, 8, 0}, {kR, 8, 0}}, kR};
}

// The uniform planet under a 3 km sea (P 1.5 km/s, no S).
constexpr double kMer = 3;
ModeleExact planeteSousLaMer()
{
    return ModeleExact{{{0, 1.5, 0}, {kMer, 1.5, 0}, {kMer, kVP, kVS}, {2900, kVP, kVS},
                        {2900, 8, 0}, {kR, 8, 0}},
                       kR};
}

// The uniform planet with a liquid shell from 200 to 300 km, of the same P
// velocity: P does not see it, S cannot cross it.
ModeleExact planeteCoucheLiquide()
{
    return ModeleExact{{{0, kVP, kVS}, {200, kVP, kVS}, {200, kVP, 0}, {300, kVP, 0},
                        {300, kVP, kVS}, {2900, kVP, kVS}, {2900, 8, 0}, {kR, 8, 0}},
                       kR};
}

// Straight leg between radii r1 and r2 an angle `a` apart: its length, by the
// law of cosines, and its distance to the centre.
double longueur(double r1, double r2, double a)
{
    return std::sqrt(r1 * r1 + r2 * r2 - 2 * r1 * r2 * std::cos(a));
}
double distanceAuCentre(double r1, double r2, double a)
{
    return r1 * r2 * std::sin(a) / longueur(r1, r2, a);
}

// The reflection point on the core by Fermat's principle: the least time over
// the point's angle from the focus (golden-section search).
double angleReflexion(double rs, double D, double rStation = kR)
{
    auto t = [&](double th) { return longueur(rs, kRc, th) + longueur(rStation, kRc, D - th); };
    double a = 0, b = D;
    const double g = (std::sqrt(5.0) - 1) / 2;
    for (int i = 0; i < 200; ++i) {
        const double c = b - g * (b - a), d = a + g * (b - a);
        if (t(c) < t(d))
            b = d;
        else
            a = c;
    }
    return 0.5 * (a + b);
}

// PKP in the uniform planet from a surface focus: two straight legs in the
// mantle and a chord through the core, bent by Snell's law at the core's
// surface. Distance (rad) and time for a ray parameter p (s/rad).
void pkpUniforme(double p, double& delta, double& t)
{
    const double q1 = p * kVP, q2 = p * 8;
    const double jambe = std::acos(q1 / kR) - std::acos(q1 / kRc);
    delta = 2 * jambe + 2 * std::acos(q2 / kRc);
    t = 2 * (std::sqrt(kR * kR - q1 * q1) - std::sqrt(kRc * kRc - q1 * q1)) / kVP
        + 2 * std::sqrt(kRc * kRc - q2 * q2) / 8;
}

// The ray parameter of the caustic, where PKP lands nearest (golden section),
// and the ray of one branch that lands at D degrees (bisection): ab holds the
// rays above the caustic's p, bc those below.
double pCaustique()
{
    double a = 1, b = kRc / kVP - 1e-9, t = 0;
    const double g = (std::sqrt(5.0) - 1) / 2;
    for (int i = 0; i < 200; ++i) {
        const double c = b - g * (b - a), e = a + g * (b - a);
        double dc = 0, de = 0;
        pkpUniforme(c, dc, t);
        pkpUniforme(e, de, t);
        if (dc < de)
            b = e;
        else
            a = c;
    }
    return 0.5 * (a + b);
}
double pPKP(bool ab, double D)
{
    double a = ab ? pCaustique() : 0, b = ab ? kRc / kVP - 1e-9 : pCaustique();
    for (int i = 0; i < 200; ++i) {
        const double m = 0.5 * (a + b);
        double d = 0, t = 0;
        pkpUniforme(m, d, t);
        // ab lands farther as p grows, bc nearer.
        ((d < D * kDeg) == ab ? a : b) = m;
    }
    return 0.5 * (a + b);
}

std::vector<ArriveePhase> arrivees(const ModeleExact& m, double h, double d, const QString& phase)
{
    return arriveesPhases(m, h, d, {phase});
}

bool toutFini(const std::vector<std::vector<ArriveePhase>>& listes)
{
    for (const auto& liste : listes)
        for (const ArriveePhase& a : liste)
            if (!std::isfinite(a.temps) || a.temps < 0 || !std::isfinite(a.p)
                || !(a.distance >= 0 && a.distance <= 180))
                return false;
    return true;
}

const QString kAk135 = QStringLiteral("modeles/ak135.tvel");

// A second, plainer computation for the accuracy check: the mantle cut into
// shells at most 1 km thick, each of the velocity at its mid-depth (linear in
// depth between the file's points), where every leg of a ray is a straight
// chord. Nothing of the engine is used.
class Coquilles {
public:
    // `reflechie`: rays reflected on the core (PcP, ScS) rather than turning ones.
    Coquilles(const ModeleExact& m, bool ondeS, double profondeurFoyer, bool reflechie)
        : rs(m.rayon - profondeurFoyer), reflechie(reflechie)
    {
        const auto& pts = m.points;
        for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
            const double d1 = pts[i].profondeur, d2 = pts[i + 1].profondeur;
            if (pts[i].celeriteS == 0 || pts[i + 1].celeriteS == 0)
                break; // the core's surface
            if (d2 <= d1)
                continue;
            const double v1 = ondeS ? pts[i].celeriteS : pts[i].celeriteP;
            const double v2 = ondeS ? pts[i + 1].celeriteS : pts[i + 1].celeriteP;
            // Cut at the focus too, so that a leg starts on a shell's top.
            std::vector<double> bords{d1, d2};
            if (profondeurFoyer > d1 && profondeurFoyer < d2)
                bords.insert(bords.begin() + 1, profondeurFoyer);
            for (std::size_t b = 0; b + 1 < bords.size(); ++b) {
                const int n = static_cast<int>(std::ceil(bords[b + 1] - bords[b]));
                for (int k = 0; k < n; ++k) {
                    const double haut = bords[b] + (bords[b + 1] - bords[b]) * k / n;
                    const double bas = bords[b] + (bords[b + 1] - bords[b]) * (k + 1) / n;
                    const double milieu = 0.5 * (haut + bas);
                    coquilles.push_back({m.rayon - haut, m.rayon - bas,
                                         v1 + (v2 - v1) * (milieu - d1) / (d2 - d1)});
                }
            }
        }
        // p from 0 to the focus's r/v, where the ray leaves horizontally: in
        // the shell below for down-going rays, in the one above for up-going
        // ones, which differ on a velocity jump.
        double pMax[2] = {0, 0};
        for (const Coquille& c : coquilles) {
            if (c.bas >= rs - 1e-9)
                pMax[1] = rs / c.v;
            if (c.haut <= rs + 1e-9) {
                pMax[0] = rs / c.v;
                break;
            }
        }
        const int n = 3000;
        for (int branche = 0; branche < 2; ++branche)
            for (int i = 0; i <= n; ++i) {
                const double p = pMax[branche] * i / n * (1 - 1e-12);
                double d = 0, t = 0;
                const bool valide = rai(branche, p, d, t);
                std::vector<Echantillon>& b = balayages[branche];
                // A branch's end (a ray that grazes the core) lies between
                // two samples: find it, so that its last degrees count.
                if (!b.empty() && b.back().valide != valide) {
                    double a = b.back().p, z = p;
                    for (int k = 0; k < 60; ++k)
                        ((rai(branche, 0.5 * (a + z), d, t) == b.back().valide) ? a : z) = 0.5 * (a + z);
                    const double bord = b.back().valide ? a : z;
                    rai(branche, bord, d, t);
                    b.push_back({bord, d, true});
                    if (!valide)
                        b.push_back({p, 0, false});
                    else {
                        rai(branche, p, d, t);
                        b.push_back({p, d, true});
                    }
                    continue;
                }
                b.push_back({p, d, valide});
            }
    }

    // Earliest arrival (s) at a distance (degrees): every bracket of the
    // sweep of p, refined by bisection; -1 when no ray lands there.
    double premiereArrivee(double distanceDeg) const
    {
        const double cible = distanceDeg * kDeg;
        double meilleur = -1;
        for (int branche = 0; branche < 2; ++branche) {
            const std::vector<Echantillon>& b = balayages[branche];
            for (std::size_t i = 1; i < b.size(); ++i) {
                if (!b[i].valide || !b[i - 1].valide || (b[i].delta - cible) * (b[i - 1].delta - cible) > 0)
                    continue;
                double a = b[i - 1].p, z = b[i].p, da = b[i - 1].delta;
                for (int k = 0; k < 60; ++k) {
                    const double m = 0.5 * (a + z);
                    double dm = 0, tm = 0;
                    if (!rai(branche, m, dm, tm))
                        break;
                    if ((dm - cible) * (da - cible) <= 0) {
                        z = m;
                    } else {
                        a = m;
                        da = dm;
                    }
                }
                // A bracket across a jump of the staircase converges on the jump: dropped.
                double dm = 0, tm = 0;
                if (rai(branche, 0.5 * (a + z), dm, tm) && std::abs(dm - cible) < 1e-4 * kDeg
                    && (meilleur < 0 || tm < meilleur))
                    meilleur = tm;
            }
        }
        return meilleur;
    }

private:
    struct Coquille {
        double haut, bas, v;
    };
    struct Echantillon {
        double p, delta;
        bool valide;
    };
    std::vector<Coquille> coquilles;
    double rs;
    bool reflechie;
    std::vector<Echantillon> balayages[2];

    // Branch 0 leaves the focus downwards, branch 1 (turning rays only) upwards.
    bool rai(int branche, double p, double& delta, double& t) const
    {
        if (branche == 1)
            return !reflechie && montee(p, delta, t);
        double dHaut = 0, tHaut = 0, dBas = 0, tBas = 0;
        if (!montee(p, dHaut, tHaut) || !descente(p, dBas, tBas))
            return false;
        // Twice the surface's leg down, less the leg above the focus.
        delta = 2 * dBas - dHaut;
        t = 2 * tBas - tHaut;
        return true;
    }

    // From the surface down to where the ray of parameter p (s/rad) turns,
    // or to the core's surface for a reflection; false when it ends otherwise.
    bool descente(double p, double& delta, double& t) const
    {
        delta = t = 0;
        for (const Coquille& c : coquilles) {
            const double q = p * c.v; // the chord's distance to the centre
            if (q >= c.haut)
                return !reflechie; // turned on the shell's top
            const double bas = std::max(q, c.bas);
            delta += std::acos(q / c.haut) - std::acos(q / bas);
            t += (std::sqrt(c.haut * c.haut - q * q) - std::sqrt(bas * bas - q * q)) / c.v;
            if (q > c.bas)
                return !reflechie;
        }
        return reflechie;
    }

    // From the focus up to the surface; false when the ray turns on the way.
    bool montee(double p, double& delta, double& t) const
    {
        delta = t = 0;
        for (const Coquille& c : coquilles) {
            if (c.bas < rs - 1e-9)
                break;
            const double q = p * c.v;
            if (q >= c.bas)
                return false;
            delta += std::acos(q / c.haut) - std::acos(q / c.bas);
            t += (std::sqrt(c.haut * c.haut - q * q) - std::sqrt(c.bas * c.bas - q * q)) / c.v;
        }
        return true;
    }
};

} // namespace

Q_DECLARE_METATYPE(ModeleExact)

class TstPhases : public QObject {
    Q_OBJECT
private slots:
    void formesFermees_data();
    void formesFermees();
    void foyerProfondMontantPuisDescendant();
    void ak135CommeUnCalculIndependant_data();
    void ak135CommeUnCalculIndependant();
    void ondesSEtNoyauLiquide();
    void branchesContinues();
    void pkpDeuxBranchesEtCaustique();
    void modelesHostiles_data();
    void modelesHostiles();
    void limitesNoyauEntreeInvalide();
    void ondesSEtCouchesLiquides_data();
    void ondesSEtCouchesLiquides();
    void sDirecteJusquAuNoyau();
    void modelesRefuses_data();
    void modelesRefuses();
    void ondeDirecte_data();
    void ondeDirecte();
};

void TstPhases::formesFermees_data()
{
    QTest::addColumn<QString>("demandee");
    QTest::addColumn<double>("profondeur");
    QTest::addColumn<double>("distance");
    QTest::addColumn<QString>("nom");
    QTest::addColumn<double>("temps");
    QTest::addColumn<double>("p"); // r sin(i) / v, the same all along a straight leg

    auto corde = [&](const char* ligne, const char* demandee, double h, double D, const char* nom,
                     double v) {
        const double r = kR - h;
        QTest::newRow(ligne) << demandee << h << D << nom << longueur(r, kR, D * kDeg) / v
                             << distanceAuCentre(r, kR, D * kDeg) / v;
    };
    // The chord from 600 km leaves upwards below acos(rs / R) = 25.07 degrees.
    corde("P surface 30", "P", 0, 30, "P", kVP);
    corde("P surface 95", "P", 0, 95, "P", kVP);
    corde("P 600 km 10: up-going", "P", 600, 10, "p", kVP);
    corde("P 600 km 60: down-going", "P", 600, 60, "P", kVP);
    corde("S surface 30", "S", 0, 30, "S", kVS);
    corde("S 600 km 10: up-going", "S", 600, 10, "s", kVS);
    corde("S 600 km 60: down-going", "S", 600, 60, "S", kVS);
    corde("s alone 600 km 20", "s", 600, 20, "s", kVS);

    auto reflexion = [&](const char* ligne, const char* phase, double h, double D, double v) {
        const double r = kR - h;
        const double th = angleReflexion(r, D * kDeg);
        const double l1 = longueur(r, kRc, th), l2 = longueur(kR, kRc, D * kDeg - th);
        QTest::newRow(ligne) << phase << h << D << phase << (l1 + l2) / v
                             << distanceAuCentre(kR, kRc, D * kDeg - th) / v;
    };
    // PKP lands no nearer than its caustic, 155.0 degrees in this planet.
    for (const bool ab : {true, false}) {
        const double p = pPKP(ab, 165);
        double d = 0, t = 0;
        pkpUniforme(p, d, t);
        const char* nom = ab ? "PKPab" : "PKPbc";
        QTest::addRow("%s surface 165", nom) << nom << 0.0 << 165.0 << nom << t << p;
    }
    QTest::newRow("PcP surface 0") << "PcP" << 0.0 << 0.0 << "PcP" << 2 * 2900 / kVP << 0.0;
    QTest::newRow("ScS 600 km 0") << "ScS" << 600.0 << 0.0 << "ScS" << (2900 + 2300) / kVS << 0.0;
    reflexion("PcP surface 40", "PcP", 0, 40, kVP);
    reflexion("PcP 600 km 40", "PcP", 600, 40, kVP);
    reflexion("ScS surface 70", "ScS", 0, 70, kVS);
    reflexion("ScS 600 km 25.5", "ScS", 600, 25.5, kVS);
}

void TstPhases::formesFermees()
{
    QFETCH(QString, demandee);
    QFETCH(double, profondeur);
    QFETCH(double, distance);
    QFETCH(QString, nom);
    QFETCH(double, temps);
    QFETCH(double, p);
    const auto liste = arrivees(planeteUniforme(), profondeur, distance, demandee);
    QCOMPARE(liste.size(), std::size_t(1));
    const ArriveePhase& a = liste.front();
    QCOMPARE(a.phase, nom);
    QCOMPARE(a.distance, distance);
    QVERIFY2(std::abs(a.temps - temps) < 0.01, qPrintable(QString::number(a.temps - temps)));
    QVERIFY2(std::abs(a.p - p) < 0.2, qPrintable(QStringLiteral("p %1, attendu %2").arg(a.p).arg(p)));
}

void TstPhases::foyerProfondMontantPuisDescendant()
{
    ModeleTerre terre;
    QVERIFY(litModeleTerre(kAk135, terre));
    const ModeleExact ak135 = modeleDepuisTerre(terre);

    // Straight above the focus the first wave is the up-going one, after the
    // vertical time through the layers: the sum of h ln(v2 / v1) / (v2 - v1).
    double vertical = 0;
    for (std::size_t k = 0; k + 1 < terre.points.size(); ++k) {
        const PointModeleTerre& a = terre.points[k];
        PointModeleTerre b = terre.points[k + 1];
        if (a.profondeur >= 600)
            break;
        if (b.profondeur > 600) {
            b.celeriteP = a.celeriteP + (b.celeriteP - a.celeriteP) * (600 - a.profondeur)
                                            / (b.profondeur - a.profondeur);
            b.profondeur = 600;
        }
        const double h = b.profondeur - a.profondeur, dv = b.celeriteP - a.celeriteP;
        vertical += h == 0 ? 0 : dv == 0 ? h / a.celeriteP : h * std::log(b.celeriteP / a.celeriteP) / dv;
    }
    auto premiere = [&](double d) { return arrivees(ak135, 600, d, QStringLiteral("P")); };
    QCOMPARE(premiere(0).front().phase, QStringLiteral("p"));
    QVERIFY2(std::abs(premiere(0).front().temps - vertical) < 0.05,
             qPrintable(QString::number(premiere(0).front().temps - vertical)));
    QCOMPARE(premiere(5).front().phase, QStringLiteral("p"));
    QCOMPARE(premiere(30).front().phase, QStringLiteral("P"));
    // Published ak135, 600 km, 30 degrees: 321.6 s.
    QVERIFY(std::abs(premiere(30).front().temps - 321.6) < 0.1);
    // Up-going rays end short of 30 degrees.
    QVERIFY(arrivees(ak135, 600, 30, QStringLiteral("p")).empty());

    // Where p hands over to P the first arrival's time stays continuous.
    std::vector<double> d;
    for (int k = 0; k <= 300; ++k)
        d.push_back(k * 0.1);
    const auto listes = arriveesPhases(ak135, 600, d, {QStringLiteral("P")});
    int passages = 0;
    for (std::size_t k = 1; k < listes.size(); ++k) {
        QVERIFY(!listes[k].empty());
        const double saut = listes[k].front().temps - listes[k - 1].front().temps;
        QVERIFY2(saut > 0 && saut < 1.5, qPrintable(QString::number(d[k])));
        passages += listes[k].front().phase != listes[k - 1].front().phase;
    }
    QCOMPARE(passages, 1);
}

void TstPhases::ondesSEtNoyauLiquide()
{
    ModeleTerre terre;
    QVERIFY(litModeleTerre(kAk135, terre));
    const ModeleExact ak135 = modeleDepuisTerre(terre);
    QVERIFY(modeleAOndesS(ak135));
    // Published ak135, surface focus, 30 degrees: S 669.1 s.
    const auto s30 = arrivees(ak135, 0, 30, QStringLiteral("S"));
    QVERIFY(!s30.empty() && std::abs(s30.front().temps - 669.1) < 0.1);

    auto noms = [&](double d) {
        QStringList n;
        for (const ArriveePhase& a : arriveesPhases(ak135, 0, d, phasesConnues()))
            n << a.phase;
        return n;
    };
    // S stops at the liquid core: beyond its shadow only SKS and the core P phases arrive.
    const QStringList a60 = noms(60);
    for (const char* p : {"P", "PcP", "S", "ScS"})
        QVERIFY2(a60.contains(QLatin1String(p)), qPrintable(a60.join(' ')));
    const QStringList a120 = noms(120);
    QVERIFY2(!a120.contains(QStringLiteral("S")) && !a120.contains(QStringLiteral("P")),
             qPrintable(a120.join(' ')));
    QVERIFY2(a120.contains(QStringLiteral("SKS")) && a120.contains(QStringLiteral("PKIKP")),
             qPrintable(a120.join(' ')));
    // Arrivals come sorted by time.
    const auto tous = arriveesPhases(ak135, 0, 60, phasesConnues());
    for (std::size_t k = 1; k < tous.size(); ++k)
        QVERIFY(tous[k].temps >= tous[k - 1].temps);

    // Without S velocities there is no S phase at all.
    ModeleExact sansS = ak135;
    for (PointTerre& p : sansS.points)
        p.celeriteS = -1;
    QVERIFY(!modeleAOndesS(sansS));
    QVERIFY(arriveesPhases(sansS, 0, 30, {QStringLiteral("S"), QStringLiteral("ScS"),
                                          QStringLiteral("SKS")})
                .empty());
    QVERIFY(branchesPhase(sansS, 0, QStringLiteral("S")).empty());
    QCOMPARE(arrivees(sansS, 0, 30, QStringLiteral("P")).size(), std::size_t(1));
}

void TstPhases::branchesContinues()
{
    // In the uniform planet P is one chord branch from 0 to the core's grazing
    // distance, 2 acos(rc / R) = 114.1 degrees; the times are chords.
    const auto branches = branchesPhase(planeteUniforme(), 0, QStringLiteral("P"));
    QCOMPARE(branches.size(), std::size_t(1));
    const auto& b = branches.front();
    double bas = 180, haut = 0;
    for (const QPointF& pt : b) {
        bas = std::min(bas, pt.x());
        haut = std::max(haut, pt.x());
        QVERIFY(std::abs(pt.y() - 2 * kR * std::sin(pt.x() * kDeg / 2) / kVP) < 0.01);
    }
    QVERIFY(bas < 0.01);
    QVERIFY2(std::abs(haut - 2 * std::acos(kRc / kR) / kDeg) < 0.05, qPrintable(QString::number(haut)));
    QVERIFY(branchesPhase(planeteUniforme(), 0, QStringLiteral("X")).empty());
}

void TstPhases::pkpDeuxBranchesEtCaustique()
{
    const ModeleExact m = planeteUniforme();
    // Beyond the caustic both branches arrive; bc, of the smaller p, first,
    // since from the caustic on the time grows by p per radian.
    const auto a165 = arrivees(m, 0, 165, QStringLiteral("PKP"));
    QCOMPARE(a165.size(), std::size_t(2));
    QCOMPARE(a165[0].phase, QStringLiteral("PKPbc"));
    QCOMPARE(a165[1].phase, QStringLiteral("PKPab"));
    QVERIFY(arrivees(m, 0, 150, QStringLiteral("PKP")).empty());
    // The branches reach the caustic itself, not a ray short of it.
    double d = 0, t = 0;
    pkpUniforme(pCaustique(), d, t);
    for (const char* nom : {"PKPab", "PKPbc"}) {
        double proche = 180;
        for (const auto& branche : branchesPhase(m, 0, QLatin1String(nom)))
            for (const QPointF& pt : branche)
                proche = std::min(proche, pt.x());
        QVERIFY2(std::abs(proche - d / kDeg) < 0.005,
                 qPrintable(QStringLiteral("%1 : %2°, caustique %3°").arg(nom).arg(proche).arg(d / kDeg)));
    }
    QCOMPARE(branchesPhase(m, 0, QStringLiteral("PKP")).size(),
             branchesPhase(m, 0, QStringLiteral("PKPab")).size()
                 + branchesPhase(m, 0, QStringLiteral("PKPbc")).size());
}

void TstPhases::modelesHostiles_data()
{
    QTest::addColumn<ModeleExact>("modele");
    QTest::addColumn<bool>("utilisable");
    // Read from a text model: a uniform planet whose last point is almost still.
    QTest::newRow("vitesse 1e-6 au dernier point")
        << ModeleExact{{{0, 6.72, 3.7}, {6369, 6.72, 3.7}, {6370, 0.000001, 0}}, 6370} << false;
    QTest::newRow("vitesse minimale au dernier point")
        << ModeleExact{{{0, 6.72, 3.7}, {6369, 6.72, 3.7}, {6370, 0.1, 0}}, 6370} << true;
    QTest::newRow("vitesse 1e308")
        << ModeleExact{{{0, 6, 3.5}, {100, 1e308, 3.5}, {6371, 8, 4}}, 6371} << false;
    QTest::newRow("vitesse infinie")
        << ModeleExact{{{0, 6, 3.5}, {100, INFINITY, 3.5}, {6371, 8, 4}}, 6371} << false;
    QTest::newRow("vitesse 5e-324")
        << ModeleExact{{{0, 6, 3.5}, {100, 5e-324, 3.5}, {6371, 8, 4}}, 6371} << false;
    QTest::newRow("vitesse S NaN")
        << ModeleExact{{{0, 6, 3.5}, {100, 7, NAN}, {6371, 8, 4}}, 6371} << false;
    ModeleExact centre{{}, 6370};
    for (int i = 0; i <= 250; ++i)
        centre.points.push_back({i * 25.48, i == 250 ? 0.1 : 8.0, -1});
    QTest::newRow("table, centre presque immobile") << centre << true;
    ModeleExact couches{{}, 6371};
    for (int k = 0; k < 30000; ++k)
        couches.points.push_back({6371.0 * k / 29999, 5 + 8.0 * k / 29999, 3 + 4.0 * k / 29999});
    QTest::newRow("30 000 couches") << couches << true;
    ModeleExact scie{{}, 6371};
    for (int k = 0; k < 10000; ++k)
        scie.points.push_back({6371.0 * k / 9999, k % 2 ? 9.0 : 5.0, k % 2 ? 0.0 : 3.0});
    QTest::newRow("10 000 zones lentes") << scie << true;
    QTest::newRow("premier point à 30 km")
        << ModeleExact{{{30, 8, 4.5}, {6371, 8, 4.5}}, 6371} << true;
}

void TstPhases::modelesHostiles()
{
    // Each ends (well within a second; the time itself is the bench's) with
    // finite results, or none where the model breaks the velocity rule.
    QFETCH(ModeleExact, modele);
    QFETCH(bool, utilisable);
    QCOMPARE(modeleExactUtilisable(modele), utilisable);
    std::vector<double> d;
    for (int k = 0; k <= 180; ++k)
        d.push_back(k);
    std::size_t nombre = 0;
    for (double h : {0.0, 300.0}) {
        const auto listes = arriveesPhases(modele, h, d, phasesConnues());
        QVERIFY(toutFini(listes));
        for (const auto& l : listes)
            nombre += l.size();
    }
    for (const auto& branche : branchesPhase(modele, 300, QStringLiteral("P")))
        for (const QPointF& pt : branche)
            QVERIFY(std::isfinite(pt.x()) && std::isfinite(pt.y()) && pt.y() >= 0);
    QCOMPARE(nombre > 0, utilisable);
}

void TstPhases::limitesNoyauEntreeInvalide()
{
    // Negative velocities once sent the inner-core search past the last point.
    const ModeleExact negatif{{{0, 6, -1}, {3000, 10, -1}, {3000, -5, -1}, {6371, -8, -1}}, 6371};
    const LimitesNoyau l = calculeLimitesNoyau(negatif);
    QCOMPARE(l.noyauExterne, -1.0);
    QCOMPARE(l.noyauInterne, -1.0);
    // Depth and distance outside their ranges give no arrival, never a guess.
    const ModeleExact m = planeteUniforme();
    QVERIFY(arrivees(m, 701, 30, QStringLiteral("P")).empty());
    QVERIFY(arrivees(m, -1, 30, QStringLiteral("P")).empty());
    QVERIFY(arrivees(m, NAN, 30, QStringLiteral("P")).empty());
    QVERIFY(arrivees(m, 0, NAN, QStringLiteral("P")).empty());
    QVERIFY(arrivees(m, 0, 30, QStringLiteral("Pdiff")).empty());
}

void TstPhases::ak135CommeUnCalculIndependant_data()
{
    QTest::addColumn<QString>("phase");
    QTest::addColumn<double>("profondeur");
    // 35 and 410 km lie on velocity jumps, where up-going rays leave with
    // the velocity above.
    for (const char* phase : {"P", "S", "PcP", "ScS"})
        for (const double h : {0.0, 35.0, 100.0, 400.0, 410.0, 700.0})
            QTest::addRow("%s %g km", phase, h) << QString::fromLatin1(phase) << h;
}

void TstPhases::ak135CommeUnCalculIndependant()
{
    // Published tables come from the same model: agreeing within 0.1 s with a
    // plain computation of its points, from the surface to 700 km and from 1
    // to 95 degrees, is what agreeing with them asks of the engine.
    QFETCH(QString, phase);
    QFETCH(double, profondeur);
    ModeleTerre terre;
    QVERIFY(litModeleTerre(kAk135, terre));
    const ModeleExact ak135 = modeleDepuisTerre(terre);
    const Coquilles coquilles(ak135, phase.startsWith(u'S'), profondeur, phase.size() == 3);
    for (const double d : {1.0, 2.0, 5.0, 12.0, 20.0, 30.0, 45.0, 70.0, 95.0}) {
        const double attendu = coquilles.premiereArrivee(d);
        const std::vector<ArriveePhase> a = arrivees(ak135, profondeur, d, phase);
        // Where no ray lands, neither finds one.
        QVERIFY2(a.empty() == (attendu < 0),
                 qPrintable(QStringLiteral("%1°: %2 arrivals, check %3 s").arg(d).arg(a.size()).arg(attendu)));
        if (a.empty())
            continue;
        QVERIFY2(std::abs(a.front().temps - attendu) <= 0.1,
                 qPrintable(QStringLiteral("%1°: %2 s, check %3 s").arg(d).arg(a.front().temps, 0, 'f', 3)
                                .arg(attendu, 0, 'f', 3)));
    }
}

void TstPhases::ondesSEtCouchesLiquides_data()
{
    QTest::addColumn<ModeleExact>("modele");
    QTest::addColumn<double>("profondeur");
    QTest::addColumn<double>("distance");
    QTest::addColumn<QString>("phase");
    QTest::addColumn<double>("temps"); // -1: no arrival

    // Under the sea S waves start and end on the sea floor, a chord apart.
    const ModeleExact mer = planeteSousLaMer();
    const double fond = kR - kMer, rs = kR - 10;
    QTest::newRow("mer : S 30° d'un foyer à 10 km")
        << mer << 10.0 << 30.0 << "S" << longueur(rs, fond, 30 * kDeg) / kVS;
    QTest::newRow("mer : s 2° d'un foyer à 10 km")
        << mer << 10.0 << 2.0 << "s" << longueur(rs, fond, 2 * kDeg) / kVS;
    const double th = angleReflexion(rs, 40 * kDeg, fond);
    QTest::newRow("mer : ScS 40° d'un foyer à 10 km")
        << mer << 10.0 << 40.0 << "ScS"
        << (longueur(rs, kRc, th) + longueur(fond, kRc, 40 * kDeg - th)) / kVS;
    QTest::newRow("mer : S 30° d'un foyer à 400 km")
        << mer << 400.0 << 30.0 << "S" << longueur(kR - 400, fond, 30 * kDeg) / kVS;
    QTest::newRow("mer : foyer dans l'eau") << mer << 1.0 << 30.0 << "S" << -1.0;

    // The chord from the surface grazes the shell at 2 acos(6171 / 6371) = 28.9 degrees.
    const ModeleExact liquide = planeteCoucheLiquide();
    QTest::newRow("couche liquide : S 10°") << liquide << 0.0 << 10.0 << "S"
                                            << longueur(kR, kR, 10 * kDeg) / kVS;
    for (const double d : {10.0, 40.0, 60.0, 120.0})
        for (const char* phase : {"SKS", "ScS"})
            QTest::addRow("couche liquide : %s %g°", phase, d) << liquide << 0.0 << d << phase << -1.0;
    QTest::newRow("couche liquide : pas de S au-delà") << liquide << 0.0 << 40.0 << "S" << -1.0;
    QTest::newRow("couche liquide : foyer dessous") << liquide << 400.0 << 20.0 << "S" << -1.0;
    QTest::newRow("couche liquide : P la traverse")
        << liquide << 0.0 << 40.0 << "P" << longueur(kR, kR, 40 * kDeg) / kVP;
}

void TstPhases::ondesSEtCouchesLiquides()
{
    QFETCH(ModeleExact, modele);
    QFETCH(double, profondeur);
    QFETCH(double, distance);
    QFETCH(QString, phase);
    QFETCH(double, temps);
    const auto liste = arrivees(modele, profondeur, distance, phase);
    if (temps < 0) {
        QVERIFY2(liste.empty(), qPrintable(liste.empty() ? QString() : liste.front().phase));
        return;
    }
    QCOMPARE(liste.size(), std::size_t(1));
    QCOMPARE(liste.front().phase, phase);
    QVERIFY2(std::abs(liste.front().temps - temps) < 0.01,
             qPrintable(QStringLiteral("%1 s, attendu %2 s").arg(liste.front().temps).arg(temps)));
}

void TstPhases::sDirecteJusquAuNoyau()
{
    // Direct S of a surface focus in ak135 is one branch out to the ray that
    // grazes the core: ScS rays, reflected there, must not extend it.
    ModeleTerre terre;
    QVERIFY(litModeleTerre(kAk135, terre));
    const ModeleExact ak135 = modeleDepuisTerre(terre);
    std::vector<double> d;
    for (int k = 1; k <= 200; ++k)
        d.push_back(k * 0.5);
    const auto listes = arriveesPhases(ak135, 0, d, {QStringLiteral("S")});
    for (std::size_t k = 0; k < d.size(); ++k) {
        QVERIFY2(listes[k].size() == 1 && listes[k].front().phase == QLatin1String("S"),
                 qPrintable(QString::number(d[k])));
        if (k == 0)
            continue;
        // The first arrival is the lower envelope of the branches: its slope
        // p = dT/dD never grows, and each step's time lies between the
        // slopes at its ends.
        const ArriveePhase& a = listes[k - 1].front();
        const ArriveePhase& b = listes[k].front();
        QVERIFY2(b.p <= a.p * (1 + 1e-6), qPrintable(QString::number(d[k])));
        const double pas = b.temps - a.temps;
        QVERIFY2(pas >= b.p * 0.5 * kDeg - 0.02 && pas <= a.p * 0.5 * kDeg + 0.02,
                 qPrintable(QStringLiteral("%1°: %2 s").arg(d[k]).arg(pas)));
    }
    QVERIFY(arrivees(ak135, 0, 101, QStringLiteral("S")).empty());
    const double s90 = Coquilles(ak135, true, 0, false).premiereArrivee(90);
    QVERIFY2(std::abs(arrivees(ak135, 0, 90, QStringLiteral("S")).front().temps - s90) <= 0.1,
             qPrintable(QString::number(s90)));

    // Every point of the drawn S branches beyond the upper mantle's
    // triplications is that first arrival, and the branches end at the
    // epicentre and at the grazing ray, near 100 degrees.
    for (const auto& branche : branchesPhase(ak135, 0, QStringLiteral("S"))) {
        for (const QPointF& bout : {branche.front(), branche.back()})
            QVERIFY2(bout.x() < 0.01 || bout.x() > 99.5, qPrintable(QString::number(bout.x())));
        for (const QPointF& pt : branche) {
            if (pt.x() < 35)
                continue;
            const double premiere = arrivees(ak135, 0, pt.x(), QStringLiteral("S")).front().temps;
            QVERIFY2(std::abs(pt.y() - premiere) < 0.05,
                     qPrintable(QStringLiteral("%1°: %2 s, S %3 s").arg(pt.x()).arg(pt.y()).arg(premiere)));
        }
    }
}

void TstPhases::modelesRefuses_data()
{
    QTest::addColumn<ModeleExact>("modele");
    QTest::addColumn<double>("profondeur");
    QTest::addColumn<QString>("refus"); // empty: accepted
    const ModeleExact court{{{0, 6, 3.5}, {100, 8, 4.5}}, 100};
    QTest::newRow("arrêté à 100 km") << court << 0.0 << "Le modèle s'arrête à 100 km de profondeur";
    QTest::newRow("arrêté à 100 km, foyer à 700 km")
        << court << 700.0 << "Le modèle s'arrête à 100 km de profondeur";
    QTest::newRow("points arrêtés à 3000 km")
        << ModeleExact{{{0, 6, 3.5}, {3000, 8, 4.5}}, kR} << 0.0
        << QStringLiteral("Le modèle s'arrête à %1 km").arg(QLocale(QLocale::French).toString(3000));
    QTest::newRow("foyer à 701 km") << planeteUniforme() << 701.0 << "La profondeur du foyer";
    QTest::newRow("foyer NaN") << planeteUniforme() << double(NAN) << "La profondeur du foyer";
    QTest::newRow("célérité nulle")
        << ModeleExact{{{0, 6, 3.5}, {100, 0, 3.5}, {kR, 8, 4}}, kR} << 0.0 << "inutilisable";
    QTest::newRow("planète uniforme, foyer à 700 km") << planeteUniforme() << 700.0 << "";
    QTest::newRow("table du programme") << modeleExactReference() << 0.0 << "";
}

void TstPhases::modelesRefuses()
{
    QFETCH(ModeleExact, modele);
    QFETCH(double, profondeur);
    QFETCH(QString, refus);
    const QString raison = refusPhases(modele, profondeur);
    QVERIFY2(refus.isEmpty() ? raison.isEmpty() : raison.contains(refus), qPrintable(raison));
    QVERIFY(raison.isEmpty() || raison.endsWith(u'.'));
    // A refused model gives nothing at all, an accepted one gives P.
    const auto liste = arriveesPhases(modele, profondeur, 30, phasesConnues());
    QCOMPARE(liste.empty(), !refus.isEmpty());
    QCOMPARE(branchesPhase(modele, profondeur, QStringLiteral("P")).empty(), !refus.isEmpty());
    if (profondeur == 0)
        QCOMPARE(calculeCourbeExacte(modele)[30].temps < 0, !refus.isEmpty());
}

void TstPhases::ondeDirecte_data()
{
    QTest::addColumn<QString>("branche");
    QTest::addColumn<QString>("demandee");
    QTest::addColumn<bool>("repond");
    QTest::newRow("p pour P") << "p" << "P" << true;
    QTest::newRow("P pour P") << "P" << "P" << true;
    QTest::newRow("s pour S") << "s" << "S" << true;
    QTest::newRow("P pour p") << "P" << "p" << false;
    QTest::newRow("S pour P") << "S" << "P" << false;
    QTest::newRow("PcP pour P") << "PcP" << "P" << false;
    QTest::newRow("ScS pour S") << "ScS" << "S" << false;
    QTest::newRow("PKIKP pour PKIKP") << "PKIKP" << "PKIKP" << true;
    QTest::newRow("pkikp pour PKIKP") << "pkikp" << "PKIKP" << false;
}

void TstPhases::ondeDirecte()
{
    QFETCH(QString, branche);
    QFETCH(QString, demandee);
    QFETCH(bool, repond);
    QCOMPARE(repondA(branche, demandee), repond);
    // The earliest direct arrival of a list: p before P, never PcP.
    const std::vector<ArriveePhase> liste{{"PcP", 10, 90, 0}, {"P", 10, 120, 0}, {"p", 10, 100, 0},
                                          {"S", 10, 200, 0}};
    QCOMPARE(premiereOndeDirecte(liste, Onde::P)->phase, QStringLiteral("p"));
    QCOMPARE(premiereOndeDirecte(liste, Onde::S)->phase, QStringLiteral("S"));
    QVERIFY(!premiereOndeDirecte({liste.front()}, Onde::P));
}

QTEST_APPLESS_MAIN(TstPhases)
#include "tst_phases.moc"
