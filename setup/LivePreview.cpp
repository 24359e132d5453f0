#include "setup/LivePreview.h"

#include <algorithm>
#include <tuple>

#include "engine/Random.h"
#include "mazerun/SolidFill.h"
#include "mazerun/Speed.h"

namespace vg {

namespace {

std::uint32_t SeedFromClock() {
    Randomize();
    return NextMazeSeed();
}

auto PictureFields(const TSettings& s) {
    return std::tie(s.Baggrundsfarve, s.FeltSizeVandret, s.FeltSizeLodret, s.VaegTykkelse,
                    s.BaggrundFelt, s.BaggrundVaeg, s.ForgrundFelt, s.ForgrundVaeg, s.LoesFarve,
                    s.TegnLabyrintBaggrund, s.MultiFarver, s.VisFarverNotGraa,
                    s.SammenhaengendeFarver, s.LoesLabyrint, s.FarveStep, s.Krumning);
}

std::int64_t PauseMilliseconds(const TSettings& s) {
    return (static_cast<std::int64_t>(s.PauseMin) * 60 + s.PauseSek) * 1000;
}

}  // namespace

bool ChangesPicture(const TSettings& a, const TSettings& b) {
    return PictureFields(a) != PictureFields(b);
}

TLivePreview::TLivePreview(int width, int height, TSettings values,
                           std::function<std::uint32_t()> nextSeed)
    : values_(std::move(values)),
      canvas_(width, height),
      nextSeed_(nextSeed ? std::move(nextSeed) : SeedFromClock) {
    Restart();
}

bool TLivePreview::Follow(const TSettings& values) {
    const bool restart = ChangesPicture(values_, values);
    if (values.Hastighed != values_.Hastighed) {
        speedCountdown_ = SpeedTableEntry(values.Hastighed);
    }
    values_ = values;
    if (restart) {
        Restart();
    }
    return restart;
}

void TLivePreview::Restart() {
    maze_ = std::make_unique<TMaze>(values_);
    FillSolid(canvas_, TRect{0, 0, canvas_.Width(), canvas_.Height()}, values_.Baggrundsfarve);
    maze_->BeginImageSequence(nextSeed_());
    begun_ = false;
    speedCountdown_ = SpeedTableEntry(values_.Hastighed);
}

bool TLivePreview::Tick(std::int64_t nowMs) {
    if (lastTickMs_ < 0 || nowMs < lastTickMs_) {
        lastTickMs_ = nowMs - 1;
    }
    const std::int64_t ticks = std::min(nowMs - lastTickMs_, MaxTicksPerCall);
    lastTickMs_ = nowMs;
    bool drew = false;
    for (std::int64_t i = ticks - 1; i >= 0; --i) {
        drew = OneTick(nowMs - i) || drew;
    }
    return drew;
}

// One tick of the full-screen window's animation, on the preview's canvas.
bool TLivePreview::OneTick(std::int64_t tickMs) {
    if (maze_->IsImageDone()) {
        if (begun_ && tickMs - finishedMs_ < PauseMilliseconds(values_)) {
            return false;
        }
        if (begun_ && !values_.BeholdForrige) {
            FillSolid(canvas_, TRect{0, 0, canvas_.Width(), canvas_.Height()},
                      values_.Baggrundsfarve);
        }
        maze_->BeginImage(canvas_, canvas_.Width(), canvas_.Height());
        begun_ = true;
    } else if (ClampHastighed(values_.Hastighed) >= 0) {
        for (std::int32_t i = 0; i < speedCountdown_ && !maze_->IsImageDone(); ++i) {
            maze_->StepImage(canvas_);
        }
    } else if (--speedCountdown_ <= 0) {
        speedCountdown_ = SpeedTableEntry(values_.Hastighed);
        maze_->StepImage(canvas_);
    } else {
        return false;  // a slow speed's tick between two steps
    }
    if (maze_->IsImageDone()) {
        finishedMs_ = tickMs;
    }
    return true;
}

}  // namespace vg
