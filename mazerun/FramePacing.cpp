/*
 * Turns a monotonic microsecond clock into due ticks, frame permission and sleep lengths. Two
 * independent deadlines carry the state: TakeTicks and TakeFrame each move their own forward, and
 * SleepMilliseconds only reads the frame's.
 */
#include "mazerun/FramePacing.h"

#include <algorithm>

namespace vg {

namespace {

constexpr std::int64_t MicrosecondsPerTick = 1'000'000 / TicksPerSecond;
constexpr std::int64_t MicrosecondsPerFrame = 1'000'000 / MaxFramesPerSecond;

}  // namespace

FramePacer::FramePacer(std::int64_t startMicroseconds)
    : nextTick_(startMicroseconds), nextFrame_(startMicroseconds) {}

std::int64_t FramePacer::TakeTicks(std::int64_t nowMicroseconds) {
    if (nowMicroseconds < nextTick_) {
        return 0;
    }
    // The deadline itself counts as a tick: 2,500 µs past nextTick_ gives 2 + 1 = 3 ticks, and
    // nextTick_ ends up 500 µs ahead.
    const std::int64_t due = (nowMicroseconds - nextTick_) / MicrosecondsPerTick + 1;
    if (due > MaxTicksPerWake) {
        nextTick_ = nowMicroseconds + MicrosecondsPerTick;
        return MaxTicksPerWake;
    }
    nextTick_ += due * MicrosecondsPerTick;
    return due;
}

bool FramePacer::TakeFrame(std::int64_t nowMicroseconds) {
    if (nowMicroseconds < nextFrame_) {
        return false;
    }
    // Keep to the frame grid, but never owe frames for time spent elsewhere.
    nextFrame_ += MicrosecondsPerFrame;
    if (nextFrame_ <= nowMicroseconds) {
        nextFrame_ = nowMicroseconds + MicrosecondsPerFrame;
    }
    return true;
}

std::int64_t FramePacer::SleepMilliseconds(std::int64_t nowMicroseconds, bool animating) const {
    if (!animating) {
        return MaxSleepMilliseconds;
    }
    const std::int64_t untilFrame = std::max<std::int64_t>(nextFrame_ - nowMicroseconds, 0);
    // Rounded up so that the sleep doesn't end short of the frame: 16,001 µs becomes 17 ms.
    return std::min((untilFrame + 999) / 1000, MaxSleepMilliseconds);
}

}  // namespace vg
