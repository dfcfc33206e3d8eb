#include "ui/main/form1.h"
#include "core/globe/section.h"

void TForm1::TraceSphere()
{
    const vellaro::SectionGeometrie g =
        vellaro::traceSphere(globe->bitmap(), globe->width(), globe->height(), MargeHDessin, RT);
    Rayon_Sphere = g.Rayon_Sphere;
    XCentreC = g.XCentreC;
    YCentreC = g.YCentreC;
    Ech = g.Ech;
    globe->update();
}

void TForm1::ZoneOmbre()
{
    vellaro::traceZoneOmbre(globe->bitmap(), {Rayon_Sphere, XCentreC, YCentreC, Ech});
    globe->update();
}
