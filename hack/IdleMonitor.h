// The desktop's idle time, as one of its sources tells it (Wayland's idle notifications,
// the X screen-saver extension).
#pragma once

#include <cstdint>

namespace vg {

class IdleMonitor {
  public:
    virtual ~IdleMonitor() = default;
    // Returns once the session has had no input for `milliseconds` from now or earlier,
    // with no idle inhibitor holding it (a playing video, a presentation). Throws
    // std::runtime_error when the source goes (the display or compositor ends).
    virtual void WaitUntilIdle(std::int64_t milliseconds) = 0;
};

}  // namespace vg
