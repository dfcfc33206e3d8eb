// vellaro-cli: the program's engines from the command line, for worksheets and
// scripted checks. Numbers on stdout use '.', messages in French go to stderr.

#include "cli/args.h"
#include "cli/commands.h"
#include "cli/messages.h"

#include <cstdio>
#include <cstring>

namespace {

// Printed on stdout when asked for with --help or -h, and on stderr after a missing or unknown
// command.
const char kUsage[] =
    "Usage : vellaro-cli COMMANDE [options]\n"
    "  traveltimes [--model reference|uniform|FICHIER] [--rays N] [--wave P|S]\n"
    "  hodochrone [--model reference|uniform|FICHIER] [--depth KM] [--phases P,S,...]\n"
    "             [--distance D]...\n"
    "  moho --focus KM --distance KM [--mantle KMS] (--delay S --crust KMS | --direct S --reflected S)\n"
    "  lvz [--dv H] [--depth KM] [--focus KM] [--rays N]\n"
    "  render main|moho|lvz|hodochrone --out FICHIER.png [options de la commande]\n"
    "  render sismogrammes FICHIER... --out FICHIER.png [options de sismogramme]\n"
    "  sismogramme FICHIER... [--model M] [--stations F --event LAT,LON,PROF,ORIGINE]\n"
    "  localise --picks POINTES.csv --stations STATIONS|DOSSIER [--model M] [--depth KM]\n"
    "  render localisation --picks POINTES.csv --stations STATIONS|DOSSIER --out FICHIER.png\n"
    "  convert --model FICHIER --out SORTIE.sgv\n"
    "FICHIER : un modèle .sgv, .txt, .tvel ou .nd.\n";

} // namespace

// Looks only at the first argument and hands the rest to the command's function. An exact,
// case-sensitive match is needed; a name that matches none falls through to the usage text and the
// bad-arguments code.
int main(int argc, char* argv[])
{
    // Installed before any command runs, so that Qt's first messages already pass through the
    // filter.
    vellaro::cli::filtreMessagesQt();
    if (argc >= 2) {
        const char* name = argv[1];
        if (std::strcmp(name, "--help") == 0 || std::strcmp(name, "-h") == 0) {
            std::fputs(kUsage, stdout);
            // Output to a file or pipe is buffered, so a write error may show only at the flush.
            // Testing both the flush and the stream's error flag makes a full disk, for example,
            // end with 1 instead of 0.
            return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
        }
        // Shifting by one makes the command's name its argv[0]: `vellaro-cli traveltimes --rays
        // 50` arrives as three arguments, starting with traveltimes.
        if (std::strcmp(name, "traveltimes") == 0)
            return commandeTraveltimes(argc - 1, argv + 1);
        if (std::strcmp(name, "moho") == 0)
            return commandeMoho(argc - 1, argv + 1);
        if (std::strcmp(name, "lvz") == 0)
            return commandeLvz(argc - 1, argv + 1);
        if (std::strcmp(name, "render") == 0)
            return commandeRender(argc - 1, argv + 1);
        if (std::strcmp(name, "hodochrone") == 0)
            return commandeHodochrone(argc - 1, argv + 1);
        if (std::strcmp(name, "sismogramme") == 0)
            return commandeSismogramme(argc - 1, argv + 1);
        if (std::strcmp(name, "localise") == 0)
            return commandeLocalise(argc - 1, argv + 1);
        if (std::strcmp(name, "convert") == 0)
            return commandeConvert(argc - 1, argv + 1);
        std::fprintf(stderr, "Commande inconnue : %s\n", name);
    }
    std::fputs(kUsage, stderr);
    return vellaro::cli::kMauvaisArguments;
}
