// The monitors of an X screen, as RandR 1.5 lists them.
#pragma once

#include <X11/Xlib.h>

#include <vector>

#include "platform/Canvas.h"

namespace vg {

struct X11Monitor {
    TRect Rect;  // root-window coordinates
    bool Primary = false;
};

// The active monitors in RandR's order; empty when the server has no RandR 1.5.
std::vector<X11Monitor> QueryMonitors(Display* display, Window root);

}  // namespace vg
