#include "cli/args.h"
#include "cli/commands.h"

#include <cstdio>

int commandeTraveltimes(int, char*[])
{
    std::fprintf(stderr, "La commande traveltimes n'est pas encore disponible.\n");
    return vellaro::cli::kMauvaisArguments;
}
