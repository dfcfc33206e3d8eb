#include "cli/args.h"
#include "cli/commands.h"

#include <cstdio>

int commandeMoho(int, char*[])
{
    std::fprintf(stderr, "La commande moho n'est pas encore disponible.\n");
    return vellaro::cli::kMauvaisArguments;
}
