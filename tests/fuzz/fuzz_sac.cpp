// SAC bytes, either byte order.

#include "verifie.h"

// Parses the bytes as one SAC record and checks it only if accepted.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t taille)
{
    vellaro::Enregistrement e;
    if (vellaro::litSacOctets(fuzz::octets(data, taille), QStringLiteral("f.sac"), e))
        fuzz::verifieEnregistrement(e);
    return 0;
}
