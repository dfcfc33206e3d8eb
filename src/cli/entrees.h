#pragma once

// Options shared by a command and by `render`, which sets up a window with them.

#include "cli/args.h"
#include "core/globe/courbeexacte.h"
#include "core/globe/reglagesglobe.h"
#include "core/model/celer.h"
#include "core/moho/calculmoho.h"

#include <optional>
#include <set>
#include <string>

namespace vellaro::cli {

extern const std::set<std::string> kOptionsTraveltimes;  // --model, --rays
extern const std::set<std::string> kOptionsOnde;         // --wave
extern const std::set<std::string> kOptionsMoho;
extern const std::set<std::string> kOptionsLvz;          // --dv, --depth, --focus, --rays

struct ModeleChoisi {
    int Modele = 0;     // row in use: 0 reference, 1 entered
    TableV entre{};     // the entered row (uniform or loaded from a file)
    std::optional<TableV> entreS;  // its S table, when its model gives S velocities
    int rays = kNbTraceDepart;
    Onde onde = Onde::P;
    // The table the chosen wave runs through: the row in use, or its S table.
    TableV tableTracee() const;
};

// Each returns kOk, or the exit code after a French message on stderr.
// --wave P|S (default P) is read when given; an S wave in a model without S
// velocities is refused.
int litModeleEtRais(const Options& options, ModeleChoisi& choix);
int litEntreesMoho(const Options& options, moho::EntreesMoho& e);
// --model as `hodochrone` reads it: an Earth model with its own points, else
// the table `traveltimes` would trace.
int litModeleExact(const Options& options, ModeleExact& modele);
int litReglagesLvz(const Options& options, int valeurs[4]);  // dv, depth, focus, rays

} // namespace vellaro::cli
