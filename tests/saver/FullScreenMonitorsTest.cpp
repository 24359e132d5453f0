// The full-screen window on several monitors, checked on pixels: a software window
// and software surfaces stand in for the screen and the off-screen bitmaps.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config/Globals.h"
#include "engine/Labyrint.h"
#include "engine/Random.h"
#include "mazerun/SolidFill.h"
#include "platform/RasterCanvas.h"
#include "platform/SystemMessages.h"
#include "saver/FullScreen.h"
#include "tests/saver/Fakes.h"

namespace vg {
namespace {

// Differs from the four maze colours, so a pixel that no maze has covered can be recognised.
constexpr TColor kBackground = 0x00203040;

// Fills its whole area in its own colour, one band of rows per step, and is done
// after a set number of steps.
class BandEngine : public ImageEngine {
  public:
    BandEngine(TColor colour, int steps, std::vector<std::string>& log)
        : colour_(colour), steps_(steps), log_(log) {}
    void BeginImageSequence() override { log_.push_back("sequence"); }
    void BeginImage(Canvas&, std::int32_t width, std::int32_t height) override {
        width_ = width;
        height_ = height;
        step_ = 0;
        ++images;
    }
    void StepImage(Canvas& canvas) override {
        if (step_ >= steps_) {
            return;
        }
        canvas.SetBrushColor(colour_);
        canvas.FillRect(TRect{0, height_ * step_ / steps_, width_, height_ * (step_ + 1) / steps_});
        ++step_;
    }
    bool IsImageDone() override { return images == 0 || step_ >= steps_; }

    int images = 0;

  private:
    TColor colour_;
    int steps_;
    int step_ = 0;
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    std::vector<std::string>& log_;
};

// Gives each new maze the next of four colours, so the colour of a pixel tells which maze drew it.
// The numbering runs on over restarts: the fifth maze made is red again.
class BandSource : public MazeSource {
  public:
    void Randomize() override {}
    std::unique_ptr<ImageEngine> NewMaze() override {
        const TColor colours[] = {0x000000FF, 0x0000FF00, 0x00FF0000, 0x00FFFF00};
        const std::size_t i = made.size();
        auto engine = std::make_unique<BandEngine>(colours[i % 4], stepsOfMaze(i), log);
        // The pointer is noted before ownership passes to the caller. It may be used only while
        // the caller keeps that engine, though the size of the list stays a valid count of mazes
        // made.
        made.push_back(engine.get());
        return engine;
    }
    // Called with the maze's index when it is made, so a test must replace it before the form is
    // activated.
    std::function<int(std::size_t)> stepsOfMaze = [](std::size_t) { return 1; };
    std::vector<BandEngine*> made;
    std::vector<std::string> log;
};

class RasterWindow : public FullScreenPlatform {
  public:
    void SetApplicationTitle(const std::string&) override {}
    void MakeApplicationToolWindow() override {}
    void SetIdleHook(bool) override {}
    void SetMessageHook(bool) override {}
    void SetCaption(const std::string&) override {}
    void SetColor(TColor) override {}
    void SetBounds(int left, int top, int width, int height) override {
        bounds = TRect{left, top, left + width, top + height};
        window.emplace(width, height);
    }
    int ScreenWidth() override { return 1024; }
    int ScreenHeight() override { return 768; }
    std::vector<MonitorInfo> Monitors() override { return monitors; }
    int ClientWidth() override { return window->Width(); }
    int ClientHeight() override { return window->Height(); }
    Canvas& WindowCanvas() override { return *window; }
    void Update() override {}
    void Show() override {}
    void Close() override {}
    void MakeTopmost() override {}
    bool IsForeground() override { return true; }
    void SetForeground() override {}
    void PostToWindow(std::uint32_t) override {}
    void SetCapture() override {}
    void ReleaseCapture() override {}
    void SetScreenSaverRunning(bool) override {}
    void ShowCursor(bool) override {}
    Canvas& CreateSurface(int width, int height) override {
        return surfaces.emplace_back(width, height);
    }
    void FreeSurfaces() override { ++freed; }
    void ReadSettings() override {}
    PasswordServices& Passwords() override { return *passwords; }
    TDateTime Now() override { return now; }
    void Sleep(std::uint32_t milliseconds) override { slept += milliseconds; }
    MonotonicClock& PaceClock() override { return paceClock; }
    void WaitForMessage(std::uint32_t) override {}

    // A pixel of the window at screen coordinates.
    TColor ScreenPixel(int x, int y) { return window->GetPixel(x - bounds.Left, y - bounds.Top); }

