/*
 * Turns the model, ray count and wave options into a checked choice of velocity table, then prints
 * the travel times computed from it as CSV. litModeleEtRais fills a ModeleChoisi and refuses what
 * cannot be traced; tableTracee then picks the table from the row and the wave; tempsParcours does
 * the computing. The order matters: tableTracee may be called only once the choice is known to
 * hold an S table where it needs one. Refusals go to stderr, so stdout carries nothing but the
 * table.
 */
#include "cli/args.h"
#include "cli/commands.h"
#include "cli/entrees.h"
#include "core/globe/faisceaurais.h"
#include "core/globe/phases.h"
#include "core/globe/reglagesglobe.h"
#include "core/model/fichiers.h"
#include "core/model/modeles.h"
#include "core/model/modeleterre.h"
#include "core/model/ondess.h"
#include "core/model/reference.h"

#include <cstdio>

using namespace vellaro;

const std::set<std::string> cli::kOptionsTraveltimes = {"--model", "--rays"};
const std::set<std::string> cli::kOptionsOnde = {"--wave"};

// The reference tables are rebuilt at each call, while the entered row comes from the members. For
// an S wave on the entered row, entreS must hold a value, since it is dereferenced without a test;
// litModeleEtRais refuses that case before it calls this.
TableV cli::ModeleChoisi::tableTracee() const
{
    if (onde == Onde::S)
        return Modele == 0 ? tableSReference(kNNoyau) : *entreS;
    return Modele == 0 ? tableReference(kNNoyau) : entre;
}

int cli::litModeleEtRais(const cli::Options& options, ModeleChoisi& choix)
{
    choix.rays = kNbTraceDepart;
    if (const auto text = options.get("--rays")) {
        const auto n = cli::litEntier(*text);
        // Both bounds are accepted, 3 and 20001. The range is tested before the cast to int, so
        // the conversion cannot change the number.
        if (!n || *n < 3 || *n > 20001)
            return cli::valeurInvalide("--rays", *text);
        choix.rays = static_cast<int>(*n);
    }

    if (const auto onde = options.get("--wave")) {
        if (*onde != "P" && *onde != "S")
            return cli::valeurInvalide("--wave", *onde);
        choix.onde = *onde == "S" ? Onde::S : Onde::P;
    }

    // The same start-up tables as the main window: row 0 reference, row 1 uniform.
    TableV reference{};
    MagasinModeles modeles;
    // Fills both rows, the reference and choix.entre. The entered row is thus already the uniform
    // model, and "uniform" needs no branch of its own below.
    installeModelesUsuels(modeles, reference, choix.entre, kNNoyau, kCeler0);
    // The S table of the uniform row. A model file replaces it further down, with an empty value
    // if need be; otherwise an S wave would run through the uniform velocities under the file's
    // name.
    choix.entreS = tableSDepuisPoints(modeleUniforme());
    const std::string model = options.get("--model").value_or("reference");
    choix.Modele = 1;
    if (model == "reference") {
        choix.Modele = 0;
    } else if (model != "uniform") {
        // A file goes into the entered row exactly as the window's "Charger" puts it.
        const QString nom = QString::fromLocal8Bit(model.c_str());
        const ResultatFichier r = chargeFichierModele(modeles, nom, choix.entre);
        if (!r) {
            std::fprintf(stderr, "%s\n", r.message.toLocal8Bit().constData());
            return cli::kRefuse;
        }
        // An Earth model cut short is no Earth, though its sampling would
        // stretch its last velocity down to the centre.
        if (estModeleTerre(nom)) {
            ModeleTerre terre;
            if (litModeleTerre(nom, terre)) {
                const QString refus = refusPhases(modeleDepuisTerre(terre), 0);
                if (!refus.isEmpty()) {
                    std::fprintf(stderr, "%s\n", refus.toLocal8Bit().constData());
                    return cli::kRefuse;
                }
            }
        }
        // A table file stores P only; a point list may carry S.
        choix.entreS = estModeleTexte(nom) || estModeleTerre(nom)
                           ? tableSDepuisPoints(modeles.courant())
                           : std::nullopt;
        choix.Modele = ligneTracee(choix.Modele, choix.entre);
    }
    // The P table of the row in use is tested even for an S wave, whose own table gets a second
    // test below.
    const TableV& table = choix.Modele == 0 ? reference : choix.entre;
    if (!tableTracable(table)) {
        std::fprintf(stderr, "%s\n", kMessageCeleriteImpossible);
        return cli::kRefuse;
    }
    if (choix.onde == Onde::S) {
        // This test must precede tableTracee, which would dereference the missing table. The
        // reference row has its own S table and does not need entreS.
        if (choix.Modele == 1 && !choix.entreS) {
            std::fprintf(stderr, "Ce modèle ne donne pas de célérité des ondes S.\n");
            return cli::kRefuse;
        }
        if (!tableTracable(choix.tableTracee(), Onde::S)) {
            std::fprintf(stderr, "%s\n", kMessageCeleriteImpossible);
            return cli::kRefuse;
        }
    }
    return cli::kOk;
}

int commandeTraveltimes(int argc, char* argv[])
{
    // A copy, because the shared sets are const and the two must be joined into one for
    // litOptions.
    std::set<std::string> avecValeur = cli::kOptionsTraveltimes;
    avecValeur.insert(cli::kOptionsOnde.begin(), cli::kOptionsOnde.end());
    const auto options = cli::litOptions(argc, argv, avecValeur);
    if (!options)
        return cli::kMauvaisArguments;
    cli::ModeleChoisi choix;
    if (const int code = cli::litModeleEtRais(*options, choix); code != cli::kOk)
        return code;
    const std::vector<std::int32_t> temps = tempsParcours(choix.tableTracee(), choix.rays);
    std::printf("distance_deg,time_s\n");
    // The index in the result is printed as the distance: element 30 becomes the row for 30
    // degrees.
    for (std::size_t d = 0; d < temps.size(); ++d)
        std::printf("%zu,%d\n", d, temps[d]);
    return cli::kOk;
}
