#include "core/globe/reglagesglobe.h"

namespace vellaro {

SectionGeometrie geometrieSectionPrincipale()
{
    return geometrieSection(kCoteGlobe, kCoteGlobe, kMargeGlobe, kRT);
}

const char kMessageCeleriteImpossible[] =
    "Le modèle contient une célérité impossible (nulle, négative ou non définie) : les rais ne "
    "peuvent pas être tracés.";

} // namespace vellaro
