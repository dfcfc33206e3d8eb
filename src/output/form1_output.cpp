#include "app/form1.h"

void TForm1::CopierClick() {}
void TForm1::ImprimerClick() {}
