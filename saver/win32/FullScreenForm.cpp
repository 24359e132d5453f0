#include "saver/win32/FullScreenForm.h"

#include "config/SettingsFile.h"
#include "platform/Clock.h"
#include "platform/win32/Application.h"
#include "platform/win32/SystemServices.h"

namespace vg::win32 {

namespace {

BOOL CALLBACK CollectMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM list) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (GetMonitorInfoW(monitor, &info)) {
        const RECT& r = info.rcMonitor;
        reinterpret_cast<std::vector<MonitorInfo>*>(list)->push_back(MonitorInfo{
            TRect{r.left, r.top, r.right, r.bottom}, (info.dwFlags & MONITORINFOF_PRIMARY) != 0});
    }
    return TRUE;
}

}  // namespace

TFullScreenForm::TFullScreenForm(FullScreenStart start)
    : mazeSource_(std::make_unique<EngineMazes>(vg::Settings)),
      controller_(*this, *mazeSource_, vg::Settings, FullScreenUnit, start) {}

TFullScreenForm::~TFullScreenForm() {
    // Hooks point at this form; a form freed without closing must not leave them.
    Application.OnIdle = nullptr;
    Application.OnMessage = nullptr;
}

void TFullScreenForm::CreateParams(TCreateParams& params) {
    TForm::CreateParams(params);
    params.WinClassName = L"Vindelgang";
    // No border, stay on top; bounds and caption are set at run time.
    params.Style = WS_POPUP | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    params.ExStyle |= WS_EX_TOPMOST;
}

LRESULT TFullScreenForm::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (controller_.WindowMessage(message, wParam)) {
        return 0;  // neither message goes on to default processing
    }
    switch (message) {
        case WM_SYSKEYDOWN:
            // A key like any other: Alt+F4 must not close the window past the password check.
            controller_.FormKeyDown();
            return 0;
        case WM_SYSCOMMAND:
            // The system sends its commands straight to the window as well as posting them.
            // A sent one has not passed the message loop's filter, so the same rules apply
            // here; a posted one that the filter let through is not looked at twice (a
            // second close request would ask for the password twice).
            if (messageHook_ && !Application.Dispatching(Handle(), message, wParam, lParam) &&
                controller_.AppMessage(message, wParam, lParam)) {
                return 0;
            }
            break;
        case WM_CLOSE:
            // A close request from outside (another program, the task manager) is a request
            // like a key press: only a granted one ends the run.
            controller_.AttemptClose();
            return 0;
        case WM_ERASEBKGND:
            if (controller_.Painting()) {
                return 1;  // the paint covers every pixel: erasing first would only flicker
            }
            break;
        case WM_PAINT: {
            // The window's own DC (CS_OWNDC) is the one BeginPaint hands out, clipped to
            // what needs repainting, so the controller paints through the form's canvas.
            PAINTSTRUCT paint{};
            BeginPaint(Handle(), &paint);
            controller_.PaintWindow();
            EndPaint(Handle(), &paint);
            return 0;
        }
        default:
            break;
    }
    return TForm::WndProc(message, wParam, lParam);
}

void TFullScreenForm::SetApplicationTitle(const std::string& title) {
    Application.SetTitle(title);
}

void TFullScreenForm::MakeApplicationToolWindow() {
    Application.MakeToolWindow();
}

void TFullScreenForm::SetIdleHook(bool installed) {
    if (installed) {
        Application.OnIdle = [this](bool&) { controller_.AppIdle(); };
    } else {
        Application.OnIdle = nullptr;
    }
}

void TFullScreenForm::SetMessageHook(bool installed) {
    messageHook_ = installed;
    if (installed) {
        Application.OnMessage = [this](MSG& message, bool& handled) {
            if (controller_.AppMessage(message.message, message.wParam, message.lParam)) {
                handled = true;
            }
        };
    } else {
        Application.OnMessage = nullptr;
    }
}

void TFullScreenForm::MakeTopmost() {
    SetWindowPos(Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

void TFullScreenForm::SetScreenSaverRunning(bool running) {
    UINT scratch = 0;
    SystemParametersInfoA(SPI_SETSCREENSAVERRUNNING, running ? 1 : 0, &scratch, 0);
}

vg::Canvas& TFullScreenForm::CreateSurface(int width, int height) {
    surfaces_.push_back(std::make_unique<TBitmap>(width, height));
    return surfaces_.back()->Canvas();
}

std::vector<MonitorInfo> TFullScreenForm::Monitors() {
    std::vector<MonitorInfo> monitors;
    EnumDisplayMonitors(nullptr, nullptr, &CollectMonitor, reinterpret_cast<LPARAM>(&monitors));
    return monitors;
}

void TFullScreenForm::ReadSettings() {
    vg::ReadSettings();
}

void TFullScreenForm::WaitForMessage(std::uint32_t milliseconds) {
    // MWMO_INPUTAVAILABLE: input already in the queue but looked at (PeekMessage without
    // removing) ends the wait too, so no key or mouse movement waits out a frame.
    MsgWaitForMultipleObjectsEx(0, nullptr, milliseconds, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
}

TDateTime TFullScreenForm::Now() {
    return vg::Now();
}

bool TFullScreenForm::OpenDesktopKey() {
    return RegOpenKeyExA(HKEY_CURRENT_USER, "Control Panel\\Desktop", 0, KEY_READ, &desktopKey_) ==
           ERROR_SUCCESS;
}

void TFullScreenForm::CloseDesktopKey() {
    if (desktopKey_ != nullptr) {
        RegCloseKey(desktopKey_);
        desktopKey_ = nullptr;
    }
}

std::optional<std::int32_t> TFullScreenForm::ReadUsePassword() {
    return ReadRegistryDword(desktopKey_, "ScreenSaveUsePassword");
}

bool TFullScreenForm::LoadPasswordLibrary() {
    passwordLibrary_ = LoadSystemLibrary("PASSWORD.CPL");
    return passwordLibrary_ != nullptr;
}

bool TFullScreenForm::HasVerifyEntry() {
    return GetProcAddress(passwordLibrary_, "VerifyScreenSavePwd") != nullptr;
}

bool TFullScreenForm::VerifyPassword() {
    using VerifyScreenSavePwd = BOOL(WINAPI*)(HWND);
    const auto verify = reinterpret_cast<VerifyScreenSavePwd>(
        reinterpret_cast<void*>(GetProcAddress(passwordLibrary_, "VerifyScreenSavePwd")));
    return verify != nullptr && verify(Handle()) != FALSE;
}

void TFullScreenForm::FreePasswordLibrary() {
    if (passwordLibrary_ != nullptr) {
        FreeLibrary(passwordLibrary_);
        passwordLibrary_ = nullptr;
    }
}

}  // namespace vg::win32
