#include "core/sismo/filtre.h"

#include "core/texte/formatnombre.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace vellaro {

namespace {

struct Biquad {
    double b0, b1, b2, a1, a2;
};

// Second-order Butterworth sections by the bilinear transform, the corner
// pre-warped so that it lands on the asked frequency.
Biquad passeBas(double f, double pas)
{
    const double k = std::tan(M_PI * f * pas);
    const double n = 1 / (1 + M_SQRT2 * k + k * k);
    const double b0 = k * k * n;
    return {b0, 2 * b0, b0, 2 * (k * k - 1) * n, (1 - M_SQRT2 * k + k * k) * n};
}

Biquad passeHaut(double f, double pas)
{
    const double k = std::tan(M_PI * f * pas);
    const double n = 1 / (1 + M_SQRT2 * k + k * k);
    return {n, -2 * n, n, 2 * (k * k - 1) * n, (1 - M_SQRT2 * k + k * k) * n};
}

void applique(std::vector<double>& x, const Biquad& q)
{
    double z1 = 0, z2 = 0;
    for (double& v : x) {
        const double y = q.b0 * v + z1;
        z1 = q.b1 * v - q.a1 * y + z2;
        z2 = q.b2 * v - q.a2 * y;
        v = y;
    }
}

} // namespace

void retireMoyenne(std::vector<float>& x)
{
    if (x.empty())
        return;
    const double moyenne = std::accumulate(x.begin(), x.end(), 0.0) / static_cast<double>(x.size());
    for (float& v : x)
        v = static_cast<float>(v - moyenne);
}

void filtrePasseBande(std::vector<float>& x, double pas, double fBas, double fHaut, bool causal)
{
    (void)causal;  // TODO causal
    const std::size_t n = x.size();
    if (n < 2 || !(pas > 0))
        return;
    const double nyquist = 0.5 / pas;
    std::vector<Biquad> sections;
    if (fBas > 0 && fBas < nyquist)
        sections.push_back(passeHaut(fBas, pas));
    if (fHaut > 0 && fHaut < nyquist)
        sections.push_back(passeBas(fHaut, pas));
    if (sections.empty())
        return;

    // Odd reflection at both ends, a few periods of the lower corner long,
    // so that the start-up transient dies out before the record begins.
    const double fRef = fBas > 0 && fBas < nyquist ? fBas : fHaut;
    const std::size_t marge = std::min<std::size_t>(n - 1, static_cast<std::size_t>(std::ceil(3 / (fRef * pas))));
    std::vector<double> y(n + 2 * marge);
    for (std::size_t i = 0; i < marge; ++i) {
        y[i] = 2.0 * x[0] - x[marge - i];
        y[n + marge + i] = 2.0 * x[n - 1] - x[n - 2 - i];
    }
    std::copy(x.begin(), x.end(), y.begin() + static_cast<std::ptrdiff_t>(marge));
    for (const Biquad& q : sections)
        applique(y, q);
    std::reverse(y.begin(), y.end());
    for (const Biquad& q : sections)
        applique(y, q);
    std::reverse(y.begin(), y.end());
    for (std::size_t i = 0; i < n; ++i)
        x[i] = static_cast<float>(y[i + marge]);
}

QString texteFiltre(const FiltreBande& f, double pasMax, const QLocale& locale)
{
    (void)pasMax;
    if (!f.actif)
        return QStringLiteral("Sans filtre");
    return QStringLiteral("Filtre %1–%2 Hz")
        .arg(formatDecimales(f.fBas, 2, locale), formatDecimales(f.fHaut, 2, locale));
}

} // namespace vellaro
