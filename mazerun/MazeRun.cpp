/*
 * Runs one maze through its cycle of pause, new image and steps, with the hosts' differences held
 * in MazeRunOptions. Start, or Clear and BeginSequence, prepares the run; a host then calls Tick,
 * which reads the time, asks leave to step and shows results through MazeRunHost. Drawing goes
 * through Pen, and what it touched is gathered until TakeChanged hands it over. Next tells the
 * host when another tick can matter.
 */
#include "mazerun/MazeRun.h"

#include "mazerun/PauseGate.h"
#include "mazerun/SolidFill.h"
#include "mazerun/Speed.h"

namespace vg {

MazeRunOptions WindowsFullScreenOptions() {
    MazeRunOptions options;
    options.Clock = MazeClock::Days;
    options.ShowEverySteps = 4;
    options.Tracking = MazeRunOptions::Changes::Parts;
    return options;
}

MazeRunOptions WindowsPreviewOptions(Canvas& backdrop) {
    MazeRunOptions options;
    options.Clock = MazeClock::Days;
    options.Steps = StepRule::OneStepPerTick;
    options.Pause = WindowsPreviewPause;
    options.Backdrop = &backdrop;
    options.ShowWhilePausing = true;
    return options;
}

MazeRunOptions PacedOptions(std::optional<std::int64_t> firstImageSteps) {
    MazeRunOptions options;
    options.Clock = MazeClock::Milliseconds;
    if (firstImageSteps) {
        options.Limit = ImageLimit{1, firstImageSteps};
    }
    options.Tracking = MazeRunOptions::Changes::Parts;
    return options;
}

MazeRunOptions SequenceOptions(const ImageLimit& limit, MazeRunOptions::Changes tracking) {
    MazeRunOptions options;
    options.Clock = MazeClock::Milliseconds;
    options.Steps = StepRule::OneStepPerTick;
    options.Pause = FixedPause{0, 0};
    options.Limit = limit;
    options.Tracking = tracking;
    return options;
}

// Compares kinds by their order in the enum, so Busy comes before PausedUntil and PausedUntil
// before Stopped. Only equal kinds compare times: pauses until 500 and 800 give the one until 500.
NextChange Sooner(const NextChange& a, const NextChange& b) {
    if (a.What != b.What) {
        return a.What < b.What ? a : b;
    }
    return a.Until <= b.Until ? a : b;
}

MazeRun::MazeRun(ImageEngine& engine, Canvas& surface, std::int32_t width, std::int32_t height,
                 const TSettings& settings, const MazeRunOptions& options, std::size_t index)
    : engine_(engine),
      surface_(surface),
      pen_(surface, width, height),
      parts_(options.Tracking == MazeRunOptions::Changes::Parts ? width : 0,
             options.Tracking == MazeRunOptions::Changes::Parts ? height : 0),
      width_(width),
      height_(height),
      settings_(settings),
      options_(options),
      index_(index) {
    // A limit of 0 would never be met, since images_ is already 1 once the first image has begun.
    if (options_.Limit && options_.Limit->Images < 1) {
        options_.Limit->Images = 1;
    }
}

Canvas& MazeRun::Pen() {
    if (options_.Tracking == MazeRunOptions::Changes::Untracked) {
        return surface_;
    }
    return pen_;
}

void MazeRun::Start() {
    Clear();
    BeginSequence();
}

void MazeRun::Clear() {
    const TRect whole{0, 0, width_, height_};
    if (options_.Backdrop != nullptr) {
        Pen().CopyRect(whole, *options_.Backdrop, whole);
    } else {
        FillSolid(Pen(), whole, settings_.Baggrundsfarve);
    }
    NoteChanges();
}

// Emptying the pen after each drawing call keeps distant changes apart; left to gather there, they
// would merge into one enclosing box. When Tracking is Box that is wanted, so the pen keeps its
// box until TakeChanged.
void MazeRun::NoteChanges() {
    if (options_.Tracking == MazeRunOptions::Changes::Parts) {
        parts_.Add(pen_.TakeChanged());
    }
}

std::vector<TRect> MazeRun::TakeChanged() {
    if (options_.Tracking == MazeRunOptions::Changes::Parts) {
        return parts_.Take();
    }
    if (options_.Tracking == MazeRunOptions::Changes::Untracked) {
        return {};
    }
    const TRect box = pen_.TakeChanged();
    if (box.Right <= box.Left || box.Bottom <= box.Top) {
        return {};
    }
    return {box};
}

// Leaves the surface alone, so a host may clear early and begin the sequence later. It also lets a
// stopped run go again.
void MazeRun::BeginSequence() {
    lastTickTime_ = 0;
    images_ = 0;
    stepsOfImage_ = 0;
    stopped_ = false;
    engine_.BeginImageSequence();
    ReloadSpeed();
}

void MazeRun::ReloadSpeed() {
    speedCountdown_ = SpeedTableEntry(settings_.Hastighed);
}

// The result is in the unit of the run's clock, as it is compared with and added to tick times. In
// milliseconds, 1 minute and 5 seconds give (60 + 5) * 1000 = 65,000.
MazeTime MazeRun::Pause() const {
    const FixedPause pause =
        options_.Pause ? *options_.Pause : FixedPause{settings_.PauseSek, settings_.PauseMin};
    if (options_.Clock == MazeClock::Days) {
        return options_.Pause ? Interval(pause.Sek, pause.Min)
                              : PauseInterval(pause.Sek, pause.Min);
    }
    return (ClampPausePart(pause.Min) * 60.0 + ClampPausePart(pause.Sek)) * 1000.0;
}

// images_ counts images begun, not finished, so this holds while the last one is still being
// drawn.
bool MazeRun::LastImage() const {
    return options_.Limit && images_ == options_.Limit->Images;
}

bool MazeRun::LimitReached() const {
    return LastImage() && options_.Limit->LastImageSteps &&
           stepsOfImage_ >= *options_.Limit->LastImageSteps;
}

void MazeRun::Step() {
    engine_.StepImage(Pen());
    NoteChanges();
    ++stepsOfImage_;
}

void MazeRun::Tick(MazeRunHost& host) {
    if (stopped_) {
        return;
    }
    // Read before any work, so the tick that finishes an image doesn't also begin the next; a
    // later tick does, after the pause gate.
    const bool done = engine_.IsImageDone();
    if (PauseHolds(done, lastTickTime_, host.Now(), Pause())) {
        if (options_.ShowWhilePausing) {
            host.Show(index_, ShowMoment::Pausing);
        }
        return;
    }
    host.BeforeWork(index_);
    const std::int32_t hastighed = ClampHastighed(settings_.Hastighed);
    if (done) {
        if (!settings_.BeholdForrige) {
            Clear();
        }
        engine_.BeginImage(Pen(), width_, height_);
        NoteChanges();
        ++images_;
        stepsOfImage_ = 0;
    } else if (options_.Steps == StepRule::OneStepPerTick) {
        Step();
    } else if (hastighed >= 0) {
        for (std::int32_t i = 1; i <= speedCountdown_; ++i) {
            // MayStep is asked last, so the host is consulted only when a step would otherwise be
            // taken.
            if (engine_.IsImageDone() || LimitReached() || !host.MayStep()) {
                break;  // the rest of this tick's rounds take no step
            }
            Step();
            // With ShowEverySteps at 4 and ten rounds, this shows after steps 4 and 8; the show at
            // the end of the tick brings out the last two.
            if (options_.ShowEverySteps > 0 && i % options_.ShowEverySteps == 0) {
                host.Show(index_, ShowMoment::WithinTick);
            }
        }
    } else {
        // Not reloaded when a new image begins: the countdown runs across images.
        --speedCountdown_;
        // A countdown loaded with 3 lets two ticks pass without a step and steps on the third.
        if (speedCountdown_ <= 0) {
            speedCountdown_ = SpeedTableEntry(hastighed);
            Step();
        }
    }
    host.Show(index_, ShowMoment::EndOfTick);
    lastTickTime_ = host.Now();
    // Checked after the show, so the final picture reaches the host before later ticks return at
    // once. A LastImageSteps of 0 stops the run in the very tick that begins the last image.
    if (LastImage() && (LimitReached() || engine_.IsImageDone())) {
        stopped_ = true;
    }
}

// Uses the same gate and pause length as Tick, so a host that sleeps on this answer wakes when
// Tick will work again.
NextChange MazeRun::Next(MazeTime now) {
    if (stopped_) {
        return NextChange::Stopped();
    }
    const MazeTime pause = Pause();
    if (PauseHolds(engine_.IsImageDone(), lastTickTime_, now, pause)) {
        return NextChange::PausedUntil(lastTickTime_ + pause);
    }
    return NextChange::Busy();
}

}  // namespace vg
