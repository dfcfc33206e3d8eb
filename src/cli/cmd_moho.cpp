// vellaro-cli moho: the Moho window's calculation, with its boxes' two-decimal
// rounding; a value outside a box's range is refused.

#include "cli/args.h"
#include "cli/commands.h"
#include "cli/entrees.h"
#include "core/moho/calculmoho.h"

#include <cmath>
#include <cstdio>

namespace moho = vellaro::moho;
using namespace vellaro::cli;

// Also the base of the options of `render moho`, which reads them through the same litEntreesMoho.
const std::set<std::string> vellaro::cli::kOptionsMoho = {
    "--focus", "--distance", "--mantle", "--delay", "--crust", "--direct", "--reflected"};

namespace {

// The boxes of the window cannot hold a value outside their range; a value
// typed here outside it is refused rather than silently changed.
int horsPlage(const char* nom, const std::string& texte, double minimum, double maximum)
{
    // Prints two lines, the bad value and then the accepted range, and hands back the code of
    // valeurInvalide.
    const int code = valeurInvalide(nom, texte);
    std::fprintf(stderr, "%s attend un nombre de %g à %g.\n", nom, minimum, maximum);
    return code;
}

// Reads an optional real option into `valeur`; false (message printed) when it
// is not a number of the box's range.
bool litOptionReelle(const Options& options, const char* nom, moho::Plage plage, double& valeur)
{
    // An absent option is a success that leaves valeur alone, so the caller's default stays.
    const auto texte = options.get(nom);
    if (!texte)
        return true;
    const auto v = litReel(*texte);
    // litReel accepts "nan", which neither bound would catch, hence the isfinite test.
    if (!v || !std::isfinite(*v) || *v < plage.min || *v > plage.max) {
        horsPlage(nom, *texte, plage.min, plage.max);
        return false;
    }
    valeur = *v;
    return true;
}

// Unlike litOptionReelle, this one needs the option to be present; litEntreesMoho checks --focus
// and --distance before calling it.
bool litOptionEntiere(const Options& options, const char* nom, int minimum, int maximum,
                      int& valeur)
{
    const auto texte = options.get(nom);
    const auto v = litEntier(*texte);
    if (!v || *v < minimum || *v > maximum) {
        horsPlage(nom, *texte, minimum, maximum);
        return false;
    }
    valeur = static_cast<int>(*v);
    return true;
}

int usage()
{
    std::fprintf(stderr,
                 "Usage : vellaro-cli moho --focus KM --distance KM [--mantle KMS] "
                 "(--delay S --crust KMS | --direct S --reflected S)\n");
    return kMauvaisArguments;
}

} // namespace

int vellaro::cli::litEntreesMoho(const Options& options, moho::EntreesMoho& e)
{
    // One option of a pair is enough to select its mode. The modes must differ: with neither pair
    // both are false, with --delay and --direct both are true, and either case ends in the usage
    // text. The two tests after that refuse half a pair, such as --delay without --crust.
    const bool modeDecalage = options.has("--delay") || options.has("--crust");
    const bool modeTemps = options.has("--direct") || options.has("--reflected");
    if (!options.has("--focus") || !options.has("--distance") || modeDecalage == modeTemps)
        return usage();
    if (modeDecalage && !(options.has("--delay") && options.has("--crust")))
        return usage();
    if (modeTemps && !(options.has("--direct") && options.has("--reflected")))
        return usage();

    // Starts again from the defaults, so nothing the caller left in e survives. The locals below
    // copy those defaults for the options that are absent.
    e = moho::EntreesMoho{};
    e.ModeTA = modeTemps;
    double deltat = e.deltat, croute = e.CelerCroute, manteau = e.CelerManteau;
    double direct = e.TOD, reflechi = e.TOR;
    // The || chain stops at the first bad value, so only one error is reported. --focus and
    // --distance are written straight into e, which means that e may be half filled on failure.
    if (!litOptionEntiere(options, "--focus", moho::kFoyerMin, moho::kFoyerMax, e.ProfFoyer)
        || !litOptionEntiere(options, "--distance", moho::kDistMin, moho::kDistMax, e.DistSismo)
        || !litOptionReelle(options, "--mantle", moho::kPlageManteau, manteau)
        || !litOptionReelle(options, "--delay", moho::kPlageTemps, deltat)
        || !litOptionReelle(options, "--crust", moho::kPlageCroute, croute)
        || !litOptionReelle(options, "--direct", moho::kPlageTemps, direct)
        || !litOptionReelle(options, "--reflected", moho::kPlageTemps, reflechi))
        return kMauvaisArguments;
    // Each real value goes through its box's rounding, defaults included, so the calculation
    // starts from what the window's boxes would hold.
    e.deltat = moho::valeurBoite(deltat, moho::kPlageTemps);
    e.CelerCroute = moho::valeurBoite(croute, moho::kPlageCroute);
    e.CelerManteau = moho::valeurBoite(manteau, moho::kPlageManteau);
    e.TOD = moho::valeurBoite(direct, moho::kPlageTemps);
    e.TOR = moho::valeurBoite(reflechi, moho::kPlageTemps);
    return kOk;
}

int commandeMoho(int argc, char* argv[])
{
    const auto options = litOptions(argc, argv, kOptionsMoho);
    if (!options)
        return usage();
    moho::EntreesMoho e;
    if (const int code = litEntreesMoho(*options, e); code != kOk)
        return code;

    const moho::ResultatMoho r = moho::calculeMoho(e);
    // There are two ways to get no result: an error with its own message, or no error but nothing
    // calculated. Both give kRefuse, and stdout stays empty.
    if (r.Erreur != moho::ErreurMoho::Aucune) {
        std::fprintf(stderr, "%s\n", moho::messageErreur(r.Erreur).toUtf8().constData());
        return kRefuse;
    }
    if (!r.Calcule) {
        std::fprintf(stderr, "%s\n", moho::messageSansResultat().toUtf8().constData());
        return kRefuse;
    }
    // Values come from the result and not from the input, so both modes print the same four lines.
    std::printf("profondeur_moho_km=%.2f\n", r.ProfM);
    std::printf("temps_direct_s=%.2f\n", r.TOD);
    std::printf("temps_reflechi_s=%.2f\n", r.TOR);
    std::printf("celerite_croute_kms=%.2f\n", r.CelerCroute);
    return kOk;
}
