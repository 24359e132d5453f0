#include "setup/LivePreview.h"

#include <utility>

#include "engine/Random.h"

namespace vg {

namespace {

std::uint32_t SeedFromClock() {
    Randomize();
    return NextMazeSeed();
}

// The preview has no step limit, so its maze always changes again; were it ever to stop,
// a look a second would do.
constexpr std::int64_t LongestSleepMilliseconds = 1000;

}  // namespace

TLivePreview::TLivePreview(int width, int height, MonotonicClock& clock, TSettings values,
                           std::function<std::uint32_t()> nextSeed, std::int32_t bitsPerPixel)
    : driver_(clock, std::move(values),
              PacedDriver::Options{
                  [next = nextSeed ? std::move(nextSeed) : SeedFromClock](std::size_t count) {
                      return std::vector<std::uint32_t>(count, next());
                  },
                  bitsPerPixel, std::nullopt, 0}) {
    driver_.Start(SingleAreaLayout(width, height));
}

bool TLivePreview::Follow(const TSettings& values) {
    return driver_.Follow(values);
}

std::vector<TRect> TLivePreview::Frame() {
    const PacedFrame frame = driver_.RunFrame();
    std::vector<TRect> parts;
    for (const ChangedPart& part : frame.Parts) {
        parts.push_back(part.Surface);
    }
    return parts;
}

std::int64_t TLivePreview::SleepMilliseconds() {
    return driver_.SleepMilliseconds().value_or(LongestSleepMilliseconds);
}

}  // namespace vg
