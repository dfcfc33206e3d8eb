/*
 * Prints travel times as CSV, either a whole curve by degree or one row per distance and arriving
 * phase. commandeHodochrone takes the repeated distances out of argv, reads the other options,
 * loads the model through litModeleExact, then picks the output by whether the phase list is
 * empty. litModeleExact is in vellaro::cli and not in the anonymous namespace because `localise`
 * loads its model through it too.
 */
#include "cli/args.h"
#include "cli/commands.h"
#include "cli/entrees.h"
#include "core/globe/courbeexacte.h"
#include "core/globe/phases.h"
#include "core/model/modeles.h"
#include "core/model/modeleterre.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

using namespace vellaro;

namespace {

// "--distance" may be given several times: its values are taken out of argv
// before the other options are read. Returns false on a bad value.
bool extraitDistances(int& argc, char* argv[], std::vector<double>& distances)
{
    // Arguments that stay are moved down over those taken out; ecrit never passes i, so nothing
    // unread is overwritten. With "hodochrone --distance 30 --depth 10", argv becomes "hodochrone
    // --depth 10" and argc goes from 5 to 3.
    int ecrit = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--distance") != 0) {
            argv[ecrit++] = argv[i];
            continue;
        }
        if (i + 1 >= argc) {
            std::fprintf(stderr, "Valeur manquante après --distance\n");
            return false;
        }
        const std::string texte = argv[++i];
        const auto d = cli::litReel(texte);
        // litReel accepts "nan", which compares false with both bounds, so the range test alone
        // would let it through.
        if (!d || !std::isfinite(*d) || *d < 0 || *d > 180) {
            cli::valeurInvalide("--distance", texte);
            std::fprintf(stderr, "La distance est en degrés, de 0 à 180.\n");
            return false;
        }
        distances.push_back(*d);
    }
    // argc changes only on success. After a failure argv may be partly shifted, so the caller must
    // give up.
    argc = ecrit;
    return true;
}

QString listePhases()
{
    return phasesConnues().join(QStringLiteral(", "));
}

// The rows of the asked phases: one per distance and phase that arrives.
int ecritPhases(const ModeleExact& modele, double profondeur, const std::vector<double>& distances,
                const QStringList& phases)
{
    // Only the first letter is tested. A model without S waves gets a warning here, not a refusal:
    // the header and the rows of the other phases are still printed.
    const bool demandeS = std::any_of(phases.begin(), phases.end(), [](const QString& nom) {
        return nom.startsWith(u'S') || nom.startsWith(u's');
    });
    if (demandeS && !modeleAOndesS(modele))
        std::fprintf(stderr, "%s\n",
                     QStringLiteral("Ce modèle ne donne pas de célérité S : aucune onde S.")
                         .toLocal8Bit()
                         .constData());
    // arrivees runs parallel to distances: entry k holds the arrivals at distances[k], and an
    // empty entry prints no row.
    const auto arrivees = arriveesPhases(modele, profondeur, distances, phases);
    std::printf("distance_deg,phase,time_s\n");
    for (std::size_t k = 0; k < distances.size(); ++k)
        for (const ArriveePhase& a : arrivees[k])
            std::printf("%s,%s,%.2f\n", QString::number(distances[k], 'g', 12).toLatin1().constData(),
                        a.phase.toLatin1().constData(), a.temps);
    return cli::kOk;
}

} // namespace

namespace vellaro::cli {

int litModeleExact(const Options& options, ModeleExact& modele)
{
    // An Earth model keeps its own points; every other choice is the table
    // that `traveltimes` would trace.
    const QString nom = QString::fromLocal8Bit(options.get("--model").value_or("").c_str());
    // An Earth model file is read directly, without litModeleEtRais.
    if (estModeleTerre(nom)) {
        ModeleTerre terre;
        const ResultatFichier r = litModeleTerre(nom, terre);
        if (!r) {
            std::fprintf(stderr, "%s\n", r.message.toLocal8Bit().constData());
            return kRefuse;
        }
        modele = modeleDepuisTerre(terre);
        return kOk;
    }
    ModeleChoisi choix;
    if (const int code = litModeleEtRais(options, choix); code != kOk)
        return code;
    // Modele 0 selects the built-in reference model. Otherwise the exact model is built from the P
    // table, with a null pointer for S when the choice has no S table.
    if (choix.Modele == 0)
        modele = modeleExactReference();
    else
        modele = modeleDepuisTable(choix.entre, choix.entreS ? &*choix.entreS : nullptr);
    return kOk;
}

} // namespace vellaro::cli

