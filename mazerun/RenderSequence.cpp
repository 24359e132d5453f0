/*
 * Steps a maze run by hand, turning each tick into a reported action. Next compares the run's
 * image count before and after a tick to tell a new image from a step. Advance repeats Next and
 * counts only the steps.
 */
#include "mazerun/RenderSequence.h"

namespace vg {

RenderSequence::RenderSequence(const TSettings& settings, Canvas& canvas, std::int32_t width,
                               std::int32_t height, std::int32_t images,
                               std::optional<std::int64_t> stepLimit,
                               MazeRunOptions::Changes tracking)
    : settings_(settings),
      canvas_(canvas),
      width_(width),
      height_(height),
      options_(SequenceOptions(ImageLimit{images, stepLimit}, tracking)) {}

void RenderSequence::Start(std::uint32_t seed, std::int32_t bitsPerPixel) {
    // The old run refers to the old engine, so it goes first.
    run_.reset();
    // The saver seeds its maze from the clock when the run begins; here the maze takes the seed.
    engine_ = std::make_unique<TMazeEngine>(settings_, MazeSeed::Of(seed), bitsPerPixel);
    run_ = std::make_unique<MazeRun>(*engine_, canvas_, width_, height_, settings_, options_);
    run_->Start();
    now_ = 0;
    finishReported_ = false;
    over_ = false;
}

RenderSequence::Action RenderSequence::Next() {
    if (!run_ || over_) {
        return Action::Finished;
    }
    const bool begun = run_->Images() > 0;
    if (begun && (run_->Stopped() || run_->ImageDone())) {
        if (!finishReported_) {
            finishReported_ = true;
            return Action::ImageFinished;
        }
        // A finished image without a stop falls through to the tick below, which may begin the
        // next one.
        if (run_->Stopped()) {
            over_ = true;
            return Action::Finished;
        }
    }
    const std::int64_t images = run_->Images();
    TickAt at(++now_);
    run_->Tick(at);
    if (run_->Images() != images) {
        finishReported_ = false;
        return Action::ImageBegun;
    }
    return Action::Stepped;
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
    // The limit can be reached on the last step, before its finish is reported; the call then
    // returns false and a later one returns true.
    return Finished();
}

}  // namespace vg
