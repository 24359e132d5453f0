/*
 * Starts the saver as a separate process and lets a test watch and drive it from outside.
 * SaverProcess owns the process handle and finds the process's windows by its id; ScreenShot
 * copies screen pixels; TestWindow supplies a host window to draw in; the input functions inject
 * keys and mouse events. SetSaverPath has to run before a SaverProcess is made, since its
 * constructor reads that path. Settings files and registry values are state outside the test
 * process and outlast it, so a test that writes them has to remove them again.
 */
#include "tests/windows/SaverHarness.h"

#include <knownfolders.h>
#include <shlobj.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "tests/windows/TestPasswordState.h"

namespace vg::test {

namespace {
// A static inside the function is built on first use, so the path can be set or read during static
// initialisation of another file. SaverPath and SetSaverPath share this one string.
std::wstring& SaverPathStorage() {
    static std::wstring path;
    return path;
}

std::filesystem::path TestProgramFolder() {
    wchar_t buffer[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, buffer, MAX_PATH);
    return std::filesystem::path(std::wstring(buffer, length)).parent_path();
}

std::wstring SystemFolder() {
    wchar_t buffer[MAX_PATH];
    const UINT length = GetSystemDirectoryW(buffer, MAX_PATH);
    return std::wstring(buffer, length);
}

constexpr const wchar_t* DesktopKey = L"Control Panel\\Desktop";
constexpr const wchar_t* PasswordValue = L"ScreenSaveUsePassword";
}  // namespace

const std::wstring& SaverPath() {
    return SaverPathStorage();
}
void SetSaverPath(std::wstring path) {
    SaverPathStorage() = std::move(path);
}

// Handles this thread's messages for the given time. Sleeping instead would leave the test's own
// windows unresponsive, and another process that sends them a message would block. The queue is
// drained before the clock is read, so even 0 milliseconds gives one full pass.
void PumpFor(DWORD milliseconds) {
    const ULONGLONG end = GetTickCount64() + milliseconds;
    for (;;) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        const ULONGLONG now = GetTickCount64();
        if (now >= end) {
            return;
        }
        // Sleeps until new input arrives or the rest of the time is over, which avoids a busy
        // loop. now < end holds here, so the difference cannot wrap around.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(end - now), QS_ALLINPUT);
    }
}

std::wstring ClassOf(HWND window) {
    wchar_t buffer[256] = {};
    const int length = GetClassNameW(window, buffer, 256);
    return std::wstring(buffer, static_cast<std::size_t>(std::max(length, 0)));
}

std::wstring TextOf(HWND window) {
    wchar_t buffer[1024] = {};
    const int length = GetWindowTextW(window, buffer, 1024);
    return std::wstring(buffer, static_cast<std::size_t>(std::max(length, 0)));
}

namespace {
struct WindowSearch {
    DWORD processId;
    std::vector<WindowInfo> found;
};

// Enumeration callbacks are stdcall on 32-bit Windows, which lambdas do not convert to.
BOOL CALLBACK CollectWindowOfProcess(HWND window, LPARAM param) {
    auto* search = reinterpret_cast<WindowSearch*>(param);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    // EnumWindows visits the top-level windows of all processes; the owner's id picks out the
    // wanted ones, hidden windows included.
    if (owner == search->processId) {
        search->found.push_back({window, ClassOf(window), TextOf(window)});
    }
    return TRUE;
}

BOOL CALLBACK CollectStaticText(HWND child, LPARAM param) {
    auto* text = reinterpret_cast<std::wstring*>(param);
    // Window class names are case-insensitive, so the comparison is too. Statics without text,
    // such as one holding an icon, add no empty line.
    if (_wcsicmp(ClassOf(child).c_str(), L"Static") == 0) {
        const std::wstring part = TextOf(child);
        if (!part.empty()) {
            if (!text->empty()) {
                *text += L"\n";
            }
            *text += part;
        }
    }
    return TRUE;
}
}  // namespace

