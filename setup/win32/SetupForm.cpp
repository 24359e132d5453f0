#include "setup/win32/SetupForm.h"

#include <commctrl.h>
#include <commdlg.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "config/Globals.h"
#include "config/SettingsFile.h"
#include "platform/win32/Application.h"
#include "platform/win32/GdiCanvas.h"
#include "platform/win32/SystemServices.h"
#include "platform/win32/Text.h"
#include "setup/CaptionTable.h"

namespace vg::win32 {

namespace {

constexpr wchar_t PageClassName[] = L"VindelgangSetupPage";
constexpr UINT MsgFirstActivation = WM_APP + 1;
constexpr int ControlIdBase = 100;
constexpr UINT_PTR SpinEditSubclassId = 1;

std::wstring WindowText(HWND window) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

// Enter and Esc reach the form as IDOK and IDCANCEL; the other controls get ids of their own.
int ControlIdOf(TControlId control) {
    switch (control) {
        case OKButton:
            return IDOK;
        case AnnullerButton:
            return IDCANCEL;
        default:
            return ControlIdBase + control;
    }
}

std::optional<TControlId> ControlOfId(int id) {
    if (id == IDOK) {
        return OKButton;
    }
    if (id == IDCANCEL) {
        return AnnullerButton;
    }
    if (id >= ControlIdBase && id < ControlIdBase + ControlCount) {
        return static_cast<TControlId>(id - ControlIdBase);
    }
    return std::nullopt;
}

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

TSetupForm* FormOf(HWND window) {
    return reinterpret_cast<TSetupForm*>(GetWindowLongPtrW(window, GWLP_USERDATA));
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

}  // namespace

TSetupForm* SetupForm = nullptr;

TSetupForm::TSetupForm(SetupFormHooks hooks) : hooks_(std::move(hooks)), dialog_(*this, *this) {
    INITCOMMONCONTROLSEX icc{
        sizeof icc, ICC_TAB_CLASSES | ICC_UPDOWN_CLASS | ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&icc);
    RegisterPageClass(GetModuleHandleW(nullptr));
    dpi_ = DpiAt(POINT{GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2});
    faceBrush_ = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    for (auto& c : customColours_) {
        c = RGB(255, 255, 255);
    }
}

TSetupForm::~TSetupForm() {
    // The controls go before the fonts and brush they use.
    if (Handle()) {
        DestroyWindow(Handle());
    }
    DeleteObject(font_);
    DeleteObject(titleFont_);
    DeleteObject(faceBrush_);
}

int TSetupForm::Scale(int value) const {
    return MulDiv(value, dpi_, 96);
}

void TSetupForm::CreateParams(TCreateParams& params) {
    TForm::CreateParams(params);
    // A fixed dialog frame with only the close box, centred, owned by ParentWindow
    // when the system named one.
    params.Style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    params.ExStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
    RECT frame{0, 0, Scale(FormClientWidth), Scale(FormClientHeight)};
    AdjustWindowRectEx(&frame, params.Style, FALSE, params.ExStyle);
    params.Width = frame.right - frame.left;
    params.Height = frame.bottom - frame.top;
    params.X = (GetSystemMetrics(SM_CXSCREEN) - params.Width) / 2;
    params.Y = (GetSystemMetrics(SM_CYSCREEN) - params.Height) / 2;
    if (ParentWindow != 0) {
        params.WndParent = reinterpret_cast<HWND>(ParentWindow);
    }
}

void TSetupForm::FormCreate() {
    Application.SetTitle("Vindelgang");
    CreateFonts();
    CreateControls();
    dialog_.FormCreate();
    Application.MakeToolWindow();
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
                SendMessageW(window, TBM_SETTHUMBLENGTH, Scale(TrackBarThumbLength), 0);
                break;
            default:
                break;
        }
    }
    DeleteObject(oldFont);
    DeleteObject(oldTitleFont);
    InvalidateRect(Handle(), nullptr, TRUE);
}

