// The setup dialog of the page: the desktop dialog's behaviour behind a view made of the
// page's controls (PageDialog.cpp, with the vg_dialog_* functions the page calls).
#pragma once

#include "config/Settings.h"

namespace vg::web {

// The dialog's values as Test copies them (what the preview draws with).
TSettings DialogValues();

}  // namespace vg::web