std::vector<WindowInfo> TopLevelWindows(DWORD processId) {
    WindowSearch search{processId, {}};
    EnumWindows(CollectWindowOfProcess, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::wstring StaticTextOf(HWND dialog) {
    std::wstring text;
    EnumChildWindows(dialog, CollectStaticText, reinterpret_cast<LPARAM>(&text));
    return text;
}

// The quotes keep a path with spaces together as the first word, because CreateProcessW gets no
// separate program name and takes it from the command line. With the path C:\a b\s.scr and the
// arguments /p 5 the line is "C:\a b\s.scr" /p 5.
SaverProcess::SaverProcess(const std::wstring& arguments) {
    std::wstring commandLine = L"\"" + SaverPath() + L"\" " + arguments;
    // CreateProcessW may write into its command line, so it gets a writable copy that ends in a
    // zero.
    std::vector<wchar_t> buffer(commandLine.begin(), commandLine.end());
    buffer.push_back(L'\0');
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info{};
    if (CreateProcessW(nullptr, buffer.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                       &startup, &info)) {
        // The thread handle is not needed and is closed at once; the process handle stays open
        // until the destructor, which also keeps the id from being reused.
        CloseHandle(info.hThread);
        process_ = info.hProcess;
        id_ = info.dwProcessId;
    } else {
        startError_ = GetLastError();
    }
}

std::string SaverProcess::StartProblem() const {
    return "could not start " + Utf8(SaverPath()) + ": CreateProcessW failed with " +
           ErrorText(startError_);
}

// Ends a saver that still runs, so that a failed assertion in a test leaves no process behind.
// TerminateProcess only starts the ending, hence the wait before the handle is closed.
SaverProcess::~SaverProcess() {
    if (!process_) {
        return;
    }
    if (Running()) {
        TerminateProcess(process_, 99);
        // Gone before the next test starts its own, however busy the machine.
        WaitForSingleObject(process_, 60000);
    }
    CloseHandle(process_);
}

// A process handle becomes signalled when the process ends, so a wait of 0 ms that times out means
// it still runs. A process that could not be started counts as not running.
bool SaverProcess::Running() const {
    return process_ && WaitForSingleObject(process_, 0) == WAIT_TIMEOUT;
}

// False means either that the time ran out or that the process was not started.
bool SaverProcess::WaitForExit(DWORD milliseconds) const {
    return process_ && WaitUntil(milliseconds, [&] { return !Running(); });
}

// Gives STILL_ACTIVE both while the process runs and when it was not started, so the code means
// something only after WaitForExit has returned true.
DWORD SaverProcess::ExitCode() const {
    DWORD code = STILL_ACTIVE;
    if (process_) {
        GetExitCodeProcess(process_, &code);
    }
    return code;
}

HWND SaverProcess::WaitForWindow(const wchar_t* className, DWORD milliseconds) const {
    HWND found = nullptr;
    WaitUntil(milliseconds, [&] {
        for (const auto& w : TopLevelWindows(id_)) {
            if (w.className == className && IsWindowVisible(w.handle)) {
                found = w.handle;
                return true;
            }
        }
        // The end of the process also stops the wait, with found still null, so a saver that exits
        // early does not cost the full time.
        return !Running();
    });
    return found;
}

HWND SaverProcess::FindMessageBox() const {
    for (const auto& w : TopLevelWindows(id_)) {
        // #32770 is the system's class for dialogs, message boxes included, so another visible
        // dialog of that class in the process would match as well.
        if (w.className == L"#32770" && IsWindowVisible(w.handle)) {
            return w.handle;
        }
    }
    return nullptr;
}

HWND SaverProcess::WaitForMessageBox(DWORD milliseconds) const {
    HWND found = nullptr;
    WaitUntil(milliseconds, [&] {
        found = FindMessageBox();
        return found != nullptr || !Running();
    });
    return found;
}

// Acts as a click on OK. The message is posted, so this returns before the box has closed; a
// caller that depends on the closing has to wait for it.
void DismissMessageBox(HWND box) {
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
}

// Copies a screen rectangle through a DIB section into pixels_, row by row from the top, so pixel
// (x, y) is at y * width + x. At 32 bits a pixel the rows need no padding. If the bitmap cannot be
// made, the shot keeps its size and stays all 0, which reads as black.
ScreenShot ScreenShot::Take(const RECT& area) {
    ScreenShot shot;
    shot.width_ = area.right - area.left;
    shot.height_ = area.bottom - area.top;
    shot.pixels_.assign(static_cast<size_t>(shot.width_) * static_cast<size_t>(shot.height_), 0);
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = shot.width_;
    info.bmiHeader.biHeight = -shot.height_;  // top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap && bits) {
        HGDIOBJ old = SelectObject(memory, bitmap);
        // CAPTUREBLT also takes in layered windows lying over the area.
        BitBlt(memory, 0, 0, shot.width_, shot.height_, screen, area.left, area.top,
               SRCCOPY | CAPTUREBLT);
        // GDI may batch its calls; without the flush the bits could be read before the copy has
        // reached them.
        GdiFlush();
        const auto* p = static_cast<const std::uint32_t*>(bits);
        for (size_t i = 0; i < shot.pixels_.size(); ++i) {
            // The fourth byte carries no colour and may hold anything; clearing it lets pixels be
            // compared directly with 0x00RRGGBB values.
            shot.pixels_[i] = p[i] & 0x00FFFFFFu;  // DIB order B, G, R, x: already 0x00RRGGBB
        }
        // A bitmap still selected into a device context cannot be deleted, so the old one goes
        // back first. The deletion also frees bits, which is why the pixels were copied out
        // before.
        SelectObject(memory, old);
        DeleteObject(bitmap);
    }
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return shot;
}

ScreenShot ScreenShot::TakeWholeScreen() {
    return Take(RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)});
}