// The first activation's work runs once the window is shown, outside the activation
// itself, so that an error report has a shown window to stand over.
void TSetupForm::FormActivate() {
    if (dialog_.FirstActivation()) {
        PostMessageW(Handle(), MsgFirstActivation, 0, 0);
    }
}

void TSetupForm::FormClose(TCloseAction&) {
    dialog_.FormClose();
}

bool TSetupForm::OnCommand(WORD id, WORD code, HWND) {
    Command(id, code);
    return true;
}

bool TSetupForm::OnNotify(NMHDR& header, LRESULT& result) {
    return HandleControlMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&header), result);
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
            SendMessageW(parent, TCM_INSERTITEMW, index, reinterpret_cast<LPARAM>(&item));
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
            SendMessageW(upDown, UDM_SETRANGE32, control.Min, control.Max);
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
            SendMessageW(window, TBM_SETTHUMBLENGTH, Scale(TrackBarThumbLength), 0);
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
    SendMessageW(windows_[SetupPageControl], TCM_SETCURSEL, page, 0);
    for (int i = 0; i < 3; ++i) {
        ShowWindow(windows_[Options1TabSheet + i], i == page ? SW_SHOW : SW_HIDE);
    }
}

bool TSetupForm::PreTranslateMessage(MSG& msg) {
    HWND form = Handle();
    // Ctrl+Tab and Ctrl+Shift+Tab turn the pages, as in the system's property sheets.
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_TAB && (GetKeyState(VK_CONTROL) < 0) &&
        IsChild(form, msg.hwnd)) {
        const int current =
            static_cast<int>(SendMessageW(windows_[SetupPageControl], TCM_GETCURSEL, 0, 0));
        const int step = GetKeyState(VK_SHIFT) < 0 ? 2 : 1;
        ShowPage((current + step) % 3);
        SetFocus(windows_[SetupPageControl]);
        return true;
    }
    // Tab and Shift+Tab follow the dialog's tab order: the page control, the shown
    // page's controls, then the buttons below.
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_TAB && GetKeyState(VK_CONTROL) >= 0 &&
        GetKeyState(VK_MENU) >= 0 && IsChild(form, msg.hwnd)) {
        FocusNext(GetKeyState(VK_SHIFT) < 0 ? -1 : 1);
        return true;
    }
    // Enter presses the push button that has the focus, and OK anywhere else; Esc presses
    // Annuller. The dialog manager would take its default button instead, which follows the
    // focus only when the manager moves it itself, and this dialog moves the focus on its own
    // (above). An open drop-down list keeps both keys: they close the list.
    if (msg.message == WM_KEYDOWN && (msg.wParam == VK_RETURN || msg.wParam == VK_ESCAPE) &&
        (msg.hwnd == form || IsChild(form, msg.hwnd)) &&
        SendMessageW(msg.hwnd, CB_GETDROPPEDSTATE, 0, 0) == 0) {
        PressButton(msg.wParam == VK_ESCAPE ? AnnullerButton : EnterButton(msg.hwnd));
        return true;
    }
    return IsDialogMessageW(form, &msg) != FALSE;
}

TControlId TSetupForm::EnterButton(HWND focus) const {
    const auto control = ControlOfId(GetDlgCtrlID(focus));
    return control && focus == windows_[*control] && ControlOf(*control).Kind == TControlKind::Button
               ? *control
               : OKButton;
}

void TSetupForm::PressButton(TControlId button) {
    Command(ControlIdOf(button), BN_CLICKED);
}

