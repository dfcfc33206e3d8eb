/*
 * Hands the window's two velocity tables and related values to the model loader.
 */
#include "app/form1.h"
#include "model/modeles.h"
#include "model/reference.h"

void TForm1::ChargeModeleUsuel()
{
    vellaro::chargeModeleUsuel(vellaro::Modeles, V[0], V[1], NNoyau, Celer0);
}
