// The hack's run in an X display: the window chosen by the command line, one maze per
// area of it, ticks and frames paced, X events and stop signals answered.
#pragma once

#include "config/Settings.h"
#include "hack/HackOptions.h"

namespace vg {

// Runs until the window goes, a stop signal comes or (in its own windows) the user
// ends it; returns the exit status. Throws std::runtime_error for a display that
// cannot be opened or a window that does not exist.
int RunHack(const HackOptions& options, const TSettings& settings);

}  // namespace vg
