/*
 * Drives TSetupDialog through its event methods against a fake view and fake services, and checks
 * what is shown, kept in the settings record and written. FakeView holds the state of the
 * controls, while FakeServices logs reads, writes, filter and window calls in order; dialog,
 * services and test share one TSettings record. The usual path is FormCreate, a first FormActivate
 * that reads the settings and fills the controls, user actions, then OKButtonClick, which copies
 * the controls into the record and writes it, and finally FormClose. Other tests cancel, start a
 * full-screen test, or throw from reading, writing or testing. The last test checks
 * SetupAppMessage alone.
 */
#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "config/Errors.h"
#include "config/Globals.h"
#include "setup/CaptionTable.h"
#include "setup/SetupDialog.h"

namespace vg {
namespace {

constexpr TColor DesktopRgb = 0x00A56E3A;  // what the fake system reports for the desktop

// Caption i of the caption table in a language (0 English, 1 Danish).
std::string_view CaptionIn(int language, std::size_t i) {
    // Language 0 starts at entry 0 and language 1 at entry CaptionCount, so Danish caption 1 is
    // entry CaptionCount + 1. The table has no third part for any other number.
    return CaptionTable[static_cast<std::size_t>(CaptionCount * language) + i];
}

// Controls as a view holds them, starting from the designed captions and values.
class FakeView : public SetupView {
  public:
    FakeView() {
        for (const TControlSpec& c : ControlTable) {
            State& s = state[c.Id];
            // The fake starts out as the designed Danish dialog, so a test can tell whether an
            // activation has filled the controls at all.
            s.caption = std::string(c.Caption);
            s.value = c.Value;
            if (c.Kind == TControlKind::SpinEdit) {
                s.text = std::to_string(c.Value);
            }
            if (c.Kind == TControlKind::ComboBox) {
                // Language 1 gives the Danish texts, to match the designed captions.
                const auto designed = ComboBoxItems(c.Id, 1);
                items[c.Id].assign(designed.begin(), designed.end());
            }
        }
    }

    void SetFormCaption(std::string_view text) override { formCaption = text; }
    void SetCaption(TControlId control, std::string_view text) override {
        state[control].caption = text;
    }
    void SetChecked(TControlId control, bool checked) override {
        // The kind is checked in the fake, so a dialog that addresses the wrong control fails
        // whichever test made it do so.
        EXPECT_EQ(ControlOf(control).Kind, TControlKind::CheckBox) << ControlOf(control).Name;
        state[control].value = checked;
    }
    bool Checked(TControlId control) override { return state[control].value != 0; }
    void SetPosition(TControlId control, std::int32_t value) override {
        const TControlSpec& c = ControlOf(control);
        EXPECT_TRUE(c.Kind == TControlKind::SpinEdit || c.Kind == TControlKind::TrackBar);
        // The dialog has to bring a value into the control's range before setting it; the fake
        // does not clamp.
        EXPECT_GE(value, c.Min) << c.Name;
        EXPECT_LE(value, c.Max) << c.Name;
        state[control].value = value;
        // Number and text are set together, so a field reads the same through Text as through
        // Position until the user types.
        state[control].text = std::to_string(value);
    }
    std::int32_t Position(TControlId control) override { return state[control].value; }
    std::string Text(TControlId control) override {
        // The language box's text follows from its item. With no item picked (-1) it is empty, and
        // an empty Sprog is what OK then stores.
        if (control == SprogComboBox) {
            const int item = state[control].value;
            return item < 0 ? "" : std::string(LanguageItems[static_cast<std::size_t>(item)]);
        }
        return state[control].text;
    }
    void SetSwatchColour(TControlId control, TColor colour) override {
        EXPECT_EQ(ControlOf(control).Kind, TControlKind::ColourSwatch) << ControlOf(control).Name;
        state[control].value = colour;
    }
    TColor SwatchColour(TControlId control) override { return state[control].value; }
    void SelectItem(TControlId control, int index) override { state[control].value = index; }
    int SelectedItem(TControlId control) override { return state[control].value; }
    void SetItems(TControlId control, const std::vector<std::string_view>& texts) override {
        // Replacing the texts leaves the picked index as it was.
        items[control].assign(texts.begin(), texts.end());
    }
    void CloseForm() override { ++closed; }
    void FocusForm() override { ++focused; }

    // What the user does.
    void Type(TControlId control, std::string text) { state[control].text = std::move(text); }
    void Tick(TControlId control, bool checked) { state[control].value = checked; }
    void Pick(int item) { state[SprogComboBox].value = item; }

    std::string Caption(TControlId control) const { return state[control].caption; }
    std::int32_t Value(TControlId control) const { return state[control].value; }

