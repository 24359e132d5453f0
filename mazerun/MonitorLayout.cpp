#include "mazerun/MonitorLayout.h"

#include <algorithm>

namespace vg {

namespace {

TRect BoundingBox(const std::vector<MonitorInfo>& monitors) {
    TRect box = monitors.front().Rect;
    for (const MonitorInfo& m : monitors) {
        box.Left = std::min(box.Left, m.Rect.Left);
        box.Top = std::min(box.Top, m.Rect.Top);
        box.Right = std::max(box.Right, m.Rect.Right);
        box.Bottom = std::max(box.Bottom, m.Rect.Bottom);
    }
    return box;
}

// Empty rectangles and repeats of an earlier rectangle dropped; the system's order kept.
std::vector<MonitorInfo> DistinctMonitors(const std::vector<MonitorInfo>& monitors) {
    std::vector<MonitorInfo> distinct;
    for (const MonitorInfo& m : monitors) {
        if (IsEmpty(m.Rect)) {
            continue;
        }
        const auto same = std::find_if(distinct.begin(), distinct.end(),
                                       [&](const MonitorInfo& d) { return d.Rect == m.Rect; });
        if (same == distinct.end()) {
            distinct.push_back(m);
        } else {
            same->Primary = same->Primary || m.Primary;
        }
    }
    return distinct;
}

const MonitorInfo& PrimaryOf(const std::vector<MonitorInfo>& monitors) {
    const auto primary = std::find_if(monitors.begin(), monitors.end(),
                                      [](const MonitorInfo& m) { return m.Primary; });
    return primary != monitors.end() ? *primary : monitors.front();
}

}  // namespace

MonitorMode MonitorModeOf(std::int32_t skaerme) {
    switch (skaerme) {
        case 1:
            return MonitorMode::Spanned;
        case 2:
            return MonitorMode::PrimaryOnly;
        default:
            return MonitorMode::OnePerMonitor;
    }
}

std::vector<TRect> UncoveredAreas(const TRect& area, const std::vector<TRect>& covered) {
    std::vector<TRect> clipped;
    std::vector<std::int32_t> edges{area.Top, area.Bottom};
    for (const TRect& c : covered) {
        const TRect part = Intersection(c, area);
        if (!IsEmpty(part)) {
            clipped.push_back(part);
            edges.push_back(part.Top);
            edges.push_back(part.Bottom);
        }
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());

    std::vector<TRect> result;
    std::vector<TRect> previousBand;  // the pieces of the band just above
    for (std::size_t i = 0; i + 1 < edges.size(); ++i) {
        const std::int32_t top = edges[i];
        const std::int32_t bottom = edges[i + 1];
        // Within a band every covering rectangle spans its full height or misses it.
        std::vector<std::pair<std::int32_t, std::int32_t>> spans;
        for (const TRect& c : clipped) {
            if (c.Top <= top && c.Bottom >= bottom) {
                spans.emplace_back(c.Left, c.Right);
            }
        }
        std::sort(spans.begin(), spans.end());
        std::vector<TRect> band;
        std::int32_t x = area.Left;
        for (const auto& [left, right] : spans) {
            if (left > x) {
                band.push_back(TRect{x, top, left, bottom});
            }
            x = std::max(x, right);
        }
        if (x < area.Right) {
            band.push_back(TRect{x, top, area.Right, bottom});
        }
        const bool sameColumns = band.size() == previousBand.size() &&
                                 std::equal(band.begin(), band.end(), previousBand.begin(),
                                            [](const TRect& a, const TRect& b) {
                                                return a.Left == b.Left && a.Right == b.Right;
                                            });
        if (sameColumns && !band.empty()) {
            // The pieces continue those of the band above: make them taller.
            for (std::size_t k = 0; k < band.size(); ++k) {
                result[result.size() - band.size() + k].Bottom = bottom;
            }
        } else {
            result.insert(result.end(), band.begin(), band.end());
        }
        previousBand = band;
    }
    return result;
}

ScreenLayout SingleAreaLayout(std::int32_t width, std::int32_t height) {
    const TRect whole{0, 0, width, height};
    return ScreenLayout{whole, {whole}, {MazeView{0, whole}}, {}};
}

ScreenLayout LayOutScreen(const std::vector<MonitorInfo>& monitors, std::int32_t skaerme,
                          const TRect& screen) {
    std::vector<MonitorInfo> distinct = DistinctMonitors(monitors);
    if (distinct.empty()) {
        distinct.push_back(MonitorInfo{screen, true});
    }
    ScreenLayout layout;
    layout.Window = BoundingBox(distinct);
    const std::int32_t dx = -layout.Window.Left;
    const std::int32_t dy = -layout.Window.Top;

    switch (MonitorModeOf(skaerme)) {
        case MonitorMode::OnePerMonitor:
            for (const MonitorInfo& m : distinct) {
                layout.Views.push_back(MazeView{layout.MazeAreas.size(), Moved(m.Rect, dx, dy)});
                layout.MazeAreas.push_back(Moved(m.Rect, dx, dy));
            }
            break;
        case MonitorMode::Spanned:
            // One maze over the bounding rectangle; it shows only where a monitor is.
            layout.MazeAreas.push_back(Moved(layout.Window, dx, dy));
            for (const MonitorInfo& m : distinct) {
                layout.Views.push_back(MazeView{0, Moved(m.Rect, dx, dy)});
            }
            break;
        case MonitorMode::PrimaryOnly:
            layout.MazeAreas.push_back(Moved(PrimaryOf(distinct).Rect, dx, dy));
            layout.Views.push_back(MazeView{0, layout.MazeAreas.front()});
            break;
    }

    std::vector<TRect> shown;
    for (const MazeView& v : layout.Views) {
        shown.push_back(v.Dest);
    }
    layout.BackgroundAreas = UncoveredAreas(Moved(layout.Window, dx, dy), shown);
    return layout;
}

}  // namespace vg
