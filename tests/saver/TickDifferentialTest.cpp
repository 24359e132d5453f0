// The Windows windows' ticks, old and new side by side. Before the full-screen window and
// the preview ran their mazes on MazeRun, each had a tick of its own; a frozen copy of
// both is kept here as the reference, and the controllers must make exactly the calls the
// copies make, over many random settings: speeds -9..9, pauses in and out of range,
// BeholdForrige, images finishing in the middle of a tick, the foreground window taken
// away, the preview window hidden, settings changed between ticks.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "config/Globals.h"
#include "mazerun/ChangedParts.h"
#include "mazerun/MonitorLayout.h"
#include "mazerun/PauseGate.h"
#include "mazerun/SolidFill.h"
#include "mazerun/Speed.h"
#include "platform/ChangedAreaCanvas.h"
#include "platform/SystemMessages.h"
#include "saver/FullScreen.h"
#include "saver/Preview.h"
#include "tests/saver/Fakes.h"
#include "tests/support/NullCanvas.h"

namespace vg {
namespace {

using Log = std::vector<std::string>;

// Gives left,top-right,bottom; a monitor left of the first one reads "-300,0-0,200".
std::string Box(const TRect& r) {
    return std::to_string(r.Left) + "," + std::to_string(r.Top) + "-" + std::to_string(r.Right) +
           "," + std::to_string(r.Bottom);
}

// Logs the calls that show on screen: fills, copies and text, with their rectangles.
class LoggingCanvas : public test::NullCanvas {
  public:
    LoggingCanvas(Log& log, std::string name) : log_(log), name_(std::move(name)) {}
    // The colour is only remembered here and logged with the next fill, so setting the same colour
    // twice makes no difference between the two logs.
    void SetBrushColor(TColor colour) override { brush_ = colour; }
    void FillRect(const TRect& r) override {
        log_.push_back(name_ + " fill " + Box(r) + " " + std::to_string(brush_));
    }
    void CopyRect(const TRect& dest, Canvas& source, const TRect& from) override {
        // Names the source surface, so that copying from the wrong one shows as a difference. A
        // source of another class, such as a ChangedAreaCanvas wrapped round the surface, would be
        // logged as "?".
        auto* logging = dynamic_cast<LoggingCanvas*>(&source);
        log_.push_back(name_ + " copy " + Box(dest) + " from " +
                       (logging != nullptr ? logging->name_ : "?") + " " + Box(from));
    }

  private:
    Log& log_;
    std::string name_;
    TColor brush_ = 0;
};

// An engine that logs every call, takes a random number of steps per image (from its own
// generator, seeded alike on both sides) and fills a random box at each step.
class RecordingEngine : public ImageEngine {
  public:
    RecordingEngine(Log& log, std::uint32_t seed, std::string name)
        : log_(log), random_(seed), name_(std::move(name)) {}
    void BeginImageSequence() override { log_.push_back(name_ + " sequence"); }
    void BeginImage(Canvas& canvas, std::int32_t width, std::int32_t height) override {
        width_ = width;
        height_ = height;
        // The length comes from the same generator as the boxes. One call too many or too few on
        // either side therefore shifts every later draw as well, and the logs stay apart from
        // there on.
        stepsLeft_ = static_cast<int>(random_() % 400);  // 0: finished at once
        log_.push_back(name_ + " begin " + std::to_string(width) + "x" + std::to_string(height) +
                       " " + std::to_string(stepsLeft_));
        Draw(canvas);
    }
    void StepImage(Canvas& canvas) override {
        log_.push_back(name_ + " step");
        // A step after the end is logged but draws nothing and takes no random number.
        if (stepsLeft_ > 0) {
            --stepsLeft_;
            Draw(canvas);
        }
    }
    bool IsImageDone() override {
        // Questions are logged too, so the controller must ask as often as the frozen tick and at
        // the same points. Before the first image stepsLeft_ is 0, which counts as done, and so
        // the first tick begins an image.
        log_.push_back(name_ + " done?");
        return stepsLeft_ == 0;
    }