    struct State {
        std::string caption;
        std::string text;
        std::int32_t value = 0;
    };
    // Indexed directly by control id, which works because ids run from 0 in row order.
    std::array<State, ControlCount> state{};
    std::map<TControlId, std::vector<std::string>> items;
    std::string formCaption;
    int closed = 0;
    int focused = 0;
};

// Stands in for files, windows, the message filter and the colour dialog. It keeps a reference to
// the same record the dialog works on, so reading changes what the dialog sees and writing takes a
// copy of it; the record must outlive this object.
class FakeServices : public SetupServices {
  public:
    explicit FakeServices(TSettings& settings) : settings_(settings) {}

    void ReadSettings() override {
        log.push_back("read");
        // Without onRead the record keeps its values, which is how the tests play a missing file.
        // The call is logged before onRead runs, so a read that throws is still in the log.
        if (onRead) {
            onRead(settings_);
        }
    }
    void WriteSettings() override {
        log.push_back("write");
        // A failing write leaves \"write\" in the log but adds nothing to written.
        if (writeFails) {
            throw EWriteError();
        }
        written.push_back(settings_);
    }
    void InstallMessageFilter() override {
        log.push_back("install");
        filterInstalled = true;
    }
    void RemoveMessageFilter() override {
        log.push_back("remove");
        filterInstalled = false;
    }
    void EnableWindow(std::intptr_t window, bool enable) override {
        log.push_back((enable ? "enable " : "disable ") + std::to_string(window));
    }
    void RunFullScreenTest() override {
        log.push_back("test");
        // The state is noted before onTest runs, since onTest may click again or throw. Tests that
        // build their own services leave dialog null, and the flag is then false.
        testSawRunning = dialog != nullptr && dialog->TestRunning();
        testSawFilter = filterInstalled;
        testSawSettings = settings_;
        if (onTest) {
            onTest();
        }
    }
    std::optional<TColor> ChooseColour(TColor presetRgb) override {
        presets.push_back(presetRgb);
        EXPECT_FALSE(answers.empty()) << "colour dialog opened unexpectedly";
        // EXPECT_FALSE records the failure but does not stop, so the empty queue is tested again
        // before front() is called on it. The dialog then sees a cancelled choice.
        if (answers.empty()) {
            return std::nullopt;
        }
        const auto answer = answers.front();
        answers.pop_front();
        return answer;
    }
    // DesktopColour is the one system colour known here; any other value passes through unchanged.
    TColor ResolveColour(TColor colour) override {
        return colour == DesktopColour ? DesktopRgb : colour;
    }

    std::function<void(TSettings&)> onRead;
    std::function<void()> onTest;
    bool writeFails = false;
    std::vector<std::string> log;
    std::vector<TSettings> written;
    bool filterInstalled = false;
    // The starting values here and for testSawFilter are the opposite of what a proper test run
    // shows, so the check fails if the run never happens.
    bool testSawRunning = false;
    const TSetupDialog* dialog = nullptr;  // the dialog these services serve
    bool testSawFilter = true;
    TSettings testSawSettings;
    // One entry is used for each opening of the colour dialog, in order; an entry without a value
    // means that the user cancels.
    std::deque<std::optional<TColor>> answers;
    std::vector<TColor> presets;