// Writes an uncompressed 32-bit bitmap; the negative height marks the rows as top-down, matching
// pixels_. The pixels start after 14 + 40 = 54 bytes of headers, so a 2 x 2 shot gives a file size
// of 54 + 16 = 70. A file that cannot be opened makes the writes do nothing and the result false.
bool ScreenShot::Save(const std::wstring& bmpPath) const {
    BITMAPFILEHEADER file{};
    BITMAPINFOHEADER header{};
    header.biSize = sizeof(header);
    header.biWidth = width_;
    header.biHeight = -height_;
    header.biPlanes = 1;
    header.biBitCount = 32;
    header.biCompression = BI_RGB;
    const DWORD dataSize = static_cast<DWORD>(pixels_.size() * 4);
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof(file) + sizeof(header);
    file.bfSize = file.bfOffBits + dataSize;
    std::ofstream out(std::filesystem::path(bmpPath), std::ios::binary);
    out.write(reinterpret_cast<const char*>(&file), sizeof(file));
    out.write(reinterpret_cast<const char*>(&header), sizeof(header));
    out.write(reinterpret_cast<const char*>(pixels_.data()),
              static_cast<std::streamsize>(dataSize));
    return static_cast<bool>(out);
}

bool CursorShowing() {
    CURSORINFO info{};
    info.cbSize = sizeof(info);
    return GetCursorInfo(&info) && (info.flags & CURSOR_SHOWING) != 0;
}

// Empty means that the state could not be read, which callers must keep apart from false.
std::optional<bool> ScreenSaverRunning() {
    // Wine keeps the state where every process reads it afresh; a process's own query would
    // answer from what that process saw first.
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER,
                      L"Software\\Wine\\Temporary System Parameters\\Control Panel\\Desktop", 0,
                      KEY_READ, &key) == ERROR_SUCCESS) {
        wchar_t value[8] = {};
        // One character is held back from the size, so the zeroed buffer stays terminated even if
        // the stored text is not. A text that does not fit makes the query fail.
        DWORD size = sizeof(value) - sizeof(wchar_t);
        const LSTATUS status = RegQueryValueExW(key, L"WINE_ScreenSaverRunning", nullptr, nullptr,
                                                reinterpret_cast<BYTE*>(value), &size);
        RegCloseKey(key);
        if (status == ERROR_SUCCESS) {
            return value[0] == L'1';
        }
        // Once the key exists it alone decides: a missing value gives no answer and does not fall
        // through to the system query.
        return std::nullopt;
    }
    BOOL running = FALSE;
    if (!SystemParametersInfoW(SPI_GETSCREENSAVERRUNNING, 0, &running, 0)) {
        return std::nullopt;
    }
    return running != FALSE;
}

