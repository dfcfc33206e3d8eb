/*
 * Prepares seismogram records as normalised traces, draws them as a section against time and
 * distance, and turns picks into labels, distances and CSV rows. Records pass through
 * prepareTrace, which sets their times relative to an origin; cleArrivees, calculeArriveesCoupe
 * and appliqueArrivees then add the model's predictions, matched to the traces by index, so the
 * trace list must not change in between. The drawing computes one CadreCoupe and takes its
 * positions from it; traceSousY and tempsDuX read positions back from the same kind of frame,
 * which must come from the same size and data as the picture.
 */
#include "core/sismo/coupe.h"

#include "core/raster/draw.h"
#include "core/texte/duree.h"
#include "core/texte/formatnombre.h"

#include <QDateTime>
#include <QPainter>
#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <numeric>

namespace vellaro {

namespace {

// The colours are written as alpha, red, green, blue, and the leading FF makes them opaque. Only
// the model's curves are made translucent, when they are drawn.
constexpr QRgb kFond = 0xFFFFFFFF;
constexpr QRgb kNoir = 0xFF000000;
constexpr QRgb kGrille = 0xFFE0E0E0;
constexpr QRgb kTrace = 0xFF202020;
constexpr QRgb kPointe = 0xFFD00000;
constexpr QRgb kAnalyste = 0xFF808080;
// The file's own markers are often predicted times: paler than a measure.
constexpr QRgb kRepere = 0xFFC4C4C4;
constexpr QRgb kEtiquette = 0xFF000080;

QString nombre(double v, int decimales, const QLocale& locale)
{
    return locale.toString(v, 'f', decimales);
}

// A pixel coordinate, however far off the picture a time or a distance falls.
int pixel(double x)
{
    // The clamp comes before the rounding because a value beyond the range of int would make the
    // cast undefined. NaN would pass through the clamp unchanged, so it is sent far off the left
    // of the picture first.
    return std::isnan(x) ? -1'000'000 : static_cast<int>(std::lround(std::clamp(x, -1e6, 1e6)));
}

// A view the drawing can divide by: finite, and wide enough that its ends
// differ far from the origin too, where adding a second changes nothing.
// Beyond 1e15 s (30 million years) no record is a record.
VueCoupe vueDessinable(VueCoupe v)
{
    // An infinite or NaN end leaves nothing to clamp to, so the whole view falls back to the
    // default one.
    if (!std::isfinite(v.tDebut) || !std::isfinite(v.tFin))
        return {};
    v.tDebut = std::clamp(v.tDebut, -1e15, 1e15);
    v.tFin = std::clamp(v.tFin, -1e15, 1e15);
    // The relative term takes over beyond 1e12 s: at 1e15 s the narrowest view is 1000 s, while
    // near the origin it is 1 s.
    const double largeurMin = std::max(1.0, std::max(std::abs(v.tDebut), std::abs(v.tFin)) * 1e-12);
    // Reversed ends fail this test too, so a view from 50 to 20 s becomes 50 to 51 s. The start is
    // kept and the end moves.
    if (!(v.tFin - v.tDebut >= largeurMin))
        v.tFin = v.tDebut + largeurMin;
    return v;
}

// Calls f(v) for each multiple of `pas` from `debut` to `fin`, at most `nbMax`
// times: counted, not summed, so that a step too small for the values' size
// cannot loop forever.
template <typename F>
void pourGraduations(double debut, double fin, double pas, int nbMax, F f)
{
    // The ends are turned into whole multiples first. From -7 to 12 with a step of 5, premier is
    // -1 and the last multiple is 2, so nb is 4 and f receives -5, 0, 5 and 10.
    const double premier = std::ceil(debut / pas);
    const double nb = std::floor(fin / pas) - premier + 1;
    // Written as a negation so that a NaN count stops here as well as an interval that holds no
    // multiple.
    if (!(nb > 0))
        return;
    // The minimum is taken in double, since a huge count would not fit an int before it is
    // limited.
    const int n = static_cast<int>(std::min(nb, static_cast<double>(nbMax)));
    for (int k = 0; k < n; ++k)
        f((premier + k) * pas);
}

} // namespace

// The same list serves the predictions at the traces and the curves across the section, so a phase
// added here appears in both and costs one more computation at each depth.
QStringList phasesSismogrammes()
{
    return {QStringLiteral("P"), QStringLiteral("PKIKP"), QStringLiteral("PcP"),
            QStringLiteral("S"), QStringLiteral("ScS"), QStringLiteral("SKS")};
}

// The last character alone decides, after trimming and upper-casing: "BHZ" gives 0, "bh1" gives 1
// and "BH2" gives 2. The result is the slot of a record in RangeeStation, so the order Z, N, E
// must stay in step with the code that reads those slots.
std::optional<int> indiceComposante(const QString& canal)
{
    const QString c = canal.trimmed().toUpper();
    if (c.isEmpty())
        return std::nullopt;
    switch (c.back().unicode()) {
    case 'Z': return 0;
    case 'N': case '1': return 1;
    case 'E': case '2': return 2;
    default: return std::nullopt;
    }
}

// Groups records by station, in order of first appearance, and stores indices into enrs, which
// hold only while that vector keeps its order. For records Z, N and Z of one station, the first
// row takes indices 0 and 1 and the second row takes index 2. A negative slot is a free one.
std::vector<RangeeStation> rangeesStations(const std::vector<Enregistrement>& enrs)
{
    std::vector<RangeeStation> rangees;
    for (std::size_t i = 0; i < enrs.size(); ++i) {
        const Enregistrement& e = enrs[i];
        // The network is part of the name, so two networks using the same station code do not
        // share a row. The comparison below ignores case.
        const QString nom = e.reseau.isEmpty() ? e.station : e.reseau + QLatin1Char('.') + e.station;
        // A record whose component is not recognised is filed in slot 0, where it competes with
        // the vertical one: the later of the two starts another row.
        const int k = indiceComposante(e.composante).value_or(0);
        // A second record of the same component (a duplicate file) gets a row of its own.
        auto it = std::find_if(rangees.begin(), rangees.end(), [&](const RangeeStation& r) {
            return r.station.compare(nom, Qt::CaseInsensitive) == 0 && r.enregistrements[k] < 0;
        });
        if (it == rangees.end()) {
            rangees.push_back({nom});
            it = rangees.end() - 1;
        }
        it->enregistrements[k] = static_cast<int>(i);
    }
    return rangees;
}

// Builds the trace that gets drawn: times counted from the origin, mean removed, filtered if
// asked, and scaled so that the largest sample is 1 or -1. The record itself is left as it was, so
// the filter can be changed by preparing the trace again.
TraceCoupe prepareTrace(const Enregistrement& e, const Placement& place, double origineParDefaut,
                        const FiltreBande& filtre)
{
    TraceCoupe t;
    t.station = (e.station + QLatin1Char(' ') + e.composante).trimmed();
    t.distance = place.distance.value_or(0);
    t.distanceDuFichier = place.distanceDuFichier;
    t.profondeur = place.profondeur;
    t.origine = place.origine.value_or(origineParDefaut);
    t.pas = e.pas;
    float plusGrand = 0;
    for (const SegmentTrace& s : e.segments) {
        SegmentTrace r{s.debut - t.origine, s.valeurs};
        // The mean goes before the filter, because a constant offset would act as a step at the
        // segment's ends and leave a transient there. Each segment is treated apart, so a gap is
        // not filtered across.
        retireMoyenne(r.valeurs);
        if (filtre.actif)
            filtrePasseBande(r.valeurs, e.pas, filtre.fBas, filtre.fHaut, filtre.causal);
        for (float v : r.valeurs)
            plusGrand = std::max(plusGrand, std::abs(v));
        t.segments.push_back(std::move(r));
    }
    // The peak is measured after the filter and kept, because the division below erases it;
    // echelleTrace needs it to compare traces at a common scale.
    t.amplitude = plusGrand;
    // One divisor serves all the segments, so their relative sizes survive. A trace of zeros is
    // left alone, which avoids dividing by zero.
    if (plusGrand > 0)
        for (SegmentTrace& s : t.segments)
            for (float& v : s.valeurs)
                v /= plusGrand;
    // The file's picks move to the same zero as the samples, or they would not line up with them
    // on the drawing.
    for (const PointeAnalyste& a : e.pointesAnalyste)
        t.analyste.push_back({a.phase, a.temps - t.origine, a.mesure});
    return t;
}

// Spans the earliest start to the latest end over the segments of all traces. Without a segment it
// gives the default view, and a shorter span is widened to one second.
VueCoupe vueEntiere(const std::vector<TraceCoupe>& traces)
{
    double debut = 0, fin = 0;
    bool premier = true;
    for (const TraceCoupe& t : traces)
        for (const SegmentTrace& s : t.segments) {
            // The end is one step after the last sample: 100 samples at 0.5 s starting at 10 s end
            // at 60 s, not 59.5 s.
            const double f = s.debut + t.pas * static_cast<double>(s.valeurs.size());
            debut = premier ? s.debut : std::min(debut, s.debut);
            fin = premier ? f : std::max(fin, f);
            premier = false;
        }
    if (premier)
        return {};
    if (fin - debut < 1)
        fin = debut + 1;
    return {debut, fin};
}

// Changes the width while the time under `centre` keeps its place on the screen. Zooming 0 to 100
// s by 0.5 around 25 s gives a width of 50 s and a start of 25 - 0.25 * 50, hence 12.5 to 62.5 s,
// with 25 s still a quarter of the way along.
VueCoupe zoomeVue(const VueCoupe& v, double centre, double facteur)
{
    const double avant = v.tFin - v.tDebut;
    // The upper limit is at least the present width, so a view already wider than kLargeurVueMax
    // does not jump narrower when zoomed out. The lower limit is one second.
    const double largeur = std::clamp(avant * facteur, 1.0, std::max(kLargeurVueMax, avant));
    const double part = v.tFin > v.tDebut ? (centre - v.tDebut) / (v.tFin - v.tDebut) : 0.5;
    const double debut = centre - part * largeur;
    return {debut, debut + largeur};
}

VueCoupe deplaceVue(const VueCoupe& v, double secondes)
{
    return {v.tDebut + secondes, v.tFin + secondes};
}

// Reduces the traces to what the predictions depend on, distance and depth, in the traces' order.
// The computation can then run without the samples, and equal keys give equal arrivals for the
// same model.
CleArrivees cleArrivees(const std::vector<TraceCoupe>& traces)
{
    CleArrivees cle;
    cle.reserve(traces.size());
    for (const TraceCoupe& t : traces)
        cle.emplace_back(t.distance, t.profondeur);
    return cle;
}

// The results are put back by index, so predites[i] belongs to cle[i] although the work is grouped
// by depth. The map compares depths exactly: 10 and 10.001 km are two computations. When the model
// has S waves, sMoinsP gets one curve per distinct depth, in increasing depth.
ArriveesCoupe calculeArriveesCoupe(const CleArrivees& cle, const ModeleExact& modele)
{
    ArriveesCoupe a;
    a.predites.resize(cle.size());
    const QStringList phases = phasesSismogrammes();
    // One computation per focus depth for all its distances: setting up a
    // depth costs as much as many distances.
    std::map<double, std::vector<std::size_t>> parProfondeur;
    for (std::size_t i = 0; i < cle.size(); ++i)
        parProfondeur[cle[i].second].push_back(i);
    for (const auto& [profondeur, indices] : parProfondeur) {
        std::vector<double> distances;
        for (std::size_t i : indices)
            distances.push_back(cle[i].first);
        auto arrivees = arriveesPhases(modele, profondeur, distances, phases);
        for (std::size_t k = 0; k < indices.size() && k < arrivees.size(); ++k)
            a.predites[indices[k]] = std::move(arrivees[k]);
        if (modeleAOndesS(modele))
            a.sMoinsP.push_back(courbeSMoinsP(modele, profondeur));
    }
    // The curves across the section need a single depth, and the first trace's is used; without
    // traces it is the surface.
    const double profondeur = cle.empty() ? 0 : cle.front().second;
    for (const QString& phase : phases)
        a.branches.emplace_back(phase, branchesPhase(modele, profondeur, phase));
    return a;
}

// With zeroUTC set there is no origin to count from, so predicted times would have no place on the
// axis and the data stays unchanged. Otherwise the arrivals must come from the key of these same
// traces, since they are matched by position.
void appliqueArrivees(DonneesCoupe& d, const ArriveesCoupe& a)
{
    if (d.zeroUTC)
        return;
    for (std::size_t i = 0; i < d.traces.size() && i < a.predites.size(); ++i)
        d.traces[i].predites = a.predites[i];
    d.branches = a.branches;
}

void calculeArrivees(DonneesCoupe& d, const ModeleExact& modele)
{
    appliqueArrivees(d, calculeArriveesCoupe(cleArrivees(d.traces), modele));
}

// Numbers the rows from 0 without gaps, so the last value plus one is their count. A trace
// continues the previous row only if both have the same nbRangs, distance and station and its rang
// is higher. Ranks 0, 1, 2 of one station followed by a single trace give 0, 0, 0, 1; a second set
// of that station starts again at rank 0 and so opens a new row.
std::vector<int> rangeesCoupe(const std::vector<TraceCoupe>& traces)
{
    std::vector<int> rangee;
    for (std::size_t i = 0; i < traces.size(); ++i) {
        const TraceCoupe& t = traces[i];
        bool suite = false;
        if (i > 0) {
            const TraceCoupe& avant = traces[i - 1];
            suite = t.nbRangs > 1 && avant.nbRangs == t.nbRangs && avant.rang < t.rang
                    && avant.distance == t.distance
                    && avant.station.section(QLatin1Char(' '), 0, 0) == t.station.section(QLatin1Char(' '), 0, 0);
        }
        rangee.push_back(i == 0 ? 0 : rangee.back() + (suite ? 0 : 1));
    }
    return rangee;
}

// Fixes the geometry that the position functions below rely on. The zone is set first, then the
// view and the distance range, because yDeDistance reads them while the centres are being filled.
CadreCoupe calculeCadreCoupe(QSize taille, const DonneesCoupe& d)
{
    CadreCoupe c;
    // However small the picture, the plot keeps at least one pixel each way, because the
    // conversions divide by its width and height.
    c.zone = QRect(kCoupeMargeGauche, kCoupeMargeHaut,
                   std::max(1, taille.width() - kCoupeMargeGauche - kCoupeMargeDroite),
                   std::max(1, taille.height() - kCoupeMargeHaut - kCoupeMargeBas));
    c.vue = vueDessinable(d.vue);
    // Without distances, rows one under another are the only layout; all
    // at distance 0, they keep the traces' order.
    c.disposition = d.zeroUTC ? Disposition::Lignes : d.disposition;
    // With no trace the axis shows 0 to 180 degrees, which keeps dMax above dMin for the
    // divisions, and the centres stay empty.
    if (d.traces.empty()) {
        c.dMin = 0;
        c.dMax = 180;
        return c;
    }
    double lo = d.traces.front().distance, hi = lo;
    for (const TraceCoupe& t : d.traces) {
        lo = std::min(lo, t.distance);
        hi = std::max(hi, t.distance);
    }
    // Room above the first and below the last trace for their motion.
    const double marge = hi - lo < 1e-9 ? 5.0 : (hi - lo) / std::max<std::size_t>(2, d.traces.size());
    // Three traces at 30, 50 and 90 degrees get a margin of 60 / 3 = 20, so the axis runs from 10
    // to 110. Traces all at one distance get 5 degrees on either side, which also keeps the range
    // from being zero.
    c.dMin = lo - marge;
    c.dMax = hi + marge;
    if (c.disposition == Disposition::Distance) {
        for (const TraceCoupe& t : d.traces)
            c.centres.push_back(yDeDistance(c, t.distance));
        // The height is shared as if there were one more trace: 400 pixels and 9 traces give a
        // half height of 20. The limits keep a crowded section readable, at the price of overlaps,
        // and a sparse one from growing too tall.
        c.demiHauteur = std::clamp(c.zone.height() / (2.0 * static_cast<double>(d.traces.size() + 1)), 8.0, 40.0);
        return c;
    }
    const std::vector<int> rangee = rangeesCoupe(d.traces);
    const auto nbRangees = static_cast<std::size_t>(rangee.back() + 1);
    std::vector<double> distance(nbRangees);
    int nbRangs = 1;
    // Runs backwards so that the first trace of a row has the last word on its distance. The
    // largest nbRangs then limits the row height below.
    for (std::size_t i = d.traces.size(); i-- > 0;) {
        distance[static_cast<std::size_t>(rangee[i])] = d.traces[i].distance;
        nbRangs = std::max(nbRangs, d.traces[i].nbRangs);
    }
    // Equal distances keep the order of the records.
    std::vector<std::size_t> ordre(nbRangees);
    std::iota(ordre.begin(), ordre.end(), std::size_t{0});
    std::stable_sort(ordre.begin(), ordre.end(),
                     [&](std::size_t a, std::size_t b) { return distance[a] < distance[b]; });
    // Inverts the sorted order: ordre tells which row stands at a position, place tells where a
    // row stands. Rows at 40, 10 and 25 degrees give ordre 1, 2, 0 and place 2, 0, 1.
    std::vector<double> place(nbRangees);
    for (std::size_t k = 0; k < nbRangees; ++k)
        place[ordre[k]] = static_cast<double>(k);
    const double pas = c.zone.height() / static_cast<double>(nbRangees);
    // One centre is stored per trace, not per row, so the traces of a row hold the same value.
    // dessineDistances relies on that equality being exact, and yDeTrace separates them by rank.
    for (int r : rangee)
        c.centres.push_back(c.zone.top() + (place[static_cast<std::size_t>(r)] + 0.5) * pas);
    // A little space between rows; a lone row no taller than at its distance.
    c.demiHauteur = std::min(0.45 * pas, 40.0 * nbRangs);
    return c;
}

// Needs a view of non-zero width, which calculeCadreCoupe ensures. In a plot 500 pixels wide
// starting at x = 100 and showing 0 to 1000 s, 250 s falls at 225. The result is not limited to
// the plot, and tempsDuX is its inverse.
double xDuTemps(const CadreCoupe& c, double secondes)
{
    return c.zone.left() + (secondes - c.vue.tDebut) / (c.vue.tFin - c.vue.tDebut) * c.zone.width();
}

double tempsDuX(const CadreCoupe& c, double x)
{
    return c.vue.tDebut + (x - c.zone.left()) / c.zone.width() * (c.vue.tFin - c.vue.tDebut);
}

// Distance grows downwards, from dMin at the top of the plot to dMax at its bottom.
double yDeDistance(const CadreCoupe& c, double degres)
{
    return c.zone.top() + (degres - c.dMin) / (c.dMax - c.dMin) * c.zone.height();
}

double demiHauteurTrace(const CadreCoupe& c, const TraceCoupe& t)
{
    return c.demiHauteur / std::max(1, t.nbRangs);
}

// Splits the row's height into nbRangs equal bands and returns the middle of the trace's own. With
// a centre at 200, a half height of 30 and three ranks, each band has a half height of 10 and the
// traces sit at 180, 200 and 220.
double yDeTrace(const CadreCoupe& c, const DonneesCoupe& d, int trace)
{
    const auto i = static_cast<std::size_t>(trace);
    const TraceCoupe& t = d.traces[i];
    // A trace without a stored centre is placed by its distance instead.
    const double centre = i < c.centres.size() ? c.centres[i] : yDeDistance(c, t.distance);
    return centre - c.demiHauteur + (2 * t.rang + 1) * demiHauteurTrace(c, t);
}

// Gives the factor for samples already scaled to 1, in half heights of the trace's band. At a
// common scale, a gain of 2 and an amplitude of 50 against a largest of 200 give 0.5. If every
// amplitude is zero the plain gain is used, which avoids a division by zero.
double echelleTrace(const DonneesCoupe& d, const TraceCoupe& t)
{
    if (!d.memeEchelle)
        return d.gain;
    double plusGrande = 0;
    for (const TraceCoupe& u : d.traces)
        plusGrande = std::max(plusGrande, u.amplitude);
    return plusGrande > 0 ? d.gain * t.amplitude / plusGrande : d.gain;
}

std::optional<int> traceSousY(const CadreCoupe& c, const DonneesCoupe& d, double y)
{
    std::optional<int> choisie;
    double meilleur = 1e9;
    for (std::size_t i = 0; i < d.traces.size(); ++i) {
        const TraceCoupe& t = d.traces[i];
        const double ecart = std::abs(yDeTrace(c, d, static_cast<int>(i)) - y);
        // The reach is the trace's band plus 4 pixels, so neighbours can both qualify and the
        // nearer wins. On a tie the later trace is taken, which is also the one drawn on top.
        if (ecart <= demiHauteurTrace(c, t) + 4 && ecart <= meilleur) {
            meilleur = ecart;
            choisie = static_cast<int>(i);
        }
    }
    return choisie;
}

// Reduces the samples to a lowest and highest value per pixel column, so a long record costs one
// stroke per column and no peak is lost. Columns that no segment reaches stay empty, which leaves
// gaps visible. Segments that share a column are merged in it.
std::vector<EtendueColonne> etenduesColonnes(const TraceCoupe& t, double tDebut,
                                             double secondesParColonne, int nbColonnes)
{
    std::vector<EtendueColonne> colonnes(static_cast<std::size_t>(std::max(0, nbColonnes)));
    // The negated tests also reject NaN, which would otherwise reach the divisions and the casts
    // below.
    if (!(secondesParColonne > 0) || !(t.pas > 0))
        return colonnes;
    auto ajoute = [](EtendueColonne& c, float v) {
        if (c.vide) {
            c = {false, v, v};
        } else {
            c.min = std::min(c.min, v);
            c.max = std::max(c.max, v);
        }
    };
    for (const SegmentTrace& s : t.segments) {
        const std::size_t n = s.valeurs.size();
        if (n == 0)
            continue;
        const double finSeg = s.debut + t.pas * static_cast<double>(n - 1);
        // Interpolates linearly between the two samples around a time. With samples every 0.5 s
        // from 0, time 1.2 gives u = 2.4, hence 0.6 of sample 2 and 0.4 of sample 3. The clamp
        // keeps both indices within the segment.
        auto valeurA = [&](double temps) {
            const double u = std::clamp((temps - s.debut) / t.pas, 0.0, static_cast<double>(n - 1));
            const std::size_t i = std::min(static_cast<std::size_t>(u), n - 1);
            const std::size_t j = std::min(i + 1, n - 1);
            const double f = u - static_cast<double>(i);
            return static_cast<float>(s.valeurs[i] * (1 - f) + s.valeurs[j] * f);
        };
        // In double until known to be on the picture: a record years away is
        // billions of columns off.
        const double colDebut = std::floor((s.debut - tDebut) / secondesParColonne);
        const double colFin = std::floor((finSeg - tDebut) / secondesParColonne);
        if (!(colFin >= 0) || !(colDebut < nbColonnes))
            continue;
        // The comparison precedes the cast, so that only values within the picture are converted
        // to int.
        const int premiere = colDebut <= 0 ? 0 : static_cast<int>(colDebut);
        const int derniere = colFin >= nbColonnes - 1 ? nbColonnes - 1 : static_cast<int>(colFin);
        for (int col = premiere; col <= derniere; ++col) {
            const double a = std::max(tDebut + col * secondesParColonne, s.debut);
            const double b = std::min(tDebut + (col + 1) * secondesParColonne, finSeg);
            // The column is cut to the segment's extent; rounding at an edge can leave nothing of
            // it.
            if (b < a)
                continue;
            EtendueColonne& c = colonnes[static_cast<std::size_t>(col)];
            // Both borders are sampled even when no measured point falls between them. Adjacent
            // columns then share a value and their strokes join into a continuous line when the
            // samples lie several pixels apart.
            ajoute(c, valeurA(a));
            ajoute(c, valeurA(b));
            // Adds the measured points inside the column. With a step of 0.5 s from 0, the
            // interval 1.2 to 2.6 gives i0 = 3 and i1 = 5, the samples at 1.5, 2 and 2.5 s.
            // Between 1.1 and 1.3 s i0 exceeds i1 and the loop does not run.
            const auto i0 = static_cast<std::size_t>(std::ceil((a - s.debut) / t.pas));
            const auto i1 = std::min(n - 1, static_cast<std::size_t>(std::floor((b - s.debut) / t.pas)));
            for (std::size_t i = i0; i <= i1 && i < n; ++i)
                ajoute(c, s.valeurs[i]);
        }
    }
    return colonnes;
}

namespace {

// The distance axis: a scale at true distance; at even rows, each row's own distance.
void dessineDistances(QPainter& p, const CadreCoupe& c, const DonneesCoupe& d, const QFont& font,
                      const QLocale& locale)
{
    const QRect& z = c.zone;
    // `dernier` holds the y of the last number written and is shared by successive calls, so ticks
    // must come from top to bottom.
    auto graduation = [&](double y, const QString& texte, double& dernier) {
        const int yi = pixel(y);
        drawLine(p, z.left() - 5, yi, z.left(), yi, kNoir);
        const QSize s = textSize(font, texte);
        // Rows closer than a line of text keep their tick, not their number.
        if (y - dernier < s.height())
            return;
        drawTextAA(p, z.left() - 8 - s.width(), yi - s.height() / 2, texte, font, kNoir);
        dernier = y;
    };
    double dernier = -1e9;
    if (c.disposition == Disposition::Lignes) {
        std::vector<std::pair<double, double>> rangees;  // y, distance
        for (std::size_t i = 0; i < d.traces.size() && i < c.centres.size(); ++i)
            rangees.emplace_back(c.centres[i], d.traces[i].distance);
        // The sort serves twice: unique removes only neighbouring duplicates, here the traces of
        // one row, and the labels must be given in increasing y.
        std::sort(rangees.begin(), rangees.end());
        rangees.erase(std::unique(rangees.begin(), rangees.end(),
                                  [](const auto& a, const auto& b) { return a.first == b.first; }),
                      rangees.end());
        for (const auto& [y, distance] : rangees)
            graduation(y, nombre(distance, 1, locale), dernier);
        return;
    }
    const double etendue = c.dMax - c.dMin;
    // Keeps the largest step whose ticks are at most 40 pixels apart, or one degree if none is. A
    // range of 100 degrees over 400 pixels gives 4 pixels per degree, so 10 is kept and 20, at 80
    // pixels, is not.
    double pasD = 1;
    for (double candidat : {1.0, 2.0, 5.0, 10.0, 20.0, 30.0})
        if (candidat * z.height() / etendue <= 40 || candidat == 1.0)
            pasD = candidat;
    pourGraduations(c.dMin, c.dMax, pasD, z.height() / 10 + 2,
                    [&](double v) { graduation(yDeDistance(c, v), nombre(v, 0, locale), dernier); });
}

// A row's name, with its distance when the event is known.
QString etiquetteRangee(const QString& nom, const TraceCoupe& t, const DonneesCoupe& d, const QLocale& locale)
{
    return d.zeroUTC ? nom : QStringLiteral("%1  %2 °").arg(nom, nombre(t.distance, 1, locale));
}

void dessineAxes(QPainter& p, const CadreCoupe& c, const DonneesCoupe& d, const QFont& font,
                 const QLocale& locale)
{
    const QRect& z = c.zone;
    // Far from the origin the labels grow wider than the ticks' spacing: a
    // label that would overprint the previous one is left out.
    int finEtiquette = std::numeric_limits<int>::min() / 2;
    for (const GraduationTemps& g : graduationsTemps(c.vue, z.width(), d.zeroUTC)) {
        const int x = pixel(xDuTemps(c, g.temps));
        drawLine(p, x, z.top(), x, z.bottom(), kGrille);
        drawLine(p, x, z.bottom() + 1, x, z.bottom() + 5, kNoir);
        const int gauche = x - textSize(font, g.texte).width() / 2;
        // Six pixels at least separate two labels. The grid line and the tick are already drawn,
        // so a skipped label still leaves its mark.
        if (gauche < finEtiquette + 6)
            continue;
        drawTextAA(p, gauche, z.bottom() + 7, g.texte, font, kNoir);
        finEtiquette = gauche + textSize(font, g.texte).width();
    }
    // Without an event the rows carry their station's name and nothing else.
    if (!d.zeroUTC) {
        dessineDistances(p, c, d, font, locale);
        drawTextAA(p, 4, 8, QStringLiteral("Distance (°)"), font, kNoir);
    }
    drawLine(p, z.left(), z.top(), z.left(), z.bottom() + 1, kNoir);
    drawLine(p, z.left(), z.bottom(), z.right() + 1, z.bottom(), kNoir);
    const QString titreX = titreAxeTemps(c.vue, d.zeroUTC);
    drawTextAA(p, z.center().x() - textSize(font, titreX).width() / 2, z.bottom() + 22, titreX, font, kNoir);
}

} // namespace

// Paints from back to front: axes and titles, then, clipped to the plot, the model's curves, the
// traces with their predicted and file markers, the picks, and last the names. Changing that order
// changes what hides what.
QImage dessineCoupe(QSize taille, const DonneesCoupe& d, double echelle)
{
    QImage image = makeBitmap(std::max(1, taille.width()), std::max(1, taille.height()), kFond, echelle);
    const CadreCoupe c = calculeCadreCoupe(tailleDessin(image), d);
    const QLocale locale;
    QPainter p;
    beginPainter(p, image);
    const QFont font = rasterFont(defaultFamily(), 8);
    const QFont gras = rasterFont(defaultFamily(), 10, true);
    dessineAxes(p, c, d, font, locale);
    drawTextAA(p, c.zone.left(), 6, d.titre, gras, kNoir);
    // The filter is described once for the whole section, using the coarsest sampling step among
    // the traces.
    double pasMax = 0;
    for (const TraceCoupe& t : d.traces)
        pasMax = std::max(pasMax, t.pas);
    const QString filtre = texteFiltre(d.filtre, pasMax, locale);
    drawTextAA(p, c.zone.right() - textSize(font, filtre).width(), 8, filtre, font, kNoir);

    p.save();
    // From here to the restore, nothing can spill over the axes and titles, which had to be drawn
    // before the clip.
    p.setClipRect(c.zone);
    // The model's curves across the section; between evenly spaced rows they
    // would join times of unrelated distances.
    if (c.disposition == Disposition::Distance) {
        for (const auto& [phase, branches] : d.branches) {
            QColor couleur = QColor::fromRgba(couleurPhase(phase));
            couleur.setAlpha(110);
            p.setPen(QPen(couleur, 1, Qt::DashLine));
            for (const auto& branche : branches) {
                QPolygonF ligne;
                // In a branch, x is the distance and y the time, the reverse of the drawing's
                // axes. One degree beyond the range is kept so that a curve runs on to the plot's
                // edge, where the clip cuts it.
                for (const QPointF& pt : branche)
                    if (pt.x() >= c.dMin - 1 && pt.x() <= c.dMax + 1)
                        ligne << QPointF(xDuTemps(c, pt.y()), yDeDistance(c, pt.x()));
                if (ligne.size() >= 2)
                    p.drawPolyline(ligne);
            }
        }
    }
    const double spc = (c.vue.tFin - c.vue.tDebut) / c.zone.width();
    for (std::size_t i = 0; i < d.traces.size(); ++i) {
        const TraceCoupe& t = d.traces[i];
        const double y0 = yDeTrace(c, d, static_cast<int>(i));
        const double h = demiHauteurTrace(c, t);
        // Inside this loop the name hides the bitmap scale passed to the function: here it is
        // pixels per unit of normalised sample.
        const double echelle = echelleTrace(d, t) * h;
        // A strong gain may take a trace beyond its row, not over its neighbours'.
        const double debord = h + std::max(3.0, h / 2);
        // The excursion is limited before rounding. A half height of 20 allows 30 pixels from the
        // middle line, and one of 4 allows 7, because the extra is at least 3.
        auto ligneDe = [&](float v) {
            return static_cast<int>(std::lround(y0 - std::clamp(v * echelle, -debord, debord)));
        };
        const auto colonnes = etenduesColonnes(t, c.vue.tDebut, spc, c.zone.width());
        for (int col = 0; col < c.zone.width(); ++col) {
            const EtendueColonne& e = colonnes[static_cast<std::size_t>(col)];
            if (e.vide)
                continue;
            // Up is positive motion.
            drawLine(p, c.zone.left() + col, ligneDe(e.max), c.zone.left() + col, ligneDe(e.min) + 1, kTrace);
        }
        const double haut = y0 - h;
        for (const ArriveePhase& a : t.predites) {
            const int x = pixel(xDuTemps(c, a.temps));
            const QRgb couleur = couleurPhase(a.phase);
            p.fillRect(QRect(x - 1, static_cast<int>(haut), 2, static_cast<int>(2 * h)), QColor::fromRgba(couleur));
            // The traces of a row share their station and distance, so the phase is named once,
            // above the top one, while the bar is drawn on each.
            if (t.rang == 0)
                drawTextAA(p, x + 3, static_cast<int>(haut) - 2, a.phase, font, couleur);
        }
        for (const PointeAnalyste& a : t.analyste) {
            const int x = pixel(xDuTemps(c, a.temps));
            const QRgb couleur = a.mesure ? kAnalyste : kRepere;
            QPen pen(QColor::fromRgba(couleur), 1, Qt::DotLine);
            if (!a.mesure)
                pen.setDashPattern({1, 3});  // sparser than the analyst's dots
            p.setPen(pen);
            p.drawLine(QPointF(x + 0.5, haut - 4), QPointF(x + 0.5, y0 + h + 4));
            const QString etiquette = a.phase + (a.mesure ? QStringLiteral(" (analyste)")
                                                          : QStringLiteral(" (repère du fichier)"));
            drawTextAA(p, x + 3, static_cast<int>(y0 + h) - 10, etiquette, font, couleur);
        }
    }
    // Picks get a loop of their own so that they lie over all the traces, not just those drawn
    // before theirs. One whose index matches no trace is skipped.
    for (const Pointe& pt : d.pointes) {
        if (pt.trace < 0 || pt.trace >= static_cast<int>(d.traces.size()))
            continue;
        const TraceCoupe& t = d.traces[static_cast<std::size_t>(pt.trace)];
        const double y0 = yDeTrace(c, d, pt.trace);
        const double h = demiHauteurTrace(c, t);
        const int x = pixel(xDuTemps(c, pt.temps));
        p.fillRect(QRect(x - 1, static_cast<int>(y0 - h - 6), 3, static_cast<int>(2 * h + 12)),
                   QColor::fromRgba(kPointe));
        drawTextAA(p, x + 4, static_cast<int>(y0 + h) - 2, pt.phase, gras, kPointe);
    }
    // Last and haloed, so that no trace, however strong the gain, covers a name.
    for (std::size_t i = 0; i < d.traces.size(); ++i) {
        const TraceCoupe& t = d.traces[i];
        const double y0 = yDeTrace(c, d, static_cast<int>(i));
        // In a row of several components each trace shows its component, and the station is named
        // once at the top. A lone trace carries its full label.
        if (t.nbRangs > 1) {
            drawTextHalo(p, c.zone.left() + 4, static_cast<int>(y0) - 6, t.composante, font, kEtiquette, kFond);
            if (t.rang == 0) {
                // The top row's name would fall above the plot, out of the clip.
                const int yNom = std::max(static_cast<int>(y0 - demiHauteurTrace(c, t)) - 12, c.zone.top());
                const QString etiquette = etiquetteRangee(t.station.section(QLatin1Char(' '), 0, 0), t, d, locale);
                drawTextHalo(p, c.zone.left() + 16, yNom, etiquette, font, kEtiquette, kFond);
            }
        } else {
            const QString etiquette = etiquetteRangee(t.station, t, d, locale);
            drawTextHalo(p, c.zone.left() + 4, static_cast<int>(y0) - 14, etiquette, font, kEtiquette, kFond);
        }
    }
    p.restore();
    // The painter lets go of the bitmap before the image is handed to the caller.
    p.end();
    return image;
}

// Picks the largest round step not above the one wanted, with one second as the floor: 45 s gives
// 30 s.
double pasAxeTemps(double pasVoulu)
{
    double pas = 1;
    for (double candidat : {1.0, 2.0, 5.0, 10.0, 15.0, 30.0, 60.0, 120.0, 300.0, 600.0, 900.0, 1800.0,
                            3600.0, 7200.0, 10800.0, 21600.0, 43200.0, 86400.0})
        if (candidat <= pasVoulu)
            pas = candidat;
    const double jours = pasVoulu / 86400;
    if (jours >= 2 && std::isfinite(jours)) {
        // From two days on, steps follow 1, 2, 5 times a power of ten: 30 days gives a decade of
        // 10, and 20 days is the largest step that fits.
        const double decade = std::pow(10.0, std::floor(std::log10(jours)));
        for (double m : {1.0, 2.0, 5.0})
            if (m * decade <= jours)
                pas = m * decade * 86400;
    }
    return pas;
}

// The sign is written apart because zero minutes cannot carry one: five seconds before the origin
// reads -0:05. Minutes run on past 60, with no hours.
QString texteTempsAxe(double secondes)
{
    const MinutesSecondes m = minutesSecondes(secondes);
    return (m.negatif ? QStringLiteral("-") : QString())
           + QStringLiteral("%1:%2").arg(m.minutes).arg(m.secondes, 2, 10, QLatin1Char('0'));
}

QString texteHeureUTC(double instant, int decimales, const QLocale& locale)
{
    const double facteur = std::pow(10.0, decimales);
    // Rounds to the displayed unit before splitting, so that a carry reaches the seconds: 59.96
    // with one decimal becomes 600 tenths, shown as 00:01:00 and a zero, not as 60 seconds. The
    // floor keeps the fraction positive before 1970: -0.3 gives second -1 and 7 tenths, 23:59:59
    // and 7.
    const double unites = std::round(instant * facteur);
    const double secondes = std::floor(unites / facteur);
    // Beyond a few million years no clock means anything, and the cast would overflow.
    if (!(std::abs(secondes) < 1e14))
        return {};
    const QDateTime heure = QDateTime::fromSecsSinceEpoch(static_cast<qint64>(secondes), Qt::UTC);
    QString texte = heure.toString(QStringLiteral("HH:mm:ss"));
    if (decimales > 0)
        texte += locale.decimalPoint()
                 + QStringLiteral("%1").arg(static_cast<qint64>(unites - secondes * facteur), decimales, 10,
                                            QLatin1Char('0'));
    return texte;
}

QString texteIsoUTC(double instant)
{
    const double ms = std::round(instant * 1000);
    // NaN and instants too large for the calendar give an empty text, so callers must accept one.
    if (!(std::abs(ms) < 1e17))
        return {};
    return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(ms), Qt::UTC)
        .toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz'Z'"));
}

