// The full-screen saver (/s) seen from outside: its window, its drawing, and what ends it.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>

#include "tests/windows/SaverHarness.h"
#include "tests/windows/SysCommandObserver.h"

namespace vg::test {
namespace {

// Generous for a busy machine (and a first start in a fresh prefix): every wait ends as soon
// as what it waits for holds.
constexpr DWORD StartLimit = 60000;
constexpr DWORD ExitLimit = 60000;
constexpr int ParkX = 500;  // where the pointer rests when the saver starts
constexpr int ParkY = 400;

// The rainbow palette for a colour step, as 0x00RRGGBB: magenta, blue, cyan, green, yellow, red
// corners with the changing channel stepped in between.
std::set<std::uint32_t> RainbowPalette(int step) {
    std::set<std::uint32_t> colours;
    int c[3] = {255, 0, 255};  // R, G, B
    struct Phase {
        int channel;
        int direction;
    };
    const Phase phases[6] = {{0, -1}, {1, +1}, {2, -1}, {0, +1}, {1, -1}, {2, +1}};
    int phase = 0;
    do {
        colours.insert(Rgb(c[0], c[1], c[2]));
        const Phase& p = phases[phase];
        c[p.channel] += p.direction * step;
        if (c[p.channel] <= 0 || c[p.channel] >= 255) {
            c[p.channel] = std::clamp(c[p.channel], 0, 255);
            phase = (phase + 1) % 6;
        }
    } while (!(c[0] == 255 && c[1] == 0 && c[2] == 255));
    return colours;
}

class FullScreenTest : public testing::Test {
  protected:
    void SetUp() override {
        Cleanup();
        MoveMouseTo(ParkX, ParkY);
        PumpFor(100);
    }
    void TearDown() override {
        saver_.reset();
        Cleanup();
    }
    static void Cleanup() {
        RemoveSettingsFiles();
        RemovePasswordFlag();
        RemoveTestPasswordLibrary();
        ResetPasswordState();
    }

    // Starts /s with these settings and returns its full-screen window (nullptr on failure).
    HWND Start(const std::string& settings, const std::wstring& arguments = L"/s") {
        if (!settings.empty()) {
            WriteTextFile(UserSettingsPath(), settings);
        }
        saver_.emplace(arguments);
        if (!saver_->Started()) {
            ADD_FAILURE() << saver_->StartProblem();
            return nullptr;
        }
        HWND window = saver_->WaitForWindow(L"Vindelgang", StartLimit);
        EXPECT_NE(window, nullptr) << "no visible window of class Vindelgang within " << StartLimit / 1000 << " s";
        return window;
    }