  private:
    void Draw(Canvas& canvas) {
        // For a width of 152 x runs from -5 to 156, and the box is 1 to 9 pixels wide, so some
        // boxes lie partly or wholly off the surface and test the clipping of the changed parts.
        const int x = static_cast<int>(random_() % static_cast<unsigned>(width_ + 10)) - 5;
        const int y = static_cast<int>(random_() % static_cast<unsigned>(height_ + 10)) - 5;
        canvas.SetBrushColor(static_cast<TColor>(random_() & 0xFFFFFF));
        canvas.FillRect(TRect{x, y, x + 1 + static_cast<int>(random_() % 9),
                              y + 1 + static_cast<int>(random_() % 9)});
    }

    Log& log_;
    std::mt19937 random_;
    std::string name_;
    int stepsLeft_ = 0;
    std::int32_t width_ = 1;
    std::int32_t height_ = 1;
};

// A clock that moves on by a random amount at every reading; both sides read it alike.
class SteppingClock {
  public:
    explicit SteppingClock(std::uint32_t seed) : random_(seed) {}
    TDateTime Read() {
        // A quarter of the readings do not move the clock; the others add 0 to 0.0999 seconds.
        // Each reading uses up random numbers, so both sides must read equally often to see the
        // same times.
        const double seconds =
            random_() % 4 == 0 ? 0.0 : static_cast<double>(random_() % 1000) / 10000.0;
        now_ += seconds / 86400.0;
        return now_;
    }
    // Takes nothing from the generator, so a jump leaves the later random steps as they were.
    void Jump(double seconds) { now_ += seconds / 86400.0; }

  private:
    std::mt19937 random_;
    TDateTime now_ = 45000.5;
};

// Answers no, or 0, to every question, which keeps passwords out of the comparison.
class NoPasswords : public PasswordServices {
  public:
    bool OpenDesktopKey() override { return false; }
    void CloseDesktopKey() override {}
    std::optional<std::int32_t> ReadUsePassword() override { return 0; }
    void ShowCursor(bool) override {}
    bool LoadPasswordLibrary() override { return false; }
    bool HasVerifyEntry() override { return false; }
    bool VerifyPassword() override { return false; }
    void FreePasswordLibrary() override {}
};

// A window that logs what a tick may do: ask for and take the foreground, copy, update, post,
// sleep, wait and read the time. Calls that belong to starting and closing do nothing or return
// fixed values, and leave no entry.
class DiffWindow : public FullScreenPlatform {
  public:
    DiffWindow(Log& log, std::uint32_t clockSeed, std::vector<MonitorInfo> monitors)
        : monitors_(std::move(monitors)), log_(log), clock(clockSeed), window_(log, "window") {}
    void SetApplicationTitle(const std::string&) override {}
    void MakeApplicationToolWindow() override {}
    void SetIdleHook(bool) override {}
    void SetMessageHook(bool) override {}
    void SetCaption(const std::string&) override {}
    void SetColor(TColor) override {}
    void SetBounds(int, int, int, int) override {}
    int ScreenWidth() override { return 640; }
    int ScreenHeight() override { return 480; }
    std::vector<MonitorInfo> Monitors() override { return monitors_; }
    int ClientWidth() override { return 0; }
    int ClientHeight() override { return 0; }
    Canvas& WindowCanvas() override { return window_; }
    void Update() override { log_.push_back("update"); }
    void Show() override {}
    void Close() override {}
    void MakeTopmost() override {}
    bool IsForeground() override {
        log_.push_back("foreground?");
        return foreground;
    }
    void SetForeground() override {
        log_.push_back("set foreground");
        // Taking the foreground succeeds at once, so after a loss only the first maze to ask has
        // to set it; the later ones in the same tick find it regained.
        foreground = true;
    }
    void PostToWindow(std::uint32_t message) override {
        log_.push_back("post " + std::to_string(message));
    }
    void SetCapture() override {}
    void ReleaseCapture() override {}
    void SetScreenSaverRunning(bool) override {}
    void ShowCursor(bool) override {}
    Canvas& CreateSurface(int, int) override {
        // The deque keeps earlier surfaces in place as it grows, which matters because the mazes
        // hold pointers to them. The number in the name is the order of creation, so both sides
        // must create their surfaces in the same order.
        return surfaces_.emplace_back(log_, "surface " + std::to_string(surfaces_.size()));
    }
    void FreeSurfaces() override {}
    void ReadSettings() override {}
    PasswordServices& Passwords() override { return passwords_; }
    TDateTime Now() override {
        log_.push_back("now");
        return clock.Read();
    }
    void Sleep(std::uint32_t ms) override { log_.push_back("sleep " + std::to_string(ms)); }
    MonotonicClock& PaceClock() override { return paceClock; }
    void WaitForMessage(std::uint32_t ms) override {
        log_.push_back("wait " + std::to_string(ms));
        // Waiting moves only the pace clock, not the clock behind Now. The widening to 64 bits
        // comes before the multiplication, which could overflow 32 bits for long waits.
        paceClock.microseconds += std::int64_t{ms} * 1000;
    }