std::vector<GraduationTemps> graduationsTemps(const VueCoupe& vue, int largeur, std::optional<double> zeroUTC)
{
    std::vector<GraduationTemps> g;
    largeur = std::max(1, largeur);
    // Ticks at most 100 pixels apart, so at least 40 apart.
    const double pas = pasAxeTemps((vue.tFin - vue.tDebut) / largeur * 100);
    // This allows about twice as many ticks as a 40-pixel spacing needs, so it limits only
    // abnormal views.
    const int nbMax = largeur / 20 + 2;
    if (!zeroUTC) {
        pourGraduations(vue.tDebut, vue.tFin, pas, nbMax,
                        [&](double t) { g.push_back({t, texteTempsAxe(t)}); });
        return g;
    }
    // Round instants of the clock, not round times after the first record.
    const double zero = *zeroUTC;
    // Instants go back to times after zero before they are stored, because xDuTemps works in
    // those. From a step of one day on, ticks fall at midnight UTC, where a clock would repeat
    // 00:00:00, so the date is shown instead.
    pourGraduations(zero + vue.tDebut, zero + vue.tFin, pas, nbMax, [&](double instant) {
        g.push_back({instant - zero, pas >= 86400 ? texteIsoUTC(instant).left(10) : texteHeureUTC(instant)});
    });
    return g;
}

