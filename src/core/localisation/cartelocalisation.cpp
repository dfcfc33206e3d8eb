#include "core/localisation/cartelocalisation.h"

#include "core/sismo/coupe.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace vellaro {

namespace {

// One colour per station's circle, told apart on a projector.
const QColor kCouleurs[] = {QColor(0, 114, 178), QColor(213, 94, 0),  QColor(0, 158, 115),
                            QColor(204, 121, 167), QColor(86, 180, 233), QColor(230, 159, 0),
                            QColor(120, 60, 160), QColor(90, 90, 90)};

} // namespace

QString texteLatitude(double lat, const QLocale& l)
{
    return l.toString(std::abs(lat), 'f', 2) + QStringLiteral("° ") + (lat < 0 ? QStringLiteral("S") : QStringLiteral("N"));
}

QString texteLongitude(double lon, const QLocale& l)
{
    return l.toString(std::abs(lon), 'f', 2) + QStringLiteral("° ") + (lon < 0 ? QStringLiteral("O") : QStringLiteral("E"));
}

QString texteInstantUtc(double instant, const QLocale& l)
{
    // Rounded to the tenth once, so that the date and the clock agree at midnight.
    const double dixieme = std::round(instant * 10) / 10;
    return texteIsoUTC(dixieme).left(10) + QLatin1Char(' ') + texteHeureUTC(dixieme, 1, l) + QStringLiteral(" UTC");
}

double ecartAuCatalogueKm(PointGeo localise, PointGeo catalogue)
{
    return kmDeDegres(distanceAzimut(geocentrique(localise), geocentrique(catalogue)).distance);
}

DonneesCarte donneesCarteLocalisation(const EtatLocalisation& e, const VueCarte& vue, const QLocale& l)
{
    DonneesCarte d;
    d.vue = vue;
    for (const PointeLocalisation& p : e.pointes)
        if (std::none_of(d.stations.begin(), d.stations.end(),
                         [&p](const StationCarte& s) { return s.code == p.station; }))
            d.stations.push_back({p.station, p.position});
    std::size_t k = 0;
    for (const CercleStation& c : e.cercles) {
        const QColor couleur = kCouleurs[k++ % std::size(kCouleurs)];
        if (!c.rayon)
            continue;
        CercleCarte cercle;
        cercle.centre = c.position;
        cercle.rayon = *c.rayon;
        if (c.rayonMin && c.rayonMax)
            cercle.bande = (*c.rayonMax - *c.rayonMin) / 2;
        cercle.couleur = couleur;
        d.cercles.push_back(cercle);
    }
    d.essai = e.essai;
    if (const auto& s = e.solution) {
        d.epicentre = s->epicentre;
        d.region = s->region;
        d.legende << QStringLiteral("Épicentre calculé : %1 %2, foyer à %3 km")
                         .arg(texteLatitude(s->epicentre.latitude, l), texteLongitude(s->epicentre.longitude, l))
                         .arg(l.toString(s->profondeur, 'f', 0))
                  << QStringLiteral("Origine : %1 ; écart quadratique moyen %2 s")
                         .arg(texteInstantUtc(s->origine, l), l.toString(s->rms, 'f', 2));
        if (e.catalogue) {
            d.catalogue = e.catalogue;
            d.legende << QStringLiteral("Épicentre du catalogue à %1 km")
                             .arg(l.toString(ecartAuCatalogueKm(s->epicentre, *e.catalogue), 'f', 0));
        }
    }
    if (!e.nomModele.isEmpty())
        d.legende << QStringLiteral("Modèle : %1").arg(e.nomModele);
    return d;
}

VueCarte vueLocalisation(const EtatLocalisation& e)
{
    std::vector<PointGeo> points;
    for (const PointeLocalisation& p : e.pointes)
        points.push_back(p.position);
    if (e.solution)
        points.push_back(e.solution->epicentre);
    return vueEnglobante(points);
}

} // namespace vellaro
