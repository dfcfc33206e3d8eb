#pragma once

// The program's windows, created by the application shell at start-up (the
// print layout window on first use). Windows reach one another only through
// this registry, never through each other's fields.

class TForm1;
class TFMoho;
class TInfo_b;
class TFormDetSurf;
class TAPropos;
class TFgestimp;
class TFHodochrone;
class QWidget;
class TFSismogrammes;
class TFLocalisation;

namespace vellaro {

struct RegistreFenetres {
    TForm1* Form1 = nullptr;
    TFMoho* FMoho = nullptr;
    TInfo_b* Info_b = nullptr;
    TFormDetSurf* FormDetSurf = nullptr;
    TAPropos* APropos = nullptr;
    TFgestimp* Fgestimp = nullptr;
    TFHodochrone* FHodochrone = nullptr;
    // The main window as a plain widget, for the windows that stay above it.
    QWidget* Principale = nullptr;
    TFSismogrammes* FSismogrammes = nullptr;
    TFLocalisation* FLocalisation = nullptr;
};

// The registry of the running program.
RegistreFenetres& fenetres();

// True once the main window has accepted to close: every long drawing ends at
// its next pause. The state belongs to the application object, so a new
// application (a test, a render) starts open.
bool programmeEnFermeture();
void annonceFermeture(bool enFermeture = true);

} // namespace vellaro
