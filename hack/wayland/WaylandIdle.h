// Idle time on Wayland: the compositor's idle notifications (ext-idle-notify, else KDE's
// idle protocol, which sway 1.7 offers), which honour the desktop's idle inhibitors.
#pragma once

#include <memory>

#include "hack/IdleMonitor.h"

namespace vg {

// Throws std::runtime_error when there is no compositor or it offers neither protocol.
std::unique_ptr<IdleMonitor> MakeWaylandIdleMonitor();

}  // namespace vg
