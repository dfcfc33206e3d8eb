#include "ui/main/form1.h"
#include "core/model/modeles.h"
#include "core/model/reference.h"

void TForm1::ChargeModeleUsuel()
{
    vellaro::installeModelesUsuels(vellaro::Modeles, V[0], V[1], NNoyau, Celer0);
}
