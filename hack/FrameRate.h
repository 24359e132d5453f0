// What --fps shows: frames per second and the processor load of the hack, measured
// over about a second.
#pragma once

#include <cstdint>
#include <string>

namespace vg {

class FrameRateMeter {
  public:
    // One presented frame at `nowMicroseconds`, with the processor time the process
    // has used so far.
    void Frame(std::int64_t nowMicroseconds, double processorSeconds);
    // True once after each new measurement.
    bool TakeChanged();
    // "FPS: 59.9  Load: 3.1%" (empty before the first measurement).
    const std::string& Text() const { return text_; }

  private:
    std::int64_t start_ = -1;
    double startProcessor_ = 0;
    int frames_ = 0;
    bool changed_ = false;
    std::string text_;
};

// The text for a count of frames over an interval and the processor time used in it.
std::string FrameRateText(int frames, double seconds, double processorSeconds);

}  // namespace vg
