#include "cli/args.h"
#include "cli/commands.h"

#include <cstdio>

int commandeLvz(int, char*[])
{
    std::fprintf(stderr, "La commande lvz n'est pas encore disponible.\n");
    return vellaro::cli::kMauvaisArguments;
}
