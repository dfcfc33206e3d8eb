// libFuzzer target for the readers of outside data: SAC and miniSEED bytes,
// the station file and the typed event. The first byte picks the reader.

#include "core/sismo/enregistrement.h"
#include "core/sismo/stations.h"

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

using namespace vellaro;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t taille)
{
    if (taille == 0)
        return 0;
    const QByteArray octets(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(taille - 1));
    switch (data[0] % 4) {
    case 0: {
        Enregistrement e;
        litSacOctets(octets, QStringLiteral("f.sac"), e);
        break;
    }
    case 1: {
        std::vector<Enregistrement> enrs;
        litMiniSeedOctets(octets, QStringLiteral("f.mseed"), enrs);
        break;
    }
    case 2: {
        std::vector<Station> stations;
        analyseStations(QString::fromUtf8(octets), stations);
        break;
    }
    default: {
        const QString texte = QString::fromUtf8(octets);
        analyseOrigine(texte);
        QString erreur;
        analyseEvenement(texte, &erreur);
        break;
    }
    }
    return 0;
}
