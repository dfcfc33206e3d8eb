#pragma once

// Earth model files as seismologists publish them:
// - ".tvel": two free header lines, then "depth vp vs [density]" per line;
// - ".nd": "depth vp vs density [qp qs]" per line, a line holding only a name
//   ("mantle", "outer-core", "inner-core") marks a named discontinuity, and
//   lines starting with "#" or "//" are comments.
// Depths in km, non-decreasing; two points at one depth are a jump; the last
// depth is the planet's radius. Numbers are written with a point.

#include "core/model/celer.h"
#include "core/model/fichiers.h"

#include <QString>
#include <vector>

namespace vellaro {

struct PointModeleTerre {
    double profondeur = 0; // km
    double celeriteP = 0;   // km/s
    double celeriteS = 0;   // km/s
};

struct ModeleTerre {
    std::vector<PointModeleTerre> points;
    double rayon() const { return points.empty() ? 0 : points.back().profondeur; }
};

// Files larger than this are refused unread.
constexpr qint64 kTailleModeleTerreMax = 1 << 20;

// The Earth models shipped in the data folder, in the menu's order; ak135 is
// also the hodochrone's real-Earth reference.
struct ModeleTerreLivre {
    const char* nom;
    const char* fichier;  // relative to the data folder
};
inline constexpr const char* kFichierAk135 = "modeles/ak135.tvel";
inline constexpr ModeleTerreLivre kModelesTerreLivres[] = {
    {"ak135", kFichierAk135}, {"iasp91", "modeles/iasp91.tvel"}, {"PREM", "modeles/prem.nd"}};

// True for ".tvel" and ".nd" in any case.
bool estModeleTerre(const QString& nom);

// Reads a whole file; on failure `modele` is unchanged and the French message
// gives the line at fault.
ResultatFichier litModeleTerre(const QString& nom, ModeleTerre& modele);

// The "Charger" load of an Earth model: its points, depths rounded to whole km,
// become a new model of the store, sampled into ligne1 as a text model is. The
// full-precision points go to *points when given. Nothing changes on failure.
ResultatFichier chargeModeleTerre(MagasinModeles& modeles, const QString& nom, TableV& ligne1,
                                  ModeleTerre* points = nullptr);

} // namespace vellaro