// GetCapture would answer for the calling thread only; GetGUIThreadInfo can look at a thread of
// another process.
HWND CaptureOf(DWORD threadId) {
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    return GetGUIThreadInfo(threadId, &info) ? info.hwndCapture : nullptr;
}

// Press and release go out in one SendInput call, so no other input can come between them.
void PressKey(WORD virtualKey) {
    INPUT keys[2] = {};
    keys[0].type = keys[1].type = INPUT_KEYBOARD;
    keys[0].ki.wVk = keys[1].ki.wVk = virtualKey;
    keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, keys, sizeof(INPUT));
}

void MoveMouseTo(int x, int y) {
    // Absolute coordinates run 0..65535 over the screen; round up so that the system's
    // truncating conversion lands exactly on (x, y).
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    INPUT move = {};
    move.type = INPUT_MOUSE;
    move.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    // On a screen 1920 wide, x = 100 gives (6553600 + 1919) / 1920 = 3414, and 3414 * 1920 / 65536
    // truncates to 100. Without the rounding up it would be 3413, which lands on 99. The product
    // is taken in 64 bits because it outgrows 32 for large coordinates.
    move.mi.dx = static_cast<LONG>((static_cast<long long>(x) * 65536 + width - 1) / width);
    move.mi.dy = static_cast<LONG>((static_cast<long long>(y) * 65536 + height - 1) / height);
    SendInput(1, &move, sizeof(INPUT));
}

void PressAltF4() {
    INPUT keys[4] = {};
    // Alt down, F4 down, F4 up, Alt up: the first two entries are presses and the last two
    // releases, so Alt is held for as long as F4 is down.
    const WORD sequence[4] = {VK_MENU, VK_F4, VK_F4, VK_MENU};
    for (int i = 0; i < 4; ++i) {
        keys[i].type = INPUT_KEYBOARD;
        keys[i].ki.wVk = sequence[i];
        keys[i].ki.dwFlags = i >= 2 ? KEYEVENTF_KEYUP : 0;
    }
    SendInput(4, keys, sizeof(INPUT));
}

// Clicks wherever the pointer is, since no movement is sent; MoveMouseTo has to come first if the
// place matters.
void ClickMouse() {
    INPUT click[2] = {};
    click[0].type = click[1].type = INPUT_MOUSE;
    click[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    click[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(2, click, sizeof(INPUT));
}

std::wstring UserSettingsPath() {
    PWSTR folder = nullptr;
    std::wstring path;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &folder))) {
        path = std::wstring(folder) + L"\\Vindelgang\\Vindelgang.ini";
    }
    // The folder string has to be freed whether or not the call succeeded, and freeing null does
    // nothing. On failure the returned path is empty.
    CoTaskMemFree(folder);
    return path;
}

std::wstring WindowsSettingsPath() {
    wchar_t buffer[MAX_PATH];
    const UINT length = GetWindowsDirectoryW(buffer, MAX_PATH);
    return std::wstring(buffer, length) + L"\\Vindelgang.ini";
}

void WriteTextFile(const std::wstring& path, const std::string& content) {
    const std::filesystem::path file(path);
    std::filesystem::create_directories(file.parent_path());
    // Binary mode writes the content byte for byte; text mode would turn the \n of each \r\n into
    // another \r\n.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << content;
}

