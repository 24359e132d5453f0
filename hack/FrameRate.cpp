#include "hack/FrameRate.h"

#include <cstdio>

namespace vg {

std::string FrameRateText(int frames, double seconds, double processorSeconds) {
    if (seconds <= 0) {
        return {};
    }
    char text[64];
    std::snprintf(text, sizeof text, "FPS: %.1f  Load: %.1f%%", frames / seconds,
                  100.0 * processorSeconds / seconds);
    return text;
}

void FrameRateMeter::Frame(std::int64_t nowMicroseconds, double processorSeconds) {
    if (start_ < 0) {
        start_ = nowMicroseconds;
        startProcessor_ = processorSeconds;
        return;
    }
    ++frames_;
    const double seconds = static_cast<double>(nowMicroseconds - start_) / 1e6;
    if (seconds >= 1.0) {
        text_ = FrameRateText(frames_, seconds, processorSeconds - startProcessor_);
        changed_ = true;
        start_ = nowMicroseconds;
        startProcessor_ = processorSeconds;
        frames_ = 0;
    }
}

bool FrameRateMeter::TakeChanged() {
    const bool changed = changed_;
    changed_ = false;
    return changed;
}

}  // namespace vg
