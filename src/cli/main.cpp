// vellaro-cli: the program's engines from the command line, for worksheets and
// scripted checks. Numbers on stdout use '.', messages in French go to stderr.

#include "cli/args.h"
#include "cli/commands.h"

#include <cstdio>
#include <cstring>

int main(int argc, char* argv[])
{
    if (argc >= 2) {
        const char* name = argv[1];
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
        if (std::strcmp(name, "convert") == 0)
            return commandeConvert(argc - 1, argv + 1);
        std::fprintf(stderr, "Commande inconnue : %s\n", name);
    }
    std::fprintf(stderr,
                 "Usage : vellaro-cli traveltimes|moho|lvz|render|hodochrone|sismogramme|convert [options]\n");
    return vellaro::cli::kMauvaisArguments;
}
