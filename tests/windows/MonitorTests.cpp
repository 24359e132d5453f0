// The full-screen saver on whatever monitors the system has: the window covers the virtual
// screen, every monitor shows what the monitor mode (Skaerme) asks, the parts of the bounding
// rectangle that no monitor shows stay in the background colour, and a window passing over
// the saver leaves its picture as it was. scripts/test-monitors.sh runs these with two and
// three monitors; with one monitor they check that everything is as it always was.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "tests/windows/SaverHarness.h"

namespace vg::test {
namespace {

// Generous for a busy machine (and a first start in a fresh prefix): every wait ends as soon
// as what it waits for holds.
constexpr DWORD StartLimit = 60000;
constexpr std::uint32_t Background = Rgb(0x40, 0x30, 0x20);  // $00203040

// Cells of 100 pixels with 10-pixel walls: on monitors 1024, 800 and 640 wide (768, 600 and
// 480 high) the grid leaves at least 20 pixels free at the right and 30 at the bottom.
std::string MonitorSettings(int skaerme) {
    return "[Vindelgang]\r\nFeltSizeVandret=100\r\nFeltSizeLodret=100\r\nVaegTykkelse=10\r\n"
           "Hastighed=6\r\nPauseSek=60\r\nPauseMin=0\r\nBaggrundsfarve=$00203040\r\n"
           "TegnLabyrintBaggrund=1\r\nSkaerme=" +
           std::to_string(skaerme) + "\r\n";
}
constexpr int FreeStrip = 15;  // pixels at a maze's right edge that stay background

struct Monitor {
    RECT rect;
    bool primary;
};

BOOL CALLBACK AddMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM list) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (GetMonitorInfoW(monitor, &info)) {
        reinterpret_cast<std::vector<Monitor>*>(list)->push_back(
            {info.rcMonitor, (info.dwFlags & MONITORINFOF_PRIMARY) != 0});
    }
    return TRUE;
}

std::vector<Monitor> Monitors() {
    std::vector<Monitor> monitors;
    EnumDisplayMonitors(nullptr, nullptr, &AddMonitor, reinterpret_cast<LPARAM>(&monitors));
    return monitors;
}

