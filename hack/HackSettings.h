// The settings the hack draws with: the user's file (or --settings FILE), read once.
#pragma once

#include <ostream>

#include "config/Settings.h"
#include "hack/HackOptions.h"

namespace vg {

// Reads the settings file the options name (the user's own file when they name
// none). A screen saver that refuses to start leaves a black screen, so whatever
// goes wrong (a --settings file that does not exist, a file that cannot be read,
// a colour that is no colour) is told in one line on `log` and the defaults are
// drawn. The user's own file may be missing without a word: that is a fresh
// installation. With --verbose it says which file it read, or that there was none.
TSettings LoadHackSettings(const HackOptions& options, std::ostream& log);

}  // namespace vg
