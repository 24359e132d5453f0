// The settings program's live preview, independent of any toolkit: a small maze
// drawn into a raster canvas with the values as they are being edited, paced as
// the Linux saver paces its mazes (1000 ticks a second, Hastighed as in the speed
// table, the pause between images, BeholdForrige).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "config/Settings.h"
#include "engine/Labyrint.h"
#include "platform/RasterCanvas.h"

namespace vg {

class TLivePreview {
  public:
    // Ticks caught up in one call at most, so a stalled program goes on smoothly.
    static constexpr std::int64_t MaxTicksPerCall = 100;

    // `nextSeed` seeds each new maze; by default from the clock and the program's generator.
    TLivePreview(int width, int height, TSettings values = {},
                 std::function<std::uint32_t()> nextSeed = {});

    // The values to draw with from now on. A change that alters the picture starts a
    // new maze on a cleared canvas (true); the pace and the pause apply at once, the
    // rest from the next image.
    bool Follow(const TSettings& values);

    // Runs the ticks due up to `nowMs` (a monotonic clock in milliseconds); true when
    // the canvas changed.
    bool Tick(std::int64_t nowMs);

    const RasterCanvas& Canvas() const { return canvas_; }
    const TSettings& Values() const { return values_; }

  private:
    void Restart();
    bool OneTick(std::int64_t tickMs);

    TSettings values_;  // the maze's source; lives as long as the maze
    RasterCanvas canvas_;
    std::function<std::uint32_t()> nextSeed_;
    std::unique_ptr<TMaze> maze_;
    std::int64_t lastTickMs_ = -1;
    std::int64_t finishedMs_ = 0;
    bool begun_ = false;  // an image has been begun since the restart
    std::int32_t speedCountdown_ = 0;
};

// Whether drawing with `b` instead of `a` gives another picture (not only another
// pace, pause or language).
bool ChangesPicture(const TSettings& a, const TSettings& b);

}  // namespace vg
