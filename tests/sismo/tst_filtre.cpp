#include "core/sismo/filtre.h"

#include <QtTest>
#include <algorithm>
#include <cmath>
#include <limits>

using namespace vellaro;

namespace {

float maxAbs(const std::vector<float>& x, std::size_t debut, std::size_t fin)
{
    float m = 0;
    for (std::size_t i = debut; i < fin; ++i)
        m = std::max(m, std::abs(x[i]));
    return m;
}

} // namespace

class TestFiltre : public QObject {
    Q_OBJECT
private slots:
    void rienAvantLeDebut_data();
    void rienAvantLeDebut();
    void gainCausal_data();
    void gainCausal();
    void rampeSansTransitoire();
    void pasAberrant_data();
    void pasAberrant();
    void legende_data();
    void legende();
    void avertissement();
};

void TestFiltre::rienAvantLeDebut_data()
{
    QTest::addColumn<float>("niveau");  // the record's level before the onset
    QTest::addColumn<float>("saut");
    QTest::addColumn<bool>("impulsion");
    QTest::newRow("impulsion") << 0.0f << 1.0f << true;
    QTest::newRow("marche") << 0.0f << 1.0f << false;
    // A record that starts far from zero must not ring from its first sample.
    QTest::newRow("marche sur un niveau") << 3.0f << 1.0f << false;
}

void TestFiltre::rienAvantLeDebut()
{
    QFETCH(float, niveau);
    QFETCH(float, saut);
    QFETCH(bool, impulsion);
    // 20 s at 100 samples/s, the onset at 10 s, band 0.5-5 Hz.
    constexpr std::size_t n = 2000, k = 1000;
    std::vector<float> x(n, niveau);
    if (impulsion)
        x[k] += saut;
    else
        std::fill(x.begin() + k, x.end(), niveau + saut);

    std::vector<float> causal = x;
    filtrePasseBande(causal, 0.01, 0.5, 5.0, true);
    QVERIFY2(maxAbs(causal, 0, k) < 1e-5f, qPrintable(QString::number(maxAbs(causal, 0, k))));
    const float reponse = maxAbs(causal, k, n);
    QVERIFY2(reponse > 0.05f, qPrintable(QString::number(reponse)));

    // The zero-phase filter rings in the half second before the onset.
    std::vector<float> zeroPhase = x;
    filtrePasseBande(zeroPhase, 0.01, 0.5, 5.0, false);
    QVERIFY2(maxAbs(zeroPhase, k - 50, k) > 0.02f * reponse, qPrintable(QString::number(maxAbs(zeroPhase, k - 50, k))));
}

void TestFiltre::gainCausal_data()
{
    QTest::addColumn<double>("frequence");
    QTest::addColumn<double>("gain");
    // One pass of a Butterworth section: -3 dB (1/sqrt 2) at its corner, 1 mid-band
    // (the other side's section then gives 1 to within 1 %).
    QTest::newRow("coin bas 0,5 Hz") << 0.5 << M_SQRT1_2;
    QTest::newRow("milieu 1,58 Hz") << std::sqrt(0.5 * 5.0) << 0.99;
    QTest::newRow("coin haut 5 Hz") << 5.0 << M_SQRT1_2;
}

void TestFiltre::gainCausal()
{
    QFETCH(double, frequence);
    QFETCH(double, gain);
    // 80 s at 20 samples/s; the amplitude is read over the second half, once
    // the start has died away.
    std::vector<float> x(1600);
    for (std::size_t i = 0; i < x.size(); ++i)
        x[i] = static_cast<float>(std::sin(2 * M_PI * frequence * 0.05 * static_cast<double>(i)));
    filtrePasseBande(x, 0.05, 0.5, 5.0, true);
    // From the mean square: at 5 Hz there are only four samples per period,
    // which may all miss the crest.
    double somme = 0;
    for (std::size_t i = 800; i < 1600; ++i)
        somme += double(x[i]) * x[i];
    const double a = std::sqrt(2 * somme / 800);
    QVERIFY2(std::abs(a - gain) < 0.02, qPrintable(QString::number(a)));
}

void TestFiltre::rampeSansTransitoire()
{
    // A record that is a ramp from its first sample, 1 + 0.5 t over 20 s at
    // 100 samples/s. The high-pass side has two zeros at 0 Hz, so the
    // steady response to a ramp is exactly 0: whatever remains is what the
    // ends add. Reflected past each end, the ramp goes on as a ramp and the
    // filter starts 3 periods of 0.5 Hz (6 s) before the record, from the
    // level 1 - 0.5 * 6 = -2: its start-up transient, at most that level,
    // has decayed by exp(-0.707 * 2 pi 0.5 * 6) = 1.6e-6 when the record
    // begins, about 3e-6. Started at the first sample instead, the filter
    // meets a step of 1 and answers with about 1. The bound 1e-3 lies far
    // between (float rounding of values up to 11 is about 1e-6).
    constexpr std::size_t n = 2000;
    std::vector<float> x(n);
    for (std::size_t i = 0; i < n; ++i)
        x[i] = static_cast<float>(1.0 + 0.5 * 0.01 * static_cast<double>(i));
    filtrePasseBande(x, 0.01, 0.5, 5.0, false);
    QVERIFY2(maxAbs(x, 0, 100) < 1e-3f, qPrintable(QString::number(maxAbs(x, 0, 100))));
    QVERIFY2(maxAbs(x, n - 100, n) < 1e-3f, qPrintable(QString::number(maxAbs(x, n - 100, n))));
}

