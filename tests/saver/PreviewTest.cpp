/*
 * Checks the screen saver's small preview: the credit block's geometry and pixels on a recording
 * canvas, and the controller's waiting, ticks, pauses and ending against a scripted host. The
 * controller tests share one log, to which the fake host, its three canvases and the fake engine
 * append, so the order of calls across all of them can be compared as one list of strings. Time is
 * simulated: it moves when the controller sleeps or a test sets the clock. Tests that call
 * PreviewTick themselves call InitPreview first; the others leave the whole course, from
 * preparation to freeing, to RunPreview.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "saver/Preview.h"
#include "saver/PreviewCredit.h"
#include "tests/saver/Fakes.h"

namespace vg {
namespace {

using ::testing::ElementsAre;
using test::FakeEngine;
using test::RecordingCanvas;

constexpr TDateTime Second = 1.0 / 86400.0;

TEST(PreviewCredit, GeometryCentresTheBlockOnTheBottomEdge) {
    struct Case {
        int width, height, w1, h1, w2, h2;
        CreditGeometry expected;
    };
    // In the first row L = (152 - 138) / 2 = 7, T = 112 - 13 - 13 = 86, the first line starts at 7
    // + (138 - 54) / 2 = 49, and the second lies 13 lower, at 99. The next row has the odd
    // differences 15 and 83, whose halves are cut to 7 and 41.
    const Case cases[] = {
        {152, 112, 54, 13, 138, 13, {7, 86, 138, 49, 86, 7, 99}},
        {153, 112, 55, 13, 138, 14, {7, 85, 138, 48, 85, 7, 98}},
        // Narrower than the credit: L is negative, truncated toward zero.
        {100, 50, 54, 13, 139, 13, {-19, 24, 139, 23, 24, -19, 37}},
        {0, 0, 54, 13, 138, 13, {-69, -26, 138, -27, -26, -69, -13}},
    };
    for (const Case& c : cases) {
        const CreditGeometry g = ComputeCreditGeometry(c.width, c.height, c.w1, c.h1, c.w2, c.h2);
        const CreditGeometry& e = c.expected;
        EXPECT_EQ(g.L, e.L) << c.width << "x" << c.height;
        EXPECT_EQ(g.T, e.T) << c.width << "x" << c.height;
        EXPECT_EQ(g.M, e.M) << c.width << "x" << c.height;
        EXPECT_EQ(g.Line1X, e.Line1X) << c.width << "x" << c.height;
        EXPECT_EQ(g.Line1Y, e.Line1Y) << c.width << "x" << c.height;
        EXPECT_EQ(g.Line2X, e.Line2X) << c.width << "x" << c.height;
        EXPECT_EQ(g.Line2Y, e.Line2Y) << c.width << "x" << c.height;
    }
}

// The fake canvas measures 6 pixels per character and 13 pixels per line.
TEST(PreviewCredit, CheckeredBlockCoversExactlyItsRowsAndColumns) {
    // An even width, an odd one and one narrower than the credit. At 152 the pattern spans columns
    // 6 to 144 and rows 86 to 111. At 100 L is -19, so the block is cut to columns 0 to 99: 100 x
    // 26 positions, half of them black, makes 1300.
    for (const int width : {152, 153, 100}) {
        constexpr int height = 112;
        RecordingCanvas canvas;
        DrawCreditBlock(canvas, width, height);
        const int M = 23 * 6;  // " Vindelgang developers "
        const int L = (width - M) / 2;
        const int T = height - 26;
        int black = 0;
        for (const auto& [pos, colour] : canvas.pixels) {
            const auto [x, y] = pos;
            EXPECT_EQ(colour, 0);
            EXPECT_TRUE(x >= L - 1 && x <= L + M - 1 && y >= T && y < height) << x << "," << y;
            EXPECT_TRUE(x >= 0 && x < width) << "nothing outside the bitmap";
            EXPECT_EQ((x + y) % 2, 0) << x << "," << y;
            ++black;
        }
        // Every black position of the block inside the bitmap is set.
        int expected = 0;
        for (int y = T; y < height; ++y) {
            for (int x = std::max(L - 1, 0); x <= std::min(L + M - 1, width - 1); ++x) {
                expected += (x + y) % 2 == 0;
            }
        }
        // The checks above only show that no pixel is misplaced; the count shows that none is
        // missing.
        EXPECT_EQ(black, expected) << width;
    }
}

TEST(PreviewCredit, LinesInLimeArialBoldOverThePattern) {
    RecordingCanvas canvas;
    DrawCreditBlock(canvas, 152, 112);
    EXPECT_EQ(canvas.font.Name, "Arial");
    EXPECT_EQ(canvas.font.Size, 8);
    EXPECT_TRUE(canvas.font.Bold);
    EXPECT_EQ(canvas.font.Color, 0x0000FF00);
    ASSERT_EQ(canvas.texts.size(), 2u);
    EXPECT_EQ(canvas.texts[0].Value, " Made by ");
    EXPECT_EQ(canvas.texts[0].X, 7 + (138 - 54) / 2);
    EXPECT_EQ(canvas.texts[0].Y, 86);
    EXPECT_EQ(canvas.texts[1].Value, " Vindelgang developers ");
    EXPECT_EQ(canvas.texts[1].X, 7);
    EXPECT_EQ(canvas.texts[1].Y, 99);
    EXPECT_TRUE(canvas.texts[0].Transparent && canvas.texts[1].Transparent);
    EXPECT_FALSE(canvas.transparent) << "the previous background mode is restored";
}

// Stands in for the preview's window and clock. Tests script it through the public fields: size,
// visibility, and how long the window exists.
class FakePreviewHost : public PreviewPlatform {
  public:
    explicit FakePreviewHost(std::vector<std::string>& log)
        : log_(log), window(&log, "window"), backdrop(&log, "backdrop"), work(&log, "work") {}

    void PrepareApplication() override { Log("prepare"); }
    void ReadSettings() override { Log("read settings"); }
    bool WindowExists() override {
        // Counts the question before answering it: existsFor = 20 gives twenty times yes and then
        // no, and 0 gives no at the first question.
        ++existsAsked;
        return existsFor < 0 || existsAsked <= existsFor;
    }
    bool WindowVisible() override { return visible; }
    void WindowSize(int& w, int& h) override {
        w = width;
        h = height;
    }
    Canvas& OpenWindowCanvas() override {
        Log("open window");
        return window;
    }
    Canvas& CreateBackdrop(int, int) override {
        Log("create backdrop");
        return backdrop;
    }
    Canvas& CreateWork(int, int) override {
        Log("create work");
        return work;
    }
    void FreeAll() override { Log("free"); }
    void ProcessMessages() override { ++pumped; }
    void Sleep(std::uint32_t ms) override {
        slept += ms;
        // Sleeping takes no real time but moves the fake clock on by the same span, in days, so a
        // loop that waits by sleeping still sees time pass.
        now += ms / 1000.0 * Second;
    }
    TDateTime Now() override { return now; }

    int width = 152;
    int height = 112;
    int existsFor = -1;  // how many times the window is said to exist; -1 for ever
    int existsAsked = 0;
    bool visible = true;
    int pumped = 0;
    std::uint32_t slept = 0;
    TDateTime now = 45000.5;

  private:
    void Log(const std::string& e) { log_.push_back(e); }
    std::vector<std::string>& log_;

  public:
    RecordingCanvas window;
    RecordingCanvas backdrop;
    RecordingCanvas work;
};

class PreviewTest : public ::testing::Test {
  protected:
    // Members are built in the order they are declared: the log comes before the host and engine
    // that write to it, and the settings before the controller that works on them.
    PreviewTest() : host(log), engine(&log), preview(host, engine, settings) {}
    std::vector<std::string> log;
    FakePreviewHost host;
    FakeEngine engine;
    TSettings settings;
    PreviewController preview;
};

TEST_F(PreviewTest, NoWindowEndsAtOnceWithoutDrawing) {
    host.visible = false;
    host.existsFor = 0;
    preview.RunPreview();
    EXPECT_THAT(log, ElementsAre("prepare", "read settings", "free"));
}

TEST_F(PreviewTest, WindowDestroyedBeforeItIsShownEndsTheWaitWithoutSpinning) {
    host.visible = false;
    host.existsFor = 20;
    preview.RunPreview();
    EXPECT_THAT(log, ElementsAre("prepare", "read settings", "free"));
    EXPECT_EQ(host.pumped, 20);
    // Twenty looks must have slept at least 20 ms in total, which a loop that only pumped messages
    // would fail.
    EXPECT_GE(host.slept, 20u) << "the wait sleeps between looks";
}

// The system hands over whatever size the window has, up to 32767 x 32767; a window whose
// bitmaps would not fit is not drawn, and the preview ends as it does without a window.
TEST_F(PreviewTest, AWindowTooLargeForItsBitmapsEndsItWithoutDrawing) {
    struct Case {
        int width, height;
        bool drawn;
    };
    // The limit is on the area, not on a side: 32767 x 1 is drawn, 26800 x 26800 is not. An empty
    // window counts as drawable, a negative width does not.
    const Case cases[] = {
        {152, 112, true},     {7680, 4320, true},     {9000, 9000, true},
        {26800, 26800, false}, {32767, 32767, false}, {32767, 1, true},
        {1, 32767, true},     {0, 0, true},           {-5, 10, false},
    };
    for (const Case& c : cases) {
        log.clear();
        // Each case needs its own host, engine and controller, since the count of WindowExists
        // questions and the controller's state would carry over; the fixture's log is reused and
        // cleared.
        FakePreviewHost h(log);
        h.width = c.width;
        h.height = c.height;
        h.existsFor = 3;
        FakeEngine e;
        TSettings s;
        PreviewController p(h, e, s);
        p.RunPreview();
        const bool drew = std::find(log.begin(), log.end(), "create work") != log.end();
        EXPECT_EQ(drew, c.drawn) << c.width << " x " << c.height;
        EXPECT_EQ(log.back(), "free") << c.width << " x " << c.height;
        if (!c.drawn) {
            EXPECT_THAT(log, ElementsAre("prepare", "read settings", "free"))
                << c.width << " x " << c.height;
        }
    }
}

TEST_F(PreviewTest, UsesItsOwnCellSizesInMemory) {
    settings.FeltSizeVandret = 40;
    settings.FeltSizeLodret = 50;
    settings.VaegTykkelse = 9;
    ASSERT_TRUE(preview.InitPreview());
    // The controller writes its cell sizes into the settings object it was given, which is why the
    // change shows in the fixture's own settings.
    EXPECT_EQ(settings.FeltSizeVandret, 3);
    EXPECT_EQ(settings.FeltSizeLodret, 3);
    EXPECT_EQ(settings.VaegTykkelse, 1);
    EXPECT_EQ(preview.PreviewRect.Right, 152);
    EXPECT_EQ(preview.PreviewRect.Bottom, 112);
    EXPECT_FALSE(host.backdrop.texts.empty()) << "the credit is on the backdrop";
}

TEST_F(PreviewTest, WithoutFixedCellsTheSettingsSizesStay) {
    settings.FeltSizeVandret = 40;
    settings.FeltSizeLodret = 50;
    settings.VaegTykkelse = 9;
    // An empty last argument replaces the default fixed cells, so InitPreview leaves the three
    // sizes alone.
    PreviewController own(host, engine, settings, std::nullopt);
    ASSERT_TRUE(own.InitPreview());
    EXPECT_EQ(settings.FeltSizeVandret, 40);
    EXPECT_EQ(settings.FeltSizeLodret, 50);
    EXPECT_EQ(settings.VaegTykkelse, 9);
}

TEST_F(PreviewTest, OneStepPerTickAndAThreeSecondPause) {
    settings.Hastighed = 6;  // plays no part here
    engine.stepsPerImage = 3;
    ASSERT_TRUE(preview.InitPreview());
    preview.PreviewTick();  // begins the first image at once
    EXPECT_EQ(engine.images, 1);
    for (int i = 0; i < 3; ++i) {
        preview.PreviewTick();
    }
    EXPECT_EQ(engine.steps, 3);
    ASSERT_TRUE(engine.done);
    // The pause is measured from the last working tick. PreviewTick does not move the fake clock,
    // so the test steps to either side of three seconds itself.
    const TDateTime finished = preview.PreviewLastTickTime();
    host.now = finished + 2.9 * Second;
    preview.PreviewTick();
    EXPECT_EQ(engine.images, 1);
    host.now = finished + 3.1 * Second;
    preview.PreviewTick();
    EXPECT_EQ(engine.images, 2);
}

TEST_F(PreviewTest, EveryTickPresentsOnlyWhileTheWindowIsVisible) {
    engine.stepsPerImage = 1;
    ASSERT_TRUE(preview.InitPreview());
    preview.PreviewTick();
    preview.PreviewTick();  // finishes
    log.clear();
    preview.PreviewTick();  // pausing: still presented
    host.visible = false;
    preview.PreviewTick();
    // One entry for two ticks: the pausing tick copied the finished picture to the window, the
    // hidden one copied nothing.
    EXPECT_THAT(log, ElementsAre("window: copy from work"));
}

TEST_F(PreviewTest, NewImageStartsOnTheBackdropUnlessTheOldOneIsKept) {
    for (const bool keep : {false, true}) {
        settings.BeholdForrige = keep;
        engine.stepsPerImage = 1;
        ASSERT_TRUE(preview.InitPreview());
        preview.PreviewTick();
        preview.PreviewTick();
        host.now += 3 * Second;
        log.clear();
        preview.PreviewTick();
        if (keep) {
            EXPECT_THAT(log, ElementsAre("BeginImage 152x112", "window: copy from work"));
        } else {
            // The backdrop has to be copied before BeginImage draws, or it would cover the start
            // of the new picture.
            EXPECT_THAT(log, ElementsAre("work: copy from backdrop", "BeginImage 152x112",
                                         "window: copy from work"));
        }
    }
}

TEST_F(PreviewTest, LoopRunsWhileTheWindowExistsAndStopsOnACloseQuery) {
    host.existsFor = 10;
    preview.RunPreview();
    EXPECT_EQ(host.pumped, 10);
    EXPECT_EQ(log.back(), "free");

    FakeEngine e;
    // This window exists for ever, so only the close query can end the loop. The query arrives
    // while messages are pumped, and the loop must stop without a second pump.
    struct StopAfterPump : FakePreviewHost {
        using FakePreviewHost::FakePreviewHost;
        PreviewController* controller = nullptr;
        void ProcessMessages() override {
            FakePreviewHost::ProcessMessages();
            controller->FormCloseQuery();
        }
    } stopping(log);
    PreviewController q(stopping, e, settings);
    stopping.controller = &q;
    q.RunPreview();
    EXPECT_EQ(stopping.pumped, 1);
}

}  // namespace
}  // namespace vg
