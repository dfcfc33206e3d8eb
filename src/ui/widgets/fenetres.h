#pragma once

// The program's windows, created once at start-up (the print layout window on
// first use) and reachable from every window, as their menus need.

class TForm1;
class TFMoho;
class TInfo_b;
class TFormDetSurf;
class TAPropos;
class TFgestimp;
class TFHodochrone;

namespace vellaro {
extern TForm1* Form1;
extern TFMoho* FMoho;
extern TInfo_b* Info_b;
extern TFormDetSurf* FormDetSurf;
extern TAPropos* APropos;
extern TFgestimp* Fgestimp;
extern TFHodochrone* FHodochrone;
} // namespace vellaro
