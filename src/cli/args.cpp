/*
 * Splits a command's arguments into values and switches, then turns single texts into checked
 * numbers. litOptions stops at the first argument it can't place, so a caller gets a full set of
 * options or nothing. The number readers print no message themselves; litEchelle, like the
 * commands, adds one and returns an exit code.
 */
#include "cli/args.h"

#include <charconv>
#include <cstdio>

namespace vellaro::cli {

bool Options::has(const std::string& name) const
{
    return valeurs.count(name) != 0 || drapeaux.count(name) != 0;
}

std::optional<std::string> Options::get(const std::string& name) const
{
    auto it = valeurs.find(name);
    if (it == valeurs.end())
        return std::nullopt;
    return it->second;
}

std::optional<Options> litOptions(int argc, char* argv[], const std::set<std::string>& avecValeur,
                                  const std::set<std::string>& drapeaux)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (avecValeur.count(arg)) {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "Valeur manquante après %s\n", arg.c_str());
                return std::nullopt;
            }
            // Takes the next argument as it is, even one that starts with "--", and steps over it.
            // A repeated option keeps its last value.
            options.valeurs[arg] = argv[++i];
        } else if (drapeaux.count(arg)) {
            options.drapeaux.insert(arg);
        } else {
            std::fprintf(stderr, "Option inconnue : %s\n", arg.c_str());
            return std::nullopt;
        }
    }
    return options;
}

std::optional<double> litReel(const std::string& text)
{
    double value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // ptr must reach the end, so "12km" is refused. "inf" and "nan" do pass from_chars, so a
    // caller that needs a finite number has to test for it.
    if (text.empty() || ec != std::errc() || ptr != end)
        return std::nullopt;
    return value;
}

std::optional<long long> litEntier(const std::string& text)
{
    long long value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end)
        return std::nullopt;
    return value;
}

int valeurInvalide(const std::string& option, const std::string& valeur)
{
    std::fprintf(stderr, "Valeur invalide pour %s : %s\n", option.c_str(), valeur.c_str());
    return kMauvaisArguments;
}

int litEchelle(const Options& options, double& echelle)
{
    echelle = 1.0;
    const auto texte = options.get("--scale");
    if (!texte)
        return kOk;
    const auto valeur = litEntier(*texte);
    // The text goes through litEntier, so "2" is accepted but "2.0" stops at the point and is
    // refused.
    if (!valeur || (*valeur != 1 && *valeur != 2 && *valeur != 4)) {
        std::fprintf(stderr, "Échelle invalide : %s. L'échelle vaut 1, 2 ou 4.\n", texte->c_str());
        return kMauvaisArguments;
    }
    echelle = static_cast<double>(*valeur);
    return kOk;
}

} // namespace vellaro::cli
