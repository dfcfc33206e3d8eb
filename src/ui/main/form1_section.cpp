#include "ui/main/form1.h"
#include "core/globe/section.h"

void TForm1::TraceSphere()
{
    static_cast<vellaro::SectionGeometrie&>(Section) = vellaro::dessineSphere(
        globe->bitmap(), globe->width(), globe->height(), Section.MargeHDessin, Section.RT);
    globe->update();
}

void TForm1::ZoneOmbre()
{
    vellaro::dessineZoneOmbre(globe->bitmap(), Section);
    globe->update();
}
