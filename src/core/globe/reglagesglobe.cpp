/*
 * Sizes the main section from the shared constants: a 500-pixel view with 20-pixel margins gives a
 * 230-pixel Earth radius.
 */
#include "core/globe/reglagesglobe.h"

namespace vellaro {

SectionGeometrie geometrieSectionPrincipale()
{
    return geometrieSection(kCoteGlobe, kCoteGlobe, kMargeGlobe, kRT);
}

const char kMessageCeleriteImpossible[] =
    "Le modèle contient une célérité impossible (nulle, négative, non définie, ou hors de 0,1 à "
    "1000 km/s) : les rais ne peuvent pas être tracés.";

} // namespace vellaro
