// A run of images drawn one action at a time, as fast as the caller asks: what the render
// tool draws, and what the browser page's links draw between its animation frames. It is
// a maze run like every other (the same clearing in Baggrundsfarve, the same end after a
// number of images), with one step a tick and no pause.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "config/Settings.h"
#include "engine/Labyrint.h"
#include "mazerun/MazeRun.h"
#include "mazerun/TMazeEngine.h"
#include "platform/Canvas.h"

namespace vg {

class RenderSequence {
  public:
    enum class Action {
        ImageBegun,     // the canvas cleared (unless BeholdForrige or the first), BeginImage ran
        Stepped,        // one StepImage ran
        ImageFinished,  // the image is done, or the step limit stopped the last one
        Finished,       // every image is drawn; nothing more happens
    };

    // Draws `images` images (at least 1) on a width x height canvas with `settings`;
    // `stepLimit` stops the last image after that many steps. Settings and canvas must
    // outlive the sequence. `tracking`: whether TakeChanged() is wanted.
    RenderSequence(const TSettings& settings, Canvas& canvas, std::int32_t width,
                   std::int32_t height, std::int32_t images, std::optional<std::int64_t> stepLimit,
                   MazeRunOptions::Changes tracking = MazeRunOptions::Changes::Untracked);

    // The canvas filled with Baggrundsfarve, the image sequence begun with the maze's
    // generator seeded with `seed`, the palette chosen for `bitsPerPixel`.
    void Start(std::uint32_t seed, std::int32_t bitsPerPixel);

    // The next action of the run, taken now.
    Action Next();

    // Up to `maxSteps` steps and whatever comes between them; true once Finished.
    bool Advance(std::int64_t maxSteps);

    bool Finished() const { return over_; }
    // 1-based; the image being drawn.
    std::int32_t Image() const { return run_ ? static_cast<std::int32_t>(run_->Images()) : 0; }
    std::int64_t StepsOfImage() const { return run_ ? run_->StepsOfImage() : 0; }
    const TMaze& Maze() const { return engine_->Maze(); }
    // The parts of the canvas changed since the last call (with tracking of parts).
    std::vector<TRect> TakeChanged() { return run_ ? run_->TakeChanged() : std::vector<TRect>{}; }

  private:
    const TSettings& settings_;
    Canvas& canvas_;
    std::int32_t width_;
    std::int32_t height_;
    MazeRunOptions options_;
    std::unique_ptr<TMazeEngine> engine_;
    std::unique_ptr<MazeRun> run_;
    MazeTime now_ = 0;
    bool finishReported_ = false;  // the image drawn last has been reported finished
    bool over_ = false;
};

}  // namespace vg
