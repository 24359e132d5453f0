// The one process-wide settings record. Its fields and their defaults (those of a
// fresh installation) come from the settings table (config/SettingsTable.h).
#pragma once

#include "config/SettingsTable.h"

namespace vg {

extern TSettings Settings;

}  // namespace vg
