/*
 * Draws the travel-time chart and exports its times as CSV. calculeCadreHodochrone first fixes the
 * plot rectangle and time scale, through which versPixel places the curves, dots and bands and
 * depuisPixel reads a position back. The picture is painted without its legend, then
 * traceHodochrone searches the painted pixels for a clear place to put it. Shadow bands, the S − P
 * delay and the CSV share the first-arrival tables, where a negative time means no arrival.
 */
#include "core/hodochrone/hodochrone.h"

#include "core/model/celer.h"
#include "core/model/fichiers.h"
#include "core/raster/draw.h"
#include "core/texte/duree.h"
#include "core/texte/formatnombre.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

namespace vellaro {

namespace {

constexpr QRgb kNoir = 0xFF000000;
constexpr QRgb kGrille = 0xFFE2E2C8;

// versPixel names pixel centres; the painter's pixel k spans [k, k + 1).
QPointF peint(QPointF centre)
{
    return centre + QPointF(0.5, 0.5);
}

// One entry for each whole degree from 0 to 180. A table of another size counts as no trace, and
// this test is what lets other functions index it up to 180.
bool estTable(const std::vector<std::int32_t>& t)
{
    return t.size() == 181;
}

bool aUnTrace(const DonneesHodochrone& d)
{
    return estTable(d.tempsTrace);
}

bool aUnTraceS(const DonneesHodochrone& d)
{
    return estTable(d.tempsTraceS);
}

// Starts from 0, so a model without curves gives 0 and leaves the choice of scale to
// calculeCadreHodochrone.
double tempsMaxCourbes(const CourbesModele& c)
{
    double t = 0;
    for (const CourbePhase& phase : c.phases)
        for (const auto& branche : phase.branches)
            for (const QPointF& q : branche)
                if (std::isfinite(q.y()))
                    t = std::max(t, q.y());
    return t;
}

double tempsMax(const DonneesHodochrone& d)
{
    double t = 0;
    if (aUnTrace(d) && d.ondesP)
        for (const std::int32_t s : d.tempsTrace)
            t = std::max(t, static_cast<double>(s));
    if (aUnTraceS(d) && d.ondesS)
        for (const std::int32_t s : d.tempsTraceS)
            t = std::max(t, static_cast<double>(s));
    // The traced points count just when their wave is shown, but the exact curves count whatever
    // ondesP and ondesS say, because they are drawn regardless of those flags.
    t = std::max(t, tempsMaxCourbes(d.courbes));
    if (d.courbesReference)
        t = std::max(t, tempsMaxCourbes(*d.courbesReference));
    return t;
}

void traceCourbes(QPainter& p, const CadreHodochrone& c, const CourbesModele& courbes,
                  double epaisseur, std::optional<QRgb> couleurUnique)
{
    for (const CourbePhase& phase : courbes.phases) {
        p.setPen(QPen(QColor::fromRgba(couleurUnique.value_or(couleurPhase(phase.phase))),
                      epaisseur, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        for (const auto& branche : phase.branches) {
            QPainterPath chemin;
            bool premier = true;
            for (const QPointF& q : branche) {
                // A point that is not finite is skipped without breaking the line: the next good
                // point joins the previous one. The flag `premier` falls at the first point kept,
                // not at the first point read, so the path still starts with a moveTo.
                if (!std::isfinite(q.x()) || !std::isfinite(q.y()))
                    continue;
                const QPointF ici = peint(versPixel(c, q.x(), q.y()));
                if (premier)
                    chemin.moveTo(ici);
                else
                    chemin.lineTo(ici);
                premier = false;
            }
            p.drawPath(chemin);
        }
    }
}

// The table must have passed estTable, since entries 0 to 180 are read unchecked. A negative time
// means that no ray arrived at that degree, and no dot is drawn.
void tracePoints(QPainter& p, const CadreHodochrone& c, const std::vector<std::int32_t>& temps,
                 QRgb couleur)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(couleur));
    for (int k = 0; k <= 180; ++k) {
        const std::int32_t t = temps[static_cast<std::size_t>(k)];
        if (t >= 0)
            p.drawEllipse(peint(versPixel(c, k, t)), 2.5, 2.5);
    }
}

void traceAxes(QPainter& p, const CadreHodochrone& c, const QFont& font)
{
    const QRect& z = c.zone;
    // Ticks fall every 10°, labels every 30°. The grid lines at 0° and 180° are left out because
    // they would lie on the plot's edges.
    for (int d = 0; d <= 180; d += 10) {
        const int x = static_cast<int>(std::lround(versPixel(c, d, 0).x()));
        if (d % 30 == 0) {
            if (d > 0 && d < 180)
                drawLine(p, x, z.top(), x, z.bottom(), kGrille);
            const QString t = QString::number(d);
            drawTextAA(p, x - textSize(font, t).width() / 2, z.bottom() + 8, t, font, kNoir);
        }
        drawLine(p, x, z.bottom() + 1, x, z.bottom() + (d % 30 == 0 ? 6 : 4), kNoir);
    }
    // Each labelled step holds five fine ones. tMax is a whole number of labelled steps, so the
    // last tick is labelled too: with pasMinutes = 5 and tMax = 1500 s, pasFin is 1 minute, nbFins
    // is 25 and the labels read 0, 5, 10 up to 25.
    const double pasFin = c.pasMinutes / 5;
    const int nbFins = static_cast<int>(std::lround(c.tMax / 60 / pasFin));
    for (int k = 0; k <= nbFins; ++k) {
        const double minutes = k * pasFin;
        const int y = static_cast<int>(std::lround(versPixel(c, 0, minutes * 60).y()));
        const bool etiquette = k % 5 == 0;
        if (etiquette) {
            if (k > 0 && k < nbFins)
                drawLine(p, z.left(), y, z.right(), y, kGrille);
            // The default format keeps six significant digits, which hides rounding such as 15 *
            // 0.2 giving slightly more than 3.
            const QString t = QString::number(minutes);
            const QSize s = textSize(font, t);
            drawTextAA(p, z.left() - 9 - s.width(), y - s.height() / 2, t, font, kNoir);
        }
        drawLine(p, z.left() - (etiquette ? 6 : 4), y, z.left() - 1, y, kNoir);
    }
    drawLine(p, z.left(), z.top(), z.left(), z.bottom() + 1, kNoir);
    drawLine(p, z.left(), z.bottom(), z.right() + 1, z.bottom(), kNoir);

    const QString titreX = QStringLiteral("Distance épicentrale (°)");
    drawTextAA(p, z.center().x() - textSize(font, titreX).width() / 2, z.bottom() + 24, titreX,
               font, kNoir);
    drawTextAA(p, 6, 8, QStringLiteral("Temps (min)"), font, kNoir);
}

void traceTitre(QPainter& p, const CadreHodochrone& c, const QString& titre)
{
    const QFont gras = rasterFont(defaultFamily(), 10, true);
    drawTextAA(p, c.zone.center().x() - textSize(gras, titre).width() / 2, 6, titre, gras, kNoir);
}

QRectF rectBande(const CadreHodochrone& c, const BandeOmbre& b)
{
    // The band is held within the plot. QRect::right() is the last pixel inside, so the true right
    // edge lies one further, at right() + 1.
    const double x1 = std::max(peint(versPixel(c, b.debut, 0)).x(), c.zone.left() + 0.0);
    const double x2 = std::min(peint(versPixel(c, b.fin, 0)).x(), c.zone.right() + 1.0);
    return {x1, static_cast<double>(c.zone.top()), x2 - x1, static_cast<double>(c.zone.height())};
}

// Where the two shadows overlap, the S band's hatching shows through the P tint.
void traceBandes(QPainter& p, const CadreHodochrone& c, const DonneesHodochrone& d)
{
    const std::vector<BandeOmbre> bandesP = d.ondesP ? bandesOmbre(d) : std::vector<BandeOmbre>{};
    const std::vector<BandeOmbre> bandesS = d.ondesS ? bandesOmbreS(d) : std::vector<BandeOmbre>{};
    for (const BandeOmbre& b : bandesS)
        p.fillRect(rectBande(c, b), QColor::fromRgba(kHodoOmbreS));
    for (const BandeOmbre& b : bandesP)
        p.fillRect(rectBande(c, b), QColor::fromRgba(kHodoOmbre));
    // The overlap of two bands runs from the later start to the earlier end: S from 100 to 180 and
    // P from 104 to 140 share 104 to 140. Bands that do not meet give a start at or past the end
    // and are skipped. The hatching colour is also listed in placeLibre, and the two must change
    // together or the legend would treat hatching as occupied.
    for (const BandeOmbre& s : bandesS)
        for (const BandeOmbre& b : bandesP) {
            const BandeOmbre commun{std::max(s.debut, b.debut), std::min(s.fin, b.fin)};
            if (commun.debut < commun.fin)
                p.fillRect(rectBande(c, commun), QBrush(QColor::fromRgba(kHodoOmbreS).darker(108),
                                                        Qt::BDiagPattern));
        }
}

// With equal widths the first band wins, as the comparison is strict. No bands give nullopt.
std::optional<BandeOmbre> plusLarge(const std::vector<BandeOmbre>& bandes)
{
    std::optional<BandeOmbre> large;
    for (const BandeOmbre& b : bandes)
        if (!large || b.fin - b.debut > large->fin - large->debut)
            large = b;
    return large;
}

// Runs of empty samples, sample k at k * pas degrees, each widened by
// `marge` degrees on both sides.
std::vector<BandeOmbre> bandesVides(int nombre, double pas, double marge,
                                    const std::function<bool(int)>& vide)
{
    std::vector<BandeOmbre> bandes;
    for (int k = 0; k < nombre;) {
        if (!vide(k)) {
            ++k;
            continue;
        }
        // Stretches the run to its last empty sample. The outer loop then resumes just after it,
        // so each sample belongs to at most one band.
        int fin = k;
        while (fin + 1 < nombre && vide(fin + 1))
            ++fin;
        // The length is measured before widening, as samples times step, and the tiny tolerance
        // keeps a run of exactly kHodoBandeMin from being lost to rounding. Widening is cut at 0°
        // and 180°, so a shadow reaching an end of the axis stays on it.
        if ((fin - k + 1) * pas >= kHodoBandeMin - 1e-9)
            bandes.push_back({std::max(0.0, k * pas - marge), std::min(180.0, fin * pas + marge)});
        k = fin + 1;
    }
    return bandes;
}

// The traced rays only stand in for a model whose exact curves are missing:
// they land a few degrees apart and would end the curves too early. A table
// that never arrives (a model the engine refuses, a model without S) has no
// shadow to show.
std::vector<BandeOmbre> bandesDe(const std::vector<std::int32_t>& trace,
                                 const std::vector<ArriveeTabulee>& exacte)
{
    // The exact table is used as soon as it has the expected size and at least one arrival;
    // failing that, the traced one is tried under the same two conditions. Without the second
    // condition, a table with no arrival would shade the whole axis.
    const bool exacteArrive = exacte.size() == static_cast<std::size_t>(kHodoNbEchantillons)
                              && std::any_of(exacte.begin(), exacte.end(),
                                             [](const ArriveeTabulee& a) { return a.temps >= 0; });
    if (exacteArrive) {
        // A margin of one full step takes the band out to the neighbouring samples that do have an
        // arrival.
        const double pas = 1.0 / kHodoPasParDegre;
        return bandesVides(kHodoNbEchantillons, pas, pas, [&](int k) {
            return exacte[static_cast<std::size_t>(k)].temps < 0;
        });
    }
    if (!estTable(trace)
        || std::none_of(trace.begin(), trace.end(), [](std::int32_t t) { return t >= 0; }))
        return {};
    // Here the margin is half a degree, as a traced entry stands for the half degree on either
    // side: empty entries from 104 to 140 give a band from 103.5° to 140.5°.
    return bandesVides(181, 1.0, 0.5, [&](int k) { return trace[static_cast<std::size_t>(k)] < 0; });
}

// Must agree with traceLegende, which starts the text 32 pixels from the box's left edge. The 48
// pixels added to the widest text therefore leave 16 on its right.
QSize tailleLegende(const std::vector<LigneLegende>& lignes, const QFont& font)
{
    int largeur = 0;
    for (const LigneLegende& l : lignes)
        largeur = std::max(largeur, textSize(font, l.texte).width());
    return {20 + 8 + largeur + 20, kHodoLegendePas * static_cast<int>(lignes.size()) + 4};
}

// The first place inside the plot where a box of this size, with a margin of
// 2 pixels, covers nothing but the background, the grid and the shadow
// bands; the corner first.
std::optional<QPoint> placeLibre(const QImage& image, const QRect& zone, QSize taille)
{
    // Colours are compared exactly, so a blended shade counts as occupied. A new background or
    // band colour has to be added here, or the legend will avoid it.
    const QRgb libres[] = {kHodoFond, kGrille, kHodoOmbre, kHodoOmbreS,
                           QColor::fromRgba(kHodoOmbreS).darker(108).rgba()};
    // Summed-area table of the occupied pixels of the zone.
    const int w = zone.width(), h = zone.height();
    // at(x, y) counts the occupied pixels left of x and above y. The extra row and column of zeros
    // let boxes touching the zone's edge use the same formula.
    std::vector<int> somme(static_cast<std::size_t>((w + 1) * (h + 1)), 0);
    auto at = [&](int x, int y) -> int& { return somme[static_cast<std::size_t>(y * (w + 1) + x)]; };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Zone coordinates are used directly as pixel coordinates, so the image must be at
            // scale 1.
            const QRgb c = image.pixel(zone.left() + x, zone.top() + y);
            const bool occupe = std::find(std::begin(libres), std::end(libres), c) == std::end(libres);
            at(x + 1, y + 1) = at(x, y + 1) + at(x + 1, y) - at(x, y) + (occupe ? 1 : 0);
        }
    const int marge = 2;
    const int bw = taille.width() + 2 * marge, bh = taille.height() + 2 * marge;
    auto libre = [&](int x, int y) {  // the margin box's top-left, zone coordinates
        // The bounds are tested first, because they keep the four lookups inside the table. The
        // count in the box is the whole corner minus the parts to the left and above, plus the
        // piece subtracted twice; zero means the box is clear.
        return x >= 0 && y >= 0 && x + bw <= w && y + bh <= h
               && at(x + bw, y + bh) - at(x, y + bh) - at(x + bw, y) + at(x, y) == 0;
    };
    // 14 and 10 are the offsets that traceLegende adds to its corner, so here the first sample's
    // centre lands at kHodoLegendeX, kHodoLegendeY from the plot's corner.
    const QPoint coin(kHodoLegendeX - 14 - marge, kHodoLegendeY - 10 - marge);
    if (libre(coin.x(), coin.y()))
        return zone.topLeft() + coin + QPoint(marge, marge);
    // Searches row by row from the top, left to right within a row. Steps of 2 pixels quarter the
    // number of places tried, at the cost of missing a gap that fits just at an odd offset.
    for (int y = 0; y + bh <= h; y += 2)
        for (int x = 0; x + bw <= w; x += 2)
            if (libre(x, y))
                return zone.topLeft() + QPoint(x + marge, y + marge);
    return std::nullopt;
}

// The legend with its box's top-left at `coin`; returns the box.
QRect traceLegende(QPainter& p, QPoint coin, const std::vector<LigneLegende>& lignes,
                   const QFont& font)
{
    const QRect cadre(coin, tailleLegende(lignes, font));
    const int x0 = coin.x() + 14;
    const int y0 = coin.y() + 10;
    p.fillRect(cadre, QColor::fromRgba(kHodoFond));
    p.setPen(QColor::fromRgba(kGrille));
    p.setBrush(Qt::NoBrush);
    // A one-pixel outline drawn on a QRect falls one pixel beyond its right and bottom edges; the
    // adjustment brings it back inside the box.
    p.drawRect(cadre.adjusted(0, 0, -1, -1));
    for (std::size_t k = 0; k < lignes.size(); ++k) {
        const int y = y0 + kHodoLegendePas * static_cast<int>(k);
        // Traced points show as the same dot that tracePoints draws, curves as a bar 20 pixels
        // long and 3 high. Both are centred on (x0, y).
        if (lignes[k].point) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor::fromRgba(lignes[k].couleur));
            p.drawEllipse(QPointF(x0 + 0.5, y + 0.5), 2.5, 2.5);
        } else {
            p.fillRect(QRect(x0 - 10, y - 1, 20, 3), QColor::fromRgba(lignes[k].couleur));
        }
        const int h = textSize(font, lignes[k].texte).height();
        drawTextAA(p, x0 + 18, y - h / 2, lignes[k].texte, font, kNoir);
    }
    return cadre;
}

} // namespace

