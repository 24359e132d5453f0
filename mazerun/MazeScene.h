// Everything the hack draws in one window: one maze per area (the whole window, or
// one per monitor), each on a surface of its own that remembers what changed.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "config/Settings.h"
#include "platform/ChangeTrackingCanvas.h"
#include "platform/RasterCanvas.h"
#include "mazerun/MazeAnimation.h"
#include "mazerun/MonitorLayout.h"
#include "mazerun/SeededMaze.h"

namespace vg {

// One maze and where it shows in the window.
struct SceneMaze {
    SceneMaze(const TSettings& settings, const TRect& area, std::uint32_t seed,
              std::int32_t bitsPerPixel, std::optional<std::int64_t> stepLimit);

    // The parts of the window (window coordinates) that show the part `box` of the
    // maze's surface (surface coordinates): `box` moved to the area, within each view.
    std::vector<TRect> VisibleParts(const TRect& box) const;

    TRect Area;                // window coordinates
    std::vector<TRect> Views;  // where it shows, window coordinates; the whole area at first
    RasterCanvas Surface;
    ChangeTrackingCanvas Tracked;
    SeededMaze Engine;
    MazeAnimation Animation;
};

class MazeScene {
  public:
    // One maze per area, seeded in order; areas with no width or height get no maze.
    // Each maze shows through the views given for it, or, without views, its whole area.
    MazeScene(const TSettings& settings, const std::vector<TRect>& areas,
              const std::vector<std::uint32_t>& seeds, std::int32_t bitsPerPixel,
              std::optional<std::int64_t> stepLimit, const std::vector<MazeView>& views = {});

    void Tick(TDateTime now);
    bool Animating(TDateTime now) const;
    std::vector<std::unique_ptr<SceneMaze>>& Mazes() { return mazes_; }

  private:
    std::vector<std::unique_ptr<SceneMaze>> mazes_;
};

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
