/*
 * Prepares what the locator needs from the lesson: arrival times with station coordinates, a
 * reference epicentre and a starting depth. Picks are resolved to records by identity, situated,
 * then merged by station and phase. The epicentre and depth come from the records first and fall
 * back on the lesson's event.
 */
#include "core/lecon/localisationlecon.h"

#include "core/sismo/seisme.h"

#include <algorithm>

namespace vellaro {

namespace {

// The file's coordinates count only as a pair; otherwise the first station of that name in the
// list is used, whatever its case.
std::optional<PointGeo> positionStation(const Lecon& lecon, const Enregistrement& e)
{
    if (e.latitudeStation && e.longitudeStation)
        return PointGeo{*e.latitudeStation, *e.longitudeStation};
    for (const Station& s : lecon.stations())
        if (s.nom.compare(e.station, Qt::CaseInsensitive) == 0)
            return PointGeo{s.latitude, s.longitude};
    return std::nullopt;
}

} // namespace

std::vector<PointeLocalisation> pointesALocaliser(const Lecon& lecon, QStringList* sansPosition)
{
    std::vector<PointeLocalisation> pointes;
    for (const PointeEleve& p : lecon.pointes()) {
        const auto indice = lecon.indiceDe(p.enregistrement);
        if (!indice || (p.phase != QLatin1String("P") && p.phase != QLatin1String("S")))
            continue;
        const Enregistrement& e = lecon.enregistrements()[*indice];
        const auto position = positionStation(lecon, e);
        if (!position) {
            if (sansPosition && !sansPosition->contains(e.station))
                *sansPosition << e.station;
            continue;
        }
        // The phase is exactly "P" or "S" here, so front() has a character to read.
        const char phase = p.phase.front().toLatin1();
        const auto meme = std::find_if(pointes.begin(), pointes.end(), [&](const PointeLocalisation& q) {
            return q.station == e.station && q.phase == phase;
        });
        if (meme == pointes.end())
            pointes.push_back({e.station, phase, p.instant, *position});
        else
            meme->instant = std::min(meme->instant, p.instant);
    }
    return pointes;
}

// Does not look at whether the event is hidden, so the comparison stays possible in that mode.
std::optional<PointGeo> epicentreCatalogue(const Lecon& lecon)
{
    const SeismeDesEnregistrements s = seismeDe(lecon.enregistrements());
    if (s.latitude && s.longitude)
        return PointGeo{*s.latitude, *s.longitude};
    // An adopted event is the pupil's own answer, not the catalogue's.
    if (lecon.evenement() && !lecon.evenementAdopte())
        return PointGeo{lecon.evenement()->latitude, lecon.evenement()->longitude};
    return std::nullopt;
}

double profondeurProposee(const Lecon& lecon)
{
    const SeismeDesEnregistrements s = seismeDe(lecon.enregistrements());
    if (s.profondeur)
        return std::clamp(*s.profondeur, 0.0, 700.0);
    if (lecon.evenement())
        return lecon.evenement()->profondeur;
    return 10;
}

} // namespace vellaro
