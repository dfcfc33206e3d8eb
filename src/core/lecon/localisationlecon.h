#pragma once

// The lesson's picks as the locator takes them: one P and one S per station,
// at the station's coordinates, and the catalogue's epicentre to compare with.

#include "core/lecon/lecon.h"
#include "core/localisation/localisation.h"

#include <QStringList>
#include <optional>
#include <vector>

namespace vellaro {

// The picks of records whose station is situated (by the file or the station
// file); several components of one station give it one P and one S, the
// earliest of each. The stations without coordinates go to `sansPosition`.
std::vector<PointeLocalisation> pointesALocaliser(const Lecon& lecon, QStringList* sansPosition = nullptr);

// The true epicentre as the records or the event dialog give it, geographic.
std::optional<PointGeo> epicentreCatalogue(const Lecon& lecon);

// The focus depth to start from: the records' or the event's, else 10 km.
double profondeurProposee(const Lecon& lecon);

} // namespace vellaro
