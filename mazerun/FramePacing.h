// The hack's clock arithmetic: animation ticks at 1000 a second (the rate at which
// the Windows saver's message loop ticks, so a speed setting means the same on both
// systems), frames presented at most 60 times a second, and short sleeps between
// them so that X events and signals are never kept waiting.
#pragma once

#include <cstdint>

namespace vg {

constexpr std::int64_t TicksPerSecond = 1000;
constexpr std::int64_t MaxFramesPerSecond = 60;
// The longest sleep between two looks at the X connection.
constexpr std::int64_t MaxSleepMilliseconds = 33;
// Ticks that one wake-up may run. A process that was stopped (SIGSTOP, a suspended
// machine) or starved goes on from where it was instead of racing to catch up.
constexpr std::int64_t MaxTicksPerWake = 50;

// Times are microseconds of a monotonic clock.
class FramePacer {
  public:
    explicit FramePacer(std::int64_t startMicroseconds);

    // The ticks due since the last call; the time beyond MaxTicksPerWake is dropped.
    std::int64_t TakeTicks(std::int64_t nowMicroseconds);
    // True when a frame may be presented now; it then counts as presented.
    bool TakeFrame(std::int64_t nowMicroseconds);
    // How long to sleep before the next look: until the next frame while the picture
    // changes, otherwise the longest sleep; never longer than MaxSleepMilliseconds.
    std::int64_t SleepMilliseconds(std::int64_t nowMicroseconds, bool animating) const;

  private:
    std::int64_t nextTick_;
    std::int64_t nextFrame_;
};

}  // namespace vg