Famille famillePhase(const QString& phase)
{
    // c and i before a leg mark a reflection on the core and on the inner
    // core; the c of a branch's suffix (PKPbc) ends the name.
    for (qsizetype k = 0; k + 1 < phase.size(); ++k)
        if ((phase[k] == u'c' || phase[k] == u'i') && phase[k + 1].isUpper())
            return Famille::Reflexions;
    // Comes after the reflection test, so ScS is already a reflection while SKS gets here. PKPbc
    // passes the loop because its c has no letter after it, and ends as a P wave.
    if (phase.startsWith(QLatin1Char('S')) || phase.startsWith(QLatin1Char('s')))
        return Famille::OndesS;
    return Famille::OndesP;
}

// The first-arrival tables are copied whole: hiding a family changes the curves drawn, but not the
// shadow bands, the S − P delay or the CSV.
CourbesModele filtreFamilles(const CourbesModele& c, const std::vector<Famille>& familles)
{
    CourbesModele r;
    r.premiereP = c.premiereP;
    r.premiereS = c.premiereS;
    for (const CourbePhase& phase : c.phases)
        if (std::find(familles.begin(), familles.end(), famillePhase(phase.phase)) != familles.end())
            r.phases.push_back(phase);
    return r;
}

std::optional<double> premiereArrivee(const std::vector<ArriveeTabulee>& table, double degres)
{
    if (table.size() != static_cast<std::size_t>(kHodoNbEchantillons) || !std::isfinite(degres)
        || degres < 0 || degres > 180)
        return std::nullopt;
    const double position = degres * kHodoPasParDegre;
    // The two minimums keep both indices within the table: at the last sample, k and suivant are
    // the same entry.
    const auto k = static_cast<std::size_t>(std::min(std::floor(position), kHodoNbEchantillons - 1.0));
    const std::size_t suivant = std::min(k + 1, table.size() - 1);
    const ArriveeTabulee& a = table[k];
    const ArriveeTabulee& b = table[suivant];
    // Interpolates within one branch, where time varies smoothly. At position 41.25, between 400 s
    // and 404 s, f is 0.25 and the result is 401 s. Between different phases a straight line would
    // give a time that belongs to neither.
    if (a.temps >= 0 && b.temps >= 0 && a.phase == b.phase) {
        const double f = position - static_cast<double>(k);
        return a.temps + f * (b.temps - a.temps);
    }
    // Across a change of branch or an edge of a shadow: the nearer sample.
    const ArriveeTabulee& proche = position - static_cast<double>(k) < 0.5 ? a : b;
    if (proche.temps < 0)
        return std::nullopt;
    return proche.temps;
}

