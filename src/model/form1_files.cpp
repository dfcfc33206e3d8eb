#include "app/form1.h"

void TForm1::ChargerModClick() {}
void TForm1::SauveModClick() {}
