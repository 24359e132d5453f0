#include "setup/SetupDialog.h"

#include "config/Globals.h"
#include "platform/SystemMessages.h"
#include "setup/CaptionTable.h"

namespace vg {

namespace {

// Undoes the test run's global state even when the run ends with an error, so the
// dialog never stays with TestRunning set and without its message filter.
class TestRunScope {
  public:
    TestRunScope(SetupView& view, SetupServices& services) : view_(view), services_(services) {
        TestRunning = true;
    }
    ~TestRunScope() {
        view_.FocusForm();
        TestRunning = false;
        services_.InstallMessageFilter();
    }
    TestRunScope(const TestRunScope&) = delete;
    TestRunScope& operator=(const TestRunScope&) = delete;

  private:
    SetupView& view_;
    SetupServices& services_;
};

}  // namespace

TSetupDialog::TSetupDialog(SetupView& view, SetupServices& services, TSettings& settings)
    : view_(view), services_(services), settings_(settings) {}

void TSetupDialog::FormCreate() {
    view_.SetFormCaption(FormCaption);
    firstActivation_ = true;
    view_.SetCaption(ScreenSaverNavnLabel, ProductName);
    view_.SetCaption(VersionLabel, VersionText);
    view_.SetCaption(CopyrightLabel, CopyrightText);
}

void TSetupDialog::FormActivate() {
    if (!firstActivation_) {
        return;
    }
    if (ParentWindow != 0) {
        services_.EnableWindow(ParentWindow, false);
    }
    firstActivation_ = false;
    services_.ReadSettings();

    view_.SelectItem(SprogComboBox, LanguageItemFor(settings_.Sprog));
    SprogComboBoxChange();

    SetNumber(BilledePauseSekSpinEdit, settings_.PauseSek);
    SetNumber(BilledePauseMinSpinEdit, settings_.PauseMin);
    ShowBaggrundsfarve();
    ShowLoesFarve();
    view_.SetChecked(SolveCheckBox, settings_.LoesLabyrint);
    view_.SetChecked(BilledeBeholdForrigeCheckBox, settings_.BeholdForrige);
    view_.SetChecked(TegnLabyrintBaggrundCheckBox, settings_.TegnLabyrintBaggrund);
    SetNumber(VandretFeltSizeSpinEdit, settings_.FeltSizeVandret);
    SetNumber(LodretFeltSizeSpinEdit, settings_.FeltSizeLodret);
    SetNumber(VaegTykkelseSpinEdit, settings_.VaegTykkelse);
    view_.SetChecked(VisFarverCheckBox, settings_.VisFarverNotGraa);
    view_.SetChecked(MultiFarverCheckBox, settings_.MultiFarver);
    view_.SetChecked(SammenhaengendeFarverCheckBox, settings_.SammenhaengendeFarver);
    view_.SetSwatchColour(BaggrundFeltShape, settings_.BaggrundFelt);
    view_.SetSwatchColour(BaggrundVaegShape, settings_.BaggrundVaeg);
    view_.SetSwatchColour(ForgrundFeltShape, settings_.ForgrundFelt);
    view_.SetSwatchColour(ForgrundVaegShape, settings_.ForgrundVaeg);
    SetNumber(FarveStepTrackBar, settings_.FarveStep);
    SetNumber(KrumningTrackBar, settings_.Krumning);
    SetNumber(HastighedTrackBar, settings_.Hastighed);
    view_.SelectItem(SkaermeComboBox, SkaermeItemFor(settings_.Skaerme));

    services_.InstallMessageFilter();
}

void TSetupDialog::FormClose() {
    services_.RemoveMessageFilter();
    if (ParentWindow != 0) {
        services_.EnableWindow(ParentWindow, true);
    }
}

void TSetupDialog::OKButtonClick() {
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
    if (TestRunning) {
        return;
    }
    services_.RemoveMessageFilter();
    DialogToSettings();
    TestRunScope scope(view_, services_);
    services_.RunFullScreenTest();
}

void TSetupDialog::SprogComboBoxChange() {
    const int language = LanguageIndex(view_.Text(SprogComboBox));
    const auto first = static_cast<std::size_t>(CaptionCount * language);
    for (std::size_t i = 0; i < CaptionControls.size(); ++i) {
        view_.SetCaption(CaptionControls[i], CaptionTable[first + i]);
    }
    view_.SetItems(SkaermeComboBox, ComboBoxItems(SkaermeComboBox, language));
}

void TSetupDialog::BaggrundsFarveButtonClick() {
    if (const auto chosen =
            services_.ChooseColour(services_.ResolveColour(settings_.Baggrundsfarve))) {
        settings_.Baggrundsfarve = *chosen;
        ShowBaggrundsfarve();
    }
}

void TSetupDialog::SkrivebordsFarveCheckBoxClick() {
    if (view_.Checked(SkrivebordsFarveCheckBox)) {
        settings_.Baggrundsfarve = DesktopColour;
        ShowBaggrundsfarve();
    }
}

void TSetupDialog::LabyrintFarveButtonClick(std::int32_t tag) {
    static constexpr TControlId swatches[] = {BaggrundFeltShape, BaggrundVaegShape,
                                              ForgrundFeltShape, ForgrundVaegShape};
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
    if (const auto replaced = SpinEditExitValue(ControlOf(control), view_.Text(control))) {
        view_.SetPosition(control, *replaced);
    }
}

void TSetupDialog::DialogToSettings() {
    settings_.Sprog = view_.Text(SprogComboBox);
    settings_.PauseSek = SpinEditNumber(BilledePauseSekSpinEdit);
    settings_.PauseMin = SpinEditNumber(BilledePauseMinSpinEdit);
    settings_.BeholdForrige = view_.Checked(BilledeBeholdForrigeCheckBox);
    settings_.TegnLabyrintBaggrund = view_.Checked(TegnLabyrintBaggrundCheckBox);
    settings_.FeltSizeVandret = SpinEditNumber(VandretFeltSizeSpinEdit);
    settings_.FeltSizeLodret = SpinEditNumber(LodretFeltSizeSpinEdit);
    settings_.VaegTykkelse = SpinEditNumber(VaegTykkelseSpinEdit);
    settings_.VisFarverNotGraa = view_.Checked(VisFarverCheckBox);
    settings_.MultiFarver = view_.Checked(MultiFarverCheckBox);
    settings_.SammenhaengendeFarver = view_.Checked(SammenhaengendeFarverCheckBox);
    settings_.LoesLabyrint = view_.Checked(SolveCheckBox);
    settings_.BaggrundFelt = view_.SwatchColour(BaggrundFeltShape);
    settings_.BaggrundVaeg = view_.SwatchColour(BaggrundVaegShape);
    settings_.ForgrundFelt = view_.SwatchColour(ForgrundFeltShape);
    settings_.ForgrundVaeg = view_.SwatchColour(ForgrundVaegShape);
    // A slider cannot leave its range, but a view is not trusted to keep it.
    settings_.FarveStep =
        BringIntoRange(ControlOf(FarveStepTrackBar), view_.Position(FarveStepTrackBar));
    settings_.Krumning =
        BringIntoRange(ControlOf(KrumningTrackBar), view_.Position(KrumningTrackBar));
    settings_.Hastighed =
        BringIntoRange(ControlOf(HastighedTrackBar), view_.Position(HastighedTrackBar));
    settings_.Skaerme = SkaermeItemFor(view_.SelectedItem(SkaermeComboBox));
}

void TSetupDialog::ShowBaggrundsfarve() {
    view_.SetSwatchColour(BaggrundsFarveShape, settings_.Baggrundsfarve);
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

void TSetupDialog::ChooseInto(TControlId swatch) {
    if (const auto chosen =
            services_.ChooseColour(services_.ResolveColour(view_.SwatchColour(swatch)))) {
        view_.SetSwatchColour(swatch, *chosen);
    }
}

bool SetupAppMessage(std::uint32_t message, std::uintptr_t wParam) {
    return message == MsgSysCommand && SystemCommandOf(wParam) == CmdScreenSave;
}

}  // namespace vg
