// The world map file: shapes of delta-encoded points behind a small header.

#include "core/localisation/cotes.h"
#include "verifie.h"

#include <cmath>

// Feeds the raw bytes to analyseCotes and aborts unless each point of the resulting map is finite
// and has a squared length within 1e-6 of 1.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t taille)
{
    vellaro::Cotes cotes;
    const vellaro::ResultatFichier r = vellaro::analyseCotes(fuzz::octets(data, taille), QStringLiteral("monde.bin"), cotes);
    // The map starts empty, so finding it empty after a refusal shows nothing was half loaded.
    fuzz::exige(r.reussi || (!r.message.isEmpty() && cotes.vide()), "refus expliqué, carte inchangée");
    for (const vellaro::FormeCotes& f : cotes.formes)
        for (const vellaro::Vecteur3& v : f.points)
            fuzz::exige(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z)
                            && std::abs(v.x * v.x + v.y * v.y + v.z * v.z - 1) < 1e-6,
                        "points sur la sphère");
    return 0;
}
