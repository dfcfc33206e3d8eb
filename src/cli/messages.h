#pragma once

// The command line's stderr carries the program's own French messages, which
// scripts and teachers read; Qt's platform notes in English would drown them.

namespace vellaro::cli {

// Drops Qt's platform chatter (XDG_RUNTIME_DIR, unsupported window hints...);
// a release build also drops Qt's warnings, a debug build keeps them for us.
void filtreMessagesQt();

} // namespace vellaro::cli
