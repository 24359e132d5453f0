// Idle time on GNOME, whose compositor (mutter) tells Wayland clients none: its idle
// monitor on the session bus (org.gnome.Mutter.IdleMonitor), and the session manager's
// idle inhibitors (org.gnome.SessionManager).
#pragma once

#include <memory>

#include "hack/IdleMonitor.h"

namespace vg {

// Throws std::runtime_error when the session bus has no such idle monitor.
std::unique_ptr<IdleMonitor> MakeMutterIdleMonitor();

}  // namespace vg
