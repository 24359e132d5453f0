// The hack's mazes and where they go: one maze per area of its window's layout, each
// with its own seed (the first the given one, the others the seeds that follow it in
// the program's generator), on surfaces of the window's colour depth.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "config/Settings.h"
#include "mazerun/MonitorLayout.h"
#include "mazerun/PacedDriver.h"

namespace vg {

// The hack's mazes as its driver makes them: as many as the layout has areas, the first
// seeded with `firstSeed` and each of the others with the seed that follows, whatever
// layout comes (a new layout starts the same mazes again). `steps` (--steps) stops the
// first image of each maze after that many steps, so that each shows what
// vindelgang-render --steps draws for its seed and size.
PacedDriver::Options HackMazeOptions(std::uint32_t firstSeed, std::int32_t bitsPerPixel,
                                     std::optional<std::int64_t> steps);

// The monitor layout (the Skaerme setting) of a full-screen window that covers the whole
// X screen `screen` (origin 0, 0) rather than only the monitors' bounding box: the areas
// and views of LayOutScreen moved to screen coordinates.
ScreenLayout LayOutFullScreenWindow(const std::vector<MonitorInfo>& monitors, std::int32_t skaerme,
                                    const TRect& screen);

// The monitors (indices into `monitors`) whose top, bottom, left and right edges bound
// them all: what a window manager needs to stretch a full-screen window over every
// monitor instead of the one it lies on. Nothing without monitors.
struct EdgeMonitors {
    std::size_t Top = 0;
    std::size_t Bottom = 0;
    std::size_t Left = 0;
    std::size_t Right = 0;
};
std::optional<EdgeMonitors> FindEdgeMonitors(const std::vector<TRect>& monitors);

}  // namespace vg
