/*
 * Gives the graph's drawing, model-choice and mouse handlers empty bodies, so calling them changes
 * neither graph nor model.
 */
#include "app/form1.h"

void TForm1::TraceFondGraphe() {}
void TForm1::RetraceModele() {}
void TForm1::legrapheClick() {}
void TForm1::ModusuClick() {}
void TForm1::ModUtiClick() {}
void TForm1::DefModClick() {}
void TForm1::BOKModClick() {}
void TForm1::grapheMouseDown(Qt::MouseButton, int, int) {}
void TForm1::grapheMouseMove(Qt::MouseButtons, int, int) {}
void TForm1::grapheMouseLeave() {}
