// The render tool's run of images, one action at a time: a host that must go back to
// its event loop between steps (the browser page) draws exactly what the tool draws.
#pragma once

#include <cstdint>
#include <optional>

#include "config/Settings.h"
#include "engine/Labyrint.h"
#include "platform/Canvas.h"

namespace vg {

class RenderSequence {
  public:
    enum class Action {
        Cleared,        // the canvas was filled with Baggrundsfarve before the next image
        ImageBegun,     // BeginImage ran
        Stepped,        // one StepImage ran
        ImageFinished,  // the image is done, or the step limit stopped the last one
        Finished,       // every image is drawn; nothing more happens
    };

    // Draws `images` images (at least 1) on a width x height canvas with `settings`;
    // `stepLimit` stops the last image after that many steps. Settings and canvas must
    // outlive the sequence.
    RenderSequence(const TSettings& settings, Canvas& canvas, std::int32_t width,
                   std::int32_t height, std::int32_t images, std::optional<std::int64_t> stepLimit);

    // The canvas filled with Baggrundsfarve, the image sequence begun with the maze's
    // generator seeded with `seed`, the palette chosen for `bitsPerPixel`.
    void Start(std::uint32_t seed, std::int32_t bitsPerPixel);

    // The next action of the run, taken now.
    Action Next();

    // Up to `maxSteps` steps and whatever comes between them; true once Finished.
    bool Advance(std::int64_t maxSteps);

    bool Finished() const { return phase_ == Phase::Finished; }
    std::int32_t Image() const { return image_; }  // 1-based; the image being drawn
    std::int64_t StepsOfImage() const { return steps_; }
    const TMaze& Maze() const { return maze_; }

  private:
    enum class Phase { NotStarted, BeginNext, Stepping, Finished };

    void FillWithBackground();

    const TSettings& settings_;
    Canvas& canvas_;
    TMaze maze_;
    std::int32_t width_;
    std::int32_t height_;
    std::int32_t images_;
    std::optional<std::int64_t> stepLimit_;
    Phase phase_ = Phase::NotStarted;
    std::int32_t image_ = 0;
    std::int64_t steps_ = 0;
    bool cleared_ = false;
};

}  // namespace vg
