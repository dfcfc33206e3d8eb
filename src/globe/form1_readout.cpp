/*
 * Gives the globe's mouse and circle handlers empty bodies that change nothing.
 */
#include "app/form1.h"

void TForm1::globeMouseMove(Qt::MouseButtons, int, int) {}
void TForm1::globeMouseLeave() {}
void TForm1::CercleClick() {}
void TForm1::AfCercleClick() {}
void TForm1::MNvCercleClick() {}
void TForm1::MEffacerCerclesClick() {}