QString titreAxeTemps(const VueCoupe& vue, std::optional<double> zeroUTC)
{
    if (!zeroUTC)
        return QStringLiteral("Temps après l'origine (min:s)");
    // The first ten characters of the ISO text are the date. A view within one day shows it once,
    // a longer one shows both ends.
    const QString debut = texteIsoUTC(*zeroUTC + vue.tDebut).left(10);
    const QString fin = texteIsoUTC(*zeroUTC + vue.tFin).left(10);
    return QStringLiteral("Temps UTC, ") + (debut == fin ? debut : debut + QStringLiteral(" – ") + fin);
}

QString texteDuree(double secondes)
{
    return texteMinutesSecondes(secondes);
}

QString textePointe(const QString& phase, double mesure, std::optional<double> modele,
                    const QLocale& locale)
{
    QString t = QStringLiteral("%1 mesuré %2").arg(phase, texteDuree(mesure));
    if (modele) {
        const double ecart = mesure - *modele;
        // The plus is added by hand because the locale writes a sign only for negative numbers. A
        // positive difference means that the measured phase came later than the model says.
        t += QStringLiteral(" ; modèle %1 ; écart %2%3 s")
                 .arg(texteDuree(*modele), ecart >= 0 ? QStringLiteral("+") : QString(),
                      locale.toString(ecart, 'f', 1));
    }
    return t;
}