    std::vector<MonitorInfo> monitors;
    TRect bounds{};
    std::optional<RasterCanvas> window;
    std::deque<RasterCanvas> surfaces;
    int freed = 0;
    std::uint32_t slept = 0;
    TDateTime now = 45000.5;
    test::FakePaceClock paceClock;  // still: only the first idle pass runs a tick
    // Stays null in these tests. A test that lets the form ask for a password has to set it first.
    PasswordServices* passwords = nullptr;
};

const MonitorInfo kPrimary{{0, 0, 1024, 768}, true};
// Started as a test run: the settings in memory, no file.
constexpr FullScreenStart kInMemory{rmSaver, true};
const MonitorInfo kLeft{{-800, 0, 0, 600}, false};
const MonitorInfo kAbove{{0, -600, 800, 0}, false};

class FullScreenMonitorsTest : public ::testing::Test {
  protected:
    FullScreenMonitorsTest() {
        settings.Baggrundsfarve = kBackground;
        settings.PauseSek = 0;
    }

    void Start(std::vector<MonitorInfo> monitors, std::int32_t skaerme) {
        // Monitors and mode have to be in place before the form starts, because the window bounds
        // and the number of mazes follow from them.
        platform.monitors = std::move(monitors);
        settings.Skaerme = skaerme;
        form.FormCreate();
        form.FormActivate();
    }
    // Every maze begins its image and draws it whole.
    void DrawEveryMaze() {
        // The first tick only begins the images and the second steps them, which completes a maze
        // of one step, the default here.
        form.AnimationTick();
        form.AnimationTick();
    }

