#include "cli/args.h"
#include "cli/commands.h"
#include "cli/entrees.h"
#include "core/globe/faisceaurais.h"
#include "core/globe/reglagesglobe.h"
#include "core/model/fichiers.h"
#include "core/model/modeles.h"
#include "core/model/reference.h"

#include <cstdio>

using namespace vellaro;

const std::set<std::string> cli::kOptionsTraveltimes = {"--model", "--rays"};

int cli::litModeleEtRais(const cli::Options& options, ModeleChoisi& choix)
{
    choix.rays = kNbTraceDepart;
    if (const auto text = options.get("--rays")) {
        const auto n = cli::litEntier(*text);
        if (!n || *n < 3 || *n > 20001)
            return cli::valeurInvalide("--rays", *text);
        choix.rays = static_cast<int>(*n);
    }

    // The same start-up tables as the main window: row 0 reference, row 1 uniform.
    TableV reference{};
    installeModelesUsuels(Modeles, reference, choix.entre, kNNoyau, kCeler0);
    const std::string model = options.get("--model").value_or("reference");
    choix.Modele = 1;
    if (model == "reference") {
        choix.Modele = 0;
    } else if (model != "uniform") {
        // A file goes into the entered row exactly as the window's "Charger" puts it.
        const ResultatFichier r = chargeFichierModele(QString::fromLocal8Bit(model.c_str()), choix.entre);
        if (!r) {
            std::fprintf(stderr, "%s\n", r.message.toLocal8Bit().constData());
            return cli::kRefuse;
        }
        choix.Modele = ligneTracee(choix.Modele, choix.entre);
    }
    const TableV& table = choix.Modele == 0 ? reference : choix.entre;
    if (!tableTracable(table)) {
        std::fprintf(stderr, "%s\n", kMessageCeleriteImpossible);
        return cli::kRefuse;
    }
    return cli::kOk;
}

int commandeTraveltimes(int argc, char* argv[])
{
    const auto options = cli::litOptions(argc, argv, cli::kOptionsTraveltimes);
    if (!options)
        return cli::kMauvaisArguments;
    cli::ModeleChoisi choix;
    if (const int code = cli::litModeleEtRais(*options, choix); code != cli::kOk)
        return code;
    const int rays = choix.rays;
    const TableV table = choix.Modele == 0 ? tableReference(kNNoyau) : choix.entre;

    const std::vector<std::int32_t> temps = tempsParcours(table, rays);
    std::printf("distance_deg,time_s\n");
    for (std::size_t d = 0; d < temps.size(); ++d)
        std::printf("%zu,%d\n", d, temps[d]);
    return cli::kOk;
}
