/*
 * Looks models up by number, for an interpolated P velocity or for the current model.
 */
#include "core/model/modeles.h"

#include "core/model/ondess.h"

namespace vellaro {

float MagasinModeles::VitesseP(std::int32_t NumModele, std::int32_t Profondeur) const
{
    if (NumModele < 0 || static_cast<std::size_t>(NumModele) >= Modeles.size())
        return -1.0f;
    return interpoleCeler(Modeles[static_cast<std::size_t>(NumModele)], Profondeur, &TCeler::VitP);
}

const ModeleCeler& MagasinModeles::courant() const
{
    // at() throws std::out_of_range when the store is empty.
    return Modeles.at(static_cast<std::size_t>(NumModeleCourant));
}

} // namespace vellaro