// Either wave missing at this distance gives no delay. The P time is that of the table's first
// arrival, which may be a core phase.
std::optional<double> delaiSMoinsP(const CourbesModele& c, double degres)
{
    const auto p = premiereArrivee(c.premiereP, degres);
    const auto s = premiereArrivee(c.premiereS, degres);
    if (!p || !s)
        return std::nullopt;
    return *s - *p;
}

CadreHodochrone calculeCadreHodochrone(QSize taille, const DonneesHodochrone& d)
{
    CadreHodochrone c;
    // This QRect constructor takes both corners as pixels inside the rectangle, hence the - 1 on
    // each side.
    c.zone = QRect(QPoint(kHodoMargeGauche, kHodoMargeHaut),
                   QPoint(taille.width() - 1 - kHodoMargeDroite,
                          taille.height() - 1 - kHodoMargeBas));
    // A round top a little above the latest arrival, with at most 8 labels.
    double minutes = tempsMax(d) / 60;
    for (const TempsMesure& m : d.tempsMesures)
        if (std::isfinite(m.secondes))
            minutes = std::max(minutes, m.secondes / 60);
    // Written as a negation so that NaN is caught as well. With nothing to show, the axis covers
    // at least 20 minutes.
    if (!(minutes > 0) || !std::isfinite(minutes))
        minutes = 20;
    // Takes the smallest step that needs at most 8 steps to the top. For a latest time of 20.3
    // minutes, steps of 1 and 2 need 21 and 11, and 5 needs 5, so tMax becomes 25 minutes. If none
    // fits, the largest step stays.
    for (const double pas : {1.0, 2.0, 5.0, 10.0, 15.0, 30.0, 60.0, 120.0, 300.0, 600.0}) {
        c.pasMinutes = pas;
        if (std::floor(minutes / pas) + 1 <= 8)
            break;
    }
    // Adding a whole step puts the top strictly above the latest time, even when that falls on a
    // label: 20 minutes with a step of 5 also gives 25.
    c.tMax = (std::floor(minutes / c.pasMinutes) + 1) * c.pasMinutes * 60;
    return c;
}

