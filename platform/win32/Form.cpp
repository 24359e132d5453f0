#include "platform/win32/Form.h"

#include <windowsx.h>

#include <set>
#include <stdexcept>
#include <vector>

#include "platform/win32/Application.h"
#include "platform/win32/Text.h"

namespace vg::win32 {

namespace {

void RegisterFormClass(const TCreateParams& params, WNDPROC procedure) {
    static std::set<std::wstring> registered;
    if (registered.count(params.WinClassName) != 0) {
        return;
    }
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.style = params.ClassStyle;
    wc.lpfnWndProc = procedure;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hIcon = LoadIconW(wc.hInstance, MAKEINTRESOURCEW(1));
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.hbrBackground = nullptr;  // WM_ERASEBKGND fills with the form's colour
    wc.lpszClassName = params.WinClassName.c_str();
    if (RegisterClassExW(&wc) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
        throw std::runtime_error("Cannot register the window class");
    }
    registered.insert(params.WinClassName);
}

BOOL CALLBACK CollectEnabledWindow(HWND window, LPARAM list) {
    if (IsWindowVisible(window) && IsWindowEnabled(window)) {
        reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
    }
    return TRUE;
}

}  // namespace

TForm* FormOfWindow(HWND window) {
    if (window == nullptr) {
        return nullptr;
    }
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    // Another program's window (the preview monitor) carries its own user data.
    if (process != GetCurrentProcessId() ||
        reinterpret_cast<WNDPROC>(GetWindowLongPtrW(window, GWLP_WNDPROC)) !=
            reinterpret_cast<WNDPROC>(&TForm::StaticWndProc)) {
        return nullptr;
    }
    return reinterpret_cast<TForm*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

TForm::~TForm() {
    HDC dc = canvas_.Handle();
    canvas_.SetHandle(nullptr);
    if (handle_ != nullptr) {
        HWND window = handle_;
        if (dc != nullptr) {
            ReleaseDC(window, dc);
        }
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        handle_ = nullptr;
        DestroyWindow(window);
    }
}

void TForm::CreateParams(TCreateParams& params) {
    params.WndParent = Application.Handle();
}

void TForm::Create() {
    TCreateParams params;
    CreateParams(params);
    RegisterFormClass(params, &TForm::StaticWndProc);
    CreateWindowExW(params.ExStyle, params.WinClassName.c_str(), params.Caption.c_str(),
                    params.Style & ~static_cast<DWORD>(WS_VISIBLE), params.X, params.Y,
                    params.Width, params.Height, params.WndParent, nullptr,
                    GetModuleHandleW(nullptr), this);
    if (handle_ == nullptr) {
        throw std::runtime_error("Cannot create a window");
    }
    if (params.ClassStyle & CS_OWNDC) {
        canvas_.SetHandle(GetDC(handle_));  // the window's own DC: valid for its lifetime
    }
    FormCreate();
}

LRESULT CALLBACK TForm::StaticWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    TForm* form = nullptr;
    if (message == WM_NCCREATE) {
        form = static_cast<TForm*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        form->handle_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
    } else {
        form = reinterpret_cast<TForm*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    }
    if (form == nullptr) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    if (message == WM_NCDESTROY) {
        // Destroyed from outside (a preview host going away takes its children along):
        // the DC goes back while the window still exists.
        if (HDC dc = form->canvas_.Handle()) {
            form->canvas_.SetHandle(nullptr);
            ReleaseDC(window, dc);
        }
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        form->handle_ = nullptr;
        return DefWindowProcW(window, message, wParam, lParam);
    }
    // No exception may cross the system's code on its way back to the loop; the
    // application's error report shows it here and the program goes on.
    try {
        return form->WndProc(message, wParam, lParam);
    } catch (const std::exception& error) {
        Application.HandleException(error);
    }
    return 0;
}

LRESULT TForm::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_ACTIVATE:
            if (LOWORD(wParam) != WA_INACTIVE) {
                FormActivate();
            }
            break;
        case WM_CLOSE:
            Close();
            return 0;
        case WM_KEYDOWN:
            FormKeyDown(static_cast<WORD>(wParam));
            return 0;
        case WM_SYSKEYDOWN:
            FormKeyDown(static_cast<WORD>(wParam));
            break;  // Alt+F4 and menu keys still reach the system
        case WM_LBUTTONDOWN:
            FormMouseDown(0, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
            return 0;
        case WM_RBUTTONDOWN:
            FormMouseDown(1, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
            return 0;
        case WM_MBUTTONDOWN:
            FormMouseDown(2, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
            return 0;
        case WM_XBUTTONDOWN:
            FormMouseDown(3, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
            return TRUE;
        case WM_MOUSEMOVE:
            FormMouseMove(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
            return 0;
        case WM_ERASEBKGND: {
            RECT client{};
            GetClientRect(handle_, &client);
            HBRUSH brush = CreateSolidBrush(ResolveColour(colour_));
            FillRect(reinterpret_cast<HDC>(wParam), &client, brush);
            DeleteObject(brush);
            return 1;
        }
        case WM_COMMAND:
            if (OnCommand(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam))) {
                return 0;
            }
            break;
        case WM_NOTIFY: {
            LRESULT result = 0;
            if (OnNotify(*reinterpret_cast<NMHDR*>(lParam), result)) {
                return result;
            }
            break;
        }
        default:
            break;
    }
    return DefWindowProcW(handle_, message, wParam, lParam);
}

void TForm::Show() {
    ShowWindow(handle_, SW_SHOWNORMAL);
    SetForegroundWindow(handle_);
}

void TForm::Hide() {
    ShowWindow(handle_, SW_HIDE);
}

bool TForm::Visible() const {
    return handle_ != nullptr && IsWindowVisible(handle_);
}

void TForm::Close() {
    if (modal_) {
        ModalResult = mrCancel;  // the modal loop runs the close events
        return;
    }
    bool canClose = true;
    FormCloseQuery(canClose);
    if (!canClose) {
        return;
    }
    TCloseAction action = caHide;
    FormClose(action);
    if (action == caNone) {
        return;
    }
    if (Application.MainForm == this) {
        Application.Terminate();
    } else {
        Hide();
    }
}

void TForm::CloseModal() {
    bool canClose = true;
    FormCloseQuery(canClose);
    TCloseAction action = caNone;
    if (canClose) {
        action = caHide;
        FormClose(action);
    }
    if (action == caNone) {
        ModalResult = mrNone;
    }
}

int TForm::ShowModal() {
    HWND previous = GetActiveWindow();
    std::vector<HWND> disabled;
    EnumThreadWindows(GetCurrentThreadId(), &CollectEnabledWindow,
                      reinterpret_cast<LPARAM>(&disabled));
    std::erase(disabled, handle_);
    for (HWND window : disabled) {
        EnableWindow(window, FALSE);
    }
    modal_ = true;
    ModalResult = mrNone;
    Show();
    while (true) {
        Application.HandleMessage();
        if (Application.Terminated()) {
            ModalResult = mrCancel;
        } else if (ModalResult != mrNone) {
            CloseModal();
        }
        if (ModalResult != mrNone) {
            break;
        }
    }
    // Enable the others before hiding, so that activation returns to our own window.
    for (HWND window : disabled) {
        EnableWindow(window, TRUE);
    }
    Hide();
    modal_ = false;
    if (previous != nullptr && IsWindow(previous)) {
        SetActiveWindow(previous);
    }
    return ModalResult;
}

void TForm::SetBounds(int left, int top, int width, int height) {
    SetWindowPos(handle_, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void TForm::Update() {
    UpdateWindow(handle_);
}

void TForm::SetCaption(const std::string& caption) {
    SetWindowTextW(handle_, Utf8ToWide(caption).c_str());
}

void TForm::SetColor(TColor colour) {
    if (colour != colour_) {
        colour_ = colour;
        InvalidateRect(handle_, nullptr, TRUE);
    }
}

int TForm::ClientWidth() const {
    RECT client{};
    GetClientRect(handle_, &client);
    return client.right - client.left;
}

int TForm::ClientHeight() const {
    RECT client{};
    GetClientRect(handle_, &client);
    return client.bottom - client.top;
}

}  // namespace vg::win32
