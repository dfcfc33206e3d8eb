/*
 * Maps velocity and depth to pixels to draw a sampled row as a curve, and maps pixels back to read
 * values or enter a model by clicks. calculeAxesGraphe derives the origin and scales; drawing,
 * read-out and clicks agree only if they use axes from the same size and margins.
 * dessineFondGraphe comes first because it makes the bitmap that the curves and legend are painted
 * on. indiceClic and celeriteClic yield the index and velocity that cliqueModele takes to rewrite
 * the row, with PX0 carrying the last point between clicks.
 */
#include "core/model/graphe.h"

#include "core/raster/cercle.h"
#include "core/raster/draw.h"
#include "core/texte/formatnombre.h"
#include "core/raster/rounding.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vellaro {

namespace {

constexpr QRgb kFond = 0xFFFFFFCC;
constexpr QRgb kNoir = 0xFF000000;
constexpr QRgb kGris = 0xFFBFBFBF;
// Same value as the default colour of dessineCourbe; change both together, or the legend no longer
// matches the P curve.
constexpr QRgb kBleu = 0xFF0000FF;

// Aliased one-pixel lines that include both ends, as axes and ticks are drawn.
void ligneH(QPainter& p, int x1, int x2, int y)
{
    p.fillRect(QRect(QPoint(std::min(x1, x2), y), QPoint(std::max(x1, x2), y)),
               QColor::fromRgba(kNoir));
}

void ligneV(QPainter& p, int x, int y1, int y2)
{
    p.fillRect(QRect(QPoint(x, std::min(y1, y2)), QPoint(x, std::max(y1, y2))),
               QColor::fromRgba(kNoir));
}

// Liang-Barsky: keeps the part of the segment inside the box; false if none.
bool clipSegment(double& x1, double& y1, double& x2, double& y2, double xmin, double ymin,
                 double xmax, double ymax)
{
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    double t0 = 0.0;
    double t1 = 1.0;
    // For each edge, q / p is the fraction of the segment at which it crosses. From row 100 to row
    // -300 with ymin -1, p[2] = 400 and q[2] = 101, so t1 becomes 0.2525 and y2 lands on -1.
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x1 - xmin, xmax - x1, y1 - ymin, ymax - y1};
    for (int i = 0; i < 4; ++i) {
        // Parallel to this edge: there is no crossing to compute, only the side to test.
        if (p[i] == 0.0) {
            if (q[i] < 0.0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0.0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    // The second end also starts from x1 and y1, so both are computed before either is
    // overwritten.
    const double nx1 = x1 + t0 * dx, ny1 = y1 + t0 * dy;
    const double nx2 = x1 + t1 * dx, ny2 = y1 + t1 * dy;
    x1 = nx1; y1 = ny1; x2 = nx2; y2 = ny2;
    return true;
}

// Row of a velocity; a sample read from a file may be anything, so the value
// stays a double and is bounded before it can reach an integer.
double rangee(const AxesGraphe& a, double v)
{
    const double y = a.Y0Axe - std::nearbyint(a.EchVertGraphe * v);
    return std::clamp(y, -1e9, 1e9);
}

} // namespace

AxesGraphe calculeAxesGraphe(QSize taille, const MargesGraphe& m)
{
    AxesGraphe a;
    a.X0Axe = m.MargeHDessin;
    a.Y0Axe = taille.height() - m.MargeBAxe;
    // With the default margins and a height of 320, Y0Axe is 300 and 280 rows carry 14 km/s: 20
    // pixels per km/s.
    a.EchVertGraphe = (taille.height() - m.MargeHDessin - m.MargeBAxe) / m.CMax;
    // Without the cast, integer division would give 0 whenever the graph has fewer pixels than
    // kilometres.
    a.EchHorzGraphe = static_cast<double>(taille.width() - m.MargeDAxe - m.MargeHDessin) / m.RT;
    return a;
}

AxesGraphe dessineFondGraphe(QImage& bitmap, QSize taille, const MargesGraphe& m, double echelle)
{
    const int W = taille.width();
    const int H = taille.height();
    bitmap = makeBitmap(W, H, kFond, echelle);
    const AxesGraphe a = calculeAxesGraphe(taille, m);
    if (bitmap.isNull())
        return a;

    QPainter p;
    beginPainter(p, bitmap);
    const QFont font = rasterFont(defaultFamily(), 8);

    ligneV(p, a.X0Axe, a.Y0Axe, m.MargeVDessin - 5);
    ligneH(p, a.X0Axe, W - m.MargeDAxe + 5, a.Y0Axe);
    drawTextAA(p, 1, 1, QStringLiteral("Célérité (km/s)"), font, kNoir);

    // The globe's outline, so that the depth axis reads as its left radius.
    TraceArc(p, W, a.Y0Axe, W - m.MargeDAxe - m.MargeHDessin, std::numbers::pi / 2,
             std::numbers::pi, kGris);

    const double hauteurChiffre = textSize(font, QStringLiteral("1")).height();
    for (int k = 0; k <= 7; ++k) {
        const double y = a.Y0Axe - k * a.EchVertGraphe * 2;
        ligneH(p, a.X0Axe - 5, a.X0Axe, roundEven(y));
        drawTextAA(p, 2, roundEven(y - hauteurChiffre * 0.5), QString::number(2 * k), font,
                   kNoir);
    }
    for (int k = 0; k <= 6; ++k) {
        const int x = a.X0Axe + roundEven(k * 1000 * a.EchHorzGraphe);
        ligneV(p, x, a.Y0Axe, a.Y0Axe + 5);
        const QString texte = QString::number(1000 * k);
        drawTextAA(p, x - textSize(font, texte).width() / 2, a.Y0Axe + 6, texte, font, kNoir);
    }
    const QString titre = QStringLiteral("Profondeur (km)");
    drawTextAA(p, W - textSize(font, titre).width() - 3, a.Y0Axe - 16, titre, font, kNoir);
    return a;
}

void dessineCourbe(QImage& bitmap, const AxesGraphe& a, const TableV& ligne, int RT, QRgb couleur)
{
    if (bitmap.isNull())
        return;
    QPainter p;
    beginPainter(p, bitmap);
    // RT must be the one the axes were computed with: dx is then the plotted width over 250
    // intervals, 2 pixels for a width of 500, and sample 250 falls on the end of the scale.
    const double dx = RT * a.EchHorzGraphe / 250;
    // One pixel beyond every edge: a clipped end falls outside the bitmap, so
    // the pixels inside are those of the whole segment.
    const QSize taille = tailleDessin(bitmap);
    const double xmin = -1, ymin = -1, xmax = taille.width(), ymax = taille.height();
    for (int i = 0; i < kNbEchantillons - 1; ++i) {
        double x1 = a.X0Axe + std::nearbyint(i * dx);
        double x2 = a.X0Axe + std::nearbyint((i + 1) * dx);
        double y1 = rangee(a, ligne[i]);
        double y2 = rangee(a, ligne[i + 1]);
        if (std::isnan(y1) || std::isnan(y2))
            continue;  // nothing sensible to join
        const bool dedans = x1 >= xmin && x1 <= xmax && y1 >= ymin && y1 <= ymax && x2 >= xmin
                            && x2 <= xmax && y2 >= ymin && y2 <= ymax;
        if (!dedans && !clipSegment(x1, y1, x2, y2, xmin, ymin, xmax, ymax))
            continue;
        // Clipping can leave fractional ends, hence the second rounding; the box keeps them within
        // the range of an int.
        drawLine(p, static_cast<int>(std::nearbyint(x1)), static_cast<int>(std::nearbyint(y1)),
                 static_cast<int>(std::nearbyint(x2)), static_cast<int>(std::nearbyint(y2)),
                 couleur);
    }
}

void dessineLegendeGraphe(QImage& bitmap)
{
    if (bitmap.isNull())
        return;
    QPainter p;
    beginPainter(p, bitmap);
    const QFont font = rasterFont(defaultFamily(), 8);
    const QString textes[] = {QStringLiteral("Ondes P"), QStringLiteral("Ondes S")};
    const QRgb couleurs[] = {kBleu, kCouleurCourbeS};
    const int largeur = 22 + textSize(font, textes[0]).width();
    const int x = tailleDessin(bitmap).width() - largeur - 6;
    for (int k = 0; k < 2; ++k) {
        const int y = 4 + 14 * k;
        // Two adjacent one-pixel lines make a stroke two pixels thick.
        for (int e = 0; e < 2; ++e)
            drawLine(p, x, y + 6 + e, x + 16, y + 6 + e, couleurs[k]);
        drawTextAA(p, x + 20, y, textes[k], font, kNoir);
    }
}

AxesGraphe dessineGraphe(QImage& bitmap, QSize taille, const TableV& ligne, const MargesGraphe& m)
{
    // The background must come first: it makes the bitmap afresh and returns the axes that place
    // the curve.
    const AxesGraphe a = dessineFondGraphe(bitmap, taille, m);
    dessineCourbe(bitmap, a, ligne, m.RT);
    return a;
}

LectureGraphe litGraphe(const AxesGraphe& a, int X, int Y)
{
    LectureGraphe l;
    // With X0Axe 20 and 0.08 pixels per km, column 120 reads 1250 km. Nothing is bounded here:
    // left of the origin the depth is negative, which both tests below reject.
    l.profondeur = roundEven((X - a.X0Axe) / a.EchHorzGraphe);
    l.celerite = (a.Y0Axe - Y) / a.EchVertGraphe;
    return l;
}

QString formatCelerite(double v, const QLocale& locale)
{
    return formatDecimales(v, 2, locale);
}

QString texteLectureGraphe(const LectureGraphe& l, const QLocale& locale)
{
    return QStringLiteral("Célérité : ") + formatCelerite(l.celerite, locale)
           + QStringLiteral("Km/s ; Profondeur : ") + QString::number(l.profondeur)
           + QStringLiteral(" Km");
}

bool lectureFlottanteVisible(const LectureGraphe& l, int RT)
{
    return l.profondeur >= 0 && l.profondeur < RT - 30 && l.celerite > 0 && l.celerite < 15;
}

bool lectureSaisieValide(const LectureGraphe& l, int RT)
{
    return l.profondeur >= 0 && l.profondeur <= RT && l.celerite > 0 && l.celerite < 15;
}

int indiceClic(int X, int W, const AxesGraphe& a, const MargesGraphe& m)
{
    // With 500 plotted pixels, 100 pixels right of the origin give index 50. The result may fall
    // outside 0 to 250; cliqueModele handles both sides.
    return roundEven(250.0 * (X - a.X0Axe) / (W - m.MargeDAxe - m.MargeHDessin));
}

double celeriteClic(int Y, const AxesGraphe& a)
{
    const double v = (a.Y0Axe - Y) / a.EchVertGraphe;
    // The test is strict, so a click exactly on the axis gives 0, not 0.01.
    return v < 0 ? 0.01 : v;
}

void cliqueModele(TableV& ligne, std::int32_t& PX0, int k, double v, double Celer0)
{
    if (k <= 0) {
        ligne.fill(Celer0);
        PX0 = 0;
        return;
    }
    k = std::min(k, kNbEchantillons - 1);
    for (int j = k; j < kNbEchantillons; ++j)
        ligne[j] = v;
    // PX0 must already be a valid index. When k is beyond it, the fill above has not touched this
    // sample, so it still holds the previous point's velocity.
    const double v0 = ligne[PX0];
    // From 5 km/s at index 10 to 7 at index 20, sample 15 becomes 6. When k is not beyond PX0 the
    // loop does not run, so nothing divides by zero and samples before k keep their values.
    for (int j = PX0 + 1; j < k; ++j)
        ligne[j] = v0 + (j - PX0) * (v - v0) / (k - PX0);
    PX0 = k;
}

} // namespace vellaro