// 0° falls on the zone's first column and 180° on its last, with time rising as rows fall. Nothing
// is clamped, so values outside the axes give points outside the zone, and tMax must not be zero.
QPointF versPixel(const CadreHodochrone& c, double degres, double secondes)
{
    return {c.zone.left() + degres / 180 * (c.zone.right() - c.zone.left()),
            c.zone.bottom() - secondes / c.tMax * (c.zone.bottom() - c.zone.top())};
}

std::optional<LectureHodochrone> depuisPixel(const CadreHodochrone& c, int x, int y)
{
    // The divisors below are the width and height less one, so a zone of a single column or row
    // would divide by zero.
    if (!c.zone.contains(x, y) || c.zone.width() < 2 || c.zone.height() < 2)
        return std::nullopt;
    return LectureHodochrone{
        180.0 * (x - c.zone.left()) / (c.zone.right() - c.zone.left()),
        c.tMax * (c.zone.bottom() - y) / (c.zone.bottom() - c.zone.top())};
}

double distanceKm(double degres)
{
    return degres * std::numbers::pi / 180 * kRT;
}

QString texteLectureHodochrone(const LectureHodochrone& l, std::optional<double> sMoinsP,
                               const QLocale& locale)
{
    QString texte = QStringLiteral("Distance : %1 ° ; %2 km ; Temps : %3")
                        .arg(formatDecimales(l.degres, 1, locale))
                        .arg(std::lround(distanceKm(l.degres)))
                        .arg(texteMinutesSecondes(l.secondes));
    if (sMoinsP)
        texte += QStringLiteral(" ; S − P : ") + texteMinutesSecondes(*sMoinsP);
    return texte;
}

