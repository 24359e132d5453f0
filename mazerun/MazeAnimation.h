// One maze animating on one surface, ticked from outside: the image cycle of the
// full-screen window (pause, speed table, clearing or keeping the last maze) for
// hosts that own their timing, such as the Linux hack with one maze per monitor.
#pragma once

#include <cstdint>
#include <optional>

#include "config/Settings.h"
#include "platform/Canvas.h"
#include "platform/Clock.h"
#include "mazerun/ImageEngine.h"

namespace vg {

class MazeAnimation {
  public:
    // The engine, settings and canvas must outlive the animation. `stepLimit` stops
    // the first maze after that many steps (the picture then stays as it is).
    MazeAnimation(ImageEngine& engine, const TSettings& settings, Canvas& canvas,
                  std::optional<std::int64_t> stepLimit = std::nullopt);

    // As the full-screen window starts: the surface of width x height filled with
    // Baggrundsfarve, the engine's image sequence begun, the first tick begins a maze.
    void Start(std::int32_t width, std::int32_t height);
    // One tick, exactly as the full-screen window's: the pause gate, then either a
    // new maze (after clearing unless BeholdForrige) or the steps the speed asks for.
    void Tick(TDateTime now);
    // True while the picture can change at the next tick (false during the pause
    // after a finished maze and after the step limit).
    bool Animating(TDateTime now) const;

    std::int64_t StepsTaken() const { return steps_; }

  private:
    void Step();

    ImageEngine& engine_;
    const TSettings& settings_;
    Canvas& canvas_;
    std::optional<std::int64_t> stepLimit_;
    TRect area_{};
    TDateTime lastTickTime_ = 0;
    std::int32_t speedCountdown_ = 0;
    std::int64_t steps_ = 0;
};

}  // namespace vg
