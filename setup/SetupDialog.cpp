/*
 * Moves values between a settings record and the dialog's controls, and handles the dialog's
 * clicks. FormCreate must come first, because it arms the single load done by FormActivate. Load
 * and Store walk the same settings table in opposite directions, one at activation, the other
 * before OK saves or Test runs. The background and solve colours go into the record as soon as
 * they are chosen, while the other swatches wait for Store. The message filter is on from
 * activation to close, except during a test.
 */
#include "setup/SetupDialog.h"

#include "config/Globals.h"
#include "platform/SystemMessages.h"
#include "setup/CaptionTable.h"

namespace vg {

namespace {

// Undoes the test run's state even when the run ends with an error, so the dialog
// never stays in a test and without its message filter.
class TestRunScope {
  public:
    TestRunScope(SetupView& view, SetupServices& services, bool& testRunning)
        : view_(view), services_(services), testRunning_(testRunning) {
        testRunning_ = true;
    }
    // The flag is still true while FocusForm runs, so a Test click delivered during that call is
    // ignored.
    ~TestRunScope() {
        view_.FocusForm();
        testRunning_ = false;
        services_.InstallMessageFilter();
    }
    TestRunScope(const TestRunScope&) = delete;
    TestRunScope& operator=(const TestRunScope&) = delete;