// The button that Enter presses looks like the default one: the focused push button, or OK.
void TSetupForm::ShowDefaultButton(HWND focus) {
    const TControlId pressed = EnterButton(focus);
    for (const TControlSpec& control : ControlTable) {
        if (control.Kind == TControlKind::Button && windows_[control.Id] != nullptr) {
            SendMessageW(windows_[control.Id], BM_SETSTYLE,
                         control.Id == pressed ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
        }
    }
}

// Depth first through the containers, each container's controls in table order (which
// is their tab order): the page control, the shown page's controls, the buttons below.
void TSetupForm::AddTabStops(TControlId container, std::vector<HWND>& stops) const {
    for (const TControlSpec& control : ControlTable) {
        if (control.Container != container) {
            continue;
        }
        HWND window = windows_[control.Id];
        switch (control.Kind) {
            case TControlKind::PageControl:
            case TControlKind::Button:
            case TControlKind::CheckBox:
            case TControlKind::SpinEdit:
            case TControlKind::TrackBar:
            case TControlKind::ComboBox:
                if (IsWindowVisible(window) && IsWindowEnabled(window)) {
                    stops.push_back(window);
                }
                break;
            default:
                break;
        }
        if (control.Kind == TControlKind::PageControl || control.Kind == TControlKind::TabSheet ||
            control.Kind == TControlKind::GroupBox) {
            AddTabStops(control.Id, stops);
        }
    }
}

std::vector<HWND> TSetupForm::TabStops() const {
    std::vector<HWND> stops;
    AddTabStops(TheForm, stops);
    return stops;
}

void TSetupForm::FocusNext(int step) {
    const std::vector<HWND> stops = TabStops();
    if (stops.empty()) {
        return;
    }
    HWND focus = GetFocus();
    std::ptrdiff_t index = -1;
    for (std::size_t i = 0; i < stops.size(); ++i) {
        if (stops[i] == focus || IsChild(stops[i], focus)) {
            index = static_cast<std::ptrdiff_t>(i);
        }
    }
    const auto n = static_cast<std::ptrdiff_t>(stops.size());
    const std::ptrdiff_t next = index < 0 ? (step > 0 ? 0 : n - 1) : ((index + step) % n + n) % n;
    FocusControl(stops[static_cast<std::size_t>(next)]);
}

void TSetupForm::FocusControl(HWND control) {
    SetFocus(control);
    ShowDefaultButton(control);
    wchar_t className[16] = {};
    GetClassNameW(control, className, 16);
    if (lstrcmpiW(className, L"Edit") == 0) {
        SendMessageW(control, EM_SETSEL, 0, -1);
    }
}

LRESULT CALLBACK TSetupForm::PageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (TSetupForm* form = FormOf(window)) {
        LRESULT result = 0;
        if (form->HandleControlMessage(message, wParam, lParam, result)) {
            return result;
        }
    }
    return DefWindowProcW(window, message, wParam, lParam);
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

LRESULT TSetupForm::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
    HWND window = Handle();
    LRESULT result = 0;
    if (HandleControlMessage(message, wParam, lParam, result)) {
        return result;
    }
    switch (message) {
        case WM_ACTIVATE:
            if (LOWORD(wParam) != WA_INACTIVE) {
                FormActivate();
                if (!IsChild(window, GetFocus())) {
                    if (lastFocus_ && IsWindowVisible(lastFocus_)) {
                        SetFocus(lastFocus_);
                    } else {
                        FocusNext(1);
                    }
                }
                return 0;
            }
            if (HWND focus = GetFocus(); IsChild(window, focus)) {
                lastFocus_ = focus;
            }
            break;
        case MsgFirstActivation:
            Guarded([this] { dialog_.FormActivate(); });
            return 0;
        case DM_GETDEFID:
            return MAKELRESULT(ControlIdOf(EnterButton(GetFocus())), DC_HASDEFID);
        case WM_SYSCOMMAND:
            // The system sends its screen-saver request straight to the window, so the
            // filter is applied here as well as in the message loop.
            if (filterInstalled_ && SetupAppMessage(message, wParam)) {
                return 0;
            }
            break;
        case WM_CLOSE:
            // The close box does what Annuller does.
            Guarded([this] { dialog_.AnnullerButtonClick(); });
            return 0;
        case WM_DPICHANGED:
            ApplyDpi(HIWORD(wParam), reinterpret_cast<const RECT*>(lParam));
            return 0;
        default:
            break;
    }
    return TForm::WndProc(message, wParam, lParam);
}

