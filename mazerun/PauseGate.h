// The pause after a finished image, shared by the full-screen window and the preview.
#pragma once

#include <cstdint>

#include "config/SettingsTable.h"
#include "platform/Clock.h"

namespace vg {

// PauseSek and PauseMin share one range; a hand-edited file may hold any number, and
// the window uses the nearest valid one.
static_assert(SettingRangeOf(&TSettings::PauseSek).Min ==
                      SettingRangeOf(&TSettings::PauseMin).Min &&
                  SettingRangeOf(&TSettings::PauseSek).Max ==
                      SettingRangeOf(&TSettings::PauseMin).Max,
              "the two parts of the pause have one range");

constexpr std::int32_t ClampPausePart(std::int32_t part) {
    return Clamp(SettingRangeOf(&TSettings::PauseSek), part);
}

// The pause after a finished image: pauseSek seconds plus pauseMin minutes, each clamped.
constexpr TDateTime PauseInterval(std::int32_t pauseSek, std::int32_t pauseMin) {
    return Interval(ClampPausePart(pauseSek), ClampPausePart(pauseMin));
}

// True while the tick must wait: the image is finished, a tick has already run
// (lastTickTime > 0; the first image starts at once), and less than `pause` has
// passed since the end of the tick that finished it. Equal to the pause starts
// the next image.
constexpr bool PauseHolds(bool imageDone, TDateTime lastTickTime, TDateTime now, TDateTime pause) {
    return imageDone && lastTickTime > 0 && pause > now - lastTickTime;
}

}  // namespace vg