  private:
    SetupView& view_;
    SetupServices& services_;
    bool& testRunning_;
};

}  // namespace

TSetupDialog::TSetupDialog(SetupView& view, SetupServices& services, TSettings& settings)
    : view_(view), services_(services), settings_(settings) {}

void TSetupDialog::FormCreate() {
    view_.SetFormCaption(FormCaption);
    // The flag starts out false, so FormActivate does nothing until this has run.
    firstActivation_ = true;
    view_.SetCaption(ScreenSaverNavnLabel, ProductName);
    view_.SetCaption(VersionLabel, VersionText);
    view_.SetCaption(CopyrightLabel, CopyrightText);
}

void TSetupDialog::FormActivate() {
    // Later activations stop here; a second load would overwrite edits not yet saved.
    if (!firstActivation_) {
        return;
    }
    if (ParentWindow != 0) {
        services_.EnableWindow(ParentWindow, false);
    }
    // Cleared before the read, so an error from ReadSettings does not cause another attempt at the
    // next activation. A parent window disabled above is enabled again in FormClose.
    firstActivation_ = false;
    services_.ReadSettings();

    // Every control that shows a setting, in the order of the settings table; the
    // language comes first, so every later caption is already in it.
    for (const TSettingRow& row : SettingsTable) {
        if (const TControlSpec* control = ControlOfSetting(row.Key))
            Load(*control, row);
    }

    services_.InstallMessageFilter();
}

void TSetupDialog::FormClose() {
    services_.RemoveMessageFilter();
    if (ParentWindow != 0) {
        services_.EnableWindow(ParentWindow, true);
    }
}

void TSetupDialog::OKButtonClick() {
    // WriteSettings saves from the record, so the controls must be copied into it first. Closing
    // comes last: an error while writing leaves the form open.
    DialogToSettings();
    services_.WriteSettings();
    view_.CloseForm();
}

void TSetupDialog::AnnullerButtonClick() {
    view_.CloseForm();
}

void TSetupDialog::TestButtonClick() {
    // Clicks queued while a Test runs reach the dialog through the full-screen window's
    // message loop; one full-screen window at a time.
    if (testRunning_) {
        return;
    }
    services_.RemoveMessageFilter();
    // The test gets the current values through the record; nothing is written to the settings file
    // here.
    DialogToSettings();
    TestRunScope scope(view_, services_, testRunning_);
    services_.RunFullScreenTest();
}

void TSetupDialog::SprogComboBoxChange() {
    const int language = LanguageIndex(view_.Text(SprogComboBox));
    // The table is flat, with CaptionCount captions for each language in the order of
    // CaptionControls. For language 1, the third control (i = 2) takes entry CaptionCount + 2. A
    // control added to one list without the other shifts or misreads captions.
    const auto first = static_cast<std::size_t>(CaptionCount * language);
    for (std::size_t i = 0; i < CaptionControls.size(); ++i) {
        view_.SetCaption(CaptionControls[i], CaptionTable[first + i]);
    }
    // SetItems keeps the selected index, so the user's choice survives a change of language.
    view_.SetItems(SkaermeComboBox, ComboBoxItems(SkaermeComboBox, language));
}

void TSetupDialog::BaggrundsFarveButtonClick() {
    // The stored value may be a system colour such as DesktopColour, so it is resolved to RGB for
    // the colour dialog. Cancelling gives no value and leaves record and swatch alone.
    if (const auto chosen =
            services_.ChooseColour(services_.ResolveColour(settings_.Baggrundsfarve))) {
        settings_.Baggrundsfarve = *chosen;
        ShowBaggrundsfarve();
    }
}

void TSetupDialog::SkrivebordsFarveCheckBoxClick() {
    // Only ticking changes the setting. After unticking, the record keeps the desktop colour until
    // another one is chosen.
    if (view_.Checked(SkrivebordsFarveCheckBox)) {
        settings_.Baggrundsfarve = DesktopColour;
        ShowBaggrundsfarve();
    }
}

void TSetupDialog::LabyrintFarveButtonClick(std::int32_t tag) {
    static constexpr TControlId swatches[] = {BaggrundFeltShape, BaggrundVaegShape,
                                              ForgrundFeltShape, ForgrundVaegShape};
    // Tags count from 1 and the array from 0: tag 3 gives swatches[2], ForgrundFeltShape. Other
    // tags would index outside the array and are ignored.
    if (tag >= 1 && tag <= 4) {
        ChooseInto(swatches[tag - 1]);
    }
}

void TSetupDialog::SolveFarveButtonClick() {
    if (const auto chosen = services_.ChooseColour(services_.ResolveColour(settings_.LoesFarve))) {
        settings_.LoesFarve = *chosen;
        ShowLoesFarve();
    }
}

void TSetupDialog::Click(TControlId control) {
    switch (control) {
        case TestButton:
            TestButtonClick();
            break;
        case OKButton:
            OKButtonClick();
            break;
        case AnnullerButton:
            AnnullerButtonClick();
            break;
        case BaggrundsFarveButton:
            BaggrundsFarveButtonClick();
            break;
        case SkrivebordsFarveCheckBox:
            SkrivebordsFarveCheckBoxClick();
            break;
        case BaggrundFeltButton:
        case BaggrundVaegButton:
        case ForgrundFeltButton:
        case ForgrundVaegButton:
            // The four buttons share one handler, so their tags in the control table must follow
            // the order of its swatches array.
            LabyrintFarveButtonClick(ControlOf(control).Tag);
            break;
        case SolveFarveButton:
            SolveFarveButtonClick();
            break;
        default:
            break;
    }
}

void TSetupDialog::SpinEditExit(TControlId control) {
    // A value comes back only when the text has to be replaced; otherwise the field is not
    // touched.
    if (const auto replaced = SpinEditExitValue(ControlOf(control), view_.Text(control))) {
        view_.SetPosition(control, *replaced);
    }
}

void TSetupDialog::DialogToSettings() {
    for (const TSettingRow& row : SettingsTable) {
        if (const TControlSpec* control = ControlOfSetting(row.Key))
            Store(*control, row);
    }
}

void TSetupDialog::Load(const TControlSpec& control, const TSettingRow& row) {
    // The control's kind decides which member pointer of the row is followed, here and in Store. A
    // control must therefore be paired with a row that has that pointer set, such as Switch for a
    // check box.
    switch (control.Kind) {
        case TControlKind::CheckBox:
            view_.SetChecked(control.Id, settings_.*row.Switch);
            break;
        case TControlKind::SpinEdit:
        case TControlKind::TrackBar:
            SetNumber(control.Id, settings_.*row.Number);
            break;
        case TControlKind::ColourSwatch:
            if (control.Id == BaggrundsFarveShape) {
                ShowBaggrundsfarve();  // with the desktop colour's check box
            } else {
                view_.SetSwatchColour(control.Id, settings_.*row.Number);
            }
            break;
        case TControlKind::ComboBox:
            if (row.Kind == TSettingKind::Text) {
                // The language: its item, and the captions in it.
                view_.SelectItem(control.Id, LanguageItemFor(settings_.*row.Text));
                // Reads the language from the combo box's text, so the item must be selected
                // before this call.
                SprogComboBoxChange();
            } else {
                view_.SelectItem(control.Id, SkaermeItemFor(settings_.*row.Number));
            }
            break;
        default:
            break;
    }
}

void TSetupDialog::Store(const TControlSpec& control, const TSettingRow& row) {
    switch (control.Kind) {
        case TControlKind::CheckBox:
            settings_.*row.Switch = view_.Checked(control.Id);
            break;
        case TControlKind::SpinEdit:
            // Taken from the text as it stands, so a number typed in a field that still has the
            // focus counts too.
            settings_.*row.Number = SpinEditNumber(control.Id);
            break;
        case TControlKind::TrackBar:
            // A slider cannot leave its range, but a view is not trusted to keep it.
            settings_.*row.Number = BringIntoRange(control, view_.Position(control.Id));
            break;
        case TControlKind::ColourSwatch:
            // The colours that their own buttons set at once are not copied.
            if ((control.Flags & cfShowsOnly) == 0)
                settings_.*row.Number = view_.SwatchColour(control.Id);
            break;
        case TControlKind::ComboBox:
            if (row.Kind == TSettingKind::Text) {
                settings_.*row.Text = view_.Text(control.Id);
            } else {
                settings_.*row.Number = SkaermeItemFor(view_.SelectedItem(control.Id));
            }
            break;
        default:
            break;
    }
}

void TSetupDialog::ShowBaggrundsfarve() {
    view_.SetSwatchColour(BaggrundsFarveShape, settings_.Baggrundsfarve);
    // The box is derived from the record, so it cannot disagree with the swatch. An RGB colour
    // that merely looks like the desktop's leaves it unticked.
    view_.SetChecked(SkrivebordsFarveCheckBox, settings_.Baggrundsfarve == DesktopColour);
}

void TSetupDialog::ShowLoesFarve() {
    view_.SetSwatchColour(SolveFarveShape, settings_.LoesFarve);
}

std::int32_t TSetupDialog::SpinEditNumber(TControlId control) {
    return SpinEditValue(ControlOf(control), view_.Text(control));
}

void TSetupDialog::SetNumber(TControlId control, std::int32_t value) {
    view_.SetPosition(control, BringIntoRange(ControlOf(control), value));
}

// Starts from the swatch, not the record, and leaves the result there. The choice reaches the
// settings only through Store, so closing with AnnullerButton drops it.
void TSetupDialog::ChooseInto(TControlId swatch) {
    if (const auto chosen =
            services_.ChooseColour(services_.ResolveColour(view_.SwatchColour(swatch)))) {
        view_.SetSwatchColour(swatch, *chosen);
    }
}

bool SetupAppMessage(std::uint32_t message, std::uintptr_t wParam) {
    // Windows uses the low four bits of a system command's wParam internally, so the command is
    // extracted before comparing; a raw comparison could miss the request.
    return message == MsgSysCommand && SystemCommandOf(wParam) == CmdScreenSave;
}

}  // namespace vg
