#pragma once

#include <QString>

namespace vellaro {

// The program's version, set once in the build (the project's VERSION).
QString versionVellaro();

} // namespace vellaro
