// Idle time from the X screen-saver extension (MIT-SCREEN-SAVER).
#pragma once

#include <memory>
#include <string>

#include "hack/IdleMonitor.h"

namespace vg {

// Throws std::runtime_error when the display cannot be opened or has no such extension.
std::unique_ptr<IdleMonitor> MakeX11IdleMonitor(const std::string& display);

}  // namespace vg
