#include "bench.h"

#include "core/globe/faisceaurais.h"
#include "core/model/reference.h"
#include "core/raster/traceur.h"

#include <numbers>

using namespace vellaro;

namespace {

// One whole fan, drawn as the main window draws it, or not drawn.
std::int64_t unFaisceau(const TableV& table, int NbTrace, QImage* bitmap)
{
    const SectionGeometrie g = geometrieSection(500, 500, 20, 6370);
    FaisceauRais f(NbTrace, std::numbers::pi / 2, std::numbers::pi / 4, 6370, 5, table[0], g);
    if (bitmap) {
        TraceurLignes traceur(*bitmap);
        acheveEnTracant(f, traceur, table);
    } else {
        while (!f.termine())
            f.avance(table);
    }
    return f.pasEffectues();
}

} // namespace

void benchFaisceauPrincipal()
{
    const TableV table = tableReference(119);
    for (int NbTrace : {201, 2001}) {
        MesureBench m;
        m.nom = "main fan, " + std::to_string(NbTrace) + " rays";
        QImage bitmap;
        traceSphere(bitmap, 500, 500, 20, 6370);
        mesureAlternee(m, 5, [&](bool dessin, std::int64_t& pas) {
            const std::int64_t t0 = maintenantNs();
            pas = unFaisceau(table, NbTrace, dessin ? &bitmap : nullptr);
            return maintenantNs() - t0;
        });
        afficheMesure(m);
    }
}