    bool foreground = true;
    test::FakePaceClock paceClock;
    std::vector<MonitorInfo> monitors_;
    Log& log_;
    SteppingClock clock;
    LoggingCanvas window_;
    std::deque<LoggingCanvas> surfaces_;
    NoPasswords passwords_;
};

// The full-screen window's tick as it was, frozen: the mazes started as StartMazes
// started them, then TickMaze, ShowChanges and AppIdle word for word (the changed area
// taken from the changed-area canvas instead of the damage canvas of the time, which
// gives the same box for the fills these engines draw).
// One deliberate change since: ShowChanges copies the parts that changed (ChangedParts
// fed with the box of each drawing call) instead of their one bounding box, each part
// clipped to each view. The same pixels reach the screen: every changed pixel lies in a
// part, the parts lie within the box, and the surfaces hold the same pictures; only
// unchanged pixels inside the box are no longer copied.
class FrozenFullScreen {
  public:
    struct Maze {
        std::unique_ptr<ImageEngine> Engine;
        TRect Area{};
        Canvas* Surface = nullptr;
        std::unique_ptr<ChangedAreaCanvas> Pen;
        std::unique_ptr<ChangedParts> Parts;
        TDateTime LastTickTime = 0;
        // Has two meanings. From speed 0 upwards it is the number of steps in each tick and stays
        // as it is; below 0 it is the number of ticks left until the next step. It is filled at
        // the start and refilled only in the slow branch, so a change of speed between ticks goes
        // on with whatever number is there.
        std::int32_t SpeedCountdown = 0;
    };

    FrozenFullScreen(FullScreenPlatform& platform, TSettings& settings,
                     const std::function<std::unique_ptr<ImageEngine>()>& newMaze)
        : platform_(platform), settings_(settings) {
        layout_ = LayOutScreen(platform_.Monitors(), settings_.Skaerme,
                               TRect{0, 0, platform_.ScreenWidth(), platform_.ScreenHeight()});
        for (const TRect& area : layout_.MazeAreas) {
            // The reference holds only until the next emplace_back. Pen refers to the platform's
            // surface and not to the Maze, so it stays valid when the vector moves its elements.
            Maze& maze = mazes_.emplace_back();
            maze.Engine = newMaze();
            maze.Area = area;
            maze.Surface = &platform_.CreateSurface(WidthOf(area), HeightOf(area));
            maze.Pen =
                std::make_unique<ChangedAreaCanvas>(*maze.Surface, WidthOf(area), HeightOf(area));
            maze.Parts = std::make_unique<ChangedParts>(WidthOf(area), HeightOf(area));
            // Painted on the surface itself and not through Pen, so the first background is not
            // noted as a change.
            FillSolid(*maze.Surface, TRect{0, 0, WidthOf(area), HeightOf(area)},
                      settings_.Baggrundsfarve);
        }
        for (Maze& maze : mazes_) {
            maze.Engine->BeginImageSequence();
        }
        for (Maze& maze : mazes_) {
            maze.SpeedCountdown = SpeedTableEntry(settings_.Hastighed);
        }
    }

    // Since then paced: the ticks that are due, or a wait for them.
    void AppIdle() {
        // Asked before the pace, on every pass, and thus part of the log even when no frame is
        // due.
        if (AllImagesDone()) {
            platform_.Sleep(100);
        }
        const IdlePass pass = pace_.Next();
        // Either the tick runs now or the pass waits for the time the pace gives. In both cases
        // the foreground check and the posted message follow.
        if (pass.FrameDue) {
            pace_.RunFrame([this] { AnimationTick(); });
        } else {
            platform_.WaitForMessage(pass.WaitMilliseconds);
        }
        if (!platform_.IsForeground()) {
            platform_.SetForeground();
        }
        platform_.PostToWindow(MsgTick);
    }

