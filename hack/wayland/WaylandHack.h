// The full-screen saver drawn natively on Wayland: a surface on every output, above
// panels and bars in the layer shell's overlay layer with the keyboard its own where the
// compositor offers that protocol, else a window made full screen on each output.
#pragma once

#include "config/Settings.h"
#include "hack/HackOptions.h"

namespace vg {

// Runs until input ends it or the compositor closes a surface (status 0); throws
// std::runtime_error when there is no compositor to connect to or it offers neither
// shell, and when the connection breaks.
int RunWaylandHack(const HackOptions& options, const TSettings& settings);

}  // namespace vg