    RasterWindow platform;
    BandSource source;
    TSettings settings;
    FullScreenUnitState unit;
    FullScreenController form{platform, source, settings, unit, kInMemory};
};

// One arrangement of monitors and one mode, with the window bounds, the number of mazes and sample
// pixels expected from them.
struct ModeCase {
    std::string name;
    std::vector<MonitorInfo> monitors;
    std::int32_t skaerme;
    TRect bounds;
    std::size_t mazes;
    // Screen points and the colour each shows once every maze is drawn.
    std::vector<std::pair<std::pair<int, int>, TColor>> points;
};

TEST_F(FullScreenMonitorsTest, EveryMonitorShowsWhatItsModeAsks) {
    const TColor red = 0x000000FF;
    const TColor lime = 0x0000FF00;
    const std::vector<ModeCase> cases = {
        {"one monitor", {kPrimary}, 0, {0, 0, 1024, 768}, 1, {{{0, 0}, red}, {{1023, 767}, red}}},
        {"left, own mazes",
         {kPrimary, kLeft},
         0,
         {-800, 0, 1024, 768},
         2,
         {{{0, 0}, red},
          {{1023, 767}, red},
          {{-800, 0}, lime},
          {{-1, 599}, lime},
          {{-1, 600}, kBackground},
          {{-800, 767}, kBackground}}},
        {"left, one maze over all",
         {kPrimary, kLeft},
         1,
         {-800, 0, 1024, 768},
         1,
         {{{0, 0}, red}, {{-800, 0}, red}, {{-1, 599}, red}, {{-1, 600}, kBackground}}},
        {"left, primary only",
         {kPrimary, kLeft},
         2,
         {-800, 0, 1024, 768},
         1,
         {{{0, 0}, red}, {{1023, 767}, red}, {{-800, 0}, kBackground}, {{-1, 599}, kBackground}}},
        {"above, own mazes",
         {kPrimary, kAbove},
         0,
         {0, -600, 1024, 768},
         2,
         {{{0, 0}, red}, {{0, -600}, lime}, {{799, -1}, lime}, {{800, -1}, kBackground}}},
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.name);
        RasterWindow w;
        BandSource s;
        FullScreenController f(w, s, settings, unit, kInMemory);
        w.monitors = c.monitors;
        settings.Skaerme = c.skaerme;
        f.FormCreate();
        f.FormActivate();
        EXPECT_EQ(w.bounds, c.bounds);
        EXPECT_EQ(s.made.size(), c.mazes);
        f.AnimationTick();
        f.AnimationTick();
        for (const auto& [point, colour] : c.points) {
            EXPECT_EQ(w.ScreenPixel(point.first, point.second), colour)
                << point.first << "," << point.second;
        }
    }
}

// Each maze takes its seed as its run of images begins, in the order of the monitors (which
// seeds they get: FullScreenRealMazeTest below).
TEST_F(FullScreenMonitorsTest, EveryMazeBeginsItsRunOfImagesInTurn) {
    Start({kPrimary, kLeft, kAbove}, 0);
    // Three entries mean one sequence per maze, all begun during activation, before any tick.
    EXPECT_EQ(source.log, (std::vector<std::string>{"sequence", "sequence", "sequence"}));
}

TEST_F(FullScreenMonitorsTest, RepaintRestoresEveryPixelDrawn) {
    source.stepsOfMaze = [](std::size_t i) { return i == 0 ? 3 : 5; };
    Start({kPrimary, kLeft}, 0);
    for (int i = 0; i < 3; ++i) {
        form.AnimationTick();  // both mazes partly drawn
    }
    const RasterCanvas before = *platform.window;
    // A window passed over the saver: the system wants its area repainted.
    platform.window->SetBrushColor(0x00123456);
    platform.window->FillRect(TRect{500, 100, 1300, 700});
    form.PaintWindow();
    const RasterCanvas& after = *platform.window;
    ASSERT_EQ(after.Width(), before.Width());
    ASSERT_EQ(after.Height(), before.Height());
    const std::size_t bytes =
        static_cast<std::size_t>(after.Width()) * static_cast<std::size_t>(after.Height()) * 3;
    EXPECT_EQ(std::vector<std::uint8_t>(after.Data(), after.Data() + bytes),
              std::vector<std::uint8_t>(before.Data(), before.Data() + bytes));
}

TEST_F(FullScreenMonitorsTest, EachMazePausesOnItsOwnAndTheLoopSleepsOnlyWhenAllPause) {
    constexpr TDateTime second = 1.0 / 86400.0;
    settings.PauseSek = 10;
    source.stepsOfMaze = [](std::size_t i) { return i == 0 ? 1 : 4; };
    Start({kPrimary, kLeft}, 0);
    const TDateTime start = platform.now;
    // The first idle pass runs the first tick: both begin at 0 s. Then one tick a second,
    // each followed by an idle pass that finds no tick due: maze 0 finishes at 1 s, maze 1
    // at 4 s.
    form.AppIdle();
    std::vector<std::uint32_t> sleptAfter{platform.slept};
    for (int t = 1; t <= 5; ++t) {
        platform.now = start + t * second;
        form.AnimationTick();
        form.AppIdle();
        sleptAfter.push_back(platform.slept);
    }
    EXPECT_EQ(sleptAfter, (std::vector<std::uint32_t>{100, 100, 100, 100, 200, 300}))
        << "a pass sleeps only while every maze is finished";

    platform.now = start + 11.5 * second;
    form.AnimationTick();
    EXPECT_EQ(source.made[0]->images, 2) << "maze 0's pause is over";
    EXPECT_EQ(source.made[1]->images, 1) << "maze 1 finished later and still pauses";
    platform.now = start + 14.5 * second;
    form.AnimationTick();
    EXPECT_EQ(source.made[1]->images, 2);
}

TEST_F(FullScreenMonitorsTest, DisplayChangeStartsNewMazesOnTheNewScreen) {
    Start({kPrimary, kLeft}, 0);
    DrawEveryMaze();
    // The new monitor is put between the other two, so the later colours also show that mazes
    // follow the order of this list.
    platform.monitors = {kPrimary, kAbove, kLeft};
    EXPECT_TRUE(form.WindowMessage(MsgDisplayChange, 0));
    EXPECT_EQ(platform.bounds, (TRect{-800, -600, 1024, 768}));
    EXPECT_EQ(platform.freed, 1);
    ASSERT_EQ(form.MazeCount(), 3u);
    // Two mazes from the start and three new ones: the old engines are replaced, not used again.
    EXPECT_EQ(source.made.size(), 5u);
    EXPECT_EQ(platform.ScreenPixel(0, 0), kBackground) << "the new mazes start on a cleared screen";
    DrawEveryMaze();
    // The new mazes have indices 2, 3 and 4 in the source, so the primary turns blue, the upper
    // monitor aqua and the left one, at 4 % 4 = 0, red.
    EXPECT_EQ(platform.ScreenPixel(0, 0), 0x00FF0000u);
    EXPECT_EQ(platform.ScreenPixel(0, -600), 0x00FFFF00u);
    EXPECT_EQ(platform.ScreenPixel(-800, 0), 0x000000FFu);
    // This point is above the left monitor and beside the upper one. It lies in the window but on
    // no monitor.
    EXPECT_EQ(platform.ScreenPixel(-800, -1), kBackground);
}

TEST_F(FullScreenMonitorsTest, DisplayChangeBeforeTheStartOrAfterTheCloseDoesNothing) {
    platform.monitors = {kPrimary};
    // The message is reported as handled even before the start, but no bounds are set, so the
    // window is still empty.
    EXPECT_TRUE(form.WindowMessage(MsgDisplayChange, 0));
    EXPECT_FALSE(platform.window.has_value());
    Start({kPrimary}, 0);
    form.FormClose();
    platform.monitors = {kPrimary, kLeft};
    // Mazes made now would run in a window that has already been closed, so the count must stay at
    // 0.
    form.WindowMessage(MsgDisplayChange, 0);
    EXPECT_EQ(form.MazeCount(), 0u);
}

// The saver's own mazes: the real engine, the program's generator seeded as the saver seeds it.
// The seed the real-maze tests give the program's generator where the saver reads the clock.
constexpr std::uint32_t kProgramSeed = 20021223;

// The saver's own mazes, with the program's generator seeded with kProgramSeed.
class RealMazes final : public MazeSource {
  public:
    explicit RealMazes(const TSettings& settings) : mazes_(settings) {}
    void Randomize() override { SetRandomState(kProgramSeed); }
    std::unique_ptr<ImageEngine> NewMaze() override { return mazes_.NewMaze(); }