    void AnimationTick() {
        for (Maze& maze : mazes_) {
            TickMaze(maze);
        }
    }

  private:
    bool AllImagesDone() {
        for (Maze& maze : mazes_) {
            // Stops at the first unfinished maze, so the number of logged questions depends on the
            // order: with the first of three still drawing there is one, with all done there are
            // three.
            if (!maze.Engine->IsImageDone()) {
                return false;
            }
        }
        return true;
    }

    void ShowChanges(std::size_t index) {
        Maze& maze = mazes_[index];
        Canvas& window = platform_.WindowCanvas();
        for (const TRect& part : maze.Parts->Take()) {
            // Parts are in surface coordinates, views in window coordinates. With a maze at 640,0
            // the part 10,10-20,20 becomes 650,10-660,20; a view starting at x = 655 cuts it to
            // 655,10-660,20, and moving that back gives the source 15,10-20,20.
            const TRect changed = Moved(part, maze.Area.Left, maze.Area.Top);
            for (const MazeView& view : layout_.Views) {
                // A maze can show in several views, and a part that crosses two of them is copied
                // once for each.
                if (view.Maze != index) {
                    continue;
                }
                const TRect dest = Intersection(changed, view.Dest);
                if (!IsEmpty(dest)) {
                    // The source is the surface and not Pen, which the log would show as "?".
                    window.CopyRect(dest, *maze.Surface,
                                    Moved(dest, -maze.Area.Left, -maze.Area.Top));
                }
            }
        }
    }

    // What a drawing call changed joins the maze's parts.
    static void Note(Maze& maze) { maze.Parts->Add(maze.Pen->TakeChanged()); }

    void TickMaze(Maze& maze) {
        ImageEngine& engine = *maze.Engine;
        // The question comes before the reading of the clock, and Now is read even when the image
        // is unfinished, because it is an argument of the call. Both facts fix the order of the
        // log.
        const bool done = engine.IsImageDone();
        if (PauseHolds(done, maze.LastTickTime, platform_.Now(),
                       PauseInterval(settings_.PauseSek, settings_.PauseMin))) {
            // A maze that is pausing leaves before the foreground check and shows nothing; its
            // LastTickTime stays, so the pause keeps running from the last working tick.
            return;
        }
        if (!platform_.IsForeground()) {
            platform_.SetForeground();
        }
        // The index follows from the element's address, so maze must be an element of mazes_ and
        // not a copy.
        const std::size_t index = static_cast<std::size_t>(&maze - mazes_.data());
        Canvas& surface = *maze.Pen;
        const std::int32_t width = WidthOf(maze.Area);
        const std::int32_t height = HeightOf(maze.Area);
        const std::int32_t hastighed = ClampHastighed(settings_.Hastighed);
        if (done) {
            if (!settings_.BeholdForrige) {
                FillSolid(surface, TRect{0, 0, width, height}, settings_.Baggrundsfarve);
                // Noted apart from BeginImage, so that each drawing call gives its own box and not
                // one box round both.
                Note(maze);
            }
            engine.BeginImage(surface, width, height);
            Note(maze);
        } else if (hastighed >= 0) {
            for (std::int32_t i = 1; i <= maze.SpeedCountdown; ++i) {
                // Asked again before every step, the first included, since an image can finish in
                // the middle of a tick. The repeated question right after the one above is part of
                // the log.
                if (engine.IsImageDone()) {
                    break;
                }
                engine.StepImage(surface);
                Note(maze);
                // With ten steps the window is brought up to date after the fourth and the eighth;
                // the last two steps are shown by the call at the end of the tick, which has no
                // Update after it.
                if (i % 4 == 0) {
                    ShowChanges(index);
                    platform_.Update();
                }
            }
        } else {
            // With a table entry of 5 the maze steps on the fifth tick, refills to 5 and steps
            // again on the tenth. The step needs no new question, as done was false at the start
            // of the tick.
            --maze.SpeedCountdown;
            if (maze.SpeedCountdown <= 0) {
                maze.SpeedCountdown = SpeedTableEntry(hastighed);
                engine.StepImage(surface);
                Note(maze);
            }
        }
        ShowChanges(index);
        // A second reading, taken after the drawing, so the pause counts from the end of the tick
        // and not from its start.
        maze.LastTickTime = platform_.Now();
    }

