// The teacher's station file, as text.

#include "core/sismo/stations.h"
#include "verifie.h"

// Parses the bytes as UTF-8 station text; a refusal ends the run, while success must give at least
// one station.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t taille)
{
    std::vector<vellaro::Station> stations;
    if (!vellaro::analyseStations(QString::fromUtf8(fuzz::octets(data, taille)), stations))
        return 0;
    fuzz::exige(!stations.empty(), "au moins une station");
    // Longitudes may run from -180 to 360, so 190 passes.
    for (const vellaro::Station& s : stations)
        fuzz::exige(!s.nom.isEmpty() && std::abs(s.latitude) <= 90 && s.longitude >= -180 && s.longitude <= 360,
                    "station nommée, dans les bornes");
    return 0;
}
