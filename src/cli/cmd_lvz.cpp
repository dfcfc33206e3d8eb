/*
 * Traces a fan of rays through a low-velocity-zone profile and prints where each ray ends, as CSV.
 * A single table gives the name, default and limits of the four settings; litReglagesLvz reads
 * them into an array that commandeLvz and the `render lvz` command use by position.
 */
#include "cli/args.h"
#include "cli/commands.h"
#include "cli/entrees.h"
#include "core/lvz/faisceaulvz.h"
#include "core/lvz/profil.h"
#include "core/lvz/reglageslvz.h"
#include "core/raster/rounding.h"

#include <cstdio>
#include <string>

using namespace vellaro;

namespace {

struct Parametre {
    const char* option;
    PlageLvz plage;
};

// The order is a contract: valeurs[0] is --dv, then --depth, --focus and --rays. Moving a row
// would silently swap settings in both callers.
constexpr Parametre kParametres[] = {
    {"--dv", kPlageDeltaV},
    {"--depth", kPlageProfLvz},
    {"--focus", kPlageFoyerLvz},
    {"--rays", kPlageNbRaisLvz},
};

} // namespace

// Must hold the same names as kParametres: one missing here is refused as unknown, one missing
// there is accepted and ignored.
const std::set<std::string> cli::kOptionsLvz = {"--dv", "--depth", "--focus", "--rays"};

int cli::litReglagesLvz(const cli::Options& options, int valeurs[4])
{
    for (int k = 0; k < 4; ++k) {
        const Parametre& p = kParametres[k];
        // Kept as long long until the range is checked, so the cast to int below can't cut a large
        // number.
        long long v = p.plage.depart;
        if (const auto texte = options.get(p.option)) {
            const auto lu = cli::litEntier(*texte);
            if (!lu || *lu < p.plage.min || *lu > p.plage.max) {
                const int code = cli::valeurInvalide(p.option, *texte);
                std::fprintf(stderr, "%s attend un entier de %d à %d.\n", p.option, p.plage.min,
                             p.plage.max);
                return code;
            }
            v = *lu;
        }
        valeurs[k] = static_cast<int>(v);
    }
    return cli::kOk;
}

int commandeLvz(int argc, char* argv[])
{
    const auto options = cli::litOptions(argc, argv, cli::kOptionsLvz);
    if (!options)
        return cli::kMauvaisArguments;

    int valeurs[4];
    if (const int code = cli::litReglagesLvz(*options, valeurs); code != cli::kOk)
        return code;

    const std::vector<float> V = calculeProfilLvz(valeurs[0], valeurs[1]);
    const GeometrieLvz g = calculeGeometrieLvz(kLargeurSurfGlobe, kHauteurSurfGlobe);
    FaisceauLvz faisceau(V, g, valeurs[2], valeurs[3]);
    // The tracing is run to its end before any ray is queried.
    faisceau.acheve();

    std::printf("ray,end,surface_km\n");
    for (int i = 0; i < faisceau.nombreRais(); ++i) {
        // The end angle is shifted by g.Ang2 and multiplied by kRTLvz to give a whole surface
        // distance. A ray that leaves by the edge gets -1, which keeps three columns.
        if (faisceau.atteintSurface(i))
            std::printf("%d,surface,%d\n", i, roundEven((faisceau.angleRai(i) + g.Ang2) * kRTLvz));
        else
            std::printf("%d,edge,-1\n", i);
    }
    return cli::kOk;
}