std::vector<BandeOmbre> bandesOmbre(const DonneesHodochrone& d)
{
    return bandesDe(d.tempsTrace, d.courbes.premiereP);
}

std::vector<BandeOmbre> bandesOmbreS(const DonneesHodochrone& d)
{
    return bandesDe(d.tempsTraceS, d.courbes.premiereS);
}

std::vector<EtiquetteBande> etiquettesBandes(const CadreHodochrone& c, const DonneesHodochrone& d)
{
    const QFont font = rasterFont(defaultFamily(), 8);
    std::vector<EtiquetteBande> etiquettes;
    // The S label sits a row higher, so that both read where the bands overlap.
    auto ajoute = [&](const std::vector<BandeOmbre>& bandes, const QString& texte, QRgb couleur,
                      int hauteur) {
        // A wave can have several shadow bands; the widest carries the label, and a wave with none
        // gets no label.
        const auto large = plusLarge(bandes);
        if (!large)
            return;
        const QSize s = textSize(font, texte);
        // The label is centred on the band's middle in pixels, then raised from the bottom axis by
        // `hauteur`.
        const double milieu = versPixel(c, (large->debut + large->fin) / 2.0, 0).x();
        etiquettes.push_back({texte,
                              QRect(static_cast<int>(std::lround(milieu)) - s.width() / 2,
                                    c.zone.bottom() - hauteur, s.width(), s.height()),
                              couleur});
    };
    if (d.ondesP)
        ajoute(bandesOmbre(d), QStringLiteral("zone d'ombre P"), kHodoTexteOmbre, 60);
    if (d.ondesS)
        ajoute(bandesOmbreS(d), QStringLiteral("zone d'ombre S"), kHodoTexteOmbreS, 78);
    return etiquettes;
}

