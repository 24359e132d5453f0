// A maze engine for hosts that seed each maze themselves and know the display's
// colour depth: several mazes side by side (one per monitor) each get their own
// reproducible seed, and a maze seeded with N draws what vindelgang-render --seed N draws.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "config/Settings.h"
#include "mazerun/ImageEngine.h"
#include "mazerun/TMazeEngine.h"

namespace vg {

class TMaze;

// The maze is held by pointer so that the engine's headers stay out of the X11 code,
// whose headers define macros (None, Status, ...) that clash with ordinary names.
class SeededMaze final : public ImageEngine {
  public:
    SeededMaze(const TSettings& settings, std::uint32_t seed, std::int32_t bitsPerPixel);
    ~SeededMaze() override;

    void Randomize() override {}  // the seed was given
    void BeginImageSequence() override;
    // The seed was given: the same as BeginImageSequence.
    void BeginNextImageSequence() override { BeginImageSequence(); }
    void BeginImage(Canvas& canvas, std::int32_t width, std::int32_t height) override;
    void StepImage(Canvas& canvas) override;
    bool IsImageDone() override;

  private:
    std::unique_ptr<TMaze> maze_;
    std::uint32_t seed_;
    std::int32_t bitsPerPixel_;
};


}  // namespace vg