    FullScreenPlatform& platform_;
    TSettings& settings_;
    ScreenLayout layout_;
    std::vector<Maze> mazes_;
    // Declared after platform_, because its initialiser calls platform_.PaceClock().
    FullScreenPace pace_{platform_.PaceClock()};
};

class DiffSource : public MazeSource {
  public:
    DiffSource(Log& log, std::uint32_t seed) : log_(log), seed_(seed) {}
    // Does nothing, since the seeds are fixed by the scenario.
    void Randomize() override {}
    std::unique_ptr<ImageEngine> NewMaze() override {
        const std::uint32_t n = made_++;
        // Engines get different seeds, seed, seed + 7919 and so on, so that two mazes in a
        // scenario do not draw alike, while the nth engine is the same on both sides.
        return std::make_unique<RecordingEngine>(log_, seed_ + 7919 * n,
                                                 "maze " + std::to_string(n));
    }

  private:
    Log& log_;
    std::uint32_t seed_;
    std::uint32_t made_ = 0;
};

// What happens between two ticks, drawn alike for both sides.
struct Between {
    bool changeSettings = false;
    // Filled only when changeSettings is set.
    TSettings settings;
    // The preview test reads this as a hidden window.
    bool loseForeground = false;
    double jumpSeconds = 0;
    bool idle = false;  // AppIdle rather than AnimationTick
};

TSettings RandomSettings(std::mt19937& random) {
    TSettings s;
    // Gives -9 to 9. The pauses below run from -5 to 74 seconds and, in one case of six, from -1
    // to 2 minutes, so negative values occur too.
    s.Hastighed = static_cast<std::int32_t>(random() % 19) - 9;
    s.PauseSek = static_cast<std::int32_t>(random() % 80) - 5;
    s.PauseMin = random() % 6 == 0 ? static_cast<std::int32_t>(random() % 4) - 1 : 0;
    s.BeholdForrige = random() % 2 == 0;
    s.Baggrundsfarve = static_cast<TColor>(random() & 0xFFFFFF);
    s.Skaerme = static_cast<std::int32_t>(random() % 3);
    return s;
}

Between RandomBetween(std::mt19937& random, const TSettings& current) {
    Between b;
    b.changeSettings = random() % 50 == 0;
    if (b.changeSettings) {
        b.settings = RandomSettings(random);
        // The frozen copy lays out the screen once, in its constructor, so the screen choice must
        // not change during a scenario.
        b.settings.Skaerme = current.Skaerme;
    }
    b.loseForeground = random() % 7 == 0;
    switch (random() % 6) {
        case 0:
            // One tick in six jumps 0 to 199 whole seconds, one in six less than five seconds, and
            // the rest not at all, so pauses are met both running and over.
            b.jumpSeconds = static_cast<double>(random() % 200);  // past most pauses
            break;
        case 1:
            b.jumpSeconds = static_cast<double>(random() % 5000) / 1000.0;
            break;
        default:
            break;
    }
    b.idle = random() % 2 == 0;
    return b;
}

// The first place where two logs part.
std::string FirstDifference(const Log& expected, const Log& actual) {
    const std::size_t n = std::min(expected.size(), actual.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (expected[i] != actual[i]) {
            return "entry " + std::to_string(i) + ": frozen '" + expected[i] + "', now '" +
                   actual[i] + "'";
        }
    }
    // Reached when one log is the beginning of the other.
    return "lengths " + std::to_string(expected.size()) + " and " + std::to_string(actual.size());
}

// No monitor known, one, one with a neighbour to the left at negative x, and three, of which one
// starts above the first and one lies below it. The first monitor matches the 640 x 480 that
// DiffWindow reports as its screen.
const std::vector<MonitorInfo> MonitorSets[] = {
    {},
    {{{0, 0, 640, 480}, true}},
    {{{0, 0, 640, 480}, true}, {{-300, 0, 0, 200}, false}},
    {{{0, 0, 640, 480}, true}, {{640, -100, 900, 300}, false}, {{0, 480, 200, 600}, false}},
};

TEST(TickDifferential, FullScreenTicksMakeTheCallsTheFrozenTickMade) {
    std::mt19937 scenarios(20240229);
    for (int scenario = 0; scenario < 200; ++scenario) {
        // The seed sets everything in the scenario: settings, monitors, events, engines and
        // clocks. The starting value is fixed, so each run repeats the same scenarios, and the
        // trace names the seed of one that differs.
        const std::uint32_t seed = static_cast<std::uint32_t>(scenarios());
        std::mt19937 draw(seed);
        TSettings initial = RandomSettings(draw);
        const std::vector<MonitorInfo>& monitors = MonitorSets[draw() % 4];
        SCOPED_TRACE("scenario " + std::to_string(scenario) + ", seed " + std::to_string(seed));

        Log frozenLog;
        // Each side has its own settings, so nothing one of them writes there can reach the other.
        TSettings frozenSettings = initial;
        DiffWindow frozenWindow(frozenLog, seed, monitors);
        DiffSource frozenSource(frozenLog, seed);
        FrozenFullScreen frozen(frozenWindow, frozenSettings,
                                [&] { return frozenSource.NewMaze(); });

        Log nowLog;
        TSettings nowSettings = initial;
        DiffWindow nowWindow(nowLog, seed, monitors);
        DiffSource nowSource(nowLog, seed);
        FullScreenUnitState unit;
        FullScreenController controller(nowWindow, nowSource, nowSettings, unit);
        controller.FormCreate();
        controller.FormActivate();

        // Starting up is not compared, only the ticks. Any clock reading or engine draw made
        // before this point would still count, because clearing the log does not reset the
        // generators.
        frozenLog.clear();
        nowLog.clear();
        for (int tick = 0; tick < 300; ++tick) {
            const Between b = RandomBetween(draw, frozenSettings);
            for (auto* side : {&frozenSettings, &nowSettings}) {
                if (b.changeSettings) {
                    *side = b.settings;
                }
            }
            // Set on both sides before every tick, since either side may have taken the foreground
            // back during the last one.
            frozenWindow.foreground = nowWindow.foreground = !b.loseForeground;
            frozenWindow.clock.Jump(b.jumpSeconds);
            nowWindow.clock.Jump(b.jumpSeconds);
            for (auto* side : {&frozenWindow, &nowWindow}) {
                // The pace clock has to jump with the other clock; apart from this only waiting
                // moves it.
                side->paceClock.microseconds += static_cast<std::int64_t>(b.jumpSeconds * 1e6);
            }
            if (b.idle) {
                frozen.AppIdle();
                controller.AppIdle();
            } else {
                frozen.AnimationTick();
                controller.AnimationTick();
            }
        }
        // Compared once after all ticks. The message is only built when the logs differ, and the
        // first scenario that differs ends the test.
        ASSERT_EQ(frozenLog, nowLog) << FirstDifference(frozenLog, nowLog);
    }
}

// Logs the two questions a preview tick asks, visibility and time; the canvases add the copies.
// The fixed size of 152 x 112 must match the PreviewRect of FrozenPreview.
class DiffPreviewHost : public PreviewPlatform {
  public:
    DiffPreviewHost(Log& log, std::uint32_t clockSeed)
        : log_(log),
          clock(clockSeed),
          window(log, "window"),
          backdrop(log, "backdrop"),
          work(log, "work") {}
    void PrepareApplication() override {}
    void ReadSettings() override {}
    bool WindowExists() override { return true; }
    bool WindowVisible() override {
        log_.push_back("visible?");
        return visible;
    }
    void WindowSize(int& w, int& h) override {
        w = 152;
        h = 112;
    }
    Canvas& OpenWindowCanvas() override { return window; }
    Canvas& CreateBackdrop(int, int) override { return backdrop; }
    Canvas& CreateWork(int, int) override { return work; }
    void FreeAll() override {}
    void ProcessMessages() override {}
    void Sleep(std::uint32_t) override {}
    TDateTime Now() override {
        log_.push_back("now");
        return clock.Read();
    }

