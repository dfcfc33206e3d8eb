// miniSEED bytes, through libmseed.

#include "verifie.h"

// Parses the bytes as miniSEED and, when the reader accepts them, puts each record through
// verifieEnregistrement.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t taille)
{
    std::vector<vellaro::Enregistrement> enrs;
    if (vellaro::litMiniSeedOctets(fuzz::octets(data, taille), QStringLiteral("f.mseed"), enrs))
        for (const vellaro::Enregistrement& e : enrs)
            fuzz::verifieEnregistrement(e);
    return 0;
}
