// The setup dialog's Win32 view: a form of class "Vindelgang" with the controls of
// ControlTable, turning their notifications into calls of TSetupDialog and lending it
// the platform's services.
#pragma once

#include <windows.h>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/win32/Form.h"
#include "setup/SetupDialog.h"

namespace vg::win32 {

// What the setup form needs from the rest of the program.
struct SetupFormHooks {
    // Runs the full-screen window modally (TestButtonClick's steps 4 to 7).
    std::function<void()> runFullScreenTest;
};

class TSetupForm final : public TForm, private SetupView, private SetupServices {
  public:
    explicit TSetupForm(SetupFormHooks hooks);
    ~TSetupForm() override;

  protected:
    void CreateParams(TCreateParams& params) override;
    void FormCreate() override;
    void FormActivate() override;
    void FormClose(TCloseAction& action) override;
    bool OnCommand(WORD id, WORD code, HWND control) override;
    bool OnNotify(NMHDR& header, LRESULT& result) override;
    // Tab, Shift+Tab, Ctrl+Tab, Enter, Esc and the "&" accelerators.
    bool PreTranslateMessage(MSG& msg) override;
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  private:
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
    int SelectedItem(TControlId control) override;
    void SetItems(TControlId control, const std::vector<std::string_view>& items) override;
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

    static LRESULT CALLBACK PageProc(HWND, UINT, WPARAM, LPARAM);
    static LRESULT CALLBACK SpinEditProc(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);

    // Messages that the form and the pages share (their controls' notifications);
    // true with `result` set when handled.
    bool HandleControlMessage(UINT, WPARAM, LPARAM, LRESULT& result);
    void CreateControls();
    void CreateControl(const TControlSpec& control);
    RECT PlaceOnParent(const TControlSpec& control) const;
    HWND ParentOf(const TControlSpec& control) const;
    void ShowPage(int page);
    void Command(int id, int code);
    void DrawSwatch(const DRAWITEMSTRUCT& item);
    void FitLabel(TControlId control);
    void AddTabStops(TControlId container, std::vector<HWND>& stops) const;
    std::vector<HWND> TabStops() const;
    void FocusNext(int step);
    void FocusControl(HWND control);
    // The button Enter presses with the focus on that window: itself when it is a push
    // button, else OK.
    TControlId EnterButton(HWND focus) const;
    void PressButton(TControlId button);
    void ShowDefaultButton(HWND focus);
    int Scale(int value) const;
    void CreateFonts();
    void ApplyDpi(int dpi, const RECT* suggested);
    // Runs a handler; an error goes to the application's error report and the loop
    // goes on (no exception may cross the system's code).
    void Guarded(const std::function<void()>& handler);

    SetupFormHooks hooks_;
    TSetupDialog dialog_;
    HWND lastFocus_ = nullptr;
    std::array<HWND, ControlCount> windows_{};
    std::array<HWND, ControlCount> upDowns_{};
    std::array<TColor, ControlCount> swatchColours_{};
    HFONT font_ = nullptr;
    HFONT titleFont_ = nullptr;
    HBRUSH faceBrush_ = nullptr;
    int dpi_ = 96;
    bool filterInstalled_ = false;
    COLORREF customColours_[16] = {};
};

}  // namespace vg::win32