  private:
    TSettings& settings_;
};

// A field of the record by its key name, as a number (booleans 0/1).
std::int32_t SettingValue(const TSettings& s, std::string_view key) {
    struct Field {
        std::string_view key;
        std::function<std::int32_t(const TSettings&)> get;
    };
    // Sprog is text and has no entry, so callers skip it. A new setting with a control needs a row
    // here, or the loops over ControlTable end in the failure below.
    const Field fields[] = {
        {"PauseSek", [](const TSettings& t) { return t.PauseSek; }},
        {"PauseMin", [](const TSettings& t) { return t.PauseMin; }},
        {"Baggrundsfarve", [](const TSettings& t) { return t.Baggrundsfarve; }},
        {"BeholdForrige", [](const TSettings& t) { return std::int32_t{t.BeholdForrige}; }},
        {"FeltSizeVandret", [](const TSettings& t) { return t.FeltSizeVandret; }},
        {"FeltSizeLodret", [](const TSettings& t) { return t.FeltSizeLodret; }},
        {"VaegTykkelse", [](const TSettings& t) { return t.VaegTykkelse; }},
        {"BaggrundFelt", [](const TSettings& t) { return t.BaggrundFelt; }},
        {"BaggrundVaeg", [](const TSettings& t) { return t.BaggrundVaeg; }},
        {"ForgrundFelt", [](const TSettings& t) { return t.ForgrundFelt; }},
        {"ForgrundVaeg", [](const TSettings& t) { return t.ForgrundVaeg; }},
        {"LoesFarve", [](const TSettings& t) { return t.LoesFarve; }},
        {"TegnLabyrintBaggrund",
         [](const TSettings& t) { return std::int32_t{t.TegnLabyrintBaggrund}; }},
        {"Hastighed", [](const TSettings& t) { return t.Hastighed; }},
        {"MultiFarver", [](const TSettings& t) { return std::int32_t{t.MultiFarver}; }},
        {"VisFarverNotGraa", [](const TSettings& t) { return std::int32_t{t.VisFarverNotGraa}; }},
        {"SammenhaengendeFarver",
         [](const TSettings& t) { return std::int32_t{t.SammenhaengendeFarver}; }},
        {"LoesLabyrint", [](const TSettings& t) { return std::int32_t{t.LoesLabyrint}; }},
        {"FarveStep", [](const TSettings& t) { return t.FarveStep; }},
        {"Krumning", [](const TSettings& t) { return t.Krumning; }},
        {"Skaerme", [](const TSettings& t) { return t.Skaerme; }},
    };
    for (const Field& f : fields) {
        if (f.key == key) {
            return f.get(s);
        }
    }
    // ASSERT macros need a function returning void, so this records a failure and returns a number
    // to go on with.
    ADD_FAILURE() << "no such setting " << key;
    return 0;
}

// Every setting set to an in-range value different from both default and design.
TSettings DistinctSettings() {
    // Values must stay in range, or the dialog would clamp them and the round trip would differ:
    // FarveStep 17 lies in 1 to 20, Krumning 29 in 0 to 30. The colours all differ, so two
    // exchanged swatches show up.
    TSettings s;
    s.Sprog = "Dansk";
    s.PauseSek = 37;
    s.PauseMin = 3;
    s.Baggrundsfarve = 0x00102030;
    s.BeholdForrige = true;
    s.FeltSizeVandret = 21;
    s.FeltSizeLodret = 33;
    s.VaegTykkelse = 4;
    s.BaggrundFelt = 0x00010101;
    s.BaggrundVaeg = 0x00020202;
    s.ForgrundFelt = 0x00030303;
    s.ForgrundVaeg = 0x00040404;
    s.LoesFarve = 0x00050505;
    s.TegnLabyrintBaggrund = true;
    s.Hastighed = -3;
    s.MultiFarver = false;
    s.VisFarverNotGraa = true;  // differs from MultiFarver, so a swap shows
    s.SammenhaengendeFarver = false;
    s.LoesLabyrint = false;
    s.FarveStep = 17;
    s.Krumning = 29;
    s.Skaerme = 2;
    return s;
}

// Gives each test a fresh record, view, services and dialog, created but not yet activated. The
// members are declared in order of need: services refers to settings, and dialog refers to all
// three, so it is built last and destroyed first.
class SetupDialogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // ParentWindow is global and outlives the fixture, so it is cleared before and after each
        // test; a value left over would add enable and disable entries to another test's log.
        ParentWindow = 0;
        services.dialog = &dialog;
        dialog.FormCreate();
    }
    void TearDown() override { ParentWindow = 0; }

    void ActivateWith(const TSettings& file) {
        // The lambda holds its own copy of file, because it stays in onRead after this call
        // returns.
        services.onRead = [file](TSettings& s) { s = file; };
        dialog.FormActivate();
    }

    void ExpectCaptions(int language) {
        for (std::size_t i = 0; i < CaptionControls.size(); ++i) {
            EXPECT_EQ(view.Caption(CaptionControls[i]), CaptionIn(language, i))
                << ControlOf(CaptionControls[i]).Name;
        }
    }

    TSettings settings;
    FakeView view;
    FakeServices services{settings};
    TSetupDialog dialog{view, services, settings};
};

TEST_F(SetupDialogTest, CreationSetsTitleAndAboutTexts) {
    EXPECT_EQ(view.formCaption, "Vindelgang Setup");
    EXPECT_EQ(view.Caption(ScreenSaverNavnLabel), "Vindelgang");
    EXPECT_EQ(view.Caption(VersionLabel), "23. marts 2002, version 2.4");
    // Creating the form does not use up the first activation, and that is the one which reads the
    // settings.
    EXPECT_TRUE(dialog.FirstActivation());
    ExpectCaptions(1);  // designed Danish until the first activation
}

TEST_F(SetupDialogTest, EveryControlShowsItsSettingAndOkStoresItBack) {
    const TSettings file = DistinctSettings();
    ActivateWith(file);
    for (const TControlSpec& c : ControlTable) {
        if (c.Setting.empty() || c.Setting == "Sprog") {
            continue;
        }
        // A numeric field is judged by the number in its text, the others by the value they hold.
        const std::int32_t shown =
            c.Kind == TControlKind::SpinEdit ? dialog.SpinEditNumber(c.Id) : view.Value(c.Id);
        EXPECT_EQ(shown, SettingValue(file, c.Setting)) << c.Name;
    }
    EXPECT_EQ(view.Text(SprogComboBox), "Dansk");

    dialog.OKButtonClick();
    ASSERT_EQ(services.written.size(), 1u);
    for (const TControlSpec& c : ControlTable) {
        if (!c.Setting.empty() && c.Setting != "Sprog") {
            // The comparison is with the file as first read, so this covers both directions, from
            // setting to control and back.
            EXPECT_EQ(SettingValue(services.written[0], c.Setting), SettingValue(file, c.Setting))
                << c.Name;
        }
    }
    EXPECT_EQ(services.written[0].Sprog, "Dansk");
    EXPECT_EQ(view.closed, 1);
}