    // Waits until the saver has taken over: it is topmost and the cursor is hidden.
    void WaitUntilRunning(HWND window) {
        EXPECT_TRUE(WaitUntil(3000, [&] {
            return (GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0 && !CursorShowing();
        })) << "the window did not become topmost with the cursor hidden";
        PumpFor(300);
    }

    // Small moves around the rest position, within the 3-pixel tolerance: they use up any
    // ignored moves that are pending and leave the anchor at (ParkX or ParkX+1, ParkY).
    static void SettleMouse() {
        for (int i = 0; i < 8; ++i) {
            MoveMouseTo(ParkX + (i % 2 == 0 ? 1 : 0), ParkY);
            PumpFor(60);
        }
    }

    bool StillRunningAfter(DWORD milliseconds) { return !saver_->WaitForExit(milliseconds); }

    std::optional<SaverProcess> saver_;
};

TEST_F(FullScreenTest, CoversTheScreenOnTopWithItsCaptionAndHidesTheCursor) {
    HWND window = Start(FastSettings());
    ASSERT_NE(window, nullptr);
    WaitUntilRunning(window);
    EXPECT_EQ(TextOf(window), L"Vindelgang Full Screen");
    EXPECT_NE(GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    RECT r{};
    GetWindowRect(window, &r);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.right, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(r.bottom, GetSystemMetrics(SM_CYSCREEN));
    EXPECT_FALSE(CursorShowing());
    EXPECT_TRUE(saver_->Running());
}

// A finished and solved maze stays for a minute: the screen then holds black walls and
// background, the palette's colours and the white solve path, and nothing else.
TEST_F(FullScreenTest, DrawsAMazeInPaletteColoursAndSolvesIt) {
    HWND window = Start(FastSettings(60));
    ASSERT_NE(window, nullptr);
    WaitUntilRunning(window);

    // The image is done when two shots a while apart agree and the solve path is there.
    auto countWhite = [](const ScreenShot& s) {
        return std::count(s.Pixels().begin(), s.Pixels().end(), Rgb(255, 255, 255));
    };
    ScreenShot shot = ScreenShot::TakeWholeScreen();
    const bool settled = WaitUntil(30000, [&] {
        PumpFor(700);
        ScreenShot next = ScreenShot::TakeWholeScreen();
        const bool same = next.Pixels() == shot.Pixels();
        shot = std::move(next);
        return same && countWhite(shot) > 0;
    });
    if (!settled) {
        shot.Save(OutputPath(L"fullscreen-maze.bmp"));
    }
    ASSERT_TRUE(settled) << "no finished, solved maze on screen within 30 s "
                            "(last shot saved as fullscreen-maze.bmp beside the test program)";
    ASSERT_TRUE(saver_->Running());

    const auto palette = RainbowPalette(10);
    ASSERT_EQ(palette.size(), 156u);
    std::set<std::uint32_t> paletteSeen;
    std::map<std::uint32_t, int> others;
    long black = 0, white = 0;
    int quadrantsWithMaze[4] = {};
    for (int y = 0; y < shot.Height(); ++y) {
        for (int x = 0; x < shot.Width(); ++x) {
            const std::uint32_t c = shot.At(x, y);
            if (c == 0) {
                ++black;
                continue;
            }
            if (c == Rgb(255, 255, 255)) {
                ++white;
            } else if (palette.count(c)) {
                paletteSeen.insert(c);
            } else {
                ++others[c];
                continue;
            }
            ++quadrantsWithMaze[(x * 2 / shot.Width()) + 2 * (y * 2 / shot.Height())];
        }
    }
    const long total = static_cast<long>(shot.Width()) * shot.Height();
    long otherCount = 0;
    std::string otherList;
    for (const auto& [colour, n] : others) {
        otherCount += n;
        if (otherList.size() < 200) {
            char text[32];
            snprintf(text, sizeof text, " %06X x%d", static_cast<unsigned>(colour), n);
            otherList += text;
        }
    }
    EXPECT_EQ(otherCount, 0) << "colours outside black, white and the palette:" << otherList;
    EXPECT_GE(paletteSeen.size(), 100u) << "a maze of thousands of cells uses the whole palette";
    EXPECT_GT(white, 1000) << "the solve path is drawn in white";
    EXPECT_GT(black, total / 10) << "walls and background are black";
    for (int q = 0; q < 4; ++q) {
        EXPECT_GT(quadrantsWithMaze[q], total / 16) << "the maze covers screen quarter " << q;
    }
}

TEST_F(FullScreenTest, KeyEndsIt) {
    HWND window = Start(FastSettings());
    ASSERT_NE(window, nullptr);
    WaitUntilRunning(window);
    PressKey('A');
    EXPECT_TRUE(saver_->WaitForExit(ExitLimit)) << "a key did not end the saver";
}

TEST_F(FullScreenTest, MouseButtonEndsIt) {
    HWND window = Start(FastSettings());
    ASSERT_NE(window, nullptr);
    WaitUntilRunning(window);
    ClickMouse();
    EXPECT_TRUE(saver_->WaitForExit(ExitLimit)) << "a mouse button did not end the saver";
}

// Moving along one axis only never ends it; 3 pixels right and 3 down from the anchor does.
TEST_F(FullScreenTest, MouseMustMoveAlongBothAxesToEndIt) {
    HWND window = Start(FastSettings());
    ASSERT_NE(window, nullptr);
    WaitUntilRunning(window);
    SettleMouse();
    ASSERT_TRUE(saver_->Running()) << "small moves around the rest position ended the saver";

    for (int dx = 2; dx <= 10; dx += 2) {
        MoveMouseTo(ParkX + 1 + dx, ParkY);
        PumpFor(60);
    }
    EXPECT_TRUE(StillRunningAfter(800)) << "10 pixels to the right ended the saver";
    for (int dy = 2; dy <= 10; dy += 2) {
        MoveMouseTo(ParkX + 1, ParkY + dy);
        PumpFor(60);
    }
    EXPECT_TRUE(StillRunningAfter(800)) << "10 pixels down ended the saver";

    MoveMouseTo(ParkX + 4, ParkY + 3);
    EXPECT_TRUE(saver_->WaitForExit(ExitLimit)) << "3 right and 3 down did not end the saver";
}

// After more than 5 s without movement the next 5 moves are ignored, whatever their size.
TEST_F(FullScreenTest, MovesAfterStillnessAreIgnoredFiveTimes) {
    HWND window = Start(FastSettings());
    ASSERT_NE(window, nullptr);
    WaitUntilRunning(window);
    SettleMouse();
    PumpFor(6000);
    for (int i = 0; i < 5; ++i) {
        MoveMouseTo(ParkX + 20 + i, ParkY + 20 + i);
        PumpFor(80);
    }
    EXPECT_TRUE(StillRunningAfter(800)) << "one of the 5 moves after stillness ended the saver";
    // The system merges moves that arrive while the saver is busy, so on a loaded machine fewer
    // than 5 events may have reached it: keep moving until the grace is used up.
    bool ended = false;
    for (int i = 0; i < 6 && !ended; ++i) {
        MoveMouseTo(ParkX + 30 + 4 * i, ParkY + 30 + 4 * i);
        ended = saver_->WaitForExit(i == 0 ? 1500 : 400);
    }
    if (!ended) {
        ended = saver_->WaitForExit(ExitLimit);
    }
    EXPECT_TRUE(ended) << "large moves after the ignored ones did not end the saver";
}

// Password protection: the registry flag, and PASSWORD.CPL in the system directory.
struct PasswordCase {
    const char* name;
    std::optional<DWORD> flag;  // ScreenSaveUsePassword as REG_DWORD; nullopt: missing
    bool flagAsText;            // the value written as REG_SZ instead (not a number: no password)
    bool library;               // the test PASSWORD.CPL installed
    int keysToClose;
};

class PasswordTest : public FullScreenTest, public testing::WithParamInterface<PasswordCase> {};

TEST_P(PasswordTest, KeysNeededToClose) {
    const PasswordCase& c = GetParam();
    if (c.flag) {
        SetPasswordFlag(*c.flag);
    }
    if (c.flagAsText) {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", 0, nullptr, 0,
                                  KEY_WRITE, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        RegSetValueExW(key, L"ScreenSaveUsePassword", 0, REG_SZ,
                       reinterpret_cast<const BYTE*>(L"1"), 2 * sizeof(wchar_t));
        RegCloseKey(key);
    }
    if (c.library) {
        ASSERT_TRUE(InstallTestPasswordLibrary()) << "could not copy PASSWORD.CPL";
    }
    HWND window = Start(FastSettings());
    ASSERT_NE(window, nullptr);
    WaitUntilRunning(window);

    for (int key = 1; key < c.keysToClose; ++key) {
        PressKey('A');
        EXPECT_TRUE(WaitUntil(ExitLimit, [&] { return PasswordCalls() == DWORD(key); }))
            << "the password check was not asked for key " << key;
        EXPECT_TRUE(StillRunningAfter(1000)) << "a refused password ended the saver";
        EXPECT_EQ(PasswordWindow(), window) << "the password dialog belongs to the saver window";
        EXPECT_TRUE(WaitUntil(2000, [] { return !CursorShowing(); }))
            << "the cursor is hidden again after a refused password";
    }
    PressKey('A');
    EXPECT_TRUE(saver_->WaitForExit(ExitLimit)) << "key " << c.keysToClose << " did not close";
    const DWORD expectedCalls = c.keysToClose > 1 ? DWORD(c.keysToClose) : 0;
    EXPECT_EQ(PasswordCalls(), expectedCalls);
}

const PasswordCase PasswordCases[] = {
    {"NoFlagWithLibrary", std::nullopt, false, true, 1},
    {"FlagZeroWithLibrary", 0, false, true, 1},
    {"FlagAsTextWithLibrary", std::nullopt, true, true, 1},
    {"FlagOnWithoutLibrary", 1, false, false, 1},
    {"FlagOnWithLibrary", 1, false, true, 2},
};

INSTANTIATE_TEST_SUITE_P(FullScreen, PasswordTest, testing::ValuesIn(PasswordCases),
                         [](const auto& test) { return std::string(test.param.name); });

// A close request from outside goes through the same password check as a key.
TEST_F(FullScreenTest, CloseRequestsAskForThePassword) {
    SetPasswordFlag(1);
    ASSERT_TRUE(InstallTestPasswordLibrary()) << "could not copy PASSWORD.CPL";
    HWND window = Start(FastSettings());
    ASSERT_NE(window, nullptr);
    WaitUntilRunning(window);

    ASSERT_TRUE(PostMessageW(window, WM_CLOSE, 0, 0));
    EXPECT_TRUE(WaitUntil(ExitLimit, [] { return PasswordCalls() == 1; }))
        << "WM_CLOSE did not ask for the password";
    EXPECT_TRUE(StillRunningAfter(1000)) << "WM_CLOSE with a refused password ended the saver";
    ASSERT_TRUE(PostMessageW(window, WM_CLOSE, 0, 0));
    EXPECT_TRUE(saver_->WaitForExit(ExitLimit)) << "WM_CLOSE with the right password did not close";
    EXPECT_EQ(PasswordCalls(), 2u);
}

// The monitor's power-off, posted, passes the message loop's filter and then the window's own
// rules: it asks for the password once, not once for each.
TEST_F(FullScreenTest, PostedMonitorOffAsksForThePasswordOnce) {
    SetPasswordFlag(1);
    ASSERT_TRUE(InstallTestPasswordLibrary()) << "could not copy PASSWORD.CPL";
    MakeEveryPasswordWrong();
    HWND window = Start(FastSettings(0, "MonitorTurnOffExit=1\r\n"));
    ASSERT_NE(window, nullptr);
    WaitUntilRunning(window);
    ASSERT_TRUE(PostMessageW(window, WM_SYSCOMMAND, SC_MONITORPOWER, 2));
    EXPECT_TRUE(WaitUntil(ExitLimit, [] { return PasswordCalls() >= 1; }))
        << "the power-off did not ask for the password";
    EXPECT_TRUE(StillRunningAfter(1500)) << "a wrong password ended the saver";
    EXPECT_EQ(PasswordCalls(), 1u);
}

// Alt+F4 is a close request like any other: with protection on it asks for the password, and a
// wrong one keeps the saver running (the system's own Alt+F4 handling would close it at once).
TEST_F(FullScreenTest, AltF4AsksForThePassword) {
    SetPasswordFlag(1);
    ASSERT_TRUE(InstallTestPasswordLibrary()) << "could not copy PASSWORD.CPL";
    MakeEveryPasswordWrong();
    HWND window = Start(FastSettings());
    ASSERT_NE(window, nullptr);
    WaitUntilRunning(window);

    PressAltF4();
    EXPECT_TRUE(WaitUntil(ExitLimit, [] { return PasswordCalls() >= 1; }))
        << "Alt+F4 did not ask for the password";
    EXPECT_TRUE(StillRunningAfter(1500)) << "Alt+F4 with a wrong password ended the saver";
    EXPECT_EQ(PasswordWindow(), window);
}

// Power and monitor messages posted or sent to the window, as the system delivers them. A system command
// that the saver does not swallow goes on to the system's default handling, where the
// system-command hook sees it; one that it swallows never gets there.
struct MessageCase {
    const char* name;
    const char* settingsLines;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool closes;
    bool reachesSystem;
};

void PrintTo(const MessageCase& c, std::ostream* out) {
    *out << c.name;
}

enum class Delivery { Posted, Sent };

void PrintTo(Delivery d, std::ostream* out) {
    *out << (d == Delivery::Posted ? "posted" : "sent");
}

class SystemMessageTest
    : public FullScreenTest,
      public testing::WithParamInterface<std::tuple<MessageCase, Delivery>> {};

TEST_P(SystemMessageTest, ClosesOrNot) {
    const MessageCase& c = std::get<0>(GetParam());
    const Delivery delivery = std::get<1>(GetParam());
    const SysCommandObserver observer;
    ASSERT_TRUE(observer.Installed()) << "the system-command hook could not be installed";
    HWND window = Start(FastSettings(0, c.settingsLines));
    ASSERT_NE(window, nullptr);
    WaitUntilRunning(window);
    observer.Reset();
    if (delivery == Delivery::Posted) {
        ASSERT_TRUE(PostMessageW(window, c.message, c.wParam, c.lParam));
    } else {
        DWORD_PTR result = 0;
        ASSERT_TRUE(SendMessageTimeoutW(window, c.message, c.wParam, c.lParam, SMTO_NORMAL,
                                        ExitLimit, &result));
    }
    if (c.closes) {
        EXPECT_TRUE(saver_->WaitForExit(ExitLimit));
    } else {
        EXPECT_TRUE(StillRunningAfter(1500));
    }
    if (c.message == WM_SYSCOMMAND) {
        const bool reached =
            WaitUntil(c.reachesSystem ? 3000 : 0, [&] { return observer.Count(c.wParam) > 0; });
        EXPECT_EQ(reached, c.reachesSystem)
            << (c.reachesSystem ? "the command did not reach the system's default handling"
                                : "the command reached the system's default handling");
        if (reached) {
            EXPECT_EQ(observer.LastProcess(), saver_->Id());
        }
    }
    if (!c.closes) {
        // Still able to close afterwards.
        PressKey('A');
        EXPECT_TRUE(saver_->WaitForExit(ExitLimit));
    }
}

const char* const Prevent = "MonitorTurnOffPrevent=1\r\n";
const char* const Exit = "MonitorTurnOffExit=1\r\n";
const char* const ExitAndPrevent = "MonitorTurnOffExit=1\r\nMonitorTurnOffPrevent=1\r\n";

// clang-format off
const MessageCase MessageCases[] = {
    {"SuspendCloses", "", WM_POWERBROADCAST, 4, 0, true, false},
    {"QuerySuspendIgnored", "", WM_POWERBROADCAST, 0, 0, false, false},
    {"ResumeIgnored", "", WM_POWERBROADCAST, 7, 0, false, false},
    {"PowerStatusIgnored", "", WM_POWERBROADCAST, 10, 0, false, false},
    {"ResumeAutomaticIgnored", "", WM_POWERBROADCAST, 0x12, 0, false, false},
    {"UserMessageCloses", "", WM_USER, 0, 0, true, false},
    {"MonitorOffWithExitCloses", Exit, WM_SYSCOMMAND, SC_MONITORPOWER, 2, true, true},
    {"MonitorLowPowerWithExitIgnored", Exit, WM_SYSCOMMAND, SC_MONITORPOWER, 1, false, true},
    {"MonitorOffWithoutExitIgnored", "", WM_SYSCOMMAND, SC_MONITORPOWER, 2, false, true},
    {"MonitorOffPrevented", Prevent, WM_SYSCOMMAND, SC_MONITORPOWER, 2, false, false},
    {"MonitorLowPowerPrevented", Prevent, WM_SYSCOMMAND, SC_MONITORPOWER, 1, false, false},
    {"MonitorOnPrevented", Prevent, WM_SYSCOMMAND, SC_MONITORPOWER, -1, false, false},
    {"MonitorOffWithExitAndPreventClosesAndIsSwallowed", ExitAndPrevent, WM_SYSCOMMAND,
     SC_MONITORPOWER, 2, true, false},
    {"MonitorLowPowerWithExitAndPreventSwallowed", ExitAndPrevent, WM_SYSCOMMAND,
     SC_MONITORPOWER, 1, false, false},
    {"ScreenSaveCommandSwallowed", "", WM_SYSCOMMAND, SC_SCREENSAVE, 0, false, false},
    {"ScreenSaveCommandWithLowBitsSwallowed", "", WM_SYSCOMMAND, SC_SCREENSAVE | 3, 0, false,
     false},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(FullScreen, SystemMessageTest,
                         testing::Combine(testing::ValuesIn(MessageCases),
                                          testing::Values(Delivery::Posted, Delivery::Sent)),
                         [](const auto& test) {
                             return std::string(std::get<0>(test.param).name) +
                                    (std::get<1>(test.param) == Delivery::Posted ? "Posted"
                                                                                 : "Sent");
                         });

// The observation the tests above rely on: a system command sent to an ordinary window, whose
// window procedure leaves it to the system, is seen by the hook, in this process and in another.
TEST(SysCommandObservation, SeesTheScreenSaverRequestOfOrdinaryWindows) {
    const SysCommandObserver observer;
    ASSERT_TRUE(observer.Installed()) << "the system-command hook could not be installed";
    TestWindow own(0, 0, 50, 50);
    ASSERT_TRUE(PostMessageW(own.Handle(), WM_SYSCOMMAND, SC_SCREENSAVE, 0));
    EXPECT_TRUE(WaitUntil(3000, [&] { return observer.Count(SC_SCREENSAVE) == 1; }))
        << "not seen for a window of the test program";
    EXPECT_EQ(observer.LastProcess(), GetCurrentProcessId());

    // Notepad comes with the system; its main window leaves system commands to the system.
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION notepad{};
    wchar_t commandLine[] = L"notepad.exe";
    ASSERT_TRUE(CreateProcessW(nullptr, commandLine, nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                               &startup, &notepad));
    CloseHandle(notepad.hThread);
    HWND window = nullptr;
    WaitUntil(StartLimit, [&] {
        for (const auto& w : TopLevelWindows(notepad.dwProcessId)) {
            if (w.className == L"Notepad" && IsWindowVisible(w.handle)) {
                window = w.handle;
            }
        }
        return window != nullptr;
    });
    EXPECT_NE(window, nullptr) << "no Notepad window";
    if (window) {
        ASSERT_TRUE(PostMessageW(window, WM_SYSCOMMAND, SC_SCREENSAVE, 0));
        EXPECT_TRUE(WaitUntil(3000, [&] { return observer.Count(SC_SCREENSAVE) == 2; }))
            << "not seen for a window of another program";
        EXPECT_EQ(observer.LastProcess(), notepad.dwProcessId);
    }
    TerminateProcess(notepad.hProcess, 0);
    WaitForSingleObject(notepad.hProcess, 5000);
    CloseHandle(notepad.hProcess);
}

// A colour the settings file cannot hold stops the reading with the error report; the window
// stays and a key still ends it once the box is gone. The per-user file hides the Windows
// directory's file, which is read only while the per-user one does not exist.
struct BadSettingsCase {
    const char* name;
    const char* userFile;     // nullptr: none
    const char* windowsFile;  // nullptr: none
    const wchar_t* message;   // nullptr: no message box expected
    unsigned codePage = 0;    // the ANSI code page the message needs, 0: any
};

class BadSettingsTest : public FullScreenTest,
                        public testing::WithParamInterface<BadSettingsCase> {};

TEST_P(BadSettingsTest, ReportsOrNot) {
    const BadSettingsCase& c = GetParam();
    if (c.codePage != 0 && GetACP() != c.codePage) {
        GTEST_SKIP() << "the message needs the ANSI code page " << c.codePage;
    }
    if (c.windowsFile) {
        WriteTextFile(WindowsSettingsPath(), c.windowsFile);
    }
    HWND window = Start(c.userFile ? c.userFile : "");
    ASSERT_NE(window, nullptr);
    if (!c.message) {
        EXPECT_EQ(saver_->WaitForMessageBox(2000), nullptr) << "unexpected message box";
        WaitUntilRunning(window);
        PressKey('A');
        EXPECT_TRUE(saver_->WaitForExit(ExitLimit));
        return;
    }
    HWND box = saver_->WaitForMessageBox(5000);
    ASSERT_NE(box, nullptr) << "no message box";
    EXPECT_EQ(TextOf(box), L"Vindelgang");
    EXPECT_EQ(StaticTextOf(box), c.message);
    EXPECT_TRUE(IsWindow(window)) << "the full-screen window stays while the box is shown";
    DismissMessageBox(box);
    EXPECT_TRUE(WaitUntil(3000, [&] { return !IsWindow(box); })) << "OK did not close the box";
    EXPECT_TRUE(StillRunningAfter(500));
    PressKey('A');
    EXPECT_TRUE(saver_->WaitForExit(ExitLimit)) << "a key did not end the saver after the error";
}

const BadSettingsCase BadSettingsCases[] = {
    {"RedInUserFile", "[Vindelgang]\r\nBaggrundsfarve=red\r\n", nullptr,
     L"'red' is not a valid integer value."},
    {"EmptyColourInUserFile", "[Vindelgang]\r\nLoesFarve=\r\n", nullptr,
     L"'' is not a valid integer value."},
    {"RedInWindowsFileOnly", nullptr, "[Vindelgang]\r\nBaggrundsfarve=red\r\n",
     L"'red' is not a valid integer value."},
    // A value's bytes as an earlier version or an older editor saved them (Windows-1252),
    // and as today's editors save them (UTF-8): the message quotes the same letters.
    {"AnsiLetterInTheColour",
     "[Vindelgang]\r\nBaggrundsfarve=r\xF8"
     "d\r\n",
     nullptr, L"'r\u00F8d' is not a valid integer value.", 1252},
    {"Utf8LetterInTheColour",
     "[Vindelgang]\r\nBaggrundsfarve=r\xC3\xB8"
     "d\r\n",
     nullptr, L"'r\u00F8d' is not a valid integer value."},
    {"UserFileHidesWindowsFile", "[Vindelgang]\r\nBaggrundsfarve=clNavy\r\n",
     "[Vindelgang]\r\nBaggrundsfarve=red\r\n", nullptr},
};

INSTANTIATE_TEST_SUITE_P(FullScreen, BadSettingsTest, testing::ValuesIn(BadSettingsCases),
                         [](const auto& test) { return std::string(test.param.name); });

// The background colour of the settings file fills the screen before the first maze, and the
// Windows directory's file is used while the per-user file is missing.
TEST_F(FullScreenTest, BackgroundColourComesFromTheSettingsFile) {
    WriteTextFile(WindowsSettingsPath(),
                  "[Vindelgang]\r\nBaggrundsfarve=clNavy\r\nHastighed=-6\r\n");
    HWND window = Start("");
    ASSERT_NE(window, nullptr);
    WaitUntilRunning(window);
    // At the slowest speed one cell is carved every 300 ticks: the screen stays navy.
    const ScreenShot shot = ScreenShot::TakeWholeScreen();
    const std::ptrdiff_t navy =
        std::count(shot.Pixels().begin(), shot.Pixels().end(), Rgb(0, 0, 128));
    EXPECT_GT(navy, static_cast<std::ptrdiff_t>(shot.Pixels().size()) * 9 / 10);
}

// A maze of 1 x 1 cells with 1-pixel walls: the interior of cell (x, y) is the pixel
// (2x - 1, 2y - 1). The cells carved so far are those whose interior is no longer the gray
// background (the palette's colours are never gray).
long CarvedCells(const ScreenShot& shot) {
    long carved = 0;
    for (int y = 1; y + 1 < shot.Height(); y += 2) {
        for (int x = 1; x + 1 < shot.Width(); x += 2) {
            carved += shot.At(x, y) != Rgb(128, 128, 128) ? 1 : 0;
        }
    }
    return carved;
}

class CarvingRateTest : public FullScreenTest {
  protected:
    // Cells carved per second of the clock, counted on the screen over `span` milliseconds
    // once carving has begun (the maze is far too large to finish within it).
    double CellsPerSecond(int hastighed, DWORD span) {
        HWND window = Start("[Vindelgang]\r\nFeltSizeVandret=1\r\nFeltSizeLodret=1\r\n"
                            "VaegTykkelse=1\r\nBaggrundsfarve=clGray\r\nHastighed=" +
                            std::to_string(hastighed) + "\r\n");
        if (window == nullptr) {
            return 0;
        }
        WaitUntilRunning(window);
        EXPECT_TRUE(WaitUntil(10000, [] {
            return CarvedCells(ScreenShot::TakeWholeScreen()) > 0;
        })) << "Hastighed " << hastighed << ": no cell carved";
        LARGE_INTEGER frequency{}, t0{}, t1{};
        QueryPerformanceFrequency(&frequency);
        const long before = CarvedCells(ScreenShot::TakeWholeScreen());
        QueryPerformanceCounter(&t0);
        PumpFor(span);
        const ScreenShot shot = ScreenShot::TakeWholeScreen();
        QueryPerformanceCounter(&t1);
        const long after = CarvedCells(shot);
        const long cells = static_cast<long>((shot.Width() - 1) / 2) * ((shot.Height() - 1) / 2);
        EXPECT_LT(after, cells) << "Hastighed " << hastighed << ": finished within the span";
        const double seconds =
            static_cast<double>(t1.QuadPart - t0.QuadPart) / static_cast<double>(frequency.QuadPart);
        saver_.reset();
        return static_cast<double>(after - before) / seconds;
    }
};

// The speed is the user's choice, not the machine's: 1000 ticks a second, so one step (one
// cell) a tick at Hastighed 0, and up to 75 a tick at Hastighed 3. A busy machine can only
// make both slower, never the slow one faster.
TEST_F(CarvingRateTest, HastighedSetsTheStepsPerSecond) {
    const double slow = CellsPerSecond(0, 2000);
    const double fast = CellsPerSecond(3, 500);
    std::printf("carving: Hastighed 0 %.0f cells/s, Hastighed 3 %.0f cells/s\n", slow, fast);
    EXPECT_GT(slow, 0);
    EXPECT_LT(slow, 1500) << "at Hastighed 0 more than one step a tick";
    // The table's 75 steps a tick against 1. A frame's ticks take at most half of its time,
    // so where the machine cannot keep up (Wine's window copies after every fourth step) the
    // fast speed loses most: about half of the table's figure under Wine.
    EXPECT_GT(fast, 75 / 8.0 * slow);
    EXPECT_LT(fast, 75 * 1.25 * slow);
}

}  // namespace
}  // namespace vg::test
