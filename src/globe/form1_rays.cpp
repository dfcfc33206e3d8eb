#include "app/form1.h"

void TForm1::TraceRais() {}
void TForm1::ClasseRais(std::vector<double>, std::vector<double>) {}
void TForm1::RaisClick() { TraceRais(); }
void TForm1::ScrollBar1Change() {}
void TForm1::BRetracerClick() {}
void TForm1::VitTraceChange() {}