TEST_F(SetupDialogTest, EditedControlsReachTheFileOnOk) {
    ActivateWith(TSettings{});
    view.Type(BilledePauseSekSpinEdit, "45");
    view.Type(BilledePauseMinSpinEdit, "2");
    view.Type(VandretFeltSizeSpinEdit, "7");
    view.Type(LodretFeltSizeSpinEdit, "8");
    view.Type(VaegTykkelseSpinEdit, "9");
    view.Tick(BilledeBeholdForrigeCheckBox, true);
    view.Tick(MultiFarverCheckBox, false);
    view.state[HastighedTrackBar].value = 5;
    view.state[FarveStepTrackBar].value = 20;
    view.state[KrumningTrackBar].value = 0;
    // Item 0 is Dansk. SprogComboBoxChange is not called, so OK has to read the combo box itself.
    view.Pick(0);

    dialog.OKButtonClick();
    ASSERT_EQ(services.written.size(), 1u);
    const TSettings& w = services.written[0];
    EXPECT_EQ(w.PauseSek, 45);
    EXPECT_EQ(w.PauseMin, 2);
    EXPECT_EQ(w.FeltSizeVandret, 7);
    EXPECT_EQ(w.FeltSizeLodret, 8);
    EXPECT_EQ(w.VaegTykkelse, 9);
    EXPECT_TRUE(w.BeholdForrige);
    EXPECT_FALSE(w.MultiFarver);
    // This box was not touched and keeps its default, although the neighbouring MultiFarver was
    // cleared.
    EXPECT_TRUE(w.VisFarverNotGraa);
    EXPECT_EQ(w.Hastighed, 5);
    EXPECT_EQ(w.FarveStep, 20);
    EXPECT_EQ(w.Krumning, 0);
    EXPECT_EQ(w.Sprog, "Dansk");
}

TEST_F(SetupDialogTest, NoFileShowsTheDefaultsInEnglish) {
    dialog.FormActivate();
    EXPECT_EQ(view.Value(SprogComboBox), 1);
    ExpectCaptions(0);
    EXPECT_EQ(dialog.SpinEditNumber(VandretFeltSizeSpinEdit), 15);
    EXPECT_EQ(view.Value(BaggrundFeltShape), 0x000000FF);
    EXPECT_FALSE(view.Checked(SkrivebordsFarveCheckBox));
    // ParentWindow is 0, so no window is disabled and the log begins with the read.
    EXPECT_EQ(services.log, (std::vector<std::string>{"read", "install"}));

    dialog.OKButtonClick();
    ASSERT_EQ(services.written.size(), 1u);
    const TSettings defaults;
    const TSettings& w = services.written[0];
    // Opening the dialog and pressing OK without a file stores the defaults unchanged.
    EXPECT_EQ(w.Sprog, "English");
    for (const TControlSpec& c : ControlTable) {
        if (!c.Setting.empty() && c.Setting != "Sprog") {
            EXPECT_EQ(SettingValue(w, c.Setting), SettingValue(defaults, c.Setting)) << c.Name;
        }
    }
}

TEST_F(SetupDialogTest, OutOfRangeFileValuesAreShownAtTheNearestEnd) {
    TSettings file;
    // A pause of 75 seconds is shown as 60, the top of its range, and a plain OK then writes 60,
    // so the file's 75 is lost without an edit.
    file.PauseSek = 75;
    file.PauseMin = -4;
    file.FarveStep = 0;
    file.Hastighed = 9;
    file.Krumning = -1;
    file.FeltSizeVandret = 0;
    file.VaegTykkelse = 1000;
    ActivateWith(file);
    EXPECT_EQ(view.Text(BilledePauseSekSpinEdit), "60");
    EXPECT_EQ(view.Text(BilledePauseMinSpinEdit), "0");
    EXPECT_EQ(view.Value(FarveStepTrackBar), 1);
    EXPECT_EQ(view.Value(HastighedTrackBar), 6);
    EXPECT_EQ(view.Value(KrumningTrackBar), 0);
    EXPECT_EQ(view.Text(VandretFeltSizeSpinEdit), "1");
    EXPECT_EQ(view.Text(VaegTykkelseSpinEdit), "100");

    dialog.OKButtonClick();
    ASSERT_EQ(services.written.size(), 1u);
    EXPECT_EQ(services.written[0].PauseSek, 60);
    EXPECT_EQ(services.written[0].Hastighed, 6);
}

