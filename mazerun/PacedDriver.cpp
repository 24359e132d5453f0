/*
 * Drives a set of mazes by a pacer and reports which window parts to redraw. Start builds the set,
 * and a frame needs it to exist; Frame asks the pacer whether one is due, RunFrame ticks the mazes
 * and collects their changes. The set reads the driver's own settings, which Follow replaces in
 * place.
 */
#include "mazerun/PacedDriver.h"

#include <utility>

#include "mazerun/Speed.h"
#include "mazerun/TMazeEngine.h"

namespace vg {

PacedDriver::PacedDriver(MonotonicClock& clock, TSettings settings, Options options)
    : settings_(std::move(settings)),
      options_(std::move(options)),
      pacer_(clock, options_.EarlyFrameMicroseconds) {}

void PacedDriver::Start(const ScreenLayout& layout) {
    mazes_.reset();
    // One seed per area of the layout; a source that returns too few makes the lookup below throw.
    const std::vector<std::uint32_t> seeds = options_.Seeds(layout.MazeAreas.size());
    mazes_ = std::make_unique<MazeRunSet>(
        layout, settings_, PacedOptions(options_.FirstImageSteps),
        [this, &seeds](std::size_t maze) {
            return std::make_unique<TMazeEngine>(settings_, MazeSeed::Of(seeds.at(maze)),
                                                 options_.BitsPerPixel);
        });
    mazes_->BeginSequences();
    mazes_->ForgetChanges();
}

bool PacedDriver::Follow(const TSettings& values) {
    // Both comparisons need the old settings, so they come before the assignment.
    const bool restart = ChangesPicture(settings_, values);
    // The speed the runs use is the clamped one: a change between two values that clamp
    // alike (7 and 9 are both 6) changes nothing, and must not restart a slow countdown.
    const bool speed = ClampHastighed(values.Hastighed) != ClampHastighed(settings_.Hastighed);
    settings_ = values;
    if (mazes_ == nullptr) {
        return restart;
    }
    if (restart) {
        // A copy, because Start destroys the set that owns this layout before it reads its
        // argument.
        const ScreenLayout layout = mazes_->Layout();
        Start(layout);
    } else if (speed) {
        for (std::size_t i = 0; i < mazes_->Size(); ++i) {
            mazes_->Run(i).ReloadSpeed();
        }
    }
    return restart;
}

PacedFrame PacedDriver::Frame() {
    if (pacer_.FrameDue()) {
        return RunFrame();
    }
    PacedFrame frame;
    frame.SleepMilliseconds = SleepMilliseconds();
    return frame;
}

PacedFrame PacedDriver::RunFrame() {
    PacedFrame frame;
    frame.Ran = true;
    pacer_.RunFrame(
        [this](MazeTime time) {
            PacedTick tick(time, pacer_);
            mazes_->Tick(tick);
        },
        [this, &frame] { frame.Parts = TakeParts(); });
    frame.SleepMilliseconds = SleepMilliseconds();
    return frame;
}

std::optional<std::int64_t> PacedDriver::SleepMilliseconds() {
    // The next change is reckoned from the last tick's time, not from a fresh clock reading.
    return pacer_.SleepMilliseconds(mazes_->Next(pacer_.LastTickTime()));
}

// Taking the parts uses them up: a second call without a tick between finds nothing new.
std::vector<ChangedPart> PacedDriver::TakeParts() {
    std::vector<ChangedPart> parts;
    for (std::size_t i = 0; i < mazes_->Size(); ++i) {
        for (const TRect& part : mazes_->TakeChangedParts(i)) {
            parts.push_back(ChangedPart{i, part, mazes_->SurfacePart(i, part)});
        }
    }
    return parts;
}

// Leaves the recorded changes alone; a host that paints these parts calls ForgetChanges so they
// are not shown again.
std::vector<ChangedPart> PacedDriver::WholeWindow() const {
    std::vector<ChangedPart> parts;
    for (std::size_t i = 0; i < mazes_->Size(); ++i) {
        for (const TRect& view : mazes_->Views(i)) {
            parts.push_back(ChangedPart{i, view, mazes_->SurfacePart(i, view)});
        }
    }
    return parts;
}

void PacedDriver::ForgetChanges() {
    mazes_->ForgetChanges();
}

}  // namespace vg