int commandeHodochrone(int argc, char* argv[])
{
    std::vector<double> distances;
    // This must come before litOptions, which would refuse "--distance" as unknown and, even if
    // told of it, would keep only the last value.
    if (!extraitDistances(argc, argv, distances))
        return cli::kMauvaisArguments;
    const auto options = cli::litOptions(argc, argv, {"--model", "--depth", "--phases"});
    if (!options)
        return cli::kMauvaisArguments;

    double profondeur = 0;
    if (const auto texte = options->get("--depth")) {
        const auto d = cli::litReel(*texte);
        if (!d || !std::isfinite(*d) || *d < 0 || *d > kProfondeurFoyerMax) {
            cli::valeurInvalide("--depth", *texte);
            std::fprintf(stderr, "La profondeur du foyer est en km, de 0 à 700.\n");
            return cli::kMauvaisArguments;
        }
        profondeur = *d;
    }
    QStringList phases;
    if (const auto texte = options->get("--phases")) {
        // Names are trimmed, so "P, S" works, and a repeated name is dropped below so that its
        // rows aren't printed twice.
        for (const QString& nom : QString::fromLocal8Bit(texte->c_str()).split(u',')) {
            const QString propre = nom.trimmed();
            if (!phasesConnues().contains(propre)) {
                std::fprintf(stderr, "%s\n",
                             QStringLiteral("Phase inconnue : « %1 ». Phases connues : %2.")
                                 .arg(propre, listePhases())
                                 .toLocal8Bit()
                                 .constData());
                return cli::kMauvaisArguments;
            }
            if (!phases.contains(propre))
                phases << propre;
        }
    } else if (options->has("--depth") || !distances.empty()) {
        // A depth or a distance without --phases still asks for the phase table, with these three
        // phases. With none of the three options the list stays empty and the plain curve is
        // printed.
        phases = {QStringLiteral("P"), QStringLiteral("PKP"), QStringLiteral("PKIKP")};
    }

    ModeleExact modele;
    if (const int code = cli::litModeleExact(*options, modele); code != cli::kOk)
        return code;
    // refusPhases returns the message itself; an empty string means that the model and depth can
    // be used.
    if (const QString refus = refusPhases(modele, profondeur); !refus.isEmpty()) {
        std::fprintf(stderr, "%s\n", refus.toLocal8Bit().constData());
        return cli::kRefuse;
    }

    if (!phases.isEmpty()) {
        // Without --distance, the table covers each whole degree from 0 to 180, which is 181
        // distances.
        if (distances.empty())
            for (int d = 0; d <= 180; ++d)
                distances.push_back(d);
        const int code = ecritPhases(modele, profondeur, distances, phases);
        if (code != cli::kOk)
            return code;
    } else {
        const CourbeExacte courbe = calculeCourbeExacte(modele);
        std::printf("distance_deg,phase,time_s\n");
        for (std::size_t d = 0; d < courbe.size(); ++d) {
            const ArriveeExacte& a = courbe[d];
            // The index is the distance in degrees. A negative time marks a degree without
            // arrival; it still gets a row, such as "110,-,-1", so the table has no gaps.
            if (a.temps < 0)
                std::printf("%zu,-,-1\n", d);
            else
                std::printf("%zu,%s,%.2f\n", d, a.branche.toLatin1().constData(), a.temps);
        }
    }
    // Output is buffered, so a full disk may only show at the flush; ferror catches a write that
    // failed earlier. Either one turns the exit code into a refusal.
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? cli::kOk : cli::kRefuse;
}
