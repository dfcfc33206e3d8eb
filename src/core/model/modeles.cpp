#include "core/model/modeles.h"

namespace vellaro {

std::vector<ModeleCeler> Modeles;
std::int32_t NumModeleCourant = 0;

float VitesseP(std::int32_t NumModele, std::int32_t Profondeur)
{
    if (NumModele < 0 || static_cast<std::size_t>(NumModele) >= Modeles.size())
        return -1.0f;
    const ModeleCeler& p = Modeles[static_cast<std::size_t>(NumModele)];
    float result = -1.0f;
    for (std::size_t k = 0; k + 1 < p.size(); ++k) {
        if (p[k].Prof <= Profondeur && p[k + 1].Prof > Profondeur) {
            // Extended precision, then one rounding to a 32-bit float.
            const long double v0 = p[k].VitP;
            const long double v1 = p[k + 1].VitP;
            const long double d = static_cast<long double>(Profondeur) - p[k].Prof;
            const long double span = static_cast<long double>(p[k + 1].Prof) - p[k].Prof;
            result = static_cast<float>(v0 + (v1 - v0) * d / span);
            break;
        }
    }
    // A depth that no pair brackets (above the first point or at or below the
    // last one) takes the last point's velocity.
    if (result == -1.0f && !p.empty())
        result = p.back().VitP;
    return result;
}

} // namespace vellaro
