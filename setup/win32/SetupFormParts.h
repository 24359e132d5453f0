// What the setup form's parts share (SetupForm.cpp: routing and the view;
// SetupFormControls.cpp: making and placing the controls, DPI; SetupFormKeys.cpp: the
// keyboard): the controls' window ids and the page windows' class.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "setup/ControlLayout.h"

namespace vg::win32 {

class TSetupForm;

constexpr wchar_t PageClassName[] = L"VindelgangSetupPage";
constexpr int ControlIdBase = 100;
constexpr UINT_PTR SpinEditSubclassId = 1;

inline std::wstring WindowText(HWND window) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

// OK and Annuller carry the ids the system gives Enter and Esc (IDOK, IDCANCEL); the other
// controls get ids of their own.
inline int ControlIdOf(TControlId control) {
    switch (control) {
        case OKButton:
            return IDOK;
        case AnnullerButton:
            return IDCANCEL;
        default:
            return ControlIdBase + control;
    }
}

inline std::optional<TControlId> ControlOfId(int id) {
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

inline TSetupForm* FormOf(HWND window) {
    return reinterpret_cast<TSetupForm*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

// Registers the class of the page windows once.
void RegisterPageClass(HINSTANCE instance);
// The DPI of the monitor at a point.
int DpiAt(POINT point);

}  // namespace vg::win32
