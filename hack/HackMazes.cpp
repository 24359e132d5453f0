#include "hack/HackMazes.h"

#include "mazerun/TMazeEngine.h"

namespace vg {

PacedDriver::Options HackMazeOptions(std::uint32_t firstSeed, std::int32_t bitsPerPixel,
                                     std::optional<std::int64_t> steps) {
    PacedDriver::Options options;
    options.Seeds = [firstSeed](std::size_t count) { return MazeSeeds(firstSeed, count); };
    options.BitsPerPixel = bitsPerPixel;
    options.FirstImageSteps = steps;
    return options;
}

ScreenLayout LayOutFullScreenWindow(const std::vector<MonitorInfo>& monitors, std::int32_t skaerme,
                                    const TRect& screen) {
    ScreenLayout layout = LayOutScreen(monitors, skaerme, screen);
    const std::int32_t dx = layout.Window.Left - screen.Left;
    const std::int32_t dy = layout.Window.Top - screen.Top;
    const auto move = [dx, dy](TRect& r) {
        r = TRect{r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy};
    };
    for (TRect& area : layout.MazeAreas) {
        move(area);
    }
    std::vector<TRect> shown;
    for (MazeView& view : layout.Views) {
        move(view.Dest);
        shown.push_back(view.Dest);
    }
    layout.Window = screen;
    layout.BackgroundAreas =
        UncoveredAreas(TRect{0, 0, screen.Right - screen.Left, screen.Bottom - screen.Top}, shown);
    return layout;
}

std::optional<EdgeMonitors> FindEdgeMonitors(const std::vector<TRect>& monitors) {
    if (monitors.empty()) {
        return std::nullopt;
    }
    EdgeMonitors edges;
    for (std::size_t i = 1; i < monitors.size(); ++i) {
        if (monitors[i].Top < monitors[edges.Top].Top) {
            edges.Top = i;
        }
        if (monitors[i].Bottom > monitors[edges.Bottom].Bottom) {
            edges.Bottom = i;
        }
        if (monitors[i].Left < monitors[edges.Left].Left) {
            edges.Left = i;
        }
        if (monitors[i].Right > monitors[edges.Right].Right) {
            edges.Right = i;
        }
    }
    return edges;
}

}  // namespace vg
