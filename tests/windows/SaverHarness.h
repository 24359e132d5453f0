#pragma once

// Drives Vindelgang.scr from outside, as the system and the user would: starts it with a
// screen-saver command line, finds its windows, reads the screen, sends input. Every wait has a
// time limit, so a misbehaving saver fails a test instead of hanging the run.
#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vg::test {

// The .scr under test: the first free command-line argument, else %VINDELGANG_SCR%.
const std::wstring& SaverPath();
void SetSaverPath(std::wstring path);

// Lets the test's own windows (preview hosts) get their messages while a test waits.
void PumpFor(DWORD milliseconds);

// Polls `done` (pumping messages in between) until it holds or the time is up.
template <typename Condition>
bool WaitUntil(DWORD milliseconds, Condition done) {
    const ULONGLONG end = GetTickCount64() + milliseconds;
    for (;;) {
        if (done()) {
            return true;
        }
        if (GetTickCount64() >= end) {
            return false;
        }
        PumpFor(20);
    }
}

struct WindowInfo {
    HWND handle = nullptr;
    std::wstring className;
    std::wstring text;
};

// Top-level windows of one process (all of them, visible or not).
std::vector<WindowInfo> TopLevelWindows(DWORD processId);
std::wstring ClassOf(HWND window);
std::wstring TextOf(HWND window);
// The non-empty texts of a dialog's static controls (a message box's message).
std::wstring StaticTextOf(HWND dialog);

// One run of the saver. The destructor ends a run that is still going, so no test leaves a
// process behind, and closes any message box it left open.
class SaverProcess {
  public:
    // `arguments` follow the program name on the command line, e.g. L"/s" or L"/p 1234".
    explicit SaverProcess(const std::wstring& arguments);
    ~SaverProcess();
    SaverProcess(const SaverProcess&) = delete;
    SaverProcess& operator=(const SaverProcess&) = delete;

    bool Started() const { return process_ != nullptr; }
    // Why the start failed, for a test's message: the program, the call and the system's error
    // code with its text.
    std::string StartProblem() const;
    DWORD Id() const { return id_; }
    bool Running() const;
    // True when the process has ended within the time.
    bool WaitForExit(DWORD milliseconds) const;
    DWORD ExitCode() const;

    // A visible top-level window of this process with that class, or nullptr after the time.
    HWND WaitForWindow(const wchar_t* className, DWORD milliseconds) const;
    // A message box (class "#32770") of this process, or nullptr after the time.
    HWND WaitForMessageBox(DWORD milliseconds) const;
    HWND FindMessageBox() const;

  private:
    HANDLE process_ = nullptr;
    DWORD id_ = 0;
    DWORD startError_ = ERROR_SUCCESS;
};

// Presses OK of a message box.
void DismissMessageBox(HWND box);

// Screen pixels, as 0x00RRGGBB.
class ScreenShot {
  public:
    static ScreenShot Take(const RECT& area);
    static ScreenShot TakeWholeScreen();
    int Width() const { return width_; }
    int Height() const { return height_; }
    std::uint32_t At(int x, int y) const {
        return pixels_[static_cast<std::size_t>(y * width_ + x)];
    }
    const std::vector<std::uint32_t>& Pixels() const { return pixels_; }
    bool Save(const std::wstring& bmpPath) const;  // for looking at a failure

  private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint32_t> pixels_;
};

constexpr std::uint32_t Rgb(int r, int g, int b) {
    return static_cast<std::uint32_t>((r << 16) | (g << 8) | b);
}

// The system state a full-screen run sets up and must undo: whether the cursor shows, whether
// the system is told that a screen saver runs (nullopt: unknown), and the window that has the
// mouse captured in a thread of another process (nullptr: none).
bool CursorShowing();
std::optional<bool> ScreenSaverRunning();
HWND CaptureOf(DWORD threadId);

// Input as the user gives it: through the system's input queue to the foreground window.
void PressKey(WORD virtualKey);
void MoveMouseTo(int x, int y);
void ClickMouse();
void PressAltF4();  // Alt down, F4 down and up, Alt up

// The settings file the saver reads: per user under the roaming application data, and the
// Windows directory's file that is read while the per-user one does not exist.
std::wstring UserSettingsPath();
std::wstring WindowsSettingsPath();
void WriteTextFile(const std::wstring& path, const std::string& content);
void RemoveSettingsFiles();

// Settings that make a maze complete within seconds on a 1024 x 768 screen; `extraLines` (each
// ending in CR LF) are appended to the section.
std::string FastSettings(int pauseSeconds = 0, const std::string& extraLines = {});

// The screen-saver password flag and the test PASSWORD.CPL in the system directory.
void SetPasswordFlag(DWORD value);
void RemovePasswordFlag();
bool InstallTestPasswordLibrary();  // copies PASSWORD.CPL from beside the test program
void RemoveTestPasswordLibrary();
DWORD PasswordCalls();
HWND PasswordWindow();
void ResetPasswordState();
void MakeEveryPasswordWrong();  // until ResetPasswordState

// A borderless top-level window of the test's own, e.g. a preview host.
class TestWindow {
  public:
    TestWindow(int x, int y, int width, int height, bool visible = true);
    ~TestWindow();
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;
    HWND Handle() const { return handle_; }
    void Destroy();
    RECT ScreenRect() const;

  private:
    HWND handle_ = nullptr;
};

// A file beside the test program, for pictures of failures.
std::wstring OutputPath(const std::wstring& name);

// A command line made into a test name: letters and digits kept, the rest spelled out.
std::string TestNameOf(const std::wstring& arguments);

// For messages: a wide text as UTF-8.
std::string Utf8(const std::wstring& text);

// For messages: a system error code with the system's text for it, e.g. "error 2 (The system
// cannot find the file specified.)".
std::string ErrorText(DWORD error);

// The handle as the screen-saver command line writes it (decimal).
std::wstring HandleText(HWND window);

}  // namespace vg::test