TEST_F(SetupDialogTest, TypedTextIsStoredWithinTheRange) {
    ActivateWith(TSettings{});
    view.Type(VandretFeltSizeSpinEdit, "500");
    // OK comes without SpinEditExit first, so it must clamp on its own. Empty text counts as 0,
    // which PauseSek allows; \"abc\" is also 0 but becomes 1, the lowest cell size.
    view.Type(BilledePauseSekSpinEdit, "");
    view.Type(LodretFeltSizeSpinEdit, "abc");
    dialog.OKButtonClick();
    ASSERT_EQ(services.written.size(), 1u);
    EXPECT_EQ(services.written[0].FeltSizeVandret, 100);
    EXPECT_EQ(services.written[0].PauseSek, 0);
    EXPECT_EQ(services.written[0].FeltSizeLodret, 1);
}

TEST_F(SetupDialogTest, LeavingANumericFieldClampsATypedNumberOnly) {
    ActivateWith(TSettings{});
    view.Type(VandretFeltSizeSpinEdit, "500");
    dialog.SpinEditExit(VandretFeltSizeSpinEdit);
    EXPECT_EQ(view.Text(VandretFeltSizeSpinEdit), "100");
    view.Type(BilledePauseSekSpinEdit, "");
    dialog.SpinEditExit(BilledePauseSekSpinEdit);
    // An empty field stays empty when left; it turns into a number when OK stores it.
    EXPECT_EQ(view.Text(BilledePauseSekSpinEdit), "");
    view.Type(VaegTykkelseSpinEdit, "42");
    dialog.SpinEditExit(VaegTykkelseSpinEdit);
    EXPECT_EQ(view.Text(VaegTykkelseSpinEdit), "42");
}

TEST_F(SetupDialogTest, LanguageFromSprog) {
    struct Case {
        std::string sprog;
        int item;
        int language;
        std::string stored;
    };
    // \"dansk\" gives Danish captions although LanguageIndex returns 0 for that spelling, so the
    // language comes from the picked item and not from the file's text. OK then stores the item's
    // own spelling. An unknown name picks nothing, shows English and is stored as empty.
    const Case cases[] = {
        {"dansk", 0, 1, "Dansk"},     {"DANSK", 0, 1, "Dansk"}, {"English", 1, 0, "English"},
        {"english", 1, 0, "English"}, {"Deutsch", -1, 0, ""},   {"", -1, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sprog);
        TSettings s;
        FakeView v;
        FakeServices f{s};
        // A dialog reads its settings on the first activation only, so each case needs one of its
        // own.
        TSetupDialog d{v, f, s};
        d.FormCreate();
        f.onRead = [&c](TSettings& t) { t.Sprog = c.sprog; };
        d.FormActivate();
        EXPECT_EQ(v.Value(SprogComboBox), c.item);
        for (std::size_t i = 0; i < CaptionControls.size(); ++i) {
            EXPECT_EQ(v.Caption(CaptionControls[i]), CaptionIn(c.language, i));
        }
        d.OKButtonClick();
        ASSERT_EQ(f.written.size(), 1u);
        EXPECT_EQ(f.written[0].Sprog, c.stored);
    }
}

TEST_F(SetupDialogTest, PickingALanguageSwitchesEveryCaption) {
    ActivateWith(TSettings{});
    // Besides switching back and forth, the list picks the same item twice and ends with no item,
    // which counts as English.
    const int picks[] = {1, 0, 1, 0, 0, -1};
    for (int item : picks) {
        view.Pick(item);
        dialog.SprogComboBoxChange();
        // Item 0, Dansk, stands for caption language 1; item 1 and no item stand for language 0.
        ExpectCaptions(item == 0 ? 1 : 0);
    }
    EXPECT_EQ(view.Caption(AnnullerButton), "&Cancel");
    EXPECT_TRUE(services.written.empty()) << "a language pick alone writes nothing";
    EXPECT_EQ(settings.Sprog, "English") << "Sprog changes only on OK or Test";
}

TEST_F(SetupDialogTest, MonitorModeShownFromSkaermeAndStoredByOkOnly) {
    struct Case {
        std::int32_t skaerme;
        int shown;
    };
    // Values out of range show, and store, the mode they count as.
    const Case cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 0}, {-7, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skaerme);
        TSettings s;
        FakeView v;
        FakeServices f{s};
        TSetupDialog d{v, f, s};
        d.FormCreate();
        f.onRead = [&c](TSettings& t) { t.Skaerme = c.skaerme; };
        d.FormActivate();
        EXPECT_EQ(v.Value(SkaermeComboBox), c.shown);
        d.OKButtonClick();
        ASSERT_EQ(f.written.size(), 1u);
        // A stored 3 or -7 is shown as mode 0 and OK writes 0 over it.
        EXPECT_EQ(f.written[0].Skaerme, c.shown);
    }

    // The second half uses the fixture's own dialog, which has not been activated yet.
    ActivateWith(TSettings{});
    view.SelectItem(SkaermeComboBox, 2);
    dialog.Click(AnnullerButton);
    EXPECT_TRUE(services.written.empty());
    EXPECT_EQ(settings.Skaerme, 0) << "Annuller keeps the record as it was";
}

