#include "mazerun/TickPacer.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace vg {

std::int64_t SteadyClock::Microseconds() {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

bool TickPacer::FrameDue() {
    return !started_ || clock_.Microseconds() + early_ >= nextFrame_;
}

MazeTime TickPacer::TickTimeOf(std::int64_t microseconds) const {
    return static_cast<MazeTime>((microseconds - origin_) / MicrosecondsPerTick + 1);
}

bool TickPacer::WithinBudget() {
    return clock_.Microseconds() < deadline_;
}

MazeTime TickPacer::LastTickTime() const {
    return started_ ? TickTimeOf(std::max(nextTick_ - MicrosecondsPerTick, origin_)) : 1;
}

std::int64_t TickPacer::RunFrame(const std::function<void(MazeTime)>& tick,
                                 const std::function<void()>& show) {
    const std::int64_t start = clock_.Microseconds();
    if (!started_) {
        started_ = true;
        origin_ = start;
        nextTick_ = start;
        nextFrame_ = start;
    }
    // Keep to the frame grid, but never owe frames for time spent elsewhere.
    nextFrame_ += FrameMicroseconds;
    if (nextFrame_ <= start) {
        nextFrame_ = start + FrameMicroseconds;
    }
    if (start >= nextTick_) {
        const std::int64_t owed = (start - nextTick_) / MicrosecondsPerTick + 1;
        if (owed > MaxTicksOwed) {
            nextTick_ += (owed - MaxTicksOwed) * MicrosecondsPerTick;
        }
    }
    deadline_ = start + FrameWorkMicroseconds - debt_;
    std::int64_t ran = 0;
    while (nextTick_ <= start && WithinBudget()) {
        tick(TickTimeOf(nextTick_));
        nextTick_ += MicrosecondsPerTick;
        ++ran;
    }
    show();
    debt_ = std::max<std::int64_t>(clock_.Microseconds() - deadline_, 0);
    return ran;
}

std::optional<std::int64_t> TickPacer::WakeTime(const NextChange& next) const {
    if (!started_) {
        return 0;
    }
    switch (next.What) {
        case NextChange::Kind::Busy:
            return nextFrame_;
        case NextChange::Kind::PausedUntil: {
            const auto tickClock =
                origin_ +
                (static_cast<std::int64_t>(std::ceil(next.Until)) - 1) * MicrosecondsPerTick;
            return std::max(nextFrame_, tickClock);
        }
        case NextChange::Kind::Stopped:
            break;
    }
    return std::nullopt;
}

std::optional<std::int64_t> TickPacer::SleepMilliseconds(const NextChange& next) {
    const std::optional<std::int64_t> wake = WakeTime(next);
    if (!wake) {
        return std::nullopt;
    }
    const std::int64_t left = std::max<std::int64_t>(*wake - clock_.Microseconds(), 0);
    return (left + 999) / 1000;
}

}  // namespace vg
