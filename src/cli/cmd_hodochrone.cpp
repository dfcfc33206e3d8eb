#include "cli/args.h"
#include "cli/commands.h"
#include "cli/entrees.h"
#include "core/globe/courbeexacte.h"
#include "core/model/modeles.h"
#include "core/model/modeleterre.h"
#include "core/model/reference.h"

#include <cstdio>

using namespace vellaro;

int commandeHodochrone(int argc, char* argv[])
{
    const auto options = cli::litOptions(argc, argv, {"--model"});
    if (!options)
        return cli::kMauvaisArguments;

    // An Earth model keeps its own points; every other choice is the table
    // that `traveltimes` would trace.
    ModeleExact modele;
    const QString nom = QString::fromLocal8Bit(options->get("--model").value_or("").c_str());
    if (estModeleTerre(nom)) {
        ModeleTerre terre;
        TableV ligne{};
        const ResultatFichier r = chargeModeleTerre(nom, ligne, &terre);
        if (!r) {
            std::fprintf(stderr, "%s\n", r.message.toLocal8Bit().constData());
            return cli::kRefuse;
        }
        modele = modeleDepuisTerre(terre);
    } else {
        cli::ModeleChoisi choix;
        if (const int code = cli::litModeleEtRais(*options, choix); code != cli::kOk)
            return code;
        modele = modeleDepuisTable(choix.Modele == 0 ? tableReference(kNNoyau) : choix.entre);
    }

    const CourbeExacte courbe = calculeCourbeExacte(modele);
    std::printf("distance_deg,phase,time_s\n");
    for (std::size_t d = 0; d < courbe.size(); ++d) {
        const ArriveeExacte& a = courbe[d];
        if (a.temps < 0)
            std::printf("%zu,-,-1\n", d);
        else
            std::printf("%zu,%s,%.2f\n", d, nomPhase(a.phase).toLatin1().constData(), a.temps);
    }
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? cli::kOk : cli::kRefuse;
}