TEST_F(SetupDialogTest, LanguageSwitchRenamesMonitorModesAndKeepsThePick) {
    ActivateWith(TSettings{});
    view.SelectItem(SkaermeComboBox, 1);
    // The new record is in English, so each step really changes the texts: Danish, English,
    // Danish. The list therefore ends in Danish for the check after the loop.
    for (int item : {0, 1, 0}) {
        view.Pick(item);
        dialog.SprogComboBoxChange();
        const auto expected = ComboBoxItems(SkaermeComboBox, item == 0 ? 1 : 0);
        EXPECT_EQ(view.items[SkaermeComboBox],
                  std::vector<std::string>(expected.begin(), expected.end()));
        // The pick is kept as an index, so mode 1 stays chosen while its name changes.
        EXPECT_EQ(view.Value(SkaermeComboBox), 1);
    }
    EXPECT_EQ(view.items[SkaermeComboBox][2], "Kun den prim\xC3\xA6re sk\xC3\xA6rm");
    dialog.Click(OKButton);
    ASSERT_EQ(services.written.size(), 1u);
    EXPECT_EQ(services.written[0].Skaerme, 1);
}

// A form may be activated again while it is open. Reading once more would overwrite what the user
// has typed, and the filter would be installed twice.
TEST_F(SetupDialogTest, LaterActivationsReloadNothing) {
    ActivateWith(TSettings{});
    view.Type(BilledePauseSekSpinEdit, "33");
    dialog.FormActivate();
    EXPECT_EQ(view.Text(BilledePauseSekSpinEdit), "33");
    EXPECT_EQ(services.log, (std::vector<std::string>{"read", "install"}));
}

TEST_F(SetupDialogTest, BackgroundColourButton) {
    TSettings file;
    file.Baggrundsfarve = DesktopColour;
    ActivateWith(file);
    EXPECT_TRUE(view.Checked(SkrivebordsFarveCheckBox));
    EXPECT_EQ(view.Value(BaggrundsFarveShape), DesktopColour);

    // This queues one answer, a cancel. An empty queue is something else: it makes ChooseColour
    // fail the test.
    services.answers = {std::nullopt};
    dialog.Click(BaggrundsFarveButton);
    EXPECT_EQ(services.presets.back(), DesktopRgb) << "a system colour is preset as its RGB";
    EXPECT_EQ(settings.Baggrundsfarve, DesktopColour) << "cancel changes nothing";
    EXPECT_TRUE(view.Checked(SkrivebordsFarveCheckBox));

    // Even the desktop's current RGB value is an RGB colour, not the desktop colour.
    services.answers = {DesktopRgb};
    dialog.Click(BaggrundsFarveButton);
    // The background colour goes into the record when it is chosen, while the four maze colours
    // wait in their swatches for OK.
    EXPECT_EQ(settings.Baggrundsfarve, DesktopRgb) << "set at once, not only on OK";
    EXPECT_EQ(view.Value(BaggrundsFarveShape), DesktopRgb);
    EXPECT_FALSE(view.Checked(SkrivebordsFarveCheckBox));
}

TEST_F(SetupDialogTest, DesktopCheckBox) {
    TSettings file;
    file.Baggrundsfarve = 0x00123456;
    ActivateWith(file);
    EXPECT_FALSE(view.Checked(SkrivebordsFarveCheckBox));

    // The box changes before the click handler runs, so the handler finds the new state in the
    // view.
    view.Tick(SkrivebordsFarveCheckBox, true);
    dialog.Click(SkrivebordsFarveCheckBox);
    EXPECT_EQ(settings.Baggrundsfarve, DesktopColour);
    EXPECT_EQ(view.Value(BaggrundsFarveShape), DesktopColour);

    view.Tick(SkrivebordsFarveCheckBox, false);
    dialog.Click(SkrivebordsFarveCheckBox);
    // The former 0x00123456 does not come back; the user has to choose a colour anew.
    EXPECT_EQ(settings.Baggrundsfarve, DesktopColour) << "clearing the box keeps the colour";
}

