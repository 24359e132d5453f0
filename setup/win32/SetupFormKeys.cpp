// The setup form's keyboard: the tab order, the pages turned with Ctrl+Tab, and Enter and
// Esc pressing their buttons, as the system's dialogs do.
#include "setup/win32/SetupForm.h"

#include <commctrl.h>

#include <algorithm>
#include <vector>

#include "setup/win32/SetupFormParts.h"

namespace vg::win32 {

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

// Depth first through the containers, each container's controls in their tab order (TabOrder of
// the control table): the page control, the shown page's controls, the buttons below.
void TSetupForm::AddTabStops(TControlId container, std::vector<HWND>& stops) const {
    std::vector<const TControlSpec*> children;
    for (const TControlSpec& control : ControlTable) {
        if (control.Container == container) {
            children.push_back(&control);
        }
    }
    std::stable_sort(children.begin(), children.end(),
                     [](const TControlSpec* a, const TControlSpec* b) {
                         return a->TabOrder < b->TabOrder;
                     });
    for (const TControlSpec* child : children) {
        const TControlSpec& control = *child;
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

}  // namespace vg::win32
