/*
 * Builds point models from sampled tables or Earth model files, checks them, finds the depths of
 * their core shells, and reduces the computed arrivals to one first P arrival per whole degree.
 * The velocity searches run only on a model that modeleExactUtilisable accepts, because their
 * loops have no other guard against bad values. The curve leaves the ray work to arriveesPhases
 * and keeps the front arrival of each distance.
 */
#include "core/globe/courbeexacte.h"

#include "core/globe/phases.h"
#include "core/model/celerites.h"
#include "core/model/ondess.h"
#include "core/model/reference.h"
#include "core/raster/etatvectoriel.h"

#include <algorithm>
#include <cmath>

namespace vellaro {

bool modeleExactUtilisable(const ModeleExact& modele)
{
    // Written as !(rayon > 0) so that a NaN radius is refused too; infinity needs the separate
    // test.
    if (modele.points.empty() || !(modele.rayon > 0) || !std::isfinite(modele.rayon))
        return false;
    // Starts below any valid depth so that the first point passes. Equal depths pass as well,
    // since they stand for a velocity jump.
    double precedente = -1;
    for (const PointTerre& p : modele.points) {
        if (!std::isfinite(p.profondeur) || !celeriteValide(p.celeriteP, Onde::P)
            || !celeriteLueAdmise(p.celeriteS, Onde::S) || p.profondeur < 0
            || p.profondeur < precedente)
            return false;
        precedente = p.profondeur;
    }
    return true;
}

LimitesNoyau calculeLimitesNoyau(const ModeleExact& modele)
{
    LimitesNoyau limites;
    // The searches below rely on positive velocities to stay inside the points.
    if (!modeleExactUtilisable(modele))
        return limites;
    const auto& pts = modele.points;
    // Start value and threshold in one: a ratio must be 0.8 or less to count, then at least as low
    // as the best so far. A fall from 13 to 8 km/s gives 0.62 and passes. With a radius of 6370
    // km, only pairs whose upper point lies at 1592.5 km or deeper are considered.
    double chuteMax = 0.8;
    std::size_t paireNoyau = 0;
    for (std::size_t k = 0; k + 1 < pts.size(); ++k) {
        const double rapport = pts[k + 1].celeriteP / pts[k].celeriteP;
        if (rapport <= chuteMax && pts[k].profondeur >= modele.rayon / 4) {
            chuteMax = rapport;
            paireNoyau = k + 1;
            limites.noyauExterne = pts[k + 1].profondeur;
        }
    }
    if (limites.noyauExterne < 0)
        return limites;
    // The inner-core boundary of a sampled table is a steep rise over a few
    // samples rather than a jump, hence windows of up to 150 km.
    double hausseMax = 1.04;
    // Starts at the lower point of the core pair, so the drop itself is left out of the rise.
    for (std::size_t k = paireNoyau; k + 1 < pts.size(); ++k) {
        std::size_t fin = k + 1;
        // The window holds at least the next point, however far it lies. In a table with a point
        // each 25.48 km it spans five steps, 127.4 km, as a sixth would pass 150 km.
        while (fin + 1 < pts.size() && pts[fin + 1].profondeur <= pts[k].profondeur + 150)
            ++fin;
        const double rapport = pts[fin].celeriteP / pts[k].celeriteP;
        if (rapport < hausseMax)
            continue;
        hausseMax = rapport;
        const double milieu = 0.5 * (pts[k].celeriteP + pts[fin].celeriteP);
        std::size_t m = k + 1;
        // Needs no bound: the velocity at fin is at least 4 % above that at k, hence above the
        // middle, and stops the loop. With 10, 10.2, 10.8 and 11 km/s the middle is 10.5, m stops
        // at 10.8, and the boundary is the depth of the 10.2 point.
        while (pts[m].celeriteP < milieu)
            ++m;
        limites.noyauInterne = pts[m - 1].profondeur;
    }
    return limites;
}

CourbeExacte calculeCourbeExacte(const ModeleExact& modele)
{
    // Called from windows right after QPainter work.
    entreeCalcul();
    CourbeExacte courbe{};
    // A refused model gives the blank curve, with -1 as the time at each degree, 0 included.
    if (!refusPhases(modele, 0).isEmpty())
        return courbe;
    std::vector<double> degres;
    for (std::size_t d = 0; d < courbe.size(); ++d)
        degres.push_back(static_cast<double>(d));
    const auto arrivees = arriveesPhases(
        modele, 0, degres, {QStringLiteral("P"), QStringLiteral("PKP"), QStringLiteral("PKIKP")});
    for (std::size_t d = 1; d < courbe.size(); ++d) {
        if (arrivees[d].empty())
            continue;
        const ArriveePhase& premiere = arrivees[d].front();
        // PKP is matched by its beginning so that branches such as PKPbc count as PKP; the
        // branch's full name is kept beside the type.
        const TypePhase phase = premiere.phase == QLatin1String("PKIKP")    ? TypePhase::PKIKP
                                : premiere.phase.startsWith(QLatin1String("PKP")) ? TypePhase::PKP
                                                                                 : TypePhase::P;
        courbe[d] = {premiere.temps, phase, premiere.phase};
    }
    // Set by hand after the loop, which starts at 1: at distance 0 a surface focus and its
    // receiver coincide, so the time is zero.
    courbe[0] = {0.0, TypePhase::P, QStringLiteral("P")};
    return courbe;
}

ModeleExact modeleDepuisTable(const TableV& table, const TableV* tableS)
{
    ModeleExact modele;
    modele.rayon = kRT;
    // Sample i lies at i × 25.48 km for a radius of 6370 km, so sample 250 falls on the centre.
    // Without an S table each point gets -1, meaning unknown, not the 0 of a liquid.
    for (std::size_t i = 0; i < table.size(); ++i)
        modele.points.push_back({static_cast<double>(i) * modele.rayon / 250.0, table[i],
                                 tableS ? (*tableS)[i] : -1.0});
    return modele;
}

ModeleExact modeleExactReference()
{
    // A local is enough here: modeleDepuisTable copies the velocities out and keeps no pointer.
    const TableV s = tableSReference(kNNoyau);
    return modeleDepuisTable(tableReference(kNNoyau), &s);
}

ModeleExact modeleDepuisTerre(const ModeleTerre& terre)
{
    ModeleExact modele;
    modele.rayon = terre.rayon();
    // Any negative S velocity becomes exactly -1, the mark for "none given", while 0 is kept for a
    // liquid.
    for (const PointModeleTerre& p : terre.points)
        modele.points.push_back({p.profondeur, p.celeriteP, p.celeriteS >= 0 ? p.celeriteS : -1.0});
    return modele;
}

QString nomPhase(TypePhase phase)
{
    switch (phase) {
    case TypePhase::P:
        return QStringLiteral("P");
    case TypePhase::PKP:
        return QStringLiteral("PKP");
    case TypePhase::PKIKP:
        return QStringLiteral("PKIKP");
    case TypePhase::Aucune:
        break;
    }
    return QStringLiteral("-");
}

} // namespace vellaro