std::vector<LigneLegende> lignesLegende(const DonneesHodochrone& d)
{
    std::vector<LigneLegende> lignes;
    if (d.ondesP && aUnTrace(d))
        lignes.push_back({kHodoPoint, QStringLiteral("Points du tracé P (pas de 5 s)"), true});
    if (d.ondesS && aUnTraceS(d))
        lignes.push_back({kHodoPointS, QStringLiteral("Points du tracé S (pas de 5 s)"), true});
    // Phases of one colour share a line, named in the group's order. A phase is listed once, and
    // just when it has a branch to draw, so the legend never names a curve that is absent.
    for (const GroupeCouleur& g : groupesCouleurs()) {
        QStringList dessinees;
        for (const QString& nom : g.phases)
            for (const CourbePhase& phase : d.courbes.phases)
                if (phase.phase == nom && !phase.branches.empty() && !dessinees.contains(nom))
                    dessinees << nom;
        if (!dessinees.isEmpty())
            lignes.push_back({g.couleur,
                              QStringLiteral("Courbe exacte : ") + dessinees.join(QStringLiteral(" et ")),
                              false});
    }
    if (d.courbesReference && !d.courbesReference->phases.empty())
        lignes.push_back({kHodoReference, QStringLiteral("Terre réelle (ak135)"), false});
    return lignes;
}

