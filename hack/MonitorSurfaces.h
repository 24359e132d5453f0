// The full-screen saver's surfaces: one window (X11) or surface (Wayland) per monitor,
// each showing the part of the mazes' layout that lies where it really is. The mazes are
// laid out once over the monitors; a surface that its window manager moved or stretched
// shows what lies under it, never a picture that assumes it starts at the screen's corner.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "mazerun/MonitorLayout.h"
#include "platform/Canvas.h"

namespace vg {

// A monitor that gets a surface of its own: its rectangle and its position in the list
// the system gave (the index that window managers' monitor requests name).
struct MonitorSurfacePlan {
    TRect Rect;
    std::size_t Index = 0;
};

// One surface per distinct monitor (empty and repeated rectangles, as of mirrored
// displays, get none), in the system's order; with no monitors, one over `screen`.
std::vector<MonitorSurfacePlan> PlanMonitorSurfaces(const std::vector<MonitorInfo>& monitors,
                                                    const TRect& screen);

// A part of the layout (screen coordinates) as a surface at `place` shows it.
struct PartOnSurface {
    TRect Layout;   // the piece of the part that the surface covers, screen coordinates
    TRect Surface;  // the same piece in the surface's own coordinates
};

// Nothing when the surface does not cover any of the part.
std::optional<PartOnSurface> PartOn(const TRect& part, const TRect& place);

}  // namespace vg