TEST_F(SetupDialogTest, MazeColourButtonsFillTheirSwatchOnly) {
    ActivateWith(TSettings{});
    const TControlId buttons[] = {BaggrundFeltButton, BaggrundVaegButton, ForgrundFeltButton,
                                  ForgrundVaegButton};
    const TControlId swatches[] = {BaggrundFeltShape, BaggrundVaegShape, ForgrundFeltShape,
                                   ForgrundVaegShape};
    const TSettings before = settings;
    for (int i = 0; i < 4; ++i) {
        const TColor old = view.Value(swatches[i]);
        // The factor makes four different colours, 0x00111111 to 0x00444444, so one that lands in
        // the wrong swatch is noticed.
        const TColor chosen = 0x00111111 * (i + 1);
        services.answers = {chosen};
        dialog.Click(buttons[i]);
        // The colour dialog must open with what the swatch shows, not with the value in the
        // record.
        EXPECT_EQ(services.presets.back(), old);
        for (int j = 0; j < 4; ++j) {
            if (j != i) {
                EXPECT_NE(view.Value(swatches[j]), chosen);
            }
        }
        EXPECT_EQ(view.Value(swatches[i]), chosen);
    }
    EXPECT_EQ(settings.BaggrundFelt, before.BaggrundFelt) << "only DialogToSettings copies them";

    services.answers = {std::nullopt};
    dialog.Click(ForgrundVaegButton);
    EXPECT_EQ(view.Value(ForgrundVaegShape), 0x00444444);

    dialog.LabyrintFarveButtonClick(0);  // no such button: no dialog
    dialog.LabyrintFarveButtonClick(5);
    // Four choices and one cancel make five openings; the numbers 0 and 5 added none.
    EXPECT_EQ(services.presets.size(), 5u);

    dialog.OKButtonClick();
    ASSERT_EQ(services.written.size(), 1u);
    EXPECT_EQ(services.written[0].BaggrundFelt, 0x00111111);
    EXPECT_EQ(services.written[0].ForgrundVaeg, 0x00444444);
}

TEST_F(SetupDialogTest, SolveColourButton) {
    ActivateWith(TSettings{});
    services.answers = {0x00ABCDEF};
    dialog.Click(SolveFarveButton);
    // White is the default of LoesFarve, and the dialog offers it as the starting colour.
    EXPECT_EQ(services.presets.back(), 0x00FFFFFF);
    EXPECT_EQ(settings.LoesFarve, 0x00ABCDEF);
    EXPECT_EQ(view.Value(SolveFarveShape), 0x00ABCDEF);
    services.answers = {std::nullopt};
    dialog.Click(SolveFarveButton);
    EXPECT_EQ(settings.LoesFarve, 0x00ABCDEF);
}

TEST_F(SetupDialogTest, CancelWritesNothingEvenAfterChoosingColours) {
    ActivateWith(TSettings{});
    // The answers are used in click order, the first for the background and the second for the
    // solution. Both reach the record at once, so what keeps them out of the file is that nothing
    // is written.
    services.answers = {0x00010203, 0x00040506};
    dialog.Click(BaggrundsFarveButton);
    dialog.Click(SolveFarveButton);
    dialog.Click(AnnullerButton);
    EXPECT_EQ(view.closed, 1);
    EXPECT_TRUE(services.written.empty());
    // The fake's CloseForm merely counts, so the test sends the close event itself; the filter is
    // removed there and not by the button.
    dialog.FormClose();
    EXPECT_FALSE(services.filterInstalled);
}

TEST_F(SetupDialogTest, TestRunsWithTheDialogsValuesAndWritesNothing) {
    ActivateWith(TSettings{});
    view.Type(BilledePauseSekSpinEdit, "3");
    view.state[HastighedTrackBar].value = 4;
    // A copy of all controls, to show later that a test run reads the view but leaves it as the
    // user had it.
    const auto before = view.state;

    dialog.Click(TestButton);
    EXPECT_TRUE(services.testSawRunning);
    EXPECT_FALSE(services.testSawFilter) << "the dialog's filter is off during a test";
    // The run sees 3 and 4 though OK was never pressed, so Test copies the controls into the
    // record before it starts.
    EXPECT_EQ(services.testSawSettings.PauseSek, 3);
    EXPECT_EQ(services.testSawSettings.Hastighed, 4);
    EXPECT_FALSE(dialog.TestRunning());
    // The filter is put back after the run, and the form takes the focus again.
    EXPECT_TRUE(services.filterInstalled);
    EXPECT_EQ(view.focused, 1);
    EXPECT_TRUE(services.written.empty());
    EXPECT_EQ(view.closed, 0);
    for (std::size_t i = 0; i < view.state.size(); ++i) {
        EXPECT_EQ(view.state[i].value, before[i].value) << ControlOf(TControlId(i)).Name;
        EXPECT_EQ(view.state[i].text, before[i].text) << ControlOf(TControlId(i)).Name;
    }
    dialog.Click(AnnullerButton);
    EXPECT_TRUE(services.written.empty());
}

TEST_F(SetupDialogTest, TestClickedDuringATestRunsNothingMore) {
    ActivateWith(TSettings{});
    int runs = 0;
    services.onTest = [&] {
        ++runs;
        // The handler must return at once while a test runs. Otherwise each run would start
        // another through onTest and the recursion would not end.
        dialog.TestButtonClick();  // a click that was queued behind the first
    };
    dialog.TestButtonClick();
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(dialog.TestRunning());
    EXPECT_TRUE(services.filterInstalled);
}

