/*
 * Measures the cost per ray step of the LVZ fan, first computed alone, then computed and drawn.
 * benchFaisceauLvz builds the profile and the geometry once and hands them to nsParPas, which
 * makes three runs in one mode and keeps the lowest figure. Both calls write their step count to
 * the same MesureBench before it is printed.
 */
#include "bench.h"

#include "core/lvz/faisceaulvz.h"
#include "core/lvz/profil.h"
#include "core/lvz/reglageslvz.h"
#include "core/lvz/surface.h"
#include "core/raster/traceur.h"

#include <algorithm>

using namespace vellaro;

namespace {

// Best of a few runs, in ns per ray step, of the whole fan at the start settings.
double nsParPas(const std::vector<float>& V, const GeometrieLvz& g, bool dessin,
                std::int64_t& pas)
{
    double meilleur = 1e300;
    for (int essai = 0; essai < 3; ++essai) {
        // Each run gets a new picture, and its globe is drawn before the clock starts: only the
        // fan and the focus symbol count as drawing.
        QImage bitmap;
        if (dessin)
            traceGlobeLvz(bitmap, g);
        const std::int64_t debut = maintenantNs();
        FaisceauLvz faisceau(V, g, kPlageFoyerLvz.depart, kPlageNbRaisLvz.max);
        if (dessin) {
            TraceurLignes traceur(bitmap);
            acheveEnTracant(faisceau, traceur);
            traceSymboleFoyer(bitmap, faisceau.Foyer);
        } else {
            faisceau.acheve();
        }
        const std::int64_t duree = maintenantNs() - debut;
        pas = faisceau.nombrePas();
        meilleur = std::min(meilleur, double(duree) / double(pas));
    }
    return meilleur;
}

} // namespace

void benchFaisceauLvz()
{
    const std::vector<float> V = calculeProfilLvz(kPlageDeltaV.depart, kPlageProfLvz.depart);
    const GeometrieLvz g = calculeGeometrieLvz(kLargeurSurfGlobe, kHauteurSurfGlobe);
    MesureBench m;
    m.nom = "lvz fan, 2000 rays";
    m.nsParPasSansTrace = nsParPas(V, g, false, m.pas);
    m.nsParPasAvecTrace = nsParPas(V, g, true, m.pas);
    afficheMesure(m);
}
