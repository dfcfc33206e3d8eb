#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>

namespace vellaro::cli {

constexpr int kOk = 0;
constexpr int kRefuse = 1;
constexpr int kMauvaisArguments = 2;

// "--name value" pairs and bare "--flag" switches after the command's name.
struct Options {
    std::map<std::string, std::string> valeurs;
    std::set<std::string> drapeaux;

    bool has(const std::string& name) const;
    std::optional<std::string> get(const std::string& name) const;
};

// Reads argv[1..]; names not in `avecValeur` or `drapeaux` are refused with a
// French message on stderr. Returns nothing on error.
std::optional<Options> litOptions(int argc, char* argv[], const std::set<std::string>& avecValeur,
                                  const std::set<std::string>& drapeaux = {});

// Numbers with '.' as the decimal separator, whatever the locale; the whole text
// must be a number.
std::optional<double> litReel(const std::string& text);
std::optional<long long> litEntier(const std::string& text);

// Prints a French message about a bad value of an option on stderr and
// returns kMauvaisArguments.
int valeurInvalide(const std::string& option, const std::string& valeur);

// --scale 1, 2 or 4: device pixels per pixel of a rendered picture (1 when
// absent). Returns kOk or kMauvaisArguments after a French message.
int litEchelle(const Options& options, double& echelle);

} // namespace vellaro::cli
