#include "platform/win32/Application.h"

#include "platform/win32/Form.h"
#include "platform/win32/Text.h"

namespace vg::win32 {

TApplication Application;

namespace {
const wchar_t ApplicationClassName[] = L"VindelgangApplication";
}

void TApplication::Initialize() {
    if (handle_ != nullptr) {
        return;
    }
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hIcon = LoadIconW(wc.hInstance, MAKEINTRESOURCEW(1));
    wc.lpszClassName = ApplicationClassName;
    RegisterClassExW(&wc);
    // Never shown: it owns the forms and carries the title, nothing more.
    handle_ = CreateWindowExW(0, ApplicationClassName, Utf8ToWide(title_).c_str(), WS_POPUP, 0, 0,
                              0, 0, nullptr, nullptr, wc.hInstance, nullptr);
}

void TApplication::Run() {
    if (MainForm == nullptr) {
        return;
    }
    MainForm->Show();
    while (!terminated_) {
        HandleMessage();
    }
}

void TApplication::Terminate() {
    terminated_ = true;
    PostQuitMessage(0);  // wakes a loop that waits for messages
}

bool TApplication::ProcessMessage(MSG& message) {
    if (!PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        return false;
    }
    if (message.message == WM_QUIT) {
        terminated_ = true;
        return true;
    }
    bool handled = false;
    if (OnMessage) {
        // A copy: the filter may remove itself while it runs.
        const auto filter = OnMessage;
        try {
            filter(message, handled);
        } catch (const std::exception& error) {
            HandleException(error);
        }
    }
    if (!handled) {
        TForm* form =
            FormOfWindow(message.hwnd != nullptr ? GetAncestor(message.hwnd, GA_ROOT) : nullptr);
        if (form == nullptr || !form->PreTranslateMessage(message)) {
            TranslateMessage(&message);
            // Restored afterwards: a modal loop inside the dispatch takes messages too.
            const MSG* outer = dispatching_;
            dispatching_ = &message;
            DispatchMessageW(&message);
            dispatching_ = outer;
        }
    }
    return true;
}

bool TApplication::Dispatching(HWND window, UINT message, WPARAM wParam, LPARAM lParam) const {
    return dispatching_ != nullptr && dispatching_->hwnd == window &&
           dispatching_->message == message && dispatching_->wParam == wParam &&
           dispatching_->lParam == lParam;
}

void TApplication::Idle() {
    bool done = true;
    if (OnIdle) {
        const auto idle = OnIdle;
        try {
            idle(done);
        } catch (const std::exception& error) {
            HandleException(error);
        }
    }
    if (done) {
        WaitMessage();
    }
}

void TApplication::HandleMessage() {
    MSG message{};
    if (!ProcessMessage(message)) {
        Idle();
    }
}

void TApplication::ProcessMessages() {
    MSG message{};
    while (ProcessMessage(message)) {
    }
}

void TApplication::HandleException(const std::exception& error) {
    std::string text = error.what();
    if (text.empty() || text.back() != '.') {
        text += '.';
    }
    ShowErrorText(text);
}

void TApplication::ShowErrorText(const std::string& text) {
    // Owned by the active form, so that the box stands above a full-screen window.
    HWND owner = GetActiveWindow();
    if (owner == nullptr && MainForm != nullptr && MainForm->Visible()) {
        owner = MainForm->Handle();
    }
    if (owner == nullptr) {
        owner = handle_;
    }
    MessageBoxW(owner, MessageTextToWide(text).c_str(), Utf8ToWide(title_).c_str(),
                MB_OK | MB_ICONERROR);
}

void TApplication::MakeToolWindow() {
    SetWindowLongA(handle_, GWL_EXSTYLE, GetWindowLongA(handle_, GWL_EXSTYLE) | WS_EX_TOOLWINDOW);
}

void TApplication::SetTitle(const std::string& title) {
    title_ = title;
    if (handle_ != nullptr) {
        SetWindowTextW(handle_, Utf8ToWide(title_).c_str());
    }
}

}  // namespace vg::win32