// Clears both places a settings file can be put. A file that is not there makes DeleteFileW fail,
// which is ignored, so this can run before and after a test alike.
void RemoveSettingsFiles() {
    DeleteFileW(UserSettingsPath().c_str());
    DeleteFileW(WindowsSettingsPath().c_str());
}

// extraLines land in the same section, after the fixed keys, and have to bring their own \r\n line
// ends.
std::string FastSettings(int pauseSeconds, const std::string& extraLines) {
    return "[Vindelgang]\r\n"
           "FeltSizeVandret=6\r\n"
           "FeltSizeLodret=6\r\n"
           "VaegTykkelse=2\r\n"
           "Hastighed=6\r\n"
           "PauseSek=" +
           std::to_string(pauseSeconds) +
           "\r\n"
           "PauseMin=0\r\n" +
           extraLines;
}

// Creates the key if it is missing and otherwise opens it, leaving its other values alone. The
// value stays in the user's registry until RemovePasswordFlag deletes it.
void SetPasswordFlag(DWORD value) {
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, DesktopKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                        nullptr) == ERROR_SUCCESS) {
        RegSetValueExW(key, PasswordValue, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                       sizeof(value));
        RegCloseKey(key);
    }
}

void RemovePasswordFlag() {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, DesktopKey, 0, KEY_WRITE, &key) == ERROR_SUCCESS) {
        RegDeleteValueW(key, PasswordValue);
        RegCloseKey(key);
    }
}

// Copies the library lying beside the test program into the system folder, replacing a file of
// that name. It returns false if the source is missing or the folder may not be written to.
bool InstallTestPasswordLibrary() {
    const auto source = TestProgramFolder() / L"PASSWORD.CPL";
    const auto target = SystemFolder() + L"\\PASSWORD.CPL";
    return CopyFileW(source.c_str(), target.c_str(), FALSE) != 0;
}

void RemoveTestPasswordLibrary() {
    DeleteFileW((SystemFolder() + L"\\PASSWORD.CPL").c_str());
}

namespace {
// size says how much room data has; a stored value larger than that makes the query fail instead
// of overrunning the buffer.
bool ReadStateValue(const char* name, void* data, DWORD size) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, PasswordStateKey, 0, KEY_READ, &key) != ERROR_SUCCESS) {
        return false;
    }
    const bool ok = RegQueryValueExA(key, name, nullptr, nullptr, static_cast<BYTE*>(data),
                                     &size) == ERROR_SUCCESS;
    RegCloseKey(key);
    return ok;
}
}  // namespace

DWORD PasswordCalls() {
    DWORD calls = 0;
    return ReadStateValue(PasswordCallsValue, &calls, sizeof(calls)) ? calls : 0;
}

// The handle is read into a zeroed 64-bit number, so a missing value gives null. Narrowing it to
// pointer size loses nothing on 32-bit Windows, where handles have 32 bits.
HWND PasswordWindow() {
    ULONGLONG handle = 0;
    ReadStateValue(PasswordWindowValue, &handle, sizeof(handle));
    return reinterpret_cast<HWND>(static_cast<ULONG_PTR>(handle));
}

// Deletes the key with its values, so PasswordCalls starts again from 0 and the setting from
// MakeEveryPasswordWrong is gone.
void ResetPasswordState() {
    RegDeleteKeyA(HKEY_CURRENT_USER, PasswordStateKey);
}

// The flag is kept in the registry, so it goes on applying to later tests until ResetPasswordState
// is called.
void MakeEveryPasswordWrong() {
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, PasswordStateKey, 0, nullptr, 0, KEY_WRITE, nullptr,
                        &key, nullptr) == ERROR_SUCCESS) {
        const DWORD on = 1;
        RegSetValueExA(key, PasswordRefuseAllValue, 0, REG_DWORD,
                       reinterpret_cast<const BYTE*>(&on), sizeof(on));
        RegCloseKey(key);
    }
}