namespace {

// Everything but the legend.
QImage dessineSansLegende(QSize taille, const CadreHodochrone& c, const DonneesHodochrone& d,
                          const QFont& font, double echelle = 1.0)
{
    QImage image = makeBitmap(taille.width(), taille.height(), kHodoFond, echelle);
    QPainter p;
    beginPainter(p, image);

    // The order sets what lies on top: bands below the grid, then labels, the thin reference
    // curves, the model's thicker curves and finally the dots.
    traceBandes(p, c, d);
    traceAxes(p, c, font);
    for (const EtiquetteBande& e : etiquettesBandes(c, d))
        drawTextAA(p, e.cadre.left(), e.cadre.top(), e.texte, font, e.couleur);
    traceTitre(p, c, d.titre);
    // Keeps strokes and dots from spilling over the axis labels. The extra pixel on the right and
    // bottom covers the lines' half-pixel shift. Clipping is lifted again before the measured
    // times are drawn.
    p.setClipRect(c.zone.adjusted(0, 0, 1, 1));
    if (d.courbesReference)
        traceCourbes(p, c, *d.courbesReference, 1.0, kHodoReference);
    traceCourbes(p, c, d.courbes, 2.0, std::nullopt);
    if (aUnTrace(d) && d.ondesP)
        tracePoints(p, c, d.tempsTrace, kHodoPoint);
    if (aUnTraceS(d) && d.ondesS)
        tracePoints(p, c, d.tempsTraceS, kHodoPointS);
    p.setClipping(false);
    traceTempsMesures(p, c, d.tempsMesures);
    // One message at most: a running calculation comes before the caller's own text, which comes
    // before the hint shown while neither wave has a trace.
    const QString message = d.enCalcul             ? QStringLiteral("Calcul des courbes…")
                            : !d.message.isEmpty() ? d.message
                            : !aUnTrace(d) && !aUnTraceS(d)
                                ? QStringLiteral("Tracez les rais pour placer les points")
                                : QString();
    if (!message.isEmpty()) {
        const QFont gras = rasterFont(defaultFamily(), 10, true);
        const QSize s = textSize(gras, message);
        drawTextAA(p, c.zone.right() - 12 - s.width(), c.zone.bottom() - 14 - s.height(), message,
                   gras, kNoir);
    }
    return image;
}

} // namespace

QImage traceHodochrone(QSize taille, const DonneesHodochrone& d, CadreHodochrone* cadre,
                       double echelle)
{
    taille = taille.expandedTo(QSize(1, 1));
    if (echelle != 1.0) {
        // The legend's place is read off the pixels: it is found at the
        // picture's own scale, so that a finer copy puts it at the same place.
        CadreHodochrone c;
        // This inner call fills c with the final zone, already narrowed if the legend needed room,
        // and with the legend's box. The finer drawing below reuses both instead of searching
        // again.
        traceHodochrone(taille, d, &c);
        if (cadre)
            *cadre = c;
        if (c.zone.width() < 20 || c.zone.height() < 20)
            return makeBitmap(taille.width(), taille.height(), kHodoFond, echelle);
        const QFont font = rasterFont(defaultFamily(), 8);
        QImage image = dessineSansLegende(taille, c, d, font, echelle);
        const std::vector<LigneLegende> lignes = lignesLegende(d);
        if (!lignes.empty() && !c.legende.isEmpty()) {
            QPainter p;
            beginPainter(p, image);
            traceLegende(p, c.legende.topLeft(), lignes, font);
        }
        return image;
    }
    CadreHodochrone c = calculeCadreHodochrone(taille, d);
    // Too small a plot gives a plain background. The frame is still handed back, with no legend
    // placed in it.
    if (c.zone.width() < 20 || c.zone.height() < 20) {
        if (cadre)
            *cadre = c;
        return makeBitmap(taille.width(), taille.height(), kHodoFond);
    }
    const QFont font = rasterFont(defaultFamily(), 8);
    QImage image = dessineSansLegende(taille, c, d, font);
    const std::vector<LigneLegende> lignes = lignesLegende(d);
    if (!lignes.empty()) {
        const QSize tailleBoite = tailleLegende(lignes, font);
        // Has to follow the drawing, since it looks for free space among the pixels already
        // painted.
        std::optional<QPoint> coin = placeLibre(image, c.zone, tailleBoite);
        if (!coin) {
            // Nowhere clear inside: the plot gives up the legend's width on its right.
            CadreHodochrone etroit = c;
            // With a right edge at 600 and a box 200 wide, the plot now ends at 388 and the box
            // covers 396 to 595.
            etroit.zone.setRight(c.zone.right() - tailleBoite.width() - 12);
            if (etroit.zone.width() >= 20) {
                c = etroit;
                // A narrower zone moves the curves and labels, so the picture is drawn again from
                // the start.
                image = dessineSansLegende(taille, c, d, font);
                coin = QPoint(c.zone.right() + 8, c.zone.top());
            } else {
                // The plot is too narrow to give up that width, so the legend goes in the corner
                // and its filled box covers what lies beneath.
                coin = c.zone.topLeft() + QPoint(kHodoLegendeX - 14, kHodoLegendeY - 10);
            }
        }
        // Opened once the image can no longer be replaced: a QImage must not be reassigned while a
        // painter is active on it.
        QPainter p;
        beginPainter(p, image);
        c.legende = traceLegende(p, *coin, lignes, font);
    }
    if (cadre)
        *cadre = c;
    return image;
}

