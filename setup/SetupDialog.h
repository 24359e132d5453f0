// The setup dialog's behaviour, independent of any window system. A view shows the
// controls of ControlTable and turns the user's actions into calls of TSetupDialog;
// the services reach the settings file, the full-screen test and the application.
//
// Failures are not caught here: an error of ReadSettings or WriteSettings leaves the
// handler where it happened and travels on to the application's error report.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/Settings.h"
#include "platform/Colour.h"
#include "setup/SetupControls.h"

namespace vg {

class SetupView {
  public:
    virtual ~SetupView() = default;

    virtual void SetFormCaption(std::string_view text) = 0;
    // Captions of labels, buttons, check boxes, group boxes and tab sheets (UTF-8).
    virtual void SetCaption(TControlId control, std::string_view text) = 0;
    virtual void SetChecked(TControlId control, bool checked) = 0;
    virtual bool Checked(TControlId control) = 0;
    // Numeric fields and sliders; the dialog passes only values within the range.
    virtual void SetPosition(TControlId control, std::int32_t value) = 0;
    // A slider's position.
    virtual std::int32_t Position(TControlId control) = 0;
    // A numeric field's text as it stands, or the combo box's text (the selected
    // item's, empty when none is selected).
    virtual std::string Text(TControlId control) = 0;
    // Swatches keep the colour as given; a system colour is resolved when painted.
    virtual void SetSwatchColour(TControlId control, TColor colour) = 0;
    virtual TColor SwatchColour(TControlId control) = 0;
    // Selects an item of the combo box by index; -1 selects none.
    virtual void SelectItem(TControlId control, int index) = 0;
    // The index of the combo box's selected item; -1 when none is selected.
    virtual int SelectedItem(TControlId control) = 0;
    // Replaces the texts of the combo box's items; the selected index stays.
    virtual void SetItems(TControlId control, const std::vector<std::string_view>& items) = 0;
    virtual void CloseForm() = 0;
    virtual void FocusForm() = 0;
};

class SetupServices {
  public:
    virtual ~SetupServices() = default;

    virtual void ReadSettings() = 0;   // into the record the dialog edits
    virtual void WriteSettings() = 0;  // from that record
    virtual void InstallMessageFilter() = 0;
    virtual void RemoveMessageFilter() = 0;
    virtual void EnableWindow(std::intptr_t window, bool enable) = 0;
    // Creates the full-screen window started as a test, places it at (-1000, -1000)
    // with size 0 x 0, runs it modally until it closes and frees it.
    virtual void RunFullScreenTest() = 0;
    // The colour dialog: opens with presetRgb selected; the chosen RGB colour, or
    // nothing when the user cancels.
    virtual std::optional<TColor> ChooseColour(TColor presetRgb) = 0;
    // The current RGB value of a system colour; an RGB colour as it is.
    virtual TColor ResolveColour(TColor colour) = 0;
};

class TSetupDialog {
  public:
    TSetupDialog(SetupView& view, SetupServices& services, TSettings& settings = Settings);

    // The view has created every control with its designed caption and value.
    void FormCreate();
    void FormActivate();
    void FormClose();

    void OKButtonClick();
    void AnnullerButtonClick();
    void TestButtonClick();
    void SprogComboBoxChange();
    void BaggrundsFarveButtonClick();
    void SkrivebordsFarveCheckBoxClick();
    void LabyrintFarveButtonClick(std::int32_t tag);
    void SolveFarveButtonClick();

    // The view's one entry for clicks: calls the control's OnClick handler, if any.
    void Click(TControlId control);
    // A numeric field lost the focus: a typed number outside its range is replaced.
    void SpinEditExit(TControlId control);

    void DialogToSettings();
    void ShowBaggrundsfarve();
    void ShowLoesFarve();

    std::int32_t SpinEditNumber(TControlId control);
    bool FirstActivation() const { return firstActivation_; }
    // True while Test runs the full-screen window.
    bool TestRunning() const { return testRunning_; }

  private:
    // One control from its setting, and back.
    void Load(const TControlSpec& control, const TSettingRow& row);
    void Store(const TControlSpec& control, const TSettingRow& row);
    void SetNumber(TControlId control, std::int32_t value);
    void ChooseInto(TControlId swatch);

    SetupView& view_;
    SetupServices& services_;
    TSettings& settings_;
    bool firstActivation_ = false;
    bool testRunning_ = false;
};

// The dialog's application-wide message filter: true (drop the message) for the
// system's request to start a screen saver.
bool SetupAppMessage(std::uint32_t message, std::uintptr_t wParam);

inline constexpr TColor DesktopColour = static_cast<TColor>(0x80000001u);

}  // namespace vg
