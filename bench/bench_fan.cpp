#include "bench.h"

#include "globe/faisceau.h"
#include "model/reference.h"
#include "raster/traceur.h"

#include <numbers>

using namespace vellaro;

namespace {

// One whole fan, drawn as the main window draws it, or not drawn.
std::int64_t unFaisceau(const TableV& table, int NbTrace, QImage* bitmap)
{
    const SectionGeometrie g = geometrieSection(500, 500, 20, 6370);
    FaisceauRais f(NbTrace, std::numbers::pi / 2, std::numbers::pi / 4, 6370, 5, table[0], g);
    QImage inutilise;
    TraceurLignes traceur(bitmap ? *bitmap : inutilise);
    SegmentRai s;
    while (!f.termine())
        for (int i = 0; i < NbTrace; ++i)
            if (f.visite(i, table, s) && bitmap)
                traceur.ligne(s.x1, s.y1, s.x2, s.y2, 0xFFFF0000, true);
    return f.pasEffectues();
}

double nsParPas(const TableV& table, int NbTrace, bool dessin, std::int64_t& pas)
{
    QImage bitmap;
    traceSphere(bitmap, 500, 500, 20, 6370);
    double meilleur = 0;
    for (int essai = 0; essai < 3; ++essai) {
        const std::int64_t t0 = maintenantNs();
        pas = unFaisceau(table, NbTrace, dessin ? &bitmap : nullptr);
        const double ns = double(maintenantNs() - t0) / double(pas);
        if (essai == 0 || ns < meilleur)
            meilleur = ns;
    }
    return meilleur;
}

} // namespace

void benchFaisceauPrincipal()
{
    const TableV table = tableReference(119);
    for (int NbTrace : {201, 2001}) {
        MesureBench m;
        m.nom = "main fan, " + std::to_string(NbTrace) + " rays";
        m.nsParPasSansTrace = nsParPas(table, NbTrace, false, m.pas);
        m.nsParPasAvecTrace = nsParPas(table, NbTrace, true, m.pas);
        afficheMesure(m);
    }
}
