// One maze on one surface, ticked from outside: the rule by which every host drives its
// mazes. Each tick: the pause gate; then either a new image (the surface cleared first
// unless BeholdForrige) or the steps the speed asks for; then the changes are shown.
// The engine draws through a changed-area canvas, so the host can show only what changed.
//
// Where hosts differ on purpose, the difference is an option below, named once:
// - the Windows full-screen window: its clock is Now() in TDateTime days, and within a
//   fast tick the changes are shown (and the window updated) after every fourth step;
// - the Windows preview: one step per tick whatever Hastighed says, a fixed pause of
//   3 seconds, each image begun on a copy of the backdrop with the credit, and the work
//   bitmap shown after every tick, the pausing ones too;
// - the paced hosts (the Linux hack, the settings program's live preview, the page):
//   ticks in whole milliseconds from the tick pacer, shown once per frame, and optionally
//   an end (the hack's --steps);
// - the render tool and the page's link pictures: one step per tick, no pause, and an end
//   after a number of images (--images, --steps).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "config/Settings.h"
#include "mazerun/ChangedParts.h"
#include "mazerun/ImageEngine.h"
#include "platform/Canvas.h"
#include "platform/ChangedAreaCanvas.h"

namespace vg {

// A time on a run's clock: TDateTime days for the Windows windows, whose pauses have
// always been measured so; whole milliseconds of ticks for the paced hosts, so that a
// pause ends exactly on its tick. 0 means "no tick yet".
using MazeTime = double;

enum class MazeClock {
    Days,
    Milliseconds,
};

enum class StepRule {
    FromSpeedTable,  // Hastighed picks the steps per tick, or the ticks per step
    OneStepPerTick,  // the Windows preview
};

struct FixedPause {
    std::int32_t Sek = 0;
    std::int32_t Min = 0;
};

// Where a run of images ends: after this many images, the last of them stopped after
// LastImageSteps steps (or when it is finished, if sooner). The picture then stays as it
// is. The render tool's --images and --steps mean this, and the hack's --steps N is one
// image of N steps, so each shows what the tool draws for the same seed and size.
struct ImageLimit {
    std::int32_t Images = 1;  // at least 1
    std::optional<std::int64_t> LastImageSteps;
};

struct MazeRunOptions {
    MazeClock Clock = MazeClock::Milliseconds;
    StepRule Steps = StepRule::FromSpeedTable;
    // The pause after a finished image: PauseSek and PauseMin of the settings, each held
    // to 0..60, or these fixed values.
    std::optional<FixedPause> Pause;
    // What clears the surface before an image: Baggrundsfarve, or a copy of this backdrop
    // (the surface's size; it must outlive the run).
    Canvas* Backdrop = nullptr;
    // Within a tick that takes several steps, the changes are shown after every this many
    // steps (0: only at the end of the tick).
    std::int32_t ShowEverySteps = 0;
    // Whether a tick that waits in the pause shows too.
    bool ShowWhilePausing = false;
    // The run ends there; without it, it goes on for ever.
    std::optional<ImageLimit> Limit;
    // What a host is told changed: the box around everything (one rectangle), the parts
    // that changed (hosts that copy, convert or send pixels, where every pixel counts:
    // the box of changes spread over the surface is often most of it), or nothing (the
    // engine then draws straight on the surface, as the render tool needs no more).
    enum class Changes { Box, Parts, Untracked } Tracking = Changes::Box;
};

// The Windows preview's pause, in place of the settings'.
constexpr FixedPause WindowsPreviewPause{3, 0};

MazeRunOptions WindowsFullScreenOptions();
MazeRunOptions WindowsPreviewOptions(Canvas& backdrop);
// `firstImageSteps`: the run ends after that many steps of its first image.
MazeRunOptions PacedOptions(std::optional<std::int64_t> firstImageSteps = std::nullopt);
// One step a tick and no pause, `limit` images in all.
MazeRunOptions SequenceOptions(const ImageLimit& limit, MazeRunOptions::Changes tracking);

enum class ShowMoment {
    WithinTick,  // after every ShowEverySteps-th step of a tick
    EndOfTick,   // after a tick's work
    Pausing,     // a tick that waits in the pause (ShowWhilePausing)
};

// What a run needs of its host while it ticks. `maze` is the run's index in its set.
class MazeRunHost {
  public:
    virtual ~MazeRunHost() = default;
    // The time on the run's clock; read at the pause gate and again when a tick's work
    // is done, since the pause counts from the end of the tick that finished an image.
    virtual MazeTime Now() = 0;
    // A tick passed the pause gate and is about to work.
    virtual void BeforeWork(std::size_t /*maze*/) {}
    // Asked before each step of a tick that takes several: false ends the tick there (the
    // paced hosts' frame has spent its share of time; the maze slows instead).
    virtual bool MayStep() { return true; }
    // The maze's changes are to reach the screen now.
    virtual void Show(std::size_t /*maze*/, ShowMoment /*moment*/) {}
};

// A host that only keeps time, for hosts that show once per frame.
class TickAt final : public MazeRunHost {
  public:
    explicit TickAt(MazeTime now) : now_(now) {}
    MazeTime Now() override { return now_; }

