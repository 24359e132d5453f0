#include "tools/RenderSequence.h"

#include <algorithm>

namespace vg {

RenderSequence::RenderSequence(const TSettings& settings, Canvas& canvas, std::int32_t width,
                               std::int32_t height, std::int32_t images,
                               std::optional<std::int64_t> stepLimit)
    : settings_(settings),
      canvas_(canvas),
      maze_(settings),
      width_(width),
      height_(height),
      images_(std::max(images, 1)),
      stepLimit_(stepLimit) {}

void RenderSequence::FillWithBackground() {
    canvas_.SetBrushColor(settings_.Baggrundsfarve);
    canvas_.FillRect(TRect{0, 0, width_, height_});
}

void RenderSequence::Start(std::uint32_t seed, std::int32_t bitsPerPixel) {
    FillWithBackground();
    // The saver seeds its maze from the clock when the run begins; here the maze takes the seed.
    maze_.BeginImageSequence(seed, bitsPerPixel);
    image_ = 0;
    steps_ = 0;
    cleared_ = false;
    phase_ = Phase::BeginNext;
}

RenderSequence::Action RenderSequence::Next() {
    switch (phase_) {
        case Phase::NotStarted:
        case Phase::Finished:
            return Action::Finished;
        case Phase::BeginNext:
            if (image_ >= images_) {
                phase_ = Phase::Finished;
                return Action::Finished;
            }
            // Every image after the first starts on a cleared canvas unless BeholdForrige.
            if (image_ >= 1 && !settings_.BeholdForrige && !cleared_) {
                FillWithBackground();
                cleared_ = true;
                return Action::Cleared;
            }
            ++image_;
            steps_ = 0;
            cleared_ = false;
            maze_.BeginImage(canvas_, width_, height_);
            phase_ = Phase::Stepping;
            return Action::ImageBegun;
        case Phase::Stepping: {
            const bool last = image_ == images_;
            if (maze_.IsImageDone() || (last && stepLimit_ && steps_ >= *stepLimit_)) {
                phase_ = Phase::BeginNext;
                return Action::ImageFinished;
            }
            maze_.StepImage(canvas_);
            ++steps_;
            return Action::Stepped;
        }
    }
    return Action::Finished;
}

bool RenderSequence::Advance(std::int64_t maxSteps) {
    std::int64_t taken = 0;
    while (taken < maxSteps) {
        const Action action = Next();
        if (action == Action::Finished) {
            return true;
        }
        if (action == Action::Stepped) {
            ++taken;
        }
    }
    return Finished();
}

}  // namespace vg
