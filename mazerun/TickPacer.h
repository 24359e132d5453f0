// The pace of the hosts that keep their own time (the Linux hack, the settings
// program's live preview and the browser page): ticks at 1000 a second, so that a tick is a millisecond
// whatever the machine (the Windows saver's loop has no timer: its ticks come as fast as
// its message loop runs); frames shown at most 60 times a second.
//
// A frame's work, its ticks and showing their result together, takes at most about half
// of a frame's time, and an overrun counts against the next frame: a setting the machine
// cannot keep up with slows the maze, not the screen. While every maze pauses the host
// sleeps until the pause ends.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "mazerun/MazeRun.h"

namespace vg {

constexpr std::int64_t TicksPerSecond = 1000;
constexpr std::int64_t MaxFramesPerSecond = 60;
constexpr std::int64_t MicrosecondsPerTick = 1'000'000 / TicksPerSecond;
constexpr std::int64_t FrameMicroseconds = 1'000'000 / MaxFramesPerSecond;
// The share of a frame's time that its ticks and showing may take.
constexpr std::int64_t FrameWorkMicroseconds = FrameMicroseconds / 2;
// Ticks owed at most (a tenth of a second): a process that was stopped (SIGSTOP, a
// suspended machine) or starved goes on from where it was instead of racing to catch up.
constexpr std::int64_t MaxTicksOwed = 100;

// Microseconds of a clock that never goes back; tests give their own.
class MonotonicClock {
  public:
    virtual ~MonotonicClock() = default;
    virtual std::int64_t Microseconds() = 0;
};

// The system's steady clock.
class SteadyClock final : public MonotonicClock {
  public:
    std::int64_t Microseconds() override;
};

class TickPacer {
  public:
    // `earlyFrameMicroseconds`: how long before its time a frame is already due, for hosts
    // woken by the display's frames, whose moments wander a little around the frame grid.
    explicit TickPacer(MonotonicClock& clock, std::int64_t earlyFrameMicroseconds = 0)
        : clock_(clock), early_(earlyFrameMicroseconds) {}

    // True when a frame may be shown now.
    bool FrameDue();
    // One frame: the ticks due (the first frame runs one), tick(time) for each while the
    // frame's share of time lasts (a tick given a PacedTick host also stops taking steps
    // when it is spent), then show(). Ticks left over stay owed, up to
    // MaxTicksOwed. Tick times are whole milliseconds from 1 on (MazeClock::Milliseconds).
    // Returns the number of ticks run.
    std::int64_t RunFrame(const std::function<void(MazeTime)>& tick,
                          const std::function<void()>& show);
    // While a frame runs: whether its share of time lasts.
    bool WithinBudget();
    // The time of the last tick run (1 before the first): what the mazes are asked about
    // between frames.
    MazeTime LastTickTime() const;
    // When to look again, in microseconds of the clock: the next frame while the mazes
    // are busy; the frame that ends their pause; nothing when they are stopped.
    std::optional<std::int64_t> WakeTime(const NextChange& next) const;
    // Milliseconds from now until WakeTime, rounded up (0 when it has passed); nothing
    // when there is no wake time.
    std::optional<std::int64_t> SleepMilliseconds(const NextChange& next);

  private:
    MazeTime TickTimeOf(std::int64_t microseconds) const;

    MonotonicClock& clock_;
    std::int64_t early_;
    bool started_ = false;
    std::int64_t origin_ = 0;     // the clock at the first frame: tick time 1
    std::int64_t nextTick_ = 0;   // the clock time of the next tick to run
    std::int64_t nextFrame_ = 0;  // the earliest clock time of the next frame
    std::int64_t debt_ = 0;       // the last frame's overrun of its share of time
    std::int64_t deadline_ = 0;   // while a frame runs: when its share of time is spent
};

// The host of one paced tick: its time, and steps only while the frame's time lasts.
class PacedTick final : public MazeRunHost {
  public:
    PacedTick(MazeTime now, TickPacer& pacer) : now_(now), pacer_(pacer) {}
    MazeTime Now() override { return now_; }
    bool MayStep() override { return pacer_.WithinBudget(); }

  private:
    MazeTime now_;
    TickPacer& pacer_;
};

}  // namespace vg