QByteArray csvTemps(const DonneesHodochrone& d, const QString& nomModele, int nbRais,
                    double profondeurKm, const QLocale& locale)
{
    const FormatCsv csv(locale);
    const QChar sep = csv.separateur;
    auto nombre = [&csv](double v, int decimales) { return csv.nombre(v, decimales); };
    // The size is tested before the entry is read. A missing table or a negative time gives an
    // empty cell.
    auto trace = [](const std::vector<std::int32_t>& table, std::size_t i) {
        return estTable(table) && table[i] >= 0 ? QString::number(table[i]) : QString();
    };
    auto exacte = [](const std::vector<ArriveeTabulee>& table, std::size_t i) -> const ArriveeTabulee* {
        // Sample i * kHodoPasParDegre falls exactly on degree i, so the stored time is used
        // without interpolation and its phase name comes with it.
        const std::size_t j = i * kHodoPasParDegre;
        return j < table.size() && table[j].temps >= 0 ? &table[j] : nullptr;
    };
    const QString fin = QStringLiteral("\r\n");
    QString texte;
    texte += champCsv(QStringLiteral("Modèle : ") + nomModele, sep) + sep
             + champCsv(nbRais > 0 ? QStringLiteral("Nombre de rais : %1").arg(nbRais)
                                   : QStringLiteral("Nombre de rais : aucun tracé"),
                        sep)
             + sep + champCsv(QStringLiteral("Profondeur du foyer : %1 km").arg(nombre(profondeurKm, 0)), sep)
             + fin;
    const QStringList entetes = {QStringLiteral("Distance (°)"), QStringLiteral("Distance (km)"),
                                 QStringLiteral("Temps du tracé P (s)"),
                                 QStringLiteral("Temps exact P (s)"), QStringLiteral("Phase"),
                                 QStringLiteral("Temps du tracé S (s)"),
                                 QStringLiteral("Temps exact S (s)"), QStringLiteral("S − P (s)")};
    texte += entetes.join(sep) + fin;
    for (int k = 0; k <= 180; ++k) {
        const std::size_t i = static_cast<std::size_t>(k);
        const ArriveeTabulee* p = exacte(d.courbes.premiereP, i);
        const ArriveeTabulee* s = exacte(d.courbes.premiereS, i);
        // The cells follow the order of `entetes`. An absent value still leaves its separator, so
        // later columns stay aligned, and S − P is filled in just when both exact times exist.
        texte += QString::number(k) + sep + nombre(distanceKm(k), 1) + sep + trace(d.tempsTrace, i)
                 + sep + (p ? nombre(p->temps, 2) : QString()) + sep + (p ? p->phase : QString())
                 + sep + trace(d.tempsTraceS, i) + sep + (s ? nombre(s->temps, 2) : QString())
                 + sep + (p && s ? nombre(s->temps - p->temps, 2) : QString()) + fin;
    }
    return csv.octets(texte);
}

} // namespace vellaro
