// The settings program's Test: the hack runs full screen with the dialog's values, read
// from a file of its own that has no name (a memfd the hack inherits, gone with the last
// of the two), while this program's window goes on handling its events but takes no
// input.
#pragma once

#include <gtk/gtk.h>

#include <filesystem>

#include "config/Settings.h"

namespace vg::gtk {

// The hack: beside this program, else on PATH. Throws std::runtime_error with the message
// for the user (in `language`) when there is none.
std::filesystem::path HackToRun(int language);

// Finds the hack (HackToRun), runs it with `settings` and waits
// for it to end, `window` insensitive meanwhile. Throws std::runtime_error with the
// message for the user (in `language`) when there is no hack or it cannot start.
void RunTest(const TSettings& settings, int language, GtkWidget* window);

}  // namespace vg::gtk
