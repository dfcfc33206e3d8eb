#include "ui/main/form1.h"
#include "core/model/modeles.h"
#include "core/model/ondess.h"
#include "core/model/reference.h"

void TForm1::ChargeModeleUsuel()
{
    vellaro::installeModelesUsuels(Magasin, V[0], V[1], NNoyau, Celer0);
    OndesS.VS[0] = vellaro::tableSReference(NNoyau);
    // The start-up entered row is the uniform model, whose points carry S.
    fixeTableS1(vellaro::tableSDepuisPoints(vellaro::modeleUniforme()));
}
