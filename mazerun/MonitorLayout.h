// Where the full-screen window lies and where its mazes go, for any set of monitors.
//
// The window covers the virtual screen, the bounding rectangle of every monitor
// (screen coordinates: the primary monitor starts at 0, 0; others may lie at
// negative coordinates). The setting Skaerme chooses how mazes are laid out on it;
// everything that no maze shows on a monitor is painted in Baggrundsfarve, the
// parts of the bounding rectangle that no monitor shows included.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/Rect.h"

namespace vg {

struct MonitorInfo {
    TRect Rect;  // screen coordinates, right and bottom edges excluded
    bool Primary = false;
};

enum class MonitorMode : std::int32_t {
    OnePerMonitor = 0,  // each monitor a maze of its own, laid out as on a single screen
    Spanned = 1,        // one maze over the whole virtual screen
    PrimaryOnly = 2,    // a maze on the primary monitor, the others in Baggrundsfarve
};

// The mode a Skaerme value stands for; values outside 0..2 count as 0.
MonitorMode MonitorModeOf(std::int32_t skaerme);

// A part of the window where a maze shows: Dest, relative to the window. The maze's
// surface shows there the same part of its own area (Dest moved by the area's origin).
struct MazeView {
    std::size_t Maze = 0;
    TRect Dest;
};

struct ScreenLayout {
    TRect Window;                        // the window's bounds in screen coordinates
    std::vector<TRect> MazeAreas;        // one per maze, relative to the window
    std::vector<MazeView> Views;         // where each maze shows, relative to the window
    std::vector<TRect> BackgroundAreas;  // the rest of the window, disjoint rectangles
};

// The layout for the monitors found (in the system's order) and the mode. With no
// monitors at all, `screen` stands for the one monitor (the primary screen's size at
// 0, 0). Monitors that repeat another's rectangle (mirrored displays) count once.
ScreenLayout LayOutScreen(const std::vector<MonitorInfo>& monitors, std::int32_t skaerme,
                          const TRect& screen);

// One maze over a whole window of width x height: what a window on one monitor, a
// daemon's window or a preview pane shows.
ScreenLayout SingleAreaLayout(std::int32_t width, std::int32_t height);

// The parts of `area` that none of `covered` covers, as disjoint rectangles, row
// bands from the top, each band's pieces from the left; bands of equal pieces merge.
std::vector<TRect> UncoveredAreas(const TRect& area, const std::vector<TRect>& covered);

}  // namespace vg
