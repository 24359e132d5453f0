/*
 * Decides which monitors get a surface and translates a piece of the layout into one surface's own
 * coordinates.
 */
#include "hack/MonitorSurfaces.h"

#include <algorithm>

namespace vg {

std::vector<MonitorSurfacePlan> PlanMonitorSurfaces(const std::vector<MonitorInfo>& monitors,
                                                    const TRect& screen) {
    std::vector<MonitorSurfacePlan> plans;
    for (std::size_t i = 0; i < monitors.size(); ++i) {
        const TRect& rect = monitors[i].Rect;
        // Only earlier plans are searched, so of several equal rectangles the first listed keeps
        // its index.
        const bool repeated = std::any_of(plans.begin(), plans.end(),
                                          [&](const MonitorSurfacePlan& p) { return p.Rect == rect; });
        if (!IsEmpty(rect) && !repeated) {
            plans.push_back(MonitorSurfacePlan{rect, i});
        }
    }
    if (plans.empty()) {
        plans.push_back(MonitorSurfacePlan{screen, 0});
    }
    return plans;
}

std::optional<PartOnSurface> PartOn(const TRect& part, const TRect& place) {
    const TRect shared = Intersection(part, place);
    if (IsEmpty(shared)) {
        return std::nullopt;
    }
    // For example, a part from x 100 to 300 on a place from 200 to 500 shares 200 to 300, which is
    // 0 to 100 on the surface.
    return PartOnSurface{shared, TRect{shared.Left - place.Left, shared.Top - place.Top,
                                       shared.Right - place.Left, shared.Bottom - place.Top}};
}

}  // namespace vg