namespace {
constexpr const wchar_t* TestWindowClass = L"VindelgangTestHost";

void RegisterTestWindowClass() {
    // The static initialiser runs once per process, however many windows are made; registering the
    // same class name a second time would fail.
    static const bool registered = [] {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = TestWindowClass;
        wc.hbrBackground = nullptr;  // no erasing: the saver's drawing must stay visible
        return RegisterClassW(&wc) != 0;
    }();
    (void)registered;
}
}  // namespace

// A popup without a border has a client area as large as the window, so ScreenRect covers exactly
// the pixels the saver can draw on. A hidden window is not filled. handle_ is null if creation
// fails, which the caller has to check.
TestWindow::TestWindow(int x, int y, int width, int height, bool visible) {
    RegisterTestWindowClass();
    handle_ = CreateWindowExW(0, TestWindowClass, L"Vindelgang test host",
                              WS_POPUP | (visible ? WS_VISIBLE : 0), x, y, width, height, nullptr,
                              nullptr, GetModuleHandleW(nullptr), nullptr);
    if (handle_ && visible) {
        // Start from a known colour so that the saver's drawing is told apart from leftovers.
        HDC dc = GetDC(handle_);
        RECT r{0, 0, width, height};
        HBRUSH grey = CreateSolidBrush(RGB(128, 128, 128));
        FillRect(dc, &r, grey);
        DeleteObject(grey);
        ReleaseDC(handle_, dc);
        PumpFor(50);
    }
}

TestWindow::~TestWindow() {
    Destroy();
}

// Clearing handle_ makes a second call do nothing, so the destructor can follow an explicit
// Destroy. DestroyWindow works only on the thread that created the window.
void TestWindow::Destroy() {
    if (handle_) {
        DestroyWindow(handle_);
        handle_ = nullptr;
        PumpFor(10);
    }
}

// After Destroy there is no window to ask, and the rectangle stays all 0.
RECT TestWindow::ScreenRect() const {
    RECT r{};
    GetWindowRect(handle_, &r);
    return r;
}

std::wstring OutputPath(const std::wstring& name) {
    return (TestProgramFolder() / name).wstring();
}

// Builds a name for a parameterised test, where GoogleTest accepts only letters, digits and
// underscores: "/p:1234" becomes SlashpColon1234 and "/p abc" becomes Slashp_abc. Names within a
// suite must differ, and since other characters all turn into X, two arguments that differ only in
// those would clash.
std::string TestNameOf(const std::wstring& arguments) {
    std::string name;
    for (const wchar_t c : arguments) {
        if ((c >= L'0' && c <= L'9') || (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z')) {
            name += static_cast<char>(c);
        } else if (c == L'/') {
            name += "Slash";
        } else if (c == L'-') {
            name += "Minus";
        } else if (c == L':') {
            name += "Colon";
        } else if (c == L' ') {
            name += "_";
        } else {
            name += "X";
        }
    }
    return name.empty() ? "Empty" : name;
}

std::string Utf8(const std::wstring& text) {
    // The first call only measures and the second converts. The length is passed in, so no
    // terminating zero is counted; empty text gives size 0 and an empty result.
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<size_t>(std::max(size, 0)), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(), size,
                        nullptr, nullptr);
    return result;
}

std::string ErrorText(DWORD error) {
    // No arguments are supplied, so inserts such as %1 in the system's message must be ignored.
    // The message ends in a line break, which is cut off to keep the text on one line; for an
    // unknown code only "error" and the number remain.
    wchar_t buffer[512] = {};
    DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                  nullptr, error, 0, buffer, 512, nullptr);
    while (length > 0 && (buffer[length - 1] == L'\n' || buffer[length - 1] == L'\r')) {
        --length;
    }
    std::string text = "error " + std::to_string(error);
    if (length > 0) {
        text += " (" + Utf8(std::wstring(buffer, length)) + ")";
    }
    return text;
}

// Writes the handle as a decimal number for the command line: 0x1A2B becomes 6699.
std::wstring HandleText(HWND window) {
    return std::to_wstring(static_cast<unsigned long long>(reinterpret_cast<ULONG_PTR>(window)));
}

}  // namespace vg::test
