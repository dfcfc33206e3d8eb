#include "cli/args.h"
#include "cli/commands.h"

#include <cstdio>

int commandeRender(int, char*[])
{
    std::fprintf(stderr, "La commande render n'est pas encore disponible.\n");
    return vellaro::cli::kMauvaisArguments;
}
