#include "core/model/modeles.h"

#include "core/model/ondess.h"

namespace vellaro {

std::vector<ModeleCeler> Modeles;
std::int32_t NumModeleCourant = 0;

float VitesseP(std::int32_t NumModele, std::int32_t Profondeur)
{
    if (NumModele < 0 || static_cast<std::size_t>(NumModele) >= Modeles.size())
        return -1.0f;
    return interpoleCeler(Modeles[static_cast<std::size_t>(NumModele)], Profondeur, &TCeler::VitP);
}

} // namespace vellaro
