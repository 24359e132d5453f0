// The settings program's live preview, independent of any toolkit: a small maze drawn
// into a raster canvas with the values as they are being edited, run by the paced driver
// as the Linux saver runs its mazes (1000 ticks a second, Hastighed as in the speed table,
// the pause held to 0..60 of each part, BeholdForrige), its palette chosen for the
// display's colour depth.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "config/Settings.h"
#include "mazerun/PacedDriver.h"
#include "platform/RasterCanvas.h"

namespace vg {

class TLivePreview {
  public:
    // `clock` paces the ticks; `nextSeed` seeds each new maze (by default from the clock
    // and the program's generator); `bitsPerPixel` is the display's colour depth.
    TLivePreview(int width, int height, MonotonicClock& clock, TSettings values = {},
                 std::function<std::uint32_t()> nextSeed = {}, std::int32_t bitsPerPixel = 32);

    // The values to draw with from now on. A change that alters the picture starts a
    // new maze on a cleared canvas (true: show the whole canvas again); the pace and the
    // pause apply at once, the rest from the next image.
    bool Follow(const TSettings& values);

    // One frame: the ticks due, within the frame's share of time; the parts of the canvas
    // that changed (none when nothing did).
    std::vector<TRect> Frame();
    // How long the host may wait before the next frame: until the next frame while the
    // maze is being drawn, until the pause ends while it pauses.
    std::int64_t SleepMilliseconds();

    const RasterCanvas& Canvas() const { return driver_.Surface(0); }
    const TSettings& Values() const { return driver_.Settings(); }

  private:
    PacedDriver driver_;
};

}  // namespace vg
