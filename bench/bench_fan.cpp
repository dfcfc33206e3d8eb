#include "bench.h"

#include "core/globe/faisceaurais.h"
#include "core/globe/reglagesglobe.h"
#include "core/model/reference.h"
#include "core/raster/etatvectoriel.h"
#include "core/raster/traceur.h"

using namespace vellaro;

namespace {

// One whole fan, drawn as the main window draws it, or not drawn.
std::int64_t unFaisceau(const TableV& table, int NbTrace, QImage* bitmap)
{
    FaisceauRais f(NbTrace, kZ0, kA0, kRT, kDR, table[0], geometrieSectionPrincipale());
    // The section was just drawn with QPainter: enter as the window enters.
    entreeCalcul();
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
    const TableV table = tableReference(kNNoyau);
    // Scale 2: the globe of a HiDPI screen or of a board, four device pixels
    // per design pixel to draw into.
    const struct {
        int NbTrace;
        int echelle;
    } cas[] = {{201, 1}, {2001, 1}, {2001, 2}};
    for (const auto [NbTrace, echelle] : cas) {
        MesureBench m;
        m.nom = "main fan, " + std::to_string(NbTrace) + " rays";
        if (echelle != 1)
            m.nom += ", scale " + std::to_string(echelle);
        QImage bitmap;
        dessineSphere(bitmap, kCoteGlobe, kCoteGlobe, kMargeGlobe, kRT, echelle);
        mesureAlternee(m, 5, [&](bool dessin, std::int64_t& pas) {
            const std::int64_t t0 = maintenantNs();
            pas = unFaisceau(table, NbTrace, dessin ? &bitmap : nullptr);
            return maintenantNs() - t0;
        });
        afficheMesure(m);
    }
}