  private:
    EngineMazes mazes_;
};

std::vector<std::uint8_t> Bytes(const RasterCanvas& c) {
    return {c.Data(), c.Data() + static_cast<std::size_t>(c.Width()) *
                                     static_cast<std::size_t>(c.Height()) * 3};
}

// A single maze as it was always drawn: straight onto a cleared screen, seeded as the
// program's generator is (kProgramSeed, where the saver reads the clock), or with the seed
// given.
RasterCanvas SingleMaze(const TSettings& settings, int width, int height,
                        std::optional<std::uint32_t> seed = std::nullopt) {
    RasterCanvas screen(width, height);
    FillSolid(screen, TRect{0, 0, width, height}, settings.Baggrundsfarve);
    SetRandomState(kProgramSeed);
    TMaze maze(settings);
    maze.BeginImageSequence(seed ? *seed : NextMazeSeed());
    maze.BeginImage(screen, width, height);
    while (!maze.IsImageDone()) {
        maze.StepImage(screen);
    }
    return screen;
}

class FullScreenRealMazeTest : public FullScreenMonitorsTest {
  protected:
    FullScreenRealMazeTest() {
        settings.Hastighed = 6;
        settings.PauseSek = 60;
    }

    void RunUntilDone(FullScreenController& f) {
        // A maze counts as done before its first image. Without this tick the loop would end at
        // once with nothing drawn.
        f.AnimationTick();
        // The limit turns a maze that never finishes into a failed test instead of a hang.
        for (int tick = 0; tick < 100000 && !AllDone(f); ++tick) {
            f.AnimationTick();
        }
        ASSERT_TRUE(AllDone(f));
    }
    static bool AllDone(FullScreenController& f) {
        for (std::size_t i = 0; i < f.MazeCount(); ++i) {
            if (!f.Maze(i).ImageDone()) {
                return false;
            }
        }
        return true;
    }
};

// One monitor, in every mode: the very pixels the single full-screen maze always drew.
TEST_F(FullScreenRealMazeTest, OneMonitorDrawsExactlyTheSingleMaze) {
    const RasterCanvas expected = SingleMaze(settings, 1024, 768);
    for (std::int32_t skaerme : {0, 1, 2}) {
        RasterWindow w;
        RealMazes mazes(settings);
        FullScreenController f(w, mazes, settings, unit, kInMemory);
        w.monitors = {kPrimary};
        settings.Skaerme = skaerme;
        f.FormCreate();
        f.FormActivate();
        RunUntilDone(f);
        EXPECT_EQ(Bytes(*w.window), Bytes(expected)) << "Skaerme " << skaerme;
    }
}

// Beside other monitors, the primary monitor's maze is the one a single screen would show,
// and the other monitor's maze is a different one.
TEST_F(FullScreenRealMazeTest, FirstMazeKeepsTheSeedTheOthersDiffer) {
    const RasterCanvas single = SingleMaze(settings, 800, 600);
    RealMazes mazes(settings);
    FullScreenController f(platform, mazes, settings, unit, kInMemory);
    platform.monitors = {{{0, 0, 800, 600}, true}, {{800, 0, 1600, 600}, false}};
    f.FormCreate();
    f.FormActivate();
    RunUntilDone(f);
    RasterCanvas left(800, 600);
    RasterCanvas right(800, 600);
    left.CopyRect(TRect{0, 0, 800, 600}, *platform.window, TRect{0, 0, 800, 600});
    right.CopyRect(TRect{0, 0, 800, 600}, *platform.window, TRect{800, 0, 1600, 600});
    EXPECT_EQ(Bytes(left), Bytes(single));
    EXPECT_NE(Bytes(right), Bytes(single));
    // The other maze has the seed that follows in the program's generator.
    EXPECT_EQ(Bytes(right), Bytes(SingleMaze(settings, 800, 600, kProgramSeed * 134775813u + 1u)));
}

}  // namespace
}  // namespace vg
