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

// Asks RandR for the events that come when the screen's outputs, CRTCs or size change
// (a monitor plugged in, unplugged or rearranged); returns RandR's event base, or -1 when
// the server has no RandR.
int WatchMonitorChanges(Display* display, Window root);

// Whether `event` is one of those events (for RandR's event base `eventBase`); Xlib's idea
// of the screen's size is brought up to date by it.
bool IsMonitorChange(int eventBase, XEvent& event);

}  // namespace vg