TEST_F(SetupDialogTest, ATestThatFailsStillRestoresTheDialog) {
    ActivateWith(TSettings{});
    services.onTest = [] { throw std::runtime_error("boom"); };
    // The exception goes on to the caller, but the running flag and the filter are restored on the
    // way. A flag left set would make every later click on Test do nothing.
    EXPECT_THROW(dialog.TestButtonClick(), std::runtime_error);
    EXPECT_FALSE(dialog.TestRunning());
    EXPECT_TRUE(services.filterInstalled);
}

TEST_F(SetupDialogTest, OwnerIsDisabledWhileOpen) {
    ParentWindow = 4660;
    ActivateWith(TSettings{});
    dialog.FormClose();
    // The owner is disabled before the settings are read and enabled last, after the filter is
    // gone.
    EXPECT_EQ(services.log, (std::vector<std::string>{"disable 4660", "read", "install", "remove",
                                                      "enable 4660"}));
}

TEST_F(SetupDialogTest, BadColourInTheFileLeavesTheDesignedDanishDialog) {
    ParentWindow = 77;
    // This differs from the default, so the later check can tell that OK left the record's
    // background colour alone.
    settings.Baggrundsfarve = 0x00C0FFEE;
    // Two fields are changed before the error, as in a file that was partly read; neither may show
    // up in the controls.
    services.onRead = [](TSettings& s) {
        s.Sprog = "English";
        s.PauseSek = 5;
        throw EConvertError("red");
    };
    try {
        dialog.FormActivate();
        // FAIL returns from the test, so the lines after the catch run only when the error did
        // come through.
        FAIL() << "the error must reach the application's error report";
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "'red' is not a valid integer value");
    }
    // The flag is dropped even though the read failed, and so the next activation does not read
    // again.
    EXPECT_FALSE(dialog.FirstActivation());
    ExpectCaptions(1);
    EXPECT_EQ(view.Value(SprogComboBox), -1);
    EXPECT_FALSE(services.filterInstalled);
    // Reading fails before the filter is installed, but the owner is already disabled, so
    // FormClose still has to enable it.
    EXPECT_EQ(services.log, (std::vector<std::string>{"disable 77", "read"}));
    for (const TControlSpec& c : ControlTable) {
        EXPECT_EQ(view.Value(c.Id), c.Value) << c.Name;
    }

    dialog.FormActivate();  // a later activation does not try again
    dialog.OKButtonClick();
    ASSERT_EQ(services.written.size(), 1u);
    const TSettings& w = services.written[0];
    // No language is picked, so the empty text of the combo box replaces the \"English\" that the
    // broken read had left in the record.
    EXPECT_EQ(w.Sprog, "");
    EXPECT_EQ(w.Baggrundsfarve, 0x00C0FFEE) << "as Settings holds it";
    for (const TControlSpec& c : ControlTable) {
        // These two colours enter the record when they are chosen, not when OK copies the
        // controls, so they need not equal the designed swatches. The other settings do, and
        // PauseSek loses the 5 from the broken read.
        if (!c.Setting.empty() && c.Setting != "Sprog" && c.Setting != "Baggrundsfarve" &&
            c.Setting != "LoesFarve") {
            EXPECT_EQ(SettingValue(w, c.Setting), c.Value) << c.Name;
        }
    }
    dialog.FormClose();
    EXPECT_EQ(services.log.back(), "enable 77");
}

TEST_F(SetupDialogTest, UnwritableFileKeepsTheDialogOpen) {
    ActivateWith(TSettings{});
    view.Type(BilledePauseSekSpinEdit, "44");
    services.writeFails = true;
    try {
        dialog.Click(OKButton);
        FAIL() << "the error must reach the application's error report";
    } catch (const EWriteError& e) {
        EXPECT_STREQ(e.what(), "Unable to write to Vindelgang.ini");
    }
    EXPECT_EQ(view.closed, 0);
    // The controls are copied before the write is tried, so a failed write still changes the
    // record. The form stays open and a second OK can succeed.
    EXPECT_EQ(settings.PauseSek, 44) << "Settings holds the dialog's values";

    services.writeFails = false;
    dialog.Click(OKButton);
    EXPECT_EQ(view.closed, 1);
}

// Message and wParam must both match: 0xF140 with message 0x0111 passes, and so does 0xF170 with
// 0x0112. The low four bits of wParam do not count, so 0xF142 is treated as 0xF140.
TEST(SetupAppMessage, DropsOnlyTheScreenSaverRequest) {
    struct Case {
        std::uint32_t message;
        std::uintptr_t wParam;
        bool dropped;
    };
    const Case cases[] = {
        {0x0112, 0xF140, true},  {0x0112, 0xF142, true},  // low bits are the system's
        {0x0112, 0xF170, false}, {0x0112, 0xF060, false}, {0x0111, 0xF140, false},
        {0x0100, 0xF140, false}, {0x0112, 0x0000, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SetupAppMessage(c.message, c.wParam), c.dropped)
            << std::hex << c.message << " " << c.wParam;
    }
}

}  // namespace
}  // namespace vg
