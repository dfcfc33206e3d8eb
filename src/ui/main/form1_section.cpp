// The globe's picture: the section and the marks drawn step by step, each step
// kept so that the picture can be drawn again at another scale.

#include "ui/main/form1.h"
#include "core/globe/section.h"
#include "core/raster/draw.h"

using namespace vellaro;

void TForm1::ajouteEtapeGlobe(EtapeGlobe etape)
{
    etape(globe->bitmap());
    RecetteGlobe.push_back(std::move(etape));
    globe->update();
}

QImage TForm1::imageGlobe(double echelle) const
{
    QImage image = makeBitmap(kCoteGlobe, kCoteGlobe, 0xFF000000, echelle);
    for (const EtapeGlobe& etape : RecetteGlobe)
        etape(image);
    return image;
}

void TForm1::TraceSphere()
{
    const int cote = kCoteGlobe, marge = Section.MargeHDessin, RT = Section.RT;
    static_cast<SectionGeometrie&>(Section) = geometrieSection(cote, cote, marge, RT);
    RecetteGlobe.clear();
    globe->bitmap() = makeBitmap(cote, cote, 0xFF000000, globe->echelle());
    ajouteEtapeGlobe([cote, marge, RT](QImage& b) {
        dessineSphere(b, cote, cote, marge, RT, b.devicePixelRatio());
    });
}

void TForm1::ZoneOmbre()
{
    ajouteEtapeGlobe([g = static_cast<const SectionGeometrie&>(Section)](QImage& b) {
        dessineZoneOmbre(b, g);
    });
}
