// The pupils' picks: hand-written lines or the seismogram window's export.

#include "core/localisation/pointes.h"
#include "verifie.h"

// Decodes the bytes as UTF-8, parses them as picks and aborts if a refusal has no message or an
// accepted text gives no pick.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t taille)
{
    std::vector<vellaro::PointeLue> pointes;
    QStringList avertissements;
    const vellaro::ResultatFichier r =
        vellaro::analysePointes(QString::fromUtf8(fuzz::octets(data, taille)), pointes, &avertissements);
    fuzz::exige(r.reussi || !r.message.isEmpty(), "refus expliqué");
    if (!r)
        return 0;
    fuzz::exige(!pointes.empty(), "au moins un pointé");
    // A station like AB.CDE would fail: the name must hold no dot. Line numbers start at 1.
    for (const vellaro::PointeLue& p : pointes)
        fuzz::exige(!p.station.isEmpty() && !p.station.contains(u'.') && (p.phase == u"P" || p.phase == u"S")
                        && std::isfinite(p.instant) && p.ligne > 0,
                    "pointé nommé, daté, de phase P ou S");
    return 0;
}
