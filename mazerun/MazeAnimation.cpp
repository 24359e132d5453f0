/*
 * Drives one engine on one canvas from outside ticks. Start fills the surface and begins the
 * engine's sequence, and must come before the first Tick, which needs area_ and the speed
 * countdown. Each Tick passes the pause and the step limit, then begins an image or takes steps;
 * Animating asks the same two questions without changing anything.
 */
#include "mazerun/MazeAnimation.h"

#include "mazerun/PauseGate.h"
#include "mazerun/SolidFill.h"
#include "mazerun/Speed.h"

namespace vg {

MazeAnimation::MazeAnimation(ImageEngine& engine, const TSettings& settings, Canvas& canvas,
                             std::optional<std::int64_t> stepLimit)
    : engine_(engine), settings_(settings), canvas_(canvas), stepLimit_(stepLimit) {}

void MazeAnimation::Start(std::int32_t width, std::int32_t height) {
    area_ = TRect{0, 0, width, height};
    FillSolid(canvas_, area_, settings_.Baggrundsfarve);
    lastTickTime_ = 0;
    steps_ = 0;
    engine_.BeginImageSequence();
    speedCountdown_ = SpeedTableEntry(settings_.Hastighed);
}

bool MazeAnimation::Animating(TDateTime now) const {
    if (stepLimit_ && steps_ >= *stepLimit_) {
        return false;
    }
    return !PauseHolds(engine_.IsImageDone(), lastTickTime_, now,
                       Interval(settings_.PauseSek, settings_.PauseMin));
}

void MazeAnimation::Step() {
    if (stepLimit_ && steps_ >= *stepLimit_) {
        return;
    }
    engine_.StepImage(canvas_);
    ++steps_;
}

void MazeAnimation::Tick(TDateTime now) {
    const bool done = engine_.IsImageDone();
    if (PauseHolds(done, lastTickTime_, now, Interval(settings_.PauseSek, settings_.PauseMin))) {
        return;
    }
    if (stepLimit_ && steps_ >= *stepLimit_) {
        return;
    }
    const std::int32_t hastighed = ClampHastighed(settings_.Hastighed);
    if (done) {
        if (!settings_.BeholdForrige) {
            FillSolid(canvas_, area_, settings_.Baggrundsfarve);
        }
        engine_.BeginImage(canvas_, area_.Right, area_.Bottom);
    } else if (hastighed >= 0) {
        // The limit may be reached inside this loop; Step then does nothing for the remaining
        // rounds.
        for (std::int32_t i = 1; i <= speedCountdown_ && !engine_.IsImageDone(); ++i) {
            Step();
        }
    } else {
        // Negative speeds spread one step over several ticks: a countdown loaded with 3 steps on
        // the third.
        --speedCountdown_;
        if (speedCountdown_ <= 0) {
            speedCountdown_ = SpeedTableEntry(hastighed);
            Step();
        }
    }
    // Ticks held back above don't get here, so the pause is measured from the tick that finished
    // the image.
    lastTickTime_ = now;
}

}  // namespace vg