    bool visible = true;
    Log& log_;
    SteppingClock clock;
    LoggingCanvas window;
    LoggingCanvas backdrop;
    LoggingCanvas work;
};

// The preview's tick as it was, frozen: PreviewTick and Present word for word, on the
// state InitPreview left.
class FrozenPreview {
  public:
    FrozenPreview(PreviewPlatform& platform, ImageEngine& engine, TSettings& settings,
                  Canvas& window, Canvas& backdrop, Canvas& work)
        : platform_(platform),
          engine_(engine),
          settings_(settings),
          window_(&window),
          backdrop_(&backdrop),
          work_(&work) {
        // Only the state the ticks read is set up. The credit is not painted on the backdrop here,
        // because the logs compare calls and not pixels.
        PreviewRect = TRect{0, 0, 152, 112};
        engine_.BeginImageSequence();
    }

    void PreviewTick() {
        const bool done = engine_.IsImageDone();
        if (PauseHolds(done, PreviewLastTickTime, platform_.Now(),
                       Interval(PreviewPauseSek, PreviewPauseMin))) {
            // Unlike the full-screen tick, a pausing preview still copies its picture to the
            // window. The tick time is left alone here; renewing it would keep the pause from
            // ending.
            Present();
            return;
        }
        if (done) {
            if (!settings_.BeholdForrige) {
                work_->CopyRect(PreviewRect, *backdrop_, PreviewRect);
            }
            // Right and Bottom serve as width and height because the rectangle starts at 0,0.
            engine_.BeginImage(*work_, PreviewRect.Right, PreviewRect.Bottom);
        } else {
            // One step per tick, whatever Hastighed says.
            engine_.StepImage(*work_);
        }
        Present();
        PreviewLastTickTime = platform_.Now();
    }

