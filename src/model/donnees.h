#pragma once

#include <QString>

namespace vellaro {

// Absolute path of an existing data file such as "modeles/ak135.tvel", looked
// up in the working folder, the installed share/vellaro, then the source
// tree's data/; empty if missing.
QString cheminDonnees(const QString& relatif);

} // namespace vellaro