bool TSetupForm::HandleControlMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (message) {
        case WM_COMMAND:
            Command(LOWORD(wParam), HIWORD(wParam));
            result = 0;
            return true;
        case WM_NOTIFY: {
            const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
            if (header->hwndFrom == windows_[SetupPageControl] && header->code == TCN_SELCHANGE) {
                ShowPage(static_cast<int>(SendMessageW(header->hwndFrom, TCM_GETCURSEL, 0, 0)));
                result = 0;
                return true;
            }
            return false;
        }
        case WM_DRAWITEM:
            DrawSwatch(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
            result = TRUE;
            return true;
        case WM_CTLCOLORSTATIC: {
            HDC dc = reinterpret_cast<HDC>(wParam);
            HWND control = reinterpret_cast<HWND>(lParam);
            const auto id = ControlOfId(GetDlgCtrlID(control));
            SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
            SetTextColor(dc, (id && (ControlOf(*id).Flags & cfTitleFont))
                                 ? RGB(0, 0, 255)
                                 : GetSysColor(COLOR_BTNTEXT));
            result = reinterpret_cast<LRESULT>(faceBrush_);
            return true;
        }
        default:
            return false;
    }
}

void TSetupForm::Command(int id, int code) {
    const auto control = ControlOfId(id);
    if (!control) {
        return;
    }
    switch (ControlOf(*control).Kind) {
        case TControlKind::Button:
        case TControlKind::CheckBox:
            if (code == BN_CLICKED) {
                Guarded([this, c = *control] { dialog_.Click(c); });
            }
            break;
        case TControlKind::SpinEdit:
            if (code == EN_KILLFOCUS) {
                Guarded([this, c = *control] { dialog_.SpinEditExit(c); });
            }
            break;
        case TControlKind::ComboBox:
            if (code == CBN_SELCHANGE && *control == SprogComboBox) {
                Guarded([this] { dialog_.SprogComboBoxChange(); });
            }
            break;
        default:
            break;
    }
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

void TSetupForm::Guarded(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& error) {
        Application.HandleException(error);
    }
}

// SetupView.

void TSetupForm::SetFormCaption(std::string_view text) {
    SetWindowTextW(Handle(), Utf8ToWide(text).c_str());
}

