#include "core/sismo/filtre.h"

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

// `repos`: start in the steady state of a constant input equal to the first
// sample, so that the record's own level does not ring at its start.
void applique(std::vector<double>& x, const Biquad& q, bool repos = false)
{
    double z1 = 0, z2 = 0;
    if (repos && !x.empty()) {
        const double c = x.front();
        const double y = c * (q.b0 + q.b1 + q.b2) / (1 + q.a1 + q.a2);
        z1 = y - q.b0 * c;
        z2 = q.b2 * c - q.a2 * y;
    }
    for (double& v : x) {
        const double y = q.b0 * v + z1;
        z1 = q.b1 * v - q.a1 * y + z2;
        z2 = q.b2 * v - q.a2 * y;
        v = y;
    }
}

// A corner below a millionth of the sampling frequency cannot be held by a
// section: its poles round onto the unit circle and the output grows without
// end. That side is left open, as the mean is removed anyway.
bool coinFiltrable(double f, double pas)
{
    return f > 0 && (pas <= 0 || (f < 0.5 / pas && f * pas >= 1e-6));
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
    const std::size_t n = x.size();
    if (n < 2 || !std::isfinite(pas) || !(pas > 0))
        return;
    std::vector<Biquad> sections;
    if (coinFiltrable(fBas, pas))
        sections.push_back(passeHaut(fBas, pas));
    if (coinFiltrable(fHaut, pas))
        sections.push_back(passeBas(fHaut, pas));
    if (sections.empty())
        return;

    if (causal) {
        // Forwards only, from rest: each output sample depends on earlier
        // samples alone, so nothing can appear before an onset.
        std::vector<double> y(x.begin(), x.end());
        for (const Biquad& q : sections)
            applique(y, q, true);
        std::copy(y.begin(), y.end(), x.begin());
        return;
    }

    // Odd reflection at both ends, a few periods of the lower corner long,
    // so that the start-up transient dies out before the record begins.
    const double fRef = coinFiltrable(fBas, pas) ? fBas : fHaut;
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

namespace {

struct Coupures {
    bool bas, haut;      // the side is really filtered
    bool basTrop, hautTrop;  // the corner is at or above the Nyquist frequency
    double nyquist;
};

Coupures coupures(const FiltreBande& f, double pasMax)
{
    const double nyquist = pasMax > 0 ? 0.5 / pasMax : HUGE_VAL;
    // The same tests as filtrePasseBande's: the caption says what it does.
    return {coinFiltrable(f.fBas, pasMax), coinFiltrable(f.fHaut, pasMax), f.fBas >= nyquist,
            f.fHaut >= nyquist, nyquist};
}

// Corners are read to the hundredth of a hertz: "0,50", never "0,5".
QString hertz(double v, QLocale locale)
{
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(v, 'f', 2);
}

} // namespace

QString texteFiltre(const FiltreBande& f, double pasMax, const QLocale& locale)
{
    if (!f.actif)
        return QStringLiteral("Sans filtre");
    const Coupures c = coupures(f, pasMax);
    const QString bas = hertz(f.fBas, locale), haut = hertz(f.fHaut, locale);
    const QString nom = f.causal ? QStringLiteral("Filtre causal") : QStringLiteral("Filtre");
    QString texte;
    if (c.bas && c.haut)
        texte = QStringLiteral("%1 %2–%3 Hz").arg(nom, bas, haut);
    else if (c.bas)
        texte = QStringLiteral("%1 passe-haut %2 Hz").arg(nom, bas);
    else if (c.haut)
        texte = QStringLiteral("%1 passe-bas %2 Hz").arg(nom, haut);
    else
        texte = QStringLiteral("Sans filtre");
    if (!c.basTrop && !c.hautTrop)
        return texte;
    const QString trop = c.basTrop && c.hautTrop ? QStringLiteral("%1–%2").arg(bas, haut)
                                                 : (c.basTrop ? bas : haut);
    return QStringLiteral("%1 (%2 Hz dépasse la moitié de la fréquence d'échantillonnage, %3 Hz)")
        .arg(texte, trop, hertz(c.nyquist, locale));
}

QString avertissementFiltre(const FiltreBande& f, double pasMax, const QLocale& locale)
{
    const Coupures c = coupures(f, pasMax);
    if (!f.actif || (!c.basTrop && !c.hautTrop))
        return {};
    const QString bas = hertz(f.fBas, locale), haut = hertz(f.fHaut, locale);
    const QString sansEffet = c.basTrop && c.hautTrop
                                  ? QStringLiteral("les coupures à %1 et %2 Hz sont sans effet").arg(bas, haut)
                                  : QStringLiteral("la coupure à %1 Hz est sans effet").arg(c.basTrop ? bas : haut);
    QString reste = QStringLiteral("les tracés ne sont pas filtrés");
    if (c.bas)
        reste = QStringLiteral("le filtre n'est qu'un passe-haut à %1 Hz").arg(bas);
    else if (c.haut)
        reste = QStringLiteral("le filtre n'est qu'un passe-bas à %1 Hz").arg(haut);
    QLocale l = locale;
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    return QStringLiteral("Avec un pas d'échantillonnage de %1 s, un enregistrement ne contient rien "
                          "au-dessus de %2 Hz : %3, %4.")
        .arg(l.toString(pasMax, 'g', 6), hertz(c.nyquist, locale), sansEffet, reste);
}

} // namespace vellaro
