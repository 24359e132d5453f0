// The mazes of a window that keeps its own time, driven at one pace: the Linux saver, the
// settings program's live preview and the browser page's saver and preview all run their
// mazes through this one driver. It holds the set of runs (one per maze area of the
// window), the tick pacer (1000 ticks a second, frames at most 60 times a second, a
// frame's ticks within its share of time) and the settings the mazes draw with, and it
// follows changed settings. A host calls Frame() whenever it wakes, shows the parts it is
// given and sleeps as long as it is told.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "config/Settings.h"
#include "mazerun/MazeRunSet.h"
#include "mazerun/MonitorLayout.h"
#include "mazerun/TickPacer.h"
#include "platform/RasterCanvas.h"

namespace vg {

// A part of the window that changed: where it is on the window, and where the same
// pixels are on the surface of the maze shown there.
struct ChangedPart {
    std::size_t Maze = 0;
    TRect Window;
    TRect Surface;
    friend bool operator==(const ChangedPart&, const ChangedPart&) = default;
};

// What one call of Frame() did.
struct PacedFrame {
    // A frame was due and ran (its ticks, if any were due).
    bool Ran = false;
    // What the frame changed, as parts of the window: show exactly these.
    std::vector<ChangedPart> Parts;
    // How long the host may sleep before calling again: until the next frame while the
    // mazes are drawn, until a pause ends while every maze pauses; nothing when no maze
    // will change again (the step limit stopped them).
    std::optional<std::int64_t> SleepMilliseconds;
};

class PacedDriver {
  public:
    // The seeds of `count` new mazes, in the order of the layout's areas.
    using SeedSource = std::function<std::vector<std::uint32_t>(std::size_t count)>;

    struct Options {
        SeedSource Seeds;
        // The display's colour depth, which chooses the palette.
        std::int32_t BitsPerPixel = 32;
        // The first image of each maze stops after this many steps, and the maze with it
        // (what the render tool draws for the same seed, size and --steps).
        std::optional<std::int64_t> FirstImageSteps;
        // Hosts woken by the display's own frames (the browser's animation frames) may
        // come a little before a frame is due; a frame that close is taken then rather
        // than one display frame later.
        std::int64_t EarlyFrameMicroseconds = 0;
    };

    // The clock must outlive the driver. No mazes until Start().
    PacedDriver(MonotonicClock& clock, TSettings settings, Options options);
    PacedDriver(const PacedDriver&) = delete;
    PacedDriver& operator=(const PacedDriver&) = delete;

    // New mazes for `layout`, seeded from the seed source, their runs begun and their
    // surfaces cleared: the host paints the whole window (WholeWindow()) before the next
    // frame. The pace goes on as it was.
    void Start(const ScreenLayout& layout);

    // The values to draw with from now on. A change that alters the picture starts new
    // mazes over the same layout (true: paint the whole window again); otherwise the pace
    // and the pause apply at once and the rest from the next image.
    bool Follow(const TSettings& values);

    // A frame when one is due (its ticks and their changed parts), and when to call again.
    PacedFrame Frame();
    // A frame now, due or not (for a host that keeps the frame rate itself).
    PacedFrame RunFrame();
    // As PacedFrame::SleepMilliseconds, from now.
    std::optional<std::int64_t> SleepMilliseconds();

    // Every view of every maze, as parts of the window: what a host paints after Start()
    // or when the window must be drawn again. The rest of the window is background
    // (Layout().BackgroundAreas, in Baggrundsfarve).
    std::vector<ChangedPart> WholeWindow() const;
    // Forgets what changed (the whole window was just painted).
    void ForgetChanges();

    const TSettings& Settings() const { return settings_; }
    const ScreenLayout& Layout() const { return mazes_->Layout(); }
    MazeRunSet& Mazes() { return *mazes_; }
    // The surface of a maze, which the parts of that maze are taken from.
    const RasterCanvas& Surface(std::size_t maze) const { return *mazes_->RasterSurface(maze); }

  private:
    std::vector<ChangedPart> TakeParts();

    TSettings settings_;  // before the mazes, which read it at every tick
    Options options_;
    TickPacer pacer_;
    std::unique_ptr<MazeRunSet> mazes_;
};

}  // namespace vg
