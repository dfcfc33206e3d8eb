#pragma once

// What the location map shows, the same for the window and the command
// line: the stations, their S - P circles with the pick-uncertainty band,
// the located epicentre with its region and legend, the catalogue's.

#include "core/localisation/carte.h"
#include "core/localisation/localisation.h"

#include <QLocale>
#include <optional>
#include <vector>

namespace vellaro {

struct EtatLocalisation {
    std::vector<PointeLocalisation> pointes;
    std::vector<CercleStation> cercles;
    std::optional<Localisation> solution;
    std::optional<PointGeo> catalogue;  // shown once there is a solution to hold it against
    std::optional<PointGeo> essai;
    QString nomModele;
};

DonneesCarte donneesCarteLocalisation(const EtatLocalisation& e, const VueCarte& vue,
                                      const QLocale& locale = QLocale());
// The view that holds the stations and the epicentre.
VueCarte vueLocalisation(const EtatLocalisation& e);

// "45,90° N", "6,60° E" (O for west, as French maps write it).
QString texteLatitude(double latitude, const QLocale& locale = QLocale());
QString texteLongitude(double longitude, const QLocale& locale = QLocale());
// "2003-05-05 15:50:08,5 UTC".
QString texteInstantUtc(double instant, const QLocale& locale = QLocale());
// The distance between the located and the catalogue epicentres, km.
double ecartAuCatalogueKm(PointGeo localise, PointGeo catalogue);

} // namespace vellaro