void TestFiltre::pasAberrant_data()
{
    QTest::addColumn<double>("pas");
    QTest::addColumn<double>("fBas");
    QTest::addColumn<bool>("inchange");
    const double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("pas NaN") << std::numeric_limits<double>::quiet_NaN() << 0.5 << true;
    QTest::newRow("pas infini") << inf << 0.5 << true;
    QTest::newRow("pas nul") << 0.0 << 0.5 << true;
    QTest::newRow("pas négatif") << -0.01 << 0.5 << true;
    // A header's 1e-38 s: 3 periods of 0.5 Hz would be 6e38 samples.
    QTest::newRow("pas de 1e-38 s") << 1e-38 << 0.5 << true;
    // A real interval with a corner so low that the high-pass side cannot be
    // held: left open, the low-pass side still acts.
    QTest::newRow("coin bas infime") << 0.01 << 1e-300 << false;
}

void TestFiltre::pasAberrant()
{
    QFETCH(double, pas);
    QFETCH(double, fBas);
    QFETCH(bool, inchange);
    std::vector<float> x(500);
    for (std::size_t i = 0; i < x.size(); ++i)
        x[i] = static_cast<float>(std::sin(0.1 * static_cast<double>(i)));
    for (bool causal : {false, true}) {
        std::vector<float> y = x;
        filtrePasseBande(y, pas, fBas, 5.0, causal);
        QVERIFY(std::all_of(y.begin(), y.end(), [](float v) { return std::isfinite(v); }));
        QCOMPARE(y == x, inchange);
    }
}

void TestFiltre::legende_data()
{
    QTest::addColumn<bool>("actif");
    QTest::addColumn<bool>("causal");
    QTest::addColumn<double>("fBas");
    QTest::addColumn<double>("fHaut");
    QTest::addColumn<double>("pasMax");
    QTest::addColumn<QString>("attendu");
    QTest::newRow("inactif") << false << false << 0.5 << 5.0 << 0.01 << "Sans filtre";
    QTest::newRow("zéro-phase") << true << false << 0.5 << 5.0 << 0.01 << "Filtre 0,50–5,00 Hz";
    QTest::newRow("causal") << true << true << 0.5 << 5.0 << 0.025 << "Filtre causal 0,50–5,00 Hz";
    QTest::newRow("coin bas à zéro") << true << false << 0.0 << 2.5 << 0.05 << "Filtre passe-bas 2,50 Hz";
    // 0.5 s between samples: half the sampling frequency is 1 Hz.
    QTest::newRow("coin haut au-delà")
        << true << false << 0.5 << 5.0 << 0.5
        << "Filtre passe-haut 0,50 Hz (5,00 Hz dépasse la moitié de la fréquence d'échantillonnage, 1,00 Hz)";
    QTest::newRow("causal, coin haut au-delà")
        << true << true << 0.5 << 5.0 << 0.5
        << "Filtre causal passe-haut 0,50 Hz (5,00 Hz dépasse la moitié de la fréquence "
           "d'échantillonnage, 1,00 Hz)";
    // 0.1 s: exactly 5 Hz, which the filter cannot use either.
    QTest::newRow("coin haut à la limite")
        << true << false << 0.5 << 5.0 << 0.1
        << "Filtre passe-haut 0,50 Hz (5,00 Hz dépasse la moitié de la fréquence d'échantillonnage, 5,00 Hz)";
    // 1e-300 Hz at 100 samples/s is no corner a filter can hold.
    QTest::newRow("coin bas infime") << true << false << 1e-300 << 5.0 << 0.01 << "Filtre passe-bas 5,00 Hz";
    // One sample per second: 0.5 Hz, both corners lost.
    QTest::newRow("les deux coins au-delà")
        << true << false << 0.5 << 5.0 << 1.0
        << "Sans filtre (0,50–5,00 Hz dépasse la moitié de la fréquence d'échantillonnage, 0,50 Hz)";
}

void TestFiltre::legende()
{
    QFETCH(bool, actif);
    QFETCH(bool, causal);
    QFETCH(double, fBas);
    QFETCH(double, fHaut);
    QFETCH(double, pasMax);
    QFETCH(QString, attendu);
    const FiltreBande f{actif, fBas, fHaut, causal};
    QCOMPARE(texteFiltre(f, pasMax, QLocale(QLocale::French)), attendu);
}

void TestFiltre::avertissement()
{
    const QLocale fr(QLocale::French);
    FiltreBande f{true, 0.5, 5.0, false};
    QCOMPARE(avertissementFiltre(f, 0.01, fr), QString());
    QCOMPARE(avertissementFiltre(FiltreBande{false, 0.5, 5.0, false}, 1.0, fr), QString());
    QCOMPARE(avertissementFiltre(f, 0.5, fr),
             QStringLiteral("Avec un pas d'échantillonnage de 0,5 s, un enregistrement ne contient rien "
                            "au-dessus de 1,00 Hz : la coupure à 5,00 Hz est sans effet, le filtre n'est "
                            "qu'un passe-haut à 0,50 Hz."));
    QCOMPARE(avertissementFiltre(f, 1.0, fr),
             QStringLiteral("Avec un pas d'échantillonnage de 1 s, un enregistrement ne contient rien "
                            "au-dessus de 0,50 Hz : les coupures à 0,50 et 5,00 Hz sont sans effet, les "
                            "tracés ne sont pas filtrés."));
    // The corners follow the locale given.
    QCOMPARE(texteFiltre(f, 0.01, QLocale::c()), QStringLiteral("Filtre 0.50–5.00 Hz"));
}

QTEST_GUILESS_MAIN(TestFiltre)
#include "tst_filtre.moc"
