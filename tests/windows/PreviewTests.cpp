// The preview (/p <window>) seen from outside: it draws into the host window the test made and
// ends when that window goes; without a usable handle it ends by itself.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>

#include "tests/windows/SaverHarness.h"

namespace vg::test {
namespace {

constexpr int HostX = 100;
constexpr int HostY = 100;
constexpr int HostWidth = 152;
constexpr int HostHeight = 112;
constexpr std::uint32_t Navy = Rgb(0, 0, 128);
constexpr std::uint32_t Lime = Rgb(0, 255, 0);
constexpr std::uint32_t Black = 0;

class PreviewTest : public testing::Test {
  protected:
    void SetUp() override {
        RemoveSettingsFiles();
        // A navy background tells the credit's black checker apart from the background. The
        // cell sizes are the preview's own whatever the file says.
        WriteTextFile(UserSettingsPath(),
                      "[Vindelgang]\r\nBaggrundsfarve=clNavy\r\nFeltSizeVandret=40\r\n"
                      "FeltSizeLodret=40\r\nVaegTykkelse=9\r\n");
    }
    void TearDown() override { RemoveSettingsFiles(); }
};

// Cells of 3 x 3 pixels with 1-pixel walls leave (152 - 1) mod 4 = 3 columns at the right and
// (112 - 1) mod 4 = 3 rows at the bottom that the maze never touches; the credit's checker
// shows there for the whole run.
TEST_F(PreviewTest, DrawsMazesAndTheCreditIntoTheHostWindow) {
    TestWindow host(HostX, HostY, HostWidth, HostHeight);
    ASSERT_NE(host.Handle(), nullptr);
    SaverProcess preview(L"/p " + HandleText(host.Handle()));
    ASSERT_TRUE(preview.Started()) << preview.StartProblem();

    // Early shots show the credit before the maze grows over it; keep the one with most lime
    // in the credit's area at the bottom centre.
    const RECT area = host.ScreenRect();
    int bestLime = 0;
    ScreenShot last = ScreenShot::Take(area);
    WaitUntil(4000, [&] {
        last = ScreenShot::Take(area);
        int lime = 0;
        for (int y = HostHeight - 30; y < HostHeight; ++y) {
            for (int x = 20; x < HostWidth - 20; ++x) {
                lime += last.At(x, y) == Lime;
            }
        }
        bestLime = std::max(bestLime, lime);
        return false;
    });
    ASSERT_TRUE(preview.Running()) << "the preview ended while its window exists";
    EXPECT_GE(bestLime, 20) << "no lime credit text at the bottom of the preview";

    // The untouched bottom rows: black where x + y is even, navy elsewhere, except where a
    // glyph of the lime text lies (its smoothed edges are shades between lime and the
    // background, all without red), across the middle of the block.
    int checkerRight = 0, checkerWrong = 0;
    for (int y = HostHeight - 3; y < HostHeight; ++y) {
        for (int x = HostWidth / 2 - 15; x < HostWidth / 2 + 15; ++x) {
            const std::uint32_t c = last.At(x, y);
            const bool glyph = (c & 0xFF0000u) == 0 && (c & 0x00FF00u) != 0;
            if (glyph) {
                continue;
            }
            const bool even = (x + y) % 2 == 0;
            ((even ? c == Black : c == Navy) ? checkerRight : checkerWrong)++;
        }
    }
    EXPECT_GT(checkerRight, 0);
    EXPECT_EQ(checkerWrong, 0) << "the bottom rows do not show the black checker on navy";

    // The maze: many colours of the palette, spread over the window (small cells, so the
    // file's 40-pixel cells would show as a few large blocks instead).
    std::set<std::uint32_t> colours;
    int maze = 0;
    for (int y = 0; y < HostHeight - 3; ++y) {
        for (int x = 0; x < HostWidth - 3; ++x) {
            const std::uint32_t c = last.At(x, y);
            colours.insert(c);
            maze += c != Navy && c != Black && c != Rgb(128, 128, 128);
        }
    }
    EXPECT_GE(colours.size(), 20u) << "the preview shows no many-coloured maze";
    EXPECT_GT(maze, HostWidth * HostHeight / 10);
    if (HasFailure()) {
        last.Save(OutputPath(L"preview.bmp"));
    }
}

TEST_F(PreviewTest, EndsWhenTheHostWindowIsDestroyed) {
    TestWindow host(HostX, HostY, HostWidth, HostHeight);
    ASSERT_NE(host.Handle(), nullptr);
    SaverProcess preview(L"/p " + HandleText(host.Handle()));
    ASSERT_TRUE(preview.Started()) << preview.StartProblem();
    PumpFor(2500);
    ASSERT_TRUE(preview.Running());
    host.Destroy();
    EXPECT_TRUE(preview.WaitForExit(2000)) << "the preview runs on without its window";
}

TEST_F(PreviewTest, EndsWhenAHiddenHostIsDestroyed) {
    TestWindow host(HostX, HostY, HostWidth, HostHeight, false);
    ASSERT_NE(host.Handle(), nullptr);
    SaverProcess preview(L"/p " + HandleText(host.Handle()));
    ASSERT_TRUE(preview.Started()) << preview.StartProblem();
    PumpFor(1500);
    EXPECT_TRUE(preview.Running()) << "the preview waits for its window to become visible";
    host.Destroy();
    EXPECT_TRUE(preview.WaitForExit(3000)) << "a host destroyed before it was shown keeps it";
}

// A colour the settings file cannot hold ends the preview with the error, before anything is
// drawn.
TEST_F(PreviewTest, BadColourEndsItWithTheErrorAndDrawsNothing) {
    WriteTextFile(UserSettingsPath(), "[Vindelgang]\r\nBaggrundsfarve=red\r\n");
    TestWindow host(HostX, HostY, HostWidth, HostHeight);
    ASSERT_NE(host.Handle(), nullptr);
    SaverProcess preview(L"/p " + HandleText(host.Handle()));
    ASSERT_TRUE(preview.Started()) << preview.StartProblem();
    HWND box = preview.WaitForMessageBox(8000);
    ASSERT_NE(box, nullptr) << "no message box";
    const std::wstring text = StaticTextOf(box);
    EXPECT_NE(text.find(L"'red' is not a valid integer value"), std::wstring::npos) << Utf8(text);
    const ScreenShot shot = ScreenShot::Take(host.ScreenRect());
    const std::ptrdiff_t grey =
        std::count(shot.Pixels().begin(), shot.Pixels().end(), Rgb(128, 128, 128));
    EXPECT_EQ(grey, static_cast<std::ptrdiff_t>(shot.Pixels().size())) << "the preview drew anyway";
    DismissMessageBox(box);
    EXPECT_TRUE(preview.WaitForExit(5000)) << "the preview goes on after the error";
}

// The system hands the preview whatever window it is given, up to the largest size a window
// can have: the preview draws into it or ends, and never crashes (a crash leaves an exit code
// of its own, such as an access violation's).
class HugePreviewTest : public PreviewTest, public testing::WithParamInterface<SIZE> {};

TEST_P(HugePreviewTest, DrawsOrEndsWithoutACrash) {
    const SIZE size = GetParam();
    TestWindow host(0, 0, size.cx, size.cy);
    ASSERT_NE(host.Handle(), nullptr);
    SaverProcess preview(L"/p " + HandleText(host.Handle()));
    ASSERT_TRUE(preview.Started()) << preview.StartProblem();
    const bool ended = preview.WaitForExit(3000);
    EXPECT_EQ(preview.FindMessageBox(), nullptr) << "a message box";
    if (!ended) {
        host.Destroy();
        ASSERT_TRUE(preview.WaitForExit(5000)) << "the preview runs on without its window";
    }
    EXPECT_EQ(preview.ExitCode(), 0u) << "ended with 0x" << std::hex << preview.ExitCode();
}

INSTANTIATE_TEST_SUITE_P(Preview, HugePreviewTest,
                         testing::Values(SIZE{32767, 32767}, SIZE{26800, 26800},
                                         SIZE{32767, 200}, SIZE{4000, 3000}),
                         [](const auto& test) {
                             return std::to_string(test.param.cx) + "x" +
                                    std::to_string(test.param.cy);
                         });

// No window to draw in: the preview must not wait for ever.
struct NoHostCase {
    const wchar_t* arguments;
};

class PreviewWithoutHostTest : public PreviewTest,
                               public testing::WithParamInterface<NoHostCase> {};

TEST_P(PreviewWithoutHostTest, EndsByItself) {
    ASSERT_FALSE(IsWindow(reinterpret_cast<HWND>(1234))) << "1234 happens to be a window here";
    SaverProcess preview(GetParam().arguments);
    ASSERT_TRUE(preview.Started()) << preview.StartProblem();
    EXPECT_TRUE(preview.WaitForExit(5000)) << "still running after 5 s";
    EXPECT_EQ(preview.FindMessageBox(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Preview, PreviewWithoutHostTest,
                         testing::Values(NoHostCase{L"/p"}, NoHostCase{L"/p:1234"},
                                         NoHostCase{L"/p 0"}, NoHostCase{L"/p 1234"},
                                         NoHostCase{L"/p abc"}),
                         [](const auto& test) { return TestNameOf(test.param.arguments); });

// A handle on the command line lends the saver a window to draw in (preview) or an owner
// (settings); neither may change the style of that window or of any other window of ours.
TEST(CommandLineWindows, DoNotChangeTheStyleOfOtherWindows) {
    RemoveSettingsFiles();
    TestWindow given(HostX, HostY, HostWidth, HostHeight);
    TestWindow bystander(900, 700, 100, 50);
    TestWindow hidden(0, 0, 80, 60, false);
    ASSERT_TRUE(given.Handle() && bystander.Handle() && hidden.Handle());
    struct Styles {
        LONG_PTR style, exStyle;
        bool operator==(const Styles&) const = default;
    };
    auto styles = [](HWND w) {
        return Styles{GetWindowLongPtrW(w, GWL_STYLE), GetWindowLongPtrW(w, GWL_EXSTYLE)};
    };
    const Styles givenBefore = styles(given.Handle());
    const Styles bystanderBefore = styles(bystander.Handle());
    const Styles hiddenBefore = styles(hidden.Handle());
    const std::wstring handles[] = {HandleText(given.Handle()), HandleText(hidden.Handle())};
    for (const auto& handle : handles) {
        for (const std::wstring& arguments : {L"/p " + handle, L"/c:" + handle, L"/c " + handle}) {
            SCOPED_TRACE(Utf8(arguments));
            SaverProcess saver(arguments);
            ASSERT_TRUE(saver.Started()) << saver.StartProblem();
            PumpFor(2500);
            // The settings dialog, when it is up, goes before the check.
            for (const auto& w : TopLevelWindows(saver.Id())) {
                if (w.className == L"Vindelgang") {
                    PostMessageW(w.handle, WM_CLOSE, 0, 0);
                }
            }
            saver.WaitForExit(2000);
            EXPECT_TRUE(styles(given.Handle()) == givenBefore);
            EXPECT_TRUE(styles(bystander.Handle()) == bystanderBefore);
            EXPECT_TRUE(styles(hidden.Handle()) == hiddenBefore);
            EXPECT_FALSE(IsWindowVisible(hidden.Handle())) << "the hidden window was shown";
        }
    }
    // Nobody drew into the bystander: it still shows the grey it was filled with.
    PumpFor(200);
    const ScreenShot shot = ScreenShot::Take(bystander.ScreenRect());
    const std::ptrdiff_t grey =
        std::count(shot.Pixels().begin(), shot.Pixels().end(), Rgb(128, 128, 128));
    EXPECT_EQ(grey, static_cast<std::ptrdiff_t>(shot.Pixels().size()));
}

}  // namespace
}  // namespace vg::test