// Returns the first prediction that matches, so the order of `predites` decides when several
// answer to the same phase name.
std::optional<double> tempsModele(const TraceCoupe& t, const QString& phase)
{
    for (const ArriveePhase& a : t.predites)
        if (repondA(a.phase, phase))
            return a.temps;
    return std::nullopt;
}

// Tabulates the delay every half degree from 0 to 180, so entry k stands for k * 0.5 degrees.
// distanceParSMoinsP depends on that spacing. A model without S waves leaves the table empty.
CourbeSMoinsP courbeSMoinsP(const ModeleExact& modele, double profondeurKm)
{
    CourbeSMoinsP c;
    c.profondeur = profondeurKm;
    if (!modeleAOndesS(modele))
        return c;
    std::vector<double> distances;
    for (int k = 0; k <= 360; ++k)
        distances.push_back(k * 0.5);
    const auto arrivees = arriveesPhases(modele, profondeurKm, distances, {QStringLiteral("P"), QStringLiteral("S")});
    c.delais.resize(distances.size());
    for (std::size_t k = 0; k < arrivees.size(); ++k) {
        const ArriveePhase* tp = premiereOndeDirecte(arrivees[k], Onde::P);
        const ArriveePhase* ts = premiereOndeDirecte(arrivees[k], Onde::S);
        // Where either direct wave is missing the entry stays empty rather than zero, which marks
        // a hole in the curve.
        if (tp && ts)
            c.delais[k] = ts->temps - tp->temps;
    }
    return c;
}