void TSetupForm::SetCaption(TControlId control, std::string_view text) {
    std::wstring wide = Utf8ToWide(text);
    if (ControlOf(control).Kind == TControlKind::TabSheet) {
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = wide.data();
        SendMessageW(windows_[SetupPageControl], TCM_SETITEMW, control - Options1TabSheet,
                     reinterpret_cast<LPARAM>(&item));
        // Shorter tabs leave the old ones' pixels behind unless the whole strip repaints.
        InvalidateRect(windows_[SetupPageControl], nullptr, TRUE);
        return;
    }
    SetWindowTextW(windows_[control], wide.c_str());
    if (ControlOf(control).Kind == TControlKind::Label) {
        FitLabel(control);
    }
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

void TSetupForm::SetChecked(TControlId control, bool checked) {
    SendMessageW(windows_[control], BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

bool TSetupForm::Checked(TControlId control) {
    return SendMessageW(windows_[control], BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void TSetupForm::SetPosition(TControlId control, std::int32_t value) {
    if (ControlOf(control).Kind == TControlKind::SpinEdit) {
        SendMessageW(upDowns_[control], UDM_SETPOS32, 0, value);
        SetWindowTextW(windows_[control], std::to_wstring(value).c_str());
    } else {
        SendMessageW(windows_[control], TBM_SETPOS, TRUE, value);
    }
}

std::int32_t TSetupForm::Position(TControlId control) {
    return static_cast<std::int32_t>(SendMessageW(windows_[control], TBM_GETPOS, 0, 0));
}

std::string TSetupForm::Text(TControlId control) {
    if (ControlOf(control).Kind == TControlKind::ComboBox) {
        const LRESULT item = SendMessageW(windows_[control], CB_GETCURSEL, 0, 0);
        if (item < 0) {
            return {};
        }
        std::wstring text(
            static_cast<std::size_t>(SendMessageW(windows_[control], CB_GETLBTEXTLEN, item, 0)) + 1,
            L'\0');
        text.resize(static_cast<std::size_t>(SendMessageW(windows_[control], CB_GETLBTEXT, item,
                                                          reinterpret_cast<LPARAM>(text.data()))));
        return WideToUtf8(text);
    }
    return WideToUtf8(WindowText(windows_[control]));
}

void TSetupForm::SetSwatchColour(TControlId control, TColor colour) {
    swatchColours_[control] = colour;
    InvalidateRect(windows_[control], nullptr, TRUE);
}

TColor TSetupForm::SwatchColour(TControlId control) {
    return swatchColours_[control];
}

void TSetupForm::SelectItem(TControlId control, int index) {
    SendMessageW(windows_[control], CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

int TSetupForm::SelectedItem(TControlId control) {
    return static_cast<int>(SendMessageW(windows_[control], CB_GETCURSEL, 0, 0));
}

void TSetupForm::SetItems(TControlId control, const std::vector<std::string_view>& items) {
    HWND box = windows_[control];
    const LRESULT selected = SendMessageW(box, CB_GETCURSEL, 0, 0);
    SendMessageW(box, CB_RESETCONTENT, 0, 0);
    for (std::string_view item : items) {
        SendMessageW(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Utf8ToWide(item).c_str()));
    }
    SendMessageW(box, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
}

void TSetupForm::CloseForm() {
    Close();
}

void TSetupForm::FocusForm() {
    SetForegroundWindow(Handle());
    SetActiveWindow(Handle());
    if (lastFocus_ && IsWindowVisible(lastFocus_)) {
        SetFocus(lastFocus_);
    }
}

// SetupServices.

void TSetupForm::ReadSettings() {
    vg::ReadSettings();
}

void TSetupForm::WriteSettings() {
    vg::WriteSettings();
}

void TSetupForm::InstallMessageFilter() {
    filterInstalled_ = true;
    Application.OnMessage = [](MSG& message, bool& handled) {
        if (SetupAppMessage(message.message, message.wParam)) {
            handled = true;
        }
    };
}

void TSetupForm::RemoveMessageFilter() {
    filterInstalled_ = false;
    Application.OnMessage = nullptr;
}

void TSetupForm::EnableWindow(std::intptr_t window, bool enable) {
    ::EnableWindow(reinterpret_cast<HWND>(window), enable ? TRUE : FALSE);
}

void TSetupForm::RunFullScreenTest() {
    if (hooks_.runFullScreenTest) {
        hooks_.runFullScreenTest();
    }
}

std::optional<TColor> TSetupForm::ChooseColour(TColor presetRgb) {
    CHOOSECOLORA cc{};
    cc.lStructSize = sizeof cc;
    cc.hwndOwner = Handle();
    cc.rgbResult = static_cast<COLORREF>(presetRgb) & 0x00FFFFFF;
    cc.lpCustColors = customColours_;
    cc.Flags = CC_RGBINIT | CC_ANYCOLOR;
    if (!ChooseColorA(&cc)) {
        return std::nullopt;
    }
    return static_cast<TColor>(cc.rgbResult & 0x00FFFFFF);
}

TColor TSetupForm::ResolveColour(TColor colour) {
    if (IsSystemColour(colour)) {
        return static_cast<TColor>(GetSysColor(SystemColourIndex(colour)) & 0x00FFFFFF);
    }
    return colour;
}

}  // namespace vg::win32
