#include "mazerun/MazeScene.h"

#include <algorithm>

namespace vg {

SceneMaze::SceneMaze(const TSettings& settings, const TRect& area, std::uint32_t seed,
                     std::int32_t bitsPerPixel, std::optional<std::int64_t> stepLimit)
    : Area(area),
      Views{area},
      Surface(area.Right - area.Left, area.Bottom - area.Top),
      Tracked(Surface),
      Engine(settings, seed, bitsPerPixel),
      Animation(Engine, settings, Tracked, stepLimit) {
    Animation.Start(Surface.Width(), Surface.Height());
}

std::vector<TRect> SceneMaze::VisibleParts(const TRect& box) const {
    const TRect moved{box.Left + Area.Left, box.Top + Area.Top, box.Right + Area.Left,
                      box.Bottom + Area.Top};
    std::vector<TRect> parts;
    for (const TRect& view : Views) {
        const TRect part{std::max(moved.Left, view.Left), std::max(moved.Top, view.Top),
                         std::min(moved.Right, view.Right), std::min(moved.Bottom, view.Bottom)};
        if (part.Right > part.Left && part.Bottom > part.Top) {
            parts.push_back(part);
        }
    }
    return parts;
}

MazeScene::MazeScene(const TSettings& settings, const std::vector<TRect>& areas,
                     const std::vector<std::uint32_t>& seeds, std::int32_t bitsPerPixel,
                     std::optional<std::int64_t> stepLimit, const std::vector<MazeView>& views) {
    std::vector<SceneMaze*> byArea(areas.size(), nullptr);
    for (std::size_t i = 0; i < areas.size() && i < seeds.size(); ++i) {
        const TRect& area = areas[i];
        if (area.Right > area.Left && area.Bottom > area.Top) {
            mazes_.push_back(
                std::make_unique<SceneMaze>(settings, area, seeds[i], bitsPerPixel, stepLimit));
            byArea[i] = mazes_.back().get();
        }
    }
    if (views.empty()) {
        return;
    }
    for (auto& maze : mazes_) {
        maze->Views.clear();
    }
    for (const MazeView& view : views) {
        if (view.Maze < byArea.size() && byArea[view.Maze] != nullptr) {
            byArea[view.Maze]->Views.push_back(view.Dest);
        }
    }
}

void MazeScene::Tick(TDateTime now) {
    for (auto& maze : mazes_) {
        maze->Animation.Tick(now);
    }
}

bool MazeScene::Animating(TDateTime now) const {
    return std::any_of(mazes_.begin(), mazes_.end(),
                       [now](const auto& maze) { return maze->Animation.Animating(now); });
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