// Walks the curve outwards from 0 degrees and returns the first distance where it rises through
// the delay. If the curve does not reach the delay, or jumps over it across a hole, there is no
// answer.
std::optional<double> distanceParSMoinsP(const CourbeSMoinsP& courbe, double delai)
{
    if (!(delai > 0))
        return std::nullopt;
    double avant = 0;
    bool aAvant = false;
    for (std::size_t k = 0; k < courbe.delais.size(); ++k) {
        // Forgetting the previous point prevents interpolation across a hole, where no delay is
        // known.
        if (!courbe.delais[k]) {
            aAvant = false;
            continue;
        }
        const double sp = *courbe.delais[k];
        if (sp == delai)
            return 0.5 * static_cast<double>(k);
        // With 100 s at entry 20 and 110 s at entry 21, a delay of 104 s gives 10 + 0.5 * 0.4 =
        // 10.2 degrees.
        if (aAvant && avant < delai && sp > delai)
            return 0.5 * static_cast<double>(k - 1) + 0.5 * (delai - avant) / (sp - avant);
        avant = sp;
        aAvant = true;
    }
    return std::nullopt;
}

std::optional<double> distanceParSMoinsP(const ModeleExact& modele, double profondeurKm, double delai)
{
    // Tested before the curve is built, which takes 361 distances. To look up several delays at
    // one depth, build the curve once and use the other overload.
    if (!modeleAOndesS(modele) || !(delai > 0))
        return std::nullopt;
    return distanceParSMoinsP(courbeSMoinsP(modele, profondeurKm), delai);
}

