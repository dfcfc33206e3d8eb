// vellaro-cli convert: "Charger" then "Sauvegarder", through the window's own
// functions, so that teachers can convert models in batches and the checks can
// reach the writer.

#include "cli/args.h"
#include "cli/commands.h"
#include "core/model/fichiers.h"
#include "core/model/modeles.h"
#include "core/model/reference.h"

#include <cstdio>

using namespace vellaro;

namespace {

int usage()
{
    std::fprintf(stderr, "Usage : vellaro-cli convert --model FICHIER --out SORTIE.sgv\n");
    return cli::kMauvaisArguments;
}

int refus(const ResultatFichier& r)
{
    std::fprintf(stderr, "%s\n", r.message.toLocal8Bit().constData());
    return cli::kRefuse;
}

} // namespace

int commandeConvert(int argc, char* argv[])
{
    const auto options = cli::litOptions(argc, argv, {"--model", "--out"});
    if (!options)
        return usage();
    const auto modele = options->get("--model");
    const auto sortie = options->get("--out");
    if (!modele || !sortie || modele->empty() || sortie->empty())
        return usage();
    // The output is a table file: under another name, "Charger" would read it
    // as something else.
    if (!QString::fromLocal8Bit(sortie->c_str()).endsWith(QStringLiteral(".sgv"), Qt::CaseInsensitive)) {
        std::fprintf(stderr, "Le fichier de sortie doit porter l'extension .sgv : « %s ».\n",
                     sortie->c_str());
        return usage();
    }

    // The window's start-up state: the model store, and the entered row that a
    // load replaces.
    TableV reference{};
    TableV entre{};
    MagasinModeles modeles;
    installeModelesUsuels(modeles, reference, entre, kNNoyau, kCeler0);
    if (const ResultatFichier r = chargeFichierModele(modeles, QString::fromLocal8Bit(modele->c_str()), entre);
        !r)
        return refus(r);
    if (const ResultatFichier r = ecritTable(QString::fromLocal8Bit(sortie->c_str()), entre); !r)
        return refus(r);
    return cli::kOk;
}
