#include "setup/LivePreview.h"

#include <utility>

#include "engine/Random.h"
#include "mazerun/TMazeEngine.h"

namespace vg {

namespace {

std::uint32_t SeedFromClock() {
    Randomize();
    return NextMazeSeed();
}

}  // namespace

TLivePreview::TLivePreview(int width, int height, MonotonicClock& clock, TSettings values,
                           std::function<std::uint32_t()> nextSeed, std::int32_t bitsPerPixel)
    : values_(std::move(values)),
      width_(width),
      height_(height),
      nextSeed_(nextSeed ? std::move(nextSeed) : SeedFromClock),
      bitsPerPixel_(bitsPerPixel),
      pacer_(clock) {
    Restart();
}

bool TLivePreview::Follow(const TSettings& values) {
    const bool restart = ChangesPicture(values_, values);
    const bool speed = values.Hastighed != values_.Hastighed;
    values_ = values;
    if (restart) {
        Restart();
    } else if (speed) {
        mazes_->Run(0).ReloadSpeed();
    }
    return restart;
}

void TLivePreview::Restart() {
    const std::uint32_t seed = nextSeed_();
    mazes_ = std::make_unique<MazeRunSet>(
        SingleAreaLayout(width_, height_), values_, PacedOptions(), [this, seed](std::size_t) {
            return std::make_unique<TMazeEngine>(values_, MazeSeed::Of(seed), bitsPerPixel_);
        });
    mazes_->BeginSequences();
    mazes_->ForgetChanges();
}

bool TLivePreview::Frame() {
    bool changed = false;
    pacer_.RunFrame(
        [this](MazeTime time) {
            PacedTick tick(time, pacer_);
            mazes_->Tick(tick);
        },
        [this, &changed] { changed = !mazes_->TakeChangedParts(0).empty(); });
    return changed;
}

std::int64_t TLivePreview::SleepMilliseconds() {
    // The preview has no step limit, so its maze always changes again; were it ever to
    // stop, a look a second would do.
    return pacer_.SleepMilliseconds(mazes_->Next(pacer_.LastTickTime())).value_or(1000);
}

}  // namespace vg
