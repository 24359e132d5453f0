/*
 * Puts the settings dialog on a Win32 window, with the form passing itself to dialog_ both as view
 * and as services. Control messages sent to the form or to one of its pages meet in
 * HandleControlMessage. Command then picks the dialog handler by the control's kind and runs it
 * under Guarded, so that an exception becomes an error report. The view methods work on the
 * control handles in windows_, so FormCreate makes the controls before it calls the dialog.
 */
#include "setup/win32/SetupForm.h"

#include <commctrl.h>
#include <commdlg.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "config/Globals.h"
#include "config/SettingsFile.h"
#include "platform/win32/Application.h"
#include "platform/win32/GdiCanvas.h"
#include "platform/win32/SystemServices.h"
#include "platform/win32/Text.h"
#include "setup/CaptionTable.h"
#include "setup/win32/SetupFormParts.h"

namespace vg::win32 {

namespace {
constexpr UINT MsgFirstActivation = WM_APP + 1;
}  // namespace

TSetupForm::TSetupForm(SetupFormHooks hooks) : hooks_(std::move(hooks)), dialog_(*this, *this) {
    INITCOMMONCONTROLSEX icc{
        sizeof icc, ICC_TAB_CLASSES | ICC_UPDOWN_CLASS | ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
    // The tab, up-down and track bar window classes have to be registered before a control of
    // theirs can be created.
    InitCommonControlsEx(&icc);
    RegisterPageClass(GetModuleHandleW(nullptr));
    // No window exists yet to ask for its DPI, so it is taken from the middle of the primary
    // screen, where CreateParams centres the form.
    dpi_ = DpiAt(POINT{GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2});
    faceBrush_ = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    // The colour dialog reads and writes this array, so custom colours the user mixes last from
    // one ChooseColour call to the next while the form lives.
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

void TSetupForm::CreateParams(TCreateParams& params) {
    TForm::CreateParams(params);
    // A fixed dialog frame with only the close box, centred, owned by ParentWindow
    // when the system named one.
    params.Style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    params.ExStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
    // The constants give the client area, and AdjustWindowRectEx grows the rectangle outwards from
    // it, so left and top turn negative. With a 3 pixel frame and a 23 pixel caption, 400 by 300
    // becomes (-3, -26, 403, 303), a window of 406 by 329.
    RECT frame{0, 0, Scale(FormClientWidth), Scale(FormClientHeight)};
    AdjustWindowRectEx(&frame, params.Style, FALSE, params.ExStyle);
    params.Width = frame.right - frame.left;
    params.Height = frame.bottom - frame.top;
    params.X = (GetSystemMetrics(SM_CXSCREEN) - params.Width) / 2;
    params.Y = (GetSystemMetrics(SM_CYSCREEN) - params.Height) / 2;
    if (ParentWindow != 0) {
        // For a WS_POPUP window this handle names an owner, not a parent: the form stays above
        // that window but is not clipped to it.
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
    // The control id in wParam can be 0 here, because the WM_NOTIFY branch looks only at the
    // header.
    return HandleControlMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&header), result);
}

// Controls notify their direct parent, which for those on a page is the page window. This passes
// such messages to the form's shared handler; without it, their clicks and colour requests would
// end in DefWindowProcW.
LRESULT CALLBACK TSetupForm::PageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (TSetupForm* form = FormOf(window)) {
        LRESULT result = 0;
        if (form->HandleControlMessage(message, wParam, lParam, result)) {
            return result;
        }
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT TSetupForm::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
    HWND window = Handle();
    LRESULT result = 0;
    if (HandleControlMessage(message, wParam, lParam, result)) {
        return result;
    }
    switch (message) {
        case WM_ACTIVATE:
            // Activation returns 0 without the default handling, which would put the focus on the
            // form itself. Focus already inside the form is left alone. A remembered control on a
            // hidden page counts as not visible, since IsWindowVisible also checks the parents,
            // and FocusNext then finds another.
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
            // On deactivation the focus is still in the form, so this is the moment to remember it
            // for the next activation and for FocusForm.
            if (HWND focus = GetFocus(); IsChild(window, focus)) {
                lastFocus_ = focus;
            }
            break;
        case MsgFirstActivation:
            Guarded([this] { dialog_.FormActivate(); });
            return 0;
        case DM_GETDEFID:
            // The dialog manager asks this when Enter is pressed; the answer depends on the
            // focused control, so it is worked out each time.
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
            // wParam carries the new DPI, and lParam the window rectangle the system suggests for
            // it.
            ApplyDpi(HIWORD(wParam), reinterpret_cast<const RECT*>(lParam));
            return 0;
        default:
            break;
    }
    return TForm::WndProc(message, wParam, lParam);
}

// Returns true when the message is dealt with and result holds the answer; on false, result is
// untouched and the caller goes on with its own handling.
bool TSetupForm::HandleControlMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (message) {
        case WM_COMMAND:
            Command(LOWORD(wParam), HIWORD(wParam));
            result = 0;
            return true;
        case WM_NOTIFY: {
            const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
            // TCN_SELCHANGE comes after the tab has changed, so TCM_GETCURSEL already gives the
            // new page.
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
            // The text background must match the brush, or the text would stand in a box of
            // another colour. The system does not free the returned brush, so one brush serves all
            // requests and has to outlive the controls.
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

// Ids that belong to no control are ignored. A spin edit reports only when it loses the focus, so
// a half-typed number does not reach the dialog. The messages the view methods send to set checks
// and selections raise neither BN_CLICKED nor CBN_SELCHANGE, so setting those from the program
// does not run a handler here.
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

// Catches whatever derives from std::exception, so that it does not travel out through the window
// procedure into the system's code.
void TSetupForm::Guarded(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& error) {
        Application.HandleException(error);
    }
}

void TSetupForm::SetFormCaption(std::string_view text) {
    SetWindowTextW(Handle(), Utf8ToWide(text).c_str());
}

void TSetupForm::SetCaption(TControlId control, std::string_view text) {
    std::wstring wide = Utf8ToWide(text);
    if (ControlOf(control).Kind == TControlKind::TabSheet) {
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = wide.data();
        // The tab's index is the distance from the first sheet's id, so the sheet ids must be
        // consecutive and in tab order: the id two after Options1TabSheet is tab 2, counted from
        // 0.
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

void TSetupForm::SetChecked(TControlId control, bool checked) {
    SendMessageW(windows_[control], BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

bool TSetupForm::Checked(TControlId control) {
    return SendMessageW(windows_[control], BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void TSetupForm::SetPosition(TControlId control, std::int32_t value) {
    if (ControlOf(control).Kind == TControlKind::SpinEdit) {
        // The up-down limits the value to its range, while the text then shows it as given: with
        // an upper limit of 100, 150 leaves the arrows at 100 and the edit reading 150.
        SendMessageW(upDowns_[control], UDM_SETPOS32, 0, value);
        SetWindowTextW(windows_[control], std::to_wstring(value).c_str());
    } else {
        SendMessageW(windows_[control], TBM_SETPOS, TRUE, value);
    }
}

// For track bars only; a spin edit does not know TBM_GETPOS, and its content is read through Text.
std::int32_t TSetupForm::Position(TControlId control) {
    return static_cast<std::int32_t>(SendMessageW(windows_[control], TBM_GETPOS, 0, 0));
}

std::string TSetupForm::Text(TControlId control) {
    if (ControlOf(control).Kind == TControlKind::ComboBox) {
        const LRESULT selected = SendMessageW(windows_[control], CB_GETCURSEL, 0, 0);
        // With nothing selected CB_GETCURSEL gives -1, and the text is empty.
        if (selected < 0) {
            return {};
        }
        const auto item = static_cast<WPARAM>(selected);
        // The extra character is room for the terminating null, which the resize drops again. A
        // five-letter item gets a buffer of 6, CB_GETLBTEXT returns 5, and the string ends up with
        // 5.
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
    // Only marks the swatch for repainting; the drawing follows when its WM_DRAWITEM arrives.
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
    // CB_RESETCONTENT also clears the selection, so the index is saved and set again: item 2 stays
    // item 2 under its new text. A saved -1 leaves nothing selected.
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

void TSetupForm::ReadSettings() {
    // Without vg:: this would call itself; the same holds for WriteSettings and, with its leading
    // ::, EnableWindow.
    vg::ReadSettings();
}

void TSetupForm::WriteSettings() {
    vg::WriteSettings();
}

void TSetupForm::InstallMessageFilter() {
    // The flag switches the check in WndProc and OnMessage the one in the message loop, so the two
    // are set and cleared together.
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
    // An empty hook makes the test do nothing.
    if (hooks_.runFullScreenTest) {
        hooks_.runFullScreenTest();
    }
}

std::optional<TColor> TSetupForm::ChooseColour(TColor presetRgb) {
    CHOOSECOLORA cc{};
    cc.lStructSize = sizeof cc;
    cc.hwndOwner = Handle();
    // A COLORREF has a zero top byte, so only the 24 colour bits are passed: 0x02FF8000 goes in as
    // 0x00FF8000.
    cc.rgbResult = static_cast<COLORREF>(presetRgb) & 0x00FFFFFF;
    cc.lpCustColors = customColours_;
    cc.Flags = CC_RGBINIT | CC_ANYCOLOR;
    // Cancelling and a failure to open the dialog both give nullopt.
    if (!ChooseColorA(&cc)) {
        return std::nullopt;
    }
    return static_cast<TColor>(cc.rgbResult & 0x00FFFFFF);
}

TColor TSetupForm::ResolveColour(TColor colour) {
    if (IsSystemColour(colour)) {
        // System colours are looked up at each call, so a changed colour scheme shows at the next
        // one; other values are returned as they are.
        return static_cast<TColor>(GetSysColor(SystemColourIndex(colour)) & 0x00FFFFFF);
    }
    return colour;
}

}  // namespace vg::win32