// Writes one row per pick, with the separator and number format of the locale. Picks whose trace
// index is out of range are left out, as in the drawing.
QByteArray csvPointes(const DonneesCoupe& d, const QLocale& locale)
{
    const FormatCsv csv(locale);
    const QChar sep = csv.separateur;
    auto n = [&csv](double v, int decimales) { return csv.nombre(v, decimales); };
    const QString fin = QStringLiteral("\r\n");
    QString texte = QStringList{QStringLiteral("Station"), QStringLiteral("Distance (°)"),
                                QStringLiteral("Phase"), QStringLiteral("Temps mesuré (s)"),
                                QStringLiteral("Temps du modèle (s)"), QStringLiteral("Écart (s)"),
                                QStringLiteral("Temps UTC")}
                        .join(sep)
                    + fin;
    for (const Pointe& p : d.pointes) {
        if (p.trace < 0 || p.trace >= static_cast<int>(d.traces.size()))
            continue;
        const TraceCoupe& t = d.traces[static_cast<std::size_t>(p.trace)];
        const auto modele = tempsModele(t, p.phase);
        // Without an event, a distance or a time after the origin would be made up.
        const bool place = !d.zeroUTC;
        // Cells without a value stay empty but keep their separators, so the columns stay aligned.
        // The UTC time is written in both cases, since adding the trace's own origin turns the
        // relative time back into an instant.
        texte += champCsv(t.station, sep) + sep + (place ? n(t.distance, 2) : QString()) + sep + p.phase + sep
                 + (place ? n(p.temps, 2) : QString()) + sep + (place && modele ? n(*modele, 2) : QString()) + sep
                 + (place && modele ? n(p.temps - *modele, 2) : QString()) + sep + texteIsoUTC(t.origine + p.temps)
                 + fin;
    }
    return csv.octets(texte);
}

} // namespace vellaro