RECT VirtualScreen() {
    const int left = GetSystemMetrics(SM_XVIRTUALSCREEN);
    const int top = GetSystemMetrics(SM_YVIRTUALSCREEN);
    return RECT{left, top, left + GetSystemMetrics(SM_CXVIRTUALSCREEN),
                top + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

bool Inside(const RECT& r, int x, int y) {
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

// A screenshot of the virtual screen, read at screen coordinates.
class ScreenPicture {
  public:
    ScreenPicture() : origin_(VirtualScreen()), shot_(ScreenShot::Take(origin_)) {}
    std::uint32_t At(int x, int y) const { return shot_.At(x - origin_.left, y - origin_.top); }
    // How many pixels of the area differ from the background colour.
    long Drawn(const RECT& area) const {
        long count = 0;
        for (int y = area.top; y < area.bottom; ++y) {
            for (int x = area.left; x < area.right; ++x) {
                count += At(x, y) != Background ? 1 : 0;
            }
        }
        return count;
    }
    const ScreenShot& Shot() const { return shot_; }

  private:
    RECT origin_;
    ScreenShot shot_;
};

long AreaOf(const RECT& r) {
    return static_cast<long>(r.right - r.left) * (r.bottom - r.top);
}

class MonitorsTest : public testing::Test {
  protected:
    void SetUp() override {
        RemoveSettingsFiles();
        MoveMouseTo(GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2);
        PumpFor(100);
    }
    void TearDown() override {
        saver_.reset();
        RemoveSettingsFiles();
    }

    HWND Start(int skaerme) {
        WriteTextFile(UserSettingsPath(), MonitorSettings(skaerme));
        saver_.emplace(L"/s");
        if (!saver_->Started()) {
            ADD_FAILURE() << saver_->StartProblem();
            return nullptr;
        }
        HWND window = saver_->WaitForWindow(L"Vindelgang", StartLimit);
        EXPECT_NE(window, nullptr) << "no visible window of class Vindelgang within " << StartLimit / 1000 << " s";
        return window;
    }

    // The picture once the mazes are finished (two shots a while apart agree).
    ScreenPicture Settled() {
        std::optional<ScreenPicture> shot;
        const bool settled = WaitUntil(30000, [&] {
            PumpFor(500);
            ScreenPicture next;
            const bool same = shot && next.Shot().Pixels() == shot->Shot().Pixels();
            shot.emplace(std::move(next));
            return same;
        });
        EXPECT_TRUE(settled) << "the picture did not settle";
        return *shot;
    }

    std::optional<SaverProcess> saver_;
};

TEST_F(MonitorsTest, TheSystemShowsTheMonitorsTheRunAsksFor) {
    const std::vector<Monitor> monitors = Monitors();
    const char* expected = std::getenv("VG_EXPECT_MONITORS");
    const int count = expected != nullptr ? std::atoi(expected) : 1;
    ASSERT_EQ(static_cast<int>(monitors.size()), count)
        << "the X server's monitors did not reach Wine (UseXRandR=N, wineserver restarted?)";
    EXPECT_EQ(GetSystemMetrics(SM_CMONITORS), count);
}

TEST_F(MonitorsTest, WindowCoversTheVirtualScreen) {
    HWND window = Start(0);
    ASSERT_NE(window, nullptr);
    const RECT screen = VirtualScreen();
    EXPECT_TRUE(WaitUntil(3000, [&] {
        RECT r{};
        GetWindowRect(window, &r);
        return EqualRect(&r, &screen) != FALSE;
    })) << "the window does not cover the virtual screen";
}

TEST_F(MonitorsTest, EveryMonitorShowsWhatTheModeAsks) {
    const std::vector<Monitor> monitors = Monitors();
    const RECT screen = VirtualScreen();
    for (int skaerme : {0, 1, 2}) {
        SCOPED_TRACE("Skaerme=" + std::to_string(skaerme));
        HWND window = Start(skaerme);
        ASSERT_NE(window, nullptr);
        const ScreenPicture picture = Settled();
        picture.Shot().Save(OutputPath(L"monitors-" + std::to_wstring(monitors.size()) + L"-mode" +
                                       std::to_wstring(skaerme) + L".bmp"));

        // No monitor shows these pixels: the background colour in every mode.
        long gapWrong = 0;
        for (int y = screen.top; y < screen.bottom; y += 4) {
            for (int x = screen.left; x < screen.right; x += 4) {
                bool shown = false;
                for (const Monitor& m : monitors) {
                    shown = shown || Inside(m.rect, x, y);
                }
                gapWrong += !shown && picture.At(x, y) != Background ? 1 : 0;
            }
        }
        EXPECT_EQ(gapWrong, 0) << "pixels between the monitors not in the background colour";

        for (const Monitor& m : monitors) {
            const RECT strip{m.rect.right - FreeStrip, m.rect.top, m.rect.right, m.rect.bottom};
            const RECT inner{m.rect.left, m.rect.top, m.rect.right - 30, m.rect.bottom - 40};
            const bool mazeHere = skaerme != 2 || m.primary || monitors.size() == 1;
            const bool ownMaze = skaerme == 0 || monitors.size() == 1 || skaerme == 2;
            if (!mazeHere) {
                EXPECT_EQ(picture.Drawn(m.rect), 0) << "a monitor beside the primary shows a maze";
                continue;
            }
            EXPECT_GT(picture.Drawn(inner), AreaOf(inner) / 2) << "no maze on a monitor";
            if (ownMaze) {
                EXPECT_EQ(picture.Drawn(strip), 0) << "a maze of its own ends inside its monitor";
            } else if (m.rect.right < screen.right && m.rect.bottom <= screen.bottom - 40) {
                EXPECT_GT(picture.Drawn(strip), 0) << "one maze goes on across the monitors";
            }
        }
        saver_.reset();
        PumpFor(300);
    }
}

// A display change (told by the system's message) starts new mazes over the virtual screen.
TEST_F(MonitorsTest, ADisplayChangeStartsNewMazes) {
    HWND window = Start(0);
    ASSERT_NE(window, nullptr);
    const ScreenPicture before = Settled();
    PostMessageW(window, WM_DISPLAYCHANGE, 24,
                 MAKELPARAM(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)));
    EXPECT_TRUE(WaitUntil(5000, [&] {
        return ScreenPicture().Shot().Pixels() != before.Shot().Pixels();
    })) << "the picture stayed as it was";
    const ScreenPicture after = Settled();
    EXPECT_NE(after.Shot().Pixels(), before.Shot().Pixels()) << "the same maze again";
    const RECT screen = VirtualScreen();
    RECT r{};
    GetWindowRect(window, &r);
    EXPECT_TRUE(EqualRect(&r, &screen)) << "the window no longer covers the virtual screen";
    for (const Monitor& m : Monitors()) {
        const RECT inner{m.rect.left, m.rect.top, m.rect.right - 30, m.rect.bottom - 40};
        EXPECT_GT(after.Drawn(inner), AreaOf(inner) / 2) << "no new maze on a monitor";
    }
    EXPECT_TRUE(saver_->Running());
}

// The picture as it was, after a window of another program covered part of every monitor
// for a while and went away.
TEST_F(MonitorsTest, AWindowPassingOverLeavesThePictureAsItWas) {
    HWND window = Start(0);
    ASSERT_NE(window, nullptr);
    const ScreenPicture before = Settled();

    const std::vector<Monitor> monitors = Monitors();
    std::vector<HWND> covers;
    for (const Monitor& m : monitors) {
        const int width = (m.rect.right - m.rect.left) / 2;
        const int height = (m.rect.bottom - m.rect.top) / 2;
        HWND cover = CreateWindowExW(WS_EX_TOPMOST | WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW, L"STATIC",
                                     L"", WS_POPUP | WS_VISIBLE | SS_BLACKRECT,
                                     m.rect.left + width / 2, m.rect.top + height / 2, width,
                                     height, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(cover, nullptr);
        covers.push_back(cover);
    }
    // On top of the saver, which is topmost too, without taking the focus from it.
    EXPECT_TRUE(WaitUntil(5000, [&] {
        for (HWND cover : covers) {
            SetWindowPos(cover, HWND_TOPMOST, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        }
        PumpFor(300);
        return ScreenPicture().Shot().Pixels() != before.Shot().Pixels();
    })) << "the covering windows never showed";
    PumpFor(500);
    for (HWND cover : covers) {
        DestroyWindow(cover);
    }
    ScreenPicture after;
    const bool restored = WaitUntil(5000, [&] {
        PumpFor(200);
        after = ScreenPicture();
        return after.Shot().Pixels() == before.Shot().Pixels();
    });
    EXPECT_TRUE(restored) << "the picture differs after the covering windows went";
    if (!restored) {
        after.Shot().Save(OutputPath(L"monitors-after-cover.bmp"));
        before.Shot().Save(OutputPath(L"monitors-before-cover.bmp"));
    }
}

}  // namespace
}  // namespace vg::test
