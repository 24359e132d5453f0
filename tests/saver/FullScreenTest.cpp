/*
 * Drives a FullScreenController through faked platform calls and checks what it does from startup
 * to close: the order of system calls, tick pacing, speeds, pauses, close requests and cleanup.
 * The fake window, its canvases, the maze source and the fixture's engine write into one shared
 * string log, so a test can compare order across them; counters and settable fields cover the
 * rest. FormCreate and then FormActivate must run before ticks can draw. Two clocks are set by
 * hand: `now` governs the pause between images, and the pace clock governs how many ticks an idle
 * pass runs.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "config/Errors.h"
#include "config/Globals.h"
#include "saver/FullScreen.h"
#include "saver/MessageFilter.h"
#include "tests/saver/Fakes.h"

namespace vg {
namespace {

using ::testing::ElementsAre;
using test::EngineRef;
using test::FakeEngine;
using test::RecordingCanvas;

// A TDateTime counts in days, so one second is 1/86400 of its unit.
constexpr TDateTime Second = 1.0 / 86400.0;

// Password services whose steps all succeed, so the outcome depends on two fields: usePassword
// decides whether the password is asked for, and answer whether it is accepted. With the defaults
// a close request goes through without a question.
class NoPasswords : public PasswordServices {
  public:
    bool OpenDesktopKey() override { return true; }
    void CloseDesktopKey() override {}
    std::optional<std::int32_t> ReadUsePassword() override { return usePassword; }
    void ShowCursor(bool) override {}
    bool LoadPasswordLibrary() override { return true; }
    bool HasVerifyEntry() override { return true; }
    bool VerifyPassword() override {
        // Counting here lets a test tell a refused check from one that was not made, since neither
        // closes the window.
        ++asked;
        return answer;
    }
    void FreePasswordLibrary() override {}
    std::int32_t usePassword = 0;
    bool answer = false;
    int asked = 0;
};

// Hands out the engines a test keeps: the i-th maze of a start gets engines[i];
// mazes beyond those get engines of the source's own.
class FakeMazeSource : public MazeSource {
  public:
    // The engines passed in stay owned by the caller and must outlive the source. The log may be
    // null, which keeps Randomize out of it.
    explicit FakeMazeSource(std::vector<std::string>* log, std::vector<FakeEngine*> engines = {})
        : log_(log), engines_(std::move(engines)) {}

    void Randomize() override {
        if (log_ != nullptr) {
            log_->push_back("Randomize");
        }
        // A start calls Randomize before it asks for its mazes, so rewinding here gives a second
        // activation the same engines from the first one on.
        next_ = 0;
    }
    std::unique_ptr<ImageEngine> NewMaze() override {
        if (next_ >= engines_.size()) {
            // own_ holds the extra engines through pointers, so growing the vector leaves the raw
            // pointers in engines_ valid. After a rewind these engines are handed out again like
            // the ones passed in.
            own_.push_back(std::make_unique<FakeEngine>(log_));
            engines_.push_back(own_.back().get());
        }
        // The caller takes ownership of what it gets, so it gets a wrapper around a reference.
        // Destroying a maze then leaves the test's engine alive, and its counters can still be
        // read.
        return std::make_unique<EngineRef>(*engines_[next_++]);
    }
    // A later start (after a display change) hands out the engines from the first again.
    void Restart() { next_ = 0; }
    // An index past the end throws instead of reading outside the vector.
    FakeEngine& Engine(std::size_t i) { return *engines_.at(i); }
    // Includes the engines given to the constructor, whether or not they have been handed out, so
    // this is not a count of NewMaze calls.
    std::size_t Made() const { return engines_.size(); }

  private:
    std::vector<std::string>* log_;
    std::vector<FakeEngine*> engines_;
    std::vector<std::unique_ptr<FakeEngine>> own_;
    std::size_t next_ = 0;
};

// Logs every platform call that has an effect, in order.
class FakeWindow : public FullScreenPlatform {
  public:
    // The log is kept by reference and shared with the canvases, so it must outlive the window.
    explicit FakeWindow(std::vector<std::string>& log) : log_(log), window(&log, "window") {}

    void SetApplicationTitle(const std::string& t) override { Log("title " + t); }
    void MakeApplicationToolWindow() override { Log("tool window"); }
    void SetIdleHook(bool on) override { Log(on ? "idle hook" : "no idle hook"); }
    void SetMessageHook(bool on) override { Log(on ? "message hook" : "no message hook"); }
    void SetCaption(const std::string& c) override { Log("caption " + c); }
    void SetColor(TColor c) override { Log("colour " + std::to_string(c)); }
    void SetBounds(int l, int t, int w, int h) override {
        Log("bounds " + std::to_string(l) + "," + std::to_string(t) + "," + std::to_string(w) +
            "," + std::to_string(h));
        // The client area takes the full requested size, as for a window without a border. Sizes
        // such as 640x480 in the drawing entries come from here.
        clientWidth = w;
        clientHeight = h;
    }
    int ScreenWidth() override { return 640; }
    int ScreenHeight() override { return 480; }
    std::vector<MonitorInfo> Monitors() override { return monitors; }
    int ClientWidth() override { return clientWidth; }
    int ClientHeight() override { return clientHeight; }
    Canvas& WindowCanvas() override { return window; }
    // Counted and not logged: a fast tick makes dozens of these calls, and they would swamp the
    // exact log comparisons.
    void Update() override { ++updates; }
    void Show() override { Log("show"); }
    void Close() override {
        Log("close");
        ++closes;
    }
    void MakeTopmost() override { Log("topmost"); }
    bool IsForeground() override { return foreground; }
    void SetForeground() override {
        Log("set foreground");
        // Later IsForeground calls then answer true, so a single loss of the foreground gives a
        // single "set foreground" entry.
        foreground = true;
    }
    void PostToWindow(std::uint32_t message) override { posted.push_back(message); }
    void SetCapture() override { Log("capture"); }
    void ReleaseCapture() override { Log("release capture"); }
    void SetScreenSaverRunning(bool on) override { Log(on ? "saver running" : "saver stopped"); }
    void ShowCursor(bool show) override { Log(show ? "show cursor" : "hide cursor"); }
    Canvas& CreateSurface(int w, int h) override {
        Log("create surface " + std::to_string(w) + "x" + std::to_string(h));
        // The surface is named by its index, taken before it is added, so the first is "surface
        // 0". A deque keeps the returned reference valid when more surfaces are appended.
        return surfaces.emplace_back(&log_, "surface " + std::to_string(surfaces.size()));
    }
    // Logs the call without emptying the deque, so the numbering of surfaces goes on after a free.
    void FreeSurfaces() override { Log("free surfaces"); }
    void ReadSettings() override {
        Log("read settings");
        // Logged before the throw, so a test can see that reading was the last thing reached.
        if (badColour) {
            throw EConvertError("red");
        }
    }
    PasswordServices& Passwords() override { return passwords; }
    TDateTime Now() override { return now; }
    void Sleep(std::uint32_t ms) override { slept += ms; }
    MonotonicClock& PaceClock() override { return paceClock; }
    // The wait takes all its time: no message arrives in these tests.
    void WaitForMessage(std::uint32_t ms) override {
        waits.push_back(ms);
        // Milliseconds become microseconds: a wait of 17 moves the clock by 17000. Widening to 64
        // bits comes before the multiplication, so a long wait cannot overflow 32 bits. Without
        // this advance the pacing loop would wait without its next frame coming nearer.
        paceClock.microseconds += std::int64_t{ms} * 1000;
    }

    int clientWidth = 0;
    int clientHeight = 0;
    bool foreground = true;
    bool badColour = false;
    int updates = 0;
    int closes = 0;
    std::uint32_t slept = 0;
    std::vector<std::uint32_t> posted;
    std::vector<std::uint32_t> waits;
    test::FakePaceClock paceClock;
    TDateTime now = 45000.5;
    NoPasswords passwords;
    std::vector<MonitorInfo> monitors;  // none found: the primary screen stands in

  private:
    void Log(const std::string& entry) { log_.push_back(entry); }
    std::vector<std::string>& log_;

  public:
    RecordingCanvas window;
    std::deque<RecordingCanvas> surfaces;
};

// The members are declared in dependency order: the log comes first because the fakes keep
// pointers to it, and the form last because it is built from the others. Destruction runs the
// other way, so the form goes before what it uses.
class FullScreenTest : public ::testing::Test {
  protected:
    FullScreenTest()
        : platform(log),
          engine(&log),
          source(&log, {&engine}),
          form(platform, source, settings, unit) {}
    // Started and past the first image's BeginImage, with the log cleared.
    void StartFirstImage() {
        // The tick is called directly, not through AppIdle, so startup neither sleeps nor posts a
        // message, and the counters for these are still at zero when a test begins.
        form.FormCreate();
        form.FormActivate();
        form.AnimationTick();
        log.clear();
    }

    std::vector<std::string> log;
    FakeWindow platform;
    FakeEngine engine;
    FakeMazeSource source;
    TSettings settings;
    FullScreenUnitState unit;
    FullScreenController form;
};

// A saver of one maze at the speed `hastighed`, created and activated: for tables of
// speeds, a fresh one a case.
struct SpeedRun {
    // The form is built in the initialiser list, so the settings must already carry the speed by
    // then; AtSpeed supplies them ready-made. The members are initialised in the order they are
    // declared, which puts the form after everything it is given.
    SpeedRun(std::vector<std::string>& log, std::int32_t hastighed)
        : settings(AtSpeed(hastighed)), window(log), form(window, source, settings, unit) {
        form.FormCreate();
        form.FormActivate();
    }
    static TSettings AtSpeed(std::int32_t hastighed) {
        TSettings settings;
        settings.Hastighed = hastighed;
        return settings;
    }

    FakeEngine engine;
    // With a null log here and none for the engine, just the window and its canvases write to the
    // log passed in.
    FakeMazeSource source{nullptr, {&engine}};
    FullScreenUnitState unit;
    TSettings settings;
    FakeWindow window;
    FullScreenController form;
};

// The log shows the colour 0x123456 in decimal, 1193046. It is set twice: once at creation, and
// again after the settings are read, since reading them may change it. The surface is cleared
// before it is copied to the window, and the message hook is installed last.
TEST_F(FullScreenTest, CreationAndFirstActivationInOrder) {
    settings.Baggrundsfarve = 0x123456;
    form.FormCreate();
    form.FormActivate();
    EXPECT_THAT(log, ElementsAre("title Vindelgang", "caption Vindelgang Full Screen",
                                 "tool window", "colour 1193046", "bounds 0,0,640,480",
                                 // InitFullScreen
                                 "Randomize", "read settings", "colour 1193046",
                                 "window: fill 640x480 1193046", "create surface 640x480",
                                 "surface 0: fill 640x480 1193046", "BeginImageSequence",
                                 "window: copy from surface 0",
                                 // the rest of the first activation
                                 "idle hook", "topmost", "saver running", "hide cursor", "show",
                                 "capture", "message hook"));
    ASSERT_EQ(form.MazeCount(), 1u);
    // No tick has run during activation, so both values are still the starting ones.
    EXPECT_EQ(form.Maze(0).SpeedCountdown(), 1);
    EXPECT_EQ(form.Maze(0).LastTickTime(), 0);

    log.clear();
    form.FormActivate();
    EXPECT_TRUE(log.empty()) << "later activations do nothing";
}

TEST_F(FullScreenTest, TestRunUsesSettingsInMemory) {
    // A second controller on the same fakes; the fixture's own form is never started here. The
    // flag that marks a test run is what keeps "read settings" out of the log.
    FullScreenController test(platform, source, settings, unit, FullScreenStart{rmSetup, true});
    test.FormCreate();
    test.FormActivate();
    EXPECT_THAT(log, ::testing::Not(::testing::Contains("read settings")));
    EXPECT_THAT(log, ::testing::Contains("BeginImageSequence")) << "and draws";
}

TEST_F(FullScreenTest, BadColourInTheFileSkipsTheRestOfTheFirstActivation) {
    platform.badColour = true;
    form.FormCreate();
    EXPECT_THROW(
        {
            try {
                // The inner try checks the message and rethrows, because EXPECT_THROW checks the
                // type but gives no access to the exception object.
                form.FormActivate();
            } catch (const EConvertError& e) {
                EXPECT_STREQ(e.what(), "'red' is not a valid integer value");
                throw;
            }
        },
        EConvertError);
    // Nothing is logged after the failed read, so hooks, capture and the hidden cursor are not
    // left behind for a window that did not finish starting.
    EXPECT_EQ(log.back(), "read settings");
    EXPECT_THAT(log, ::testing::Contains("bounds 0,0,640,480")) << "it covers the screen";
    for (const char* skipped : {"BeginImageSequence", "idle hook", "hide cursor", "capture",
                                "saver running", "message hook"}) {
        EXPECT_THAT(log, ::testing::Not(::testing::Contains(skipped)));
    }
    // A key still closes (no password protection).
    form.FormKeyDown();
    EXPECT_EQ(platform.closes, 1);
}

TEST_F(FullScreenTest, FirstTickStartsAnImageWithoutPauseOrStep) {
    form.FormCreate();
    form.FormActivate();
    log.clear();
    form.AppIdle();
    // An idle pass sleeps 100 ms while the mazes are finished, and before the first image the maze
    // counts as finished.
    EXPECT_EQ(platform.slept, 100u) << "the image counts as done before the first one";
    EXPECT_THAT(log, ElementsAre("surface 0: fill 640x480 0", "BeginImage 640x480",
                                 "window: copy from surface 0"));
    EXPECT_EQ(engine.steps, 0);
    // The tick that begins the image records its time even though it takes no step.
    EXPECT_EQ(form.Maze(0).LastTickTime(), platform.now);
    EXPECT_THAT(platform.posted, ElementsAre(MsgTick));
}

// The loop runs as fast as the machine lets it (here 20 passes a millisecond); the ticks
// come 1000 a second of the pace clock all the same, and a pass with no tick due waits for
// the next frame instead of spinning.
TEST_F(FullScreenTest, TicksComeAThousandASecondWhateverThePaceOfTheLoop) {
    struct Case {
        std::int32_t hastighed;
        int stepsPerSecond;
    };
    // The rates follow from 1000 ticks a second. Speed 0 takes 1 step a tick and speed 3 takes 75,
    // giving 75000. Speed -1 takes one step every 50 ticks, giving 20, and speed -6 one every 300,
    // giving about 3.
    const Case cases[] = {{0, 1000}, {3, 75000}, {6, 150000}, {-1, 20}, {-6, 3}};
    for (const Case& c : cases) {
        SpeedRun run(log, c.hastighed);
        FakeEngine& e = run.engine;
        FakeWindow& w = run.window;
        FullScreenController& f = run.form;
        f.AppIdle();  // the first frame runs one tick: it begins the image
        ASSERT_EQ(e.images, 1);
        const std::int64_t start = w.paceClock.microseconds;
        int passes = 0;
        // At 50 microseconds or more a pass, a simulated second needs at most 20000 passes. The
        // second bound merely ends the loop if the clock should ever stand still.
        while (w.paceClock.microseconds - start < 1'000'000 && passes < 100'000) {
            w.paceClock.microseconds += 50;  // the loop's own time
            f.AppIdle();
            ++passes;
        }
        // The tolerance is 2 percent plus one step. The extra one matters at low speeds, where 3 /
        // 50 is 0 in integer division and the true rate is 3.33.
        EXPECT_NEAR(e.steps, c.stepsPerSecond, c.stepsPerSecond / 50 + 1)
            << "Hastighed " << c.hastighed << ", " << passes << " idle passes";
        // Frames of about 16.7 ms make some 60 a second, so a loop that waits once a frame passes
        // 50 comfortably, while one that spins does not.
        EXPECT_GT(w.waits.size(), 50u) << "Hastighed " << c.hastighed;
        for (const std::uint32_t wait : w.waits) {
            EXPECT_GE(wait, 1u);
            // What remains of a 16.7 ms frame, rounded up to whole milliseconds, is at most 17.
            EXPECT_LE(wait, 17u) << "never longer than until the next frame";
        }
        // These 100 ms come from the first idle pass, before an image had begun.
        EXPECT_EQ(w.slept, 100u) << "no sleep while an image is being built";
    }
}

// A frame's ticks take at most half of its time: a speed the machine cannot keep up with
// slows the maze, and the loop still gets to its messages.
TEST_F(FullScreenTest, AFrameStopsTakingStepsWhenItsTimeIsSpent) {
    settings.Hastighed = 6;
    form.FormCreate();
    form.FormActivate();
    form.AppIdle();  // begins the image
    platform.paceClock.microseconds += 20'000;  // the next frame is due
    platform.paceClock.perRead = 1000;  // every step takes a millisecond
    form.AppIdle();
    EXPECT_GT(engine.steps, 0);
    // Half a frame is about 8.3 ms, so at one millisecond a step the budget is used up by the
    // ninth step, far short of the 150 the tick asks for.
    EXPECT_LE(engine.steps, 9) << "about half of a 16.7 ms frame";
    platform.paceClock.perRead = 0;
    platform.paceClock.microseconds += 20'000;
    const int before = engine.steps;
    form.AppIdle();
    // Reading the clock costs nothing again, so a tick cut short in the last frame does not hold
    // this one back.
    EXPECT_GE(engine.steps - before, 150) << "with time to spare, every step of the tick";
}

TEST_F(FullScreenTest, StepsPerTickAndUpdatesFollowTheSpeed) {
    struct Case {
        std::int32_t hastighed;
        int ticks;
        int steps;
        int updates;
    };
    // At speed 1 a tick takes 25 steps and updates after every fourth, 6 times, so two ticks give
    // 50 and 12. At speed 6 the last update of the 150 steps comes after step 148, the 37th. Speed
    // 9 behaves as 6, and -9 as -6, whose first step comes at tick 300, so 299 ticks give none.
    const Case cases[] = {
        {0, 10, 10, 0},   // one step per tick, never an Update
        {1, 2, 50, 12},   // 25 per tick, Update after 4, 8, ..., 24
        {6, 1, 150, 37},  // Update after 4, 8, ..., 148
        {-1, 49, 0, 0},   // one step every 50 ticks ...
        {-1, 50, 1, 0},   // ... the first after 50
        {-1, 150, 3, 0}, {-6, 300, 1, 0}, {9, 1, 150, 37},  // out of range: the fastest
        {-9, 299, 0, 0},                                    // out of range: the slowest
    };
    for (const Case& c : cases) {
        SpeedRun run(log, c.hastighed);
        FullScreenController& f = run.form;
        f.AnimationTick();  // begins the image
        for (int i = 0; i < c.ticks; ++i) {
            f.AnimationTick();
        }
        EXPECT_EQ(run.engine.steps, c.steps) << "Hastighed " << c.hastighed;
        EXPECT_EQ(run.window.updates, c.updates) << "Hastighed " << c.hastighed;
    }
}

TEST_F(FullScreenTest, CountdownIsNotReloadedByANewImage) {
    settings.Hastighed = -1;
    settings.PauseSek = 0;
    engine.stepsPerImage = 1;
    form.FormCreate();
    form.FormActivate();
    form.AnimationTick();  // image 1 begins
    for (int i = 0; i < 60; ++i) {
        form.AnimationTick();  // the 50th finishes image 1, the next begins image 2
    }
    EXPECT_EQ(engine.images, 2);
    // Of the 60 ticks, the 50th takes the step, the 51st begins image 2 and nine more follow,
    // which leaves the countdown at 41.
    EXPECT_EQ(form.Maze(0).SpeedCountdown(), 50 - 9);
}

TEST_F(FullScreenTest, ImageFinishedMidTickTakesNoFurtherSteps) {
    settings.Hastighed = 6;
    engine.stepsPerImage = 30;
    StartFirstImage();
    form.AnimationTick();
    EXPECT_EQ(engine.steps, 30);
    // The updates come after steps 4, 8, ..., 28. Step 30 ends the image and the other 120 steps
    // of the tick are dropped.
    EXPECT_EQ(platform.updates, 7);
}

// Seconds and minutes add up: 10 s and 1 min make 70 s. The image begins one second before it
// finishes, so a pause counted from its beginning would be over 69 s after the finish and fail the
// check at 69.9 s. The margins of 0.1 s keep rounding in TDateTime out of the result.
TEST_F(FullScreenTest, PauseCountsFromTheTickThatFinishedTheImage) {
    settings.PauseSek = 10;
    settings.PauseMin = 1;
    engine.stepsPerImage = 1;
    StartFirstImage();
    const TDateTime finished = platform.now + 1 * Second;
    platform.now = finished;
    form.AnimationTick();  // finishes image 1
    ASSERT_TRUE(engine.done);
    platform.now = finished + 69.9 * Second;
    form.AnimationTick();
    EXPECT_EQ(engine.images, 1);
    EXPECT_EQ(form.Maze(0).LastTickTime(), finished) << "a waiting tick leaves the time alone";
    platform.now = finished + 70.1 * Second;
    form.AnimationTick();
    EXPECT_EQ(engine.images, 2);
}

TEST_F(FullScreenTest, PauseOutOfRangeWaitsTheNearestValidPause) {
    struct Case {
        std::int32_t pauseSek;
        std::int32_t pauseMin;
        double pauseSeconds;
    };
    // Seconds and minutes are limited separately, each to 0 to 60. In the second case 65 becomes
    // 60 and -1 becomes 0, giving 60 s, where the plain sum would be 5 s. In the last, 1000
    // minutes become 60, or 3600 s.
    const Case cases[] = {
        {1000, 0, 60},
        {65, -1, 60},
        {-5, 0, 0},
        {0, 1000, 3600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("PauseSek " + std::to_string(c.pauseSek) + " PauseMin " +
                     std::to_string(c.pauseMin));
        settings.PauseSek = c.pauseSek;
        settings.PauseMin = c.pauseMin;
        engine.stepsPerImage = 1;
        // The engine is shared by the cases, so its count must go back to zero for the expected 1
        // and 2 to hold.
        engine.images = 0;
        StartFirstImage();
        const TDateTime finished = platform.now + 1 * Second;
        platform.now = finished;
        form.AnimationTick();  // finishes the first image
        ASSERT_TRUE(engine.done);
        // A pause of zero has no moment at which the maze still waits, so there is nothing to
        // check before its end.
        if (c.pauseSeconds > 0) {
            platform.now = finished + (c.pauseSeconds - 0.1) * Second;
            form.AnimationTick();
            EXPECT_EQ(engine.images, 1) << "still pausing";
        }
        platform.now = finished + (c.pauseSeconds + 0.1) * Second;
        form.AnimationTick();
        EXPECT_EQ(engine.images, 2) << "the next image";
        // Activation does its work just once unless this flag is set again; without it the next
        // case would go on with the old maze instead of starting afresh.
        form.FirstActivation = true;
    }
}

TEST_F(FullScreenTest, NewImageClearsTheWindowUnlessTheOldOneIsKept) {
    for (const bool keep : {false, true}) {
        settings.BeholdForrige = keep;
        settings.PauseSek = 0;
        engine.stepsPerImage = 1;
        StartFirstImage();
        form.AnimationTick();  // finishes
        log.clear();
        form.AnimationTick();  // next image
        if (keep) {
            // Keeping the old image means neither a fill nor a copy, so the new maze is drawn over
            // what is already there.
            EXPECT_THAT(log, ElementsAre("BeginImage 640x480"));
        } else {
            EXPECT_THAT(log, ElementsAre("surface 0: fill 640x480 0", "BeginImage 640x480",
                                         "window: copy from surface 0"));
        }
        form.FirstActivation = true;
        log.clear();
    }
}

// The pass logs one "set foreground" and nothing else: the image has already begun, so nothing is
// cleared or copied.
TEST_F(FullScreenTest, TicksTakeTheForegroundBack) {
    StartFirstImage();
    platform.foreground = false;
    form.AppIdle();
    EXPECT_THAT(log, ElementsAre("set foreground"));
    EXPECT_EQ(platform.slept, 0u) << "no sleep while an image is being built";
}

TEST_F(FullScreenTest, CloseRequestsByMode) {
    struct Case {
        TRunMode mode;
        bool testRunning;
        std::int32_t usePassword;
        bool answer;
        int closes;
        int asked;
    };
    const Case cases[] = {
        {rmSaver, false, 0, false, 1, 0}, {rmSaver, false, 1, false, 0, 1},
        {rmSaver, false, 1, true, 1, 1},  {rmSaver, true, 1, false, 1, 0},  // a test run never asks
        {rmSetup, false, 1, false, 1, 0}, {rmPreview, false, 1, false, 1, 0},
    };
    for (const Case& c : cases) {
        FakeWindow w(log);
        w.passwords.usePassword = c.usePassword;
        w.passwords.answer = c.answer;
        // The grace count lives in the unit state, so each case needs a fresh one; a 5 left by an
        // earlier case would spoil the cases that expect 0.
        FullScreenUnitState u;
        FullScreenController f(w, source, settings, u, FullScreenStart{c.mode, c.testRunning});
        f.AttemptClose();
        EXPECT_EQ(w.closes, c.closes) << int(c.mode) << " " << c.testRunning;
        EXPECT_EQ(w.passwords.asked, c.asked) << int(c.mode) << " " << c.testRunning;
        // The grace depends on the mode, not on the question: the first case sets it to 5 although
        // no password is in use and none is asked for.
        EXPECT_EQ(u.Mouse.MouseGraceCount, c.mode == rmSaver && !c.testRunning ? 5 : 0);
    }
}

TEST_F(FullScreenTest, WindowMessagesThatAskToClose) {
    struct Case {
        std::uint32_t message;
        std::uintptr_t wParam;
        bool handled;
        int closes;
    };
    // A handled message need not close: the second row returns true and leaves the window open.
    // MsgTick returns false, so it is not consumed here.
    const Case cases[] = {
        {MsgPowerBroadcast, 4, true, 1},
        {MsgPowerBroadcast, 7, true, 0},  // resume and the like: nothing
        {MsgCloseRequest, 0, true, 1},
        {MsgTick, 0, false, 0},
    };
    for (const Case& c : cases) {
        FakeWindow w(log);
        FullScreenController f(w, source, settings, unit);
        EXPECT_EQ(f.WindowMessage(c.message, c.wParam), c.handled) << std::hex << c.message;
        EXPECT_EQ(w.closes, c.closes) << std::hex << c.message << " " << c.wParam;
    }
}

TEST_F(FullScreenTest, MonitorOffPostsACloseRequestWhenConfigured) {
    settings.MonitorTurnOffExit = true;
    EXPECT_FALSE(form.AppMessage(MsgSysCommand, CmdMonitorPower, MonitorPowerOff));
    // The close is only posted at this point; it takes effect when the message comes back through
    // WindowMessage, which closes on MsgCloseRequest.
    EXPECT_THAT(platform.posted, ElementsAre(MsgCloseRequest));
    EXPECT_TRUE(form.AppMessage(MsgSysCommand, CmdScreenSave, 0));
}

TEST_F(FullScreenTest, MouseMovesAfterAFailedPasswordCheckGetGrace) {
    platform.passwords.usePassword = 1;
    StartFirstImage();
    form.FormMouseMove(10, 10);  // anchor
    // This is 20 down but just 2 across from the anchor at (10, 10), which is not enough to ask.
    // The next move, 3 away on both axes, is.
    form.FormMouseMove(12, 30);
    EXPECT_EQ(platform.passwords.asked, 0);
    form.FormMouseMove(13, 13);
    EXPECT_EQ(platform.passwords.asked, 1);
    EXPECT_EQ(platform.closes, 0) << "wrong password";
    platform.passwords.answer = true;
    // The password would now be accepted, so a move that got through would close the window. These
    // five use up the grace of 5, and the sixth move asks again.
    for (int i = 0; i < 5; ++i) {
        form.FormMouseMove(50 + 10 * i, 50 + 10 * i);
    }
    EXPECT_EQ(platform.passwords.asked, 1) << "five moves are ignored after a check";
    form.FormMouseMove(100, 100);
    EXPECT_EQ(platform.closes, 1);
}

// The count is kept in the unit state, outside the controller, and a start leaves it alone. The
// anchor is -1, meaning no position has been recorded, so the first move of the new run sets it.
TEST_F(FullScreenTest, GraceCountSurvivesIntoTheNextRun) {
    unit.Mouse.MouseGraceCount = 3;
    StartFirstImage();
    EXPECT_EQ(unit.Mouse.MouseGraceCount, 3);
    EXPECT_EQ(form.Anchor.X, -1);
    EXPECT_EQ(unit.Mouse.LastMouseMoveTime, 0);
}

TEST_F(FullScreenTest, FormCloseUndoesTheSystemState) {
    StartFirstImage();
    form.FormClose();
    // Both hooks come off before the surfaces are freed, so no later idle pass draws on them. The
    // final bounds are the 640x480 window drawn in by one pixel on every side.
    EXPECT_THAT(log,
                ElementsAre("saver stopped", "no message hook", "no idle hook", "release capture",
                            "show cursor", "free surfaces", "bounds 1,1,638,478"));
    // The mazes go too, leaving nothing that refers to the freed surfaces.
    EXPECT_EQ(form.MazeCount(), 0u);
}

}  // namespace
}  // namespace vg