    TRect PreviewRect{};
    TDateTime PreviewLastTickTime = 0;

  private:
    void Present() {
        // The question is logged even when the answer is no, so a hidden window leaves an entry
        // but no copy.
        if (platform_.WindowVisible()) {
            window_->CopyRect(PreviewRect, *work_, PreviewRect);
        }
    }

    PreviewPlatform& platform_;
    ImageEngine& engine_;
    TSettings& settings_;
    Canvas* window_;
    Canvas* backdrop_;
    Canvas* work_;
};

TEST(TickDifferential, PreviewTicksMakeTheCallsTheFrozenTickMade) {
    std::mt19937 scenarios(19970101);
    for (int scenario = 0; scenario < 200; ++scenario) {
        const std::uint32_t seed = static_cast<std::uint32_t>(scenarios());
        std::mt19937 draw(seed);
        const TSettings initial = RandomSettings(draw);
        SCOPED_TRACE("scenario " + std::to_string(scenario) + ", seed " + std::to_string(seed));

        Log frozenLog;
        TSettings frozenSettings = initial;
        DiffPreviewHost frozenHost(frozenLog, seed);
        RecordingEngine frozenEngine(frozenLog, seed, "maze");
        FrozenPreview frozen(frozenHost, frozenEngine, frozenSettings, frozenHost.window,
                             frozenHost.backdrop, frozenHost.work);

        Log nowLog;
        TSettings nowSettings = initial;
        DiffPreviewHost nowHost(nowLog, seed);
        RecordingEngine nowEngine(nowLog, seed, "maze");
        // InitPreview writes its own cell sizes into nowSettings and the frozen side has no such
        // step. The logs still agree, as RecordingEngine does not look at the settings.
        PreviewController preview(nowHost, nowEngine, nowSettings);
        ASSERT_TRUE(preview.InitPreview());

        frozenLog.clear();
        nowLog.clear();
        for (int tick = 0; tick < 600; ++tick) {
            const Between b = RandomBetween(draw, frozenSettings);
            for (auto* side : {&frozenSettings, &nowSettings}) {
                if (b.changeSettings) {
                    *side = b.settings;
                }
            }
            frozenHost.visible = nowHost.visible = !b.loseForeground;
            // The long jumps shrink to at most 9.95 seconds, which suits the three-second pause: a
            // jump of 40 becomes 2 seconds and is too short on its own, one of 80 becomes 4 and
            // ends the pause.
            frozenHost.clock.Jump(b.jumpSeconds / 20);
            nowHost.clock.Jump(b.jumpSeconds / 20);
            frozen.PreviewTick();
            preview.PreviewTick();
        }
        ASSERT_EQ(frozenLog, nowLog) << FirstDifference(frozenLog, nowLog);
    }
}

}  // namespace
}  // namespace vg