  private:
    MazeTime now_;
};

// When a run's picture can next change.
struct NextChange {
    enum class Kind {
        Busy,         // at the next tick
        PausedUntil,  // at the first tick at or after Until
        Stopped,      // never (the step limit was reached)
    };
    Kind What = Kind::Busy;
    MazeTime Until = 0;

    static NextChange Busy() { return {Kind::Busy, 0}; }
    static NextChange PausedUntil(MazeTime until) { return {Kind::PausedUntil, until}; }
    static NextChange Stopped() { return {Kind::Stopped, 0}; }
};

// The sooner of two changes.
NextChange Sooner(const NextChange& a, const NextChange& b);

class MazeRun {
  public:
    // The engine draws on `surface`, width x height pixels from its top-left corner.
    // Engine, surface and settings must outlive the run; the settings are read at every
    // tick, so a host may change them as it goes (a settings editor's live preview).
    MazeRun(ImageEngine& engine, Canvas& surface, std::int32_t width, std::int32_t height,
            const TSettings& settings, const MazeRunOptions& options, std::size_t index = 0);
    MazeRun(const MazeRun&) = delete;
    MazeRun& operator=(const MazeRun&) = delete;

    // Clear(), then BeginSequence().
    void Start();
    // The surface as it is before an image: filled with Baggrundsfarve, or the backdrop.
    void Clear();
    // The engine's run of images begins; no tick yet, the speed countdown loaded.
    void BeginSequence();
    void Tick(MazeRunHost& host);
    // Loads the speed countdown from the current Hastighed (a speed changed as it runs).
    void ReloadSpeed();

    // What of the surface changed since the last call: one box, or the changed parts
    // (MazeRunOptions::Tracking); none when nothing did.
    std::vector<TRect> TakeChanged();
    // When the picture can next change, at time `now` on the run's clock.
    NextChange Next(MazeTime now);

    bool ImageDone() { return engine_.IsImageDone(); }
    bool Stopped() const { return stopped_; }
    ImageEngine& Engine() { return engine_; }
    Canvas& Surface() { return surface_; }
    std::int32_t Width() const { return width_; }
    std::int32_t Height() const { return height_; }
    std::size_t Index() const { return index_; }
    MazeTime LastTickTime() const { return lastTickTime_; }
    std::int32_t SpeedCountdown() const { return speedCountdown_; }
    std::int64_t Images() const { return images_; }
    std::int64_t StepsOfImage() const { return stepsOfImage_; }

  private:
    MazeTime Pause() const;
    // The image drawn now is the last of a run with an end.
    bool LastImage() const;
    bool LimitReached() const;
    void Step();
    // After each drawing call: what it changed joins the parts.
    void NoteChanges();
    // What the engine draws on: the surface itself when nothing is tracked.
    Canvas& Pen();

    ImageEngine& engine_;
    Canvas& surface_;
    ChangedAreaCanvas pen_;
    ChangedParts parts_;
    std::int32_t width_;
    std::int32_t height_;
    const TSettings& settings_;
    MazeRunOptions options_;
    std::size_t index_;
    MazeTime lastTickTime_ = 0;  // end of the last tick past the pause gate; 0 = none yet
    std::int32_t speedCountdown_ = 0;
    std::int64_t images_ = 0;
    std::int64_t stepsOfImage_ = 0;
    bool stopped_ = false;
};

}  // namespace vg
