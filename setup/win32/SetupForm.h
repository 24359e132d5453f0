// The setup dialog's Win32 view: a top-level window of class "Vindelgang" with the
// controls of ControlTable, turning their notifications into calls of TSetupDialog
// and lending it the platform's services.
#pragma once

#include <windows.h>

#include <array>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "setup/SetupDialog.h"

namespace vg::win32 {

// What the setup form needs from the rest of the program.
struct SetupFormHooks {
    // Runs the full-screen window modally (TestButtonClick's steps 4 to 7).
    std::function<void()> runFullScreenTest;
    // Shows an error that reached the message loop; by default a message box with the
    // text and a full stop, caption "Vindelgang", error icon.
    std::function<void(const std::exception&)> reportError;
};

class TSetupForm final : public SetupView, public SetupServices {
  public:
    TSetupForm(HINSTANCE instance, SetupFormHooks hooks);
    ~TSetupForm() override;
    TSetupForm(const TSetupForm&) = delete;
    TSetupForm& operator=(const TSetupForm&) = delete;

    // Creates the window (CreateParams, FormCreate) and shows it; the first activation
    // then reads the settings and loads the controls.
    void Show();
    HWND Handle() const { return form_; }
    bool IsOpen() const { return form_ != nullptr; }

    // For the message loop: the dialog's message filter, then the dialog keys (Tab,
    // Enter, Esc, accelerators). True when the message was consumed.
    bool PreTranslateMessage(MSG& msg);

    // SetupView.
    void SetFormCaption(std::string_view text) override;
    void SetCaption(TControlId control, std::string_view text) override;
    void SetChecked(TControlId control, bool checked) override;
    bool Checked(TControlId control) override;
    void SetPosition(TControlId control, std::int32_t value) override;
    std::int32_t Position(TControlId control) override;
    std::string Text(TControlId control) override;
    void SetSwatchColour(TControlId control, TColor colour) override;
    TColor SwatchColour(TControlId control) override;
    void SelectItem(TControlId control, int index) override;
    void CloseForm() override;
    void FocusForm() override;

    // SetupServices.
    void ReadSettings() override;
    void WriteSettings() override;
    void InstallMessageFilter() override;
    void RemoveMessageFilter() override;
    void EnableWindow(std::intptr_t window, bool enable) override;
    void RunFullScreenTest() override;
    std::optional<TColor> ChooseColour(TColor presetRgb) override;
    TColor ResolveColour(TColor colour) override;

  private:
    static LRESULT CALLBACK FormProc(HWND, UINT, WPARAM, LPARAM);
    static LRESULT CALLBACK PageProc(HWND, UINT, WPARAM, LPARAM);
    static LRESULT CALLBACK SpinEditProc(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);

    LRESULT HandleFormMessage(HWND, UINT, WPARAM, LPARAM);
    // Messages that the form and the pages share (their controls' notifications);
    // true with `result` set when handled.
    bool HandleControlMessage(UINT, WPARAM, LPARAM, LRESULT& result);
    void CreateControls();
    void CreateControl(const TControlSpec& spec);
    RECT PlaceOnParent(const TControlSpec& spec) const;
    HWND ParentOf(const TControlSpec& spec) const;
    void ShowPage(int page);
    void Command(int id, int code, HWND control);
    void DrawSwatch(const DRAWITEMSTRUCT& item);
    void FitLabel(TControlId control);
    void AddTabStops(TControlId container, std::vector<HWND>& stops) const;
    std::vector<HWND> TabStops() const;
    void FocusNext(int step);
    void FocusControl(HWND control);
    int Scale(int value) const;
    // Runs a handler; an error goes to the error report and the loop goes on.
    void Guarded(const std::function<void()>& handler);
    void ReportError(const std::exception& error);
    void Destroy();

    HINSTANCE instance_;
    SetupFormHooks hooks_;
    TSetupDialog dialog_;
    HWND form_ = nullptr;
    HWND lastFocus_ = nullptr;
    std::array<HWND, ControlCount> windows_{};
    std::array<HWND, ControlCount> upDowns_{};
    std::array<TColor, ControlCount> swatchColours_{};
    HFONT font_ = nullptr;
    HFONT titleFont_ = nullptr;
    HBRUSH faceBrush_ = nullptr;
    int dpi_ = 96;
    bool filterInstalled_ = false;
    bool closing_ = false;
    COLORREF customColours_[16] = {};
};

// Setup mode: creates the dialog as the main form and runs the message loop until it
// closes. Returns the process's exit code.
int RunSetupForm(HINSTANCE instance, const SetupFormHooks& hooks);

}  // namespace vg::win32
