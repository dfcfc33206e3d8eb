#include "cli/args.h"
#include "cli/commands.h"
#include "globe/faisceau.h"
#include "model/fichiers.h"
#include "model/modeles.h"
#include "model/reference.h"

#include <cstdio>

using namespace vellaro;

int commandeTraveltimes(int argc, char* argv[])
{
    const auto options = cli::litOptions(argc, argv, {"--model", "--rays"});
    if (!options)
        return cli::kMauvaisArguments;

    int rays = 201;
    if (const auto text = options->get("--rays")) {
        const auto n = cli::litEntier(*text);
        if (!n || *n < 3 || *n > 20001)
            return cli::valeurInvalide("--rays", *text);
        rays = static_cast<int>(*n);
    }

    // The same start-up tables as the main window: row 0 reference, row 1 uniform.
    TableV reference{}, entre{};
    chargeModeleUsuel(Modeles, reference, entre, 119, 6.72);
    const std::string model = options->get("--model").value_or("reference");
    TableV table;
    if (model == "reference") {
        table = reference;
    } else if (model == "uniform") {
        table = entre;
    } else {
        // A file goes into the entered row exactly as the window's "Charger" puts it.
        table = entre;
        const ResultatFichier r = chargeFichierModele(QString::fromLocal8Bit(model.c_str()), table);
        if (!r) {
            std::fprintf(stderr, "%s\n", r.erreur.toLocal8Bit().constData());
            return cli::kRefuse;
        }
        // An empty table file leaves a row ending in 0, which the window
        // replaces by the reference row.
        if (table[250] == 0.0)
            table = reference;
    }
    if (!tableTracable(table)) {
        std::fprintf(stderr, "Le modèle contient une célérité impossible (nulle, négative ou "
                             "non définie) : les rais ne peuvent pas être tracés.\n");
        return cli::kRefuse;
    }

    const std::vector<std::int32_t> temps = tempsParcours(table, rays);
    std::printf("distance_deg,time_s\n");
    for (std::size_t d = 0; d < temps.size(); ++d)
        std::printf("%zu,%d\n", d, temps[d]);
    return cli::kOk;
}
