// The setup form's controls: made from the control table, placed at the 96-dpi layout
// scaled to the monitor's DPI, and placed again when the DPI changes.
#include "setup/win32/SetupForm.h"

#include <commctrl.h>

#include <cstring>
#include <vector>

#include "platform/win32/GdiCanvas.h"
#include "platform/win32/SystemServices.h"
#include "platform/win32/Text.h"
#include "setup/CaptionTable.h"
#include "setup/win32/SetupFormParts.h"

namespace vg::win32 {

void RegisterPageClass(HINSTANCE instance) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    if (GetClassInfoExW(instance, PageClassName, &wc)) {
        return;
    }
    wc = WNDCLASSEXW{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = PageClassName;
    RegisterClassExW(&wc);
}

// The DPI of the monitor at a point (the dialog opens centred on the primary monitor). Per-
// monitor DPI is asked of the system only where it has it (Windows 8.1 and later); elsewhere
// the system's DPI holds for every monitor.
int DpiAt(POINT point) {
    int dpi = 0;
    if (HMODULE shcore = LoadSystemLibrary("shcore.dll")) {
        using GetDpiForMonitorFn = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
        const auto getDpi = reinterpret_cast<GetDpiForMonitorFn>(
            reinterpret_cast<void*>(GetProcAddress(shcore, "GetDpiForMonitor")));
        UINT x = 0;
        UINT y = 0;
        constexpr int EffectiveDpi = 0;  // MDT_EFFECTIVE_DPI
        if (getDpi != nullptr && SUCCEEDED(getDpi(MonitorFromPoint(point, MONITOR_DEFAULTTOPRIMARY),
                                                  EffectiveDpi, &x, &y))) {
            dpi = static_cast<int>(y);
        }
        FreeLibrary(shcore);
    }
    if (dpi <= 0) {
        HDC screen = GetDC(nullptr);
        dpi = GetDeviceCaps(screen, LOGPIXELSY);
        ReleaseDC(nullptr, screen);
    }
    return dpi;
}

int TSetupForm::Scale(int value) const {
    return MulDiv(value, dpi_, 96);
}

// The two fonts at the current DPI; the old ones go once nothing uses them any more.
void TSetupForm::CreateFonts() {
    LOGFONTW lf{};
    lf.lfHeight = Scale(FormFontHeight);
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    wcscpy(lf.lfFaceName, Utf8ToWide(FormFontName).c_str());
    font_ = CreateFontIndirectW(&lf);
    lf.lfHeight = Scale(TitleFontHeight);
    lf.lfWeight = FW_BOLD;
    wcscpy(lf.lfFaceName, Utf8ToWide(TitleFontName).c_str());
    titleFont_ = CreateFontIndirectW(&lf);
}

// The dialog moved to a monitor of another DPI (or that monitor's scale changed): the
// 96-dpi layout is scaled anew, every control placed and its font replaced, and the form
// takes the rectangle the system suggests.
void TSetupForm::ApplyDpi(int dpi, const RECT* suggested) {
    dpi_ = dpi;
    HFONT oldFont = font_;
    HFONT oldTitleFont = titleFont_;
    CreateFonts();
    if (suggested != nullptr) {
        SetWindowPos(Handle(), nullptr, suggested->left, suggested->top,
                     suggested->right - suggested->left, suggested->bottom - suggested->top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // The table lists every container before its controls, so each is placed in a parent
    // that already has its new size.
    for (const TControlSpec& control : ControlTable) {
        HWND window = windows_[control.Id];
        if (window == nullptr) {
            continue;
        }
        if (control.Kind == TControlKind::TabSheet) {
            HWND pages = windows_[control.Container];
            RECT page;
            GetClientRect(pages, &page);
            SendMessageW(pages, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&page));
            SetWindowPos(window, nullptr, page.left, page.top, page.right - page.left,
                         page.bottom - page.top, SWP_NOZORDER | SWP_NOACTIVATE);
            continue;
        }
        SendMessageW(window, WM_SETFONT,
                     reinterpret_cast<WPARAM>((control.Flags & cfTitleFont) ? titleFont_ : font_),
                     TRUE);
        const RECT r = PlaceOnParent(control);
        const int height = control.Kind == TControlKind::ComboBox ? Scale(120) : r.bottom - r.top;
        SetWindowPos(window, nullptr, r.left, r.top, r.right - r.left, height,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        switch (control.Kind) {
            case TControlKind::Label:
                FitLabel(control.Id);
                break;
            case TControlKind::SpinEdit:
                // Setting the buddy again places the arrows beside the field's new place.
                SendMessageW(upDowns_[control.Id], UDM_SETBUDDY, reinterpret_cast<WPARAM>(window),
                             0);
                break;
            case TControlKind::TrackBar:
                SendMessageW(window, TBM_SETTHUMBLENGTH,
                             static_cast<WPARAM>(Scale(TrackBarThumbLength)), 0);
                break;
            default:
                break;
        }
    }
    DeleteObject(oldFont);
    DeleteObject(oldTitleFont);
    InvalidateRect(Handle(), nullptr, TRUE);
}

HWND TSetupForm::ParentOf(const TControlSpec& control) const {
    TControlId container = control.Container;
    while (container != TheForm && ControlOf(container).Kind == TControlKind::GroupBox) {
        container = ControlOf(container).Container;
    }
    return container == TheForm ? Handle() : windows_[container];
}

// Group boxes are drawn frames, not windows that hold controls: their controls sit on
// the page beside them, offset by the group box's place.
RECT TSetupForm::PlaceOnParent(const TControlSpec& control) const {
    int left = control.Left;
    int top = control.Top;
    for (TControlId c = control.Container;
         c != TheForm && ControlOf(c).Kind == TControlKind::GroupBox; c = ControlOf(c).Container) {
        left += ControlOf(c).Left;
        top += ControlOf(c).Top;
    }
    return RECT{Scale(left), Scale(top), Scale(left + control.Width), Scale(top + control.Height)};
}

void TSetupForm::CreateControls() {
    // Creation order is tab order: every container comes before its controls, and
    // ControlTable lists each container's controls in tab order.
    for (const TControlSpec& control : ControlTable) {
        CreateControl(control);
    }
    ShowPage(0);
}

void TSetupForm::CreateControl(const TControlSpec& control) {
    HWND parent = ParentOf(control);
    const RECT r = PlaceOnParent(control);
    const std::wstring caption = Utf8ToWide(control.Caption);
    const HMENU id = reinterpret_cast<HMENU>(static_cast<INT_PTR>(ControlIdOf(control.Id)));
    const DWORD child = WS_CHILD | WS_VISIBLE;
    const wchar_t* className = L"STATIC";
    DWORD style = child;
    DWORD exStyle = 0;
    int height = r.bottom - r.top;

    switch (control.Kind) {
        case TControlKind::PageControl:
            className = WC_TABCONTROLW;
            style |= WS_TABSTOP | WS_GROUP | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
            exStyle = WS_EX_CONTROLPARENT;
            break;
        case TControlKind::TabSheet: {
            TCITEMW item{};
            item.mask = TCIF_TEXT;
            std::wstring text = caption;
            item.pszText = text.data();
            const int index = control.Id - Options1TabSheet;
            SendMessageW(parent, TCM_INSERTITEMW, static_cast<WPARAM>(index),
                         reinterpret_cast<LPARAM>(&item));
            SendMessageW(parent, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
            RECT page;
            GetClientRect(parent, &page);
            SendMessageW(parent, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&page));
            HWND sheet =
                CreateWindowExW(WS_EX_CONTROLPARENT, PageClassName, L"", WS_CHILD | WS_CLIPSIBLINGS,
                                page.left, page.top, page.right - page.left, page.bottom - page.top,
                                parent, id, GetModuleHandleW(nullptr), nullptr);
            SetWindowLongPtrW(sheet, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
            SetWindowLongPtrW(sheet, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&PageProc));
            windows_[control.Id] = sheet;
            return;
        }
        case TControlKind::GroupBox:
            className = L"BUTTON";
            style |= BS_GROUPBOX | WS_GROUP;
            break;
        case TControlKind::Label:
            style |= (control.Flags & cfRightAligned) ? SS_RIGHT : SS_LEFT;
            break;
        case TControlKind::Button:
            className = L"BUTTON";
            style |= WS_TABSTOP | WS_GROUP |
                     ((control.Flags & cfDefault) ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
            break;
        case TControlKind::CheckBox:
            className = L"BUTTON";
            style |= WS_TABSTOP | WS_GROUP | BS_AUTOCHECKBOX;
            break;
        case TControlKind::ColourSwatch:
            style |= SS_OWNERDRAW;
            swatchColours_[control.Id] = control.Value;
            break;
        case TControlKind::SpinEdit:
            className = L"EDIT";
            style |= WS_TABSTOP | WS_GROUP | ES_LEFT | ES_AUTOHSCROLL;
            exStyle = WS_EX_CLIENTEDGE;
            break;
        case TControlKind::TrackBar:
            className = TRACKBAR_CLASSW;
            style |=
                WS_TABSTOP | WS_GROUP | TBS_HORZ | TBS_AUTOTICKS | TBS_BOTTOM | TBS_FIXEDLENGTH;
            break;
        case TControlKind::ComboBox:
            className = WC_COMBOBOXW;
            style |= WS_TABSTOP | WS_GROUP | WS_VSCROLL | CBS_DROPDOWNLIST;
            height = Scale(120);  // room for the dropped-down list
            break;
    }

    HWND window =
        CreateWindowExW(exStyle, className, caption.c_str(), style, r.left, r.top, r.right - r.left,
                        height, parent, id, GetModuleHandleW(nullptr), nullptr);
    windows_[control.Id] = window;
    SendMessageW(window, WM_SETFONT,
                 reinterpret_cast<WPARAM>((control.Flags & cfTitleFont) ? titleFont_ : font_),
                 FALSE);

    switch (control.Kind) {
        case TControlKind::Label:
            FitLabel(control.Id);
            break;
        case TControlKind::CheckBox:
            SendMessageW(window, BM_SETCHECK, control.Value ? BST_CHECKED : BST_UNCHECKED, 0);
            break;
        case TControlKind::SpinEdit: {
            HWND upDown = CreateWindowExW(
                0, UPDOWN_CLASSW, L"",
                child | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS | UDS_NOTHOUSANDS, 0, 0, 0,
                0, parent, nullptr, GetModuleHandleW(nullptr), nullptr);
            upDowns_[control.Id] = upDown;
            SendMessageW(upDown, UDM_SETBUDDY, reinterpret_cast<WPARAM>(window), 0);
            SendMessageW(upDown, UDM_SETRANGE32, static_cast<WPARAM>(control.Min), control.Max);
            SendMessageW(upDown, UDM_SETPOS32, 0, control.Value);
            SetWindowSubclass(window, &SpinEditProc, SpinEditSubclassId,
                              reinterpret_cast<DWORD_PTR>(this));
            break;
        }
        case TControlKind::TrackBar:
            SendMessageW(window, TBM_SETRANGEMIN, FALSE, control.Min);
            SendMessageW(window, TBM_SETRANGEMAX, FALSE, control.Max);
            SendMessageW(window, TBM_SETTICFREQ, 1, 0);
            SendMessageW(window, TBM_SETPAGESIZE, 0, TrackBarPageSize);
            SendMessageW(window, TBM_SETTHUMBLENGTH,
                             static_cast<WPARAM>(Scale(TrackBarThumbLength)), 0);
            SendMessageW(window, TBM_SETPOS, TRUE, control.Value);
            break;
        case TControlKind::ComboBox:
            // The designed (Danish) items until the dialog applies a language.
            SetItems(control.Id, ComboBoxItems(control.Id, 1));
            SelectItem(control.Id, control.Value);
            break;
        default:
            break;
    }
}

void TSetupForm::ShowPage(int page) {
    SendMessageW(windows_[SetupPageControl], TCM_SETCURSEL, static_cast<WPARAM>(page), 0);
    for (int i = 0; i < 3; ++i) {
        ShowWindow(windows_[static_cast<std::size_t>(Options1TabSheet + i)],
                   i == page ? SW_SHOW : SW_HIDE);
    }
}

LRESULT CALLBACK TSetupForm::SpinEditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                          UINT_PTR, DWORD_PTR) {
    // Only digits and signs can be typed; control characters (backspace, paste) pass.
    if (message == WM_CHAR && wParam >= 0x20 &&
        (wParam > 0x7F || !IsSpinEditChar(static_cast<char>(wParam)))) {
        MessageBeep(MB_OK);
        return 0;
    }
    return DefSubclassProc(window, message, wParam, lParam);
}

// Labels size themselves to their text: a longer caption of the other language grows
// the label away from its aligned edge instead of being cut off.
void TSetupForm::FitLabel(TControlId control) {
    HWND label = windows_[control];
    HDC dc = GetDC(label);
    HGDIOBJ old =
        SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(label, WM_GETFONT, 0, 0)));
    RECT text{0, 0, 0, 0};
    const std::wstring caption = WindowText(label);
    DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &text,
              DT_CALCRECT | DT_SINGLELINE);
    SelectObject(dc, old);
    ReleaseDC(label, dc);
    const RECT designed = PlaceOnParent(ControlOf(control));
    const int width = std::max<int>(designed.right - designed.left, text.right - text.left);
    const int left =
        (ControlOf(control).Flags & cfRightAligned) ? designed.right - width : designed.left;
    SetWindowPos(label, nullptr, left, designed.top, width, designed.bottom - designed.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(GetParent(label), nullptr, TRUE);
}

void TSetupForm::DrawSwatch(const DRAWITEMSTRUCT& item) {
    const auto id = ControlOfId(static_cast<int>(item.CtlID));
    if (!id) {
        return;
    }
    // A rectangle shape: a one-pixel black border around the colour.
    HBRUSH fill = CreateSolidBrush(static_cast<COLORREF>(ResolveColour(swatchColours_[*id])));
    FillRect(item.hDC, &item.rcItem, fill);
    DeleteObject(fill);
    FrameRect(item.hDC, &item.rcItem, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
}

}  // namespace vg::win32
