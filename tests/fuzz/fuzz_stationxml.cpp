// A station inventory in FDSN StationXML, as a data centre hands it out.

#include "core/sismo/stations.h"
#include "verifie.h"

// Parses the bytes as StationXML and aborts on a success without stations, a refusal without a
// message or more than 21 warnings.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t taille)
{
    std::vector<vellaro::Station> stations;
    QStringList avertissements;
    const vellaro::ResultatFichier r = vellaro::analyseStationXml(fuzz::octets(data, taille), stations, &avertissements);
    fuzz::exige(!r.reussi || !stations.empty(), "au moins une station");
    fuzz::exige(r.reussi || !r.message.isEmpty(), "refus expliqué");
    fuzz::exige(avertissements.size() <= 21, "avertissements bornés");
    // Longitude stops at 180 either way, so 190 fails here; a missing altitude passes, but a
    // present one must be finite.
    for (const vellaro::Station& s : stations)
        fuzz::exige(!s.nom.isEmpty() && std::abs(s.latitude) <= 90 && std::abs(s.longitude) <= 180
                        && fuzz::fini(s.altitude),
                    "station nommée, dans les bornes");
    return 0;
}
