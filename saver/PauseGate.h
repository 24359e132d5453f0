// The pause after a finished image, shared by the full-screen window and the preview.
#pragma once

#include "platform/Clock.h"

namespace vg {

// True while the tick must wait: the image is finished, a tick has already run
// (lastTickTime > 0; the first image starts at once), and less than `pause` has
// passed since the end of the tick that finished it. Equal to the pause starts
// the next image.
constexpr bool PauseHolds(bool imageDone, TDateTime lastTickTime, TDateTime now, TDateTime pause) {
    return imageDone && lastTickTime > 0 && pause > now - lastTickTime;
}

}  // namespace vg
