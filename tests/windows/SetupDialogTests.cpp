// The settings dialog (/c) seen from outside: what its controls show for a settings file, its
// two caption languages, what OK, Annuller and Test do to the file, its owner window, and the
// errors it reports. Everything goes through real window messages to the running program.
#include <gtest/gtest.h>
#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/windows/SaverHarness.h"
#include "tests/windows/SetupDialogDriver.h"
#include "tests/windows/SysCommandObserver.h"

namespace vg::test {
namespace {

// Generous for a busy machine (and a first start in a fresh prefix): every wait ends as soon
// as what it waits for holds.
constexpr DWORD StartLimit = 60000;
// Upper bound for the program to end by itself once a test has pressed OK, Annuller, Esc or Enter.
// ExpectEnds waits this long and then reports a failure, so a hung program costs one minute at
// most.
constexpr DWORD ExitLimit = 60000;
// Upper bound in milliseconds for one reaction of a program already running: a message box coming
// up, a window closing, the focus arriving. The time for a first full-screen window is StartLimit
// instead, since that start may be slow.
constexpr DWORD ActionLimit = 5000;

// The 42 captions in both languages, row i being the i-th caption the language box sets.
struct CaptionRow {
    // Names the row in failure messages. No window is looked up by it: windows are matched to rows
    // by position, through CaptionWalk.
    const char* control;
    // Compared character by character with the window text, so the ampersand of an access key and
    // the spelling the dialog really uses both count.
    const wchar_t* english;
    const wchar_t* danish;
};
// clang-format off
const CaptionRow Captions[42] = {
    {"OKButton",                      L"&Ok",                          L"&Ok"},
    {"AnnullerButton",                L"&Cancel",                      L"&Annuller"},
    {"TestButton",                    L"&Test",                        L"&Test"},
    {"VaelgSprogLabel",               L"Choose language:",             L"Vælg sprog:"},
    {"Options1TabSheet",              L"Settings 1",                   L"Indstillinger 1"},
    {"Options2TabSheet",              L"Settings 2",                   L"Indstillinger 2"},
    {"AboutTabSheet",                 L"About",                        L"Om"},
    {"BilledePauseGroupBox",          L"Pause between images",         L"Pause mellem billeder"},
    {"BilledePauseMinLabel",          L"Minuts:",                      L"Minutter:"},
    {"BilledePauseSekLabel",          L"Seconds:",                     L"Sekunder:"},
    {"BilledeBaggrundsfarveGroupBox", L"Choose colour for image background", L"Vælg farve til baggrund"},
    {"BaggrundsFarveButton",          L"Background",                   L"Baggrund"},
    {"SkrivebordsFarveCheckBox",      L"Use desktop colour",           L"Benyt skrivebordsfarve"},
    {"Diverse1GroupBox",              L"Miscellaneous",                L"Diverse"},
    {"BilledeBeholdForrigeCheckBox",  L"Keep previous image when creating next image",
                                      L"Behold forrige billede når næste billede dannes"},
    {"TegnLabyrintBaggrundCheckBox",  L"Draw labyrinth background",    L"Tegn labyrint baggrund"},
    {"StoerrelseGroupBox",            L"Size",                         L"Størrelse"},
    {"VandretFeltSizeLabel",          L"Horizontal size",              L"Vandret felt størrelse"},
    {"LodretFeltSizeLabel",           L"Vertical size",                L"Lodret felt størrelse"},
    {"VaegTykkelseLabel",             L"Border thickness",             L"Væg tykkelse"},
    {"SolveGroupBox",                 L"Choose colour for solution",   L"Vælg farve til løsning"},
    {"SolveFarveButton",              L"Solution",                     L"Løsning"},
    {"SolveCheckBox",                 L"Solve labyrinth",              L"Løs labyrint"},
    {"Diverse2GroupBox",              L"Miscellaneous",                L"Diverse"},
    {"MultiFarverCheckBox",           L"Multi-colours/multi-grays (else only the chosen colour)",
                                      L"Multi-farver/multi-gråtoner (ellers kun den valgte farve)"},
    {"VisFarverCheckBox",             L"Show colours (else grays)",    L"Vis farver (ellers gråtoner)"},
    {"SammenhaengendeFarverCheckBox", L"Continuous colours/grays",     L"Sammenhængende farver/gråtoner"},
    {"LabyrintFarverGroupBox",        L"Labyrinth colour",             L"Labyrint farver"},
    {"BaggrundFeltButton",            L"Backgr. square",               L"Baggrund felt"},
    {"BaggrundVaegButton",            L"Backgr. border",               L"Baggrund væg"},
    {"ForgrundFeltButton",            L"Foregr. square",               L"Forgrund felt"},
    {"ForgrundVaegButton",            L"Foregr. border",               L"Forgrund væg"},
    {"FarveStepGroupBox",             L"Colour step",                  L"Farve trin"},
    {"FarveStepLilleLabel",           L"Little",                       L"Lille"},
    {"FarveStepStorLabel",            L"Large",                        L"Stor"},
    {"KrumningGroupBox",              L"Labyrinth bending",            L"Labyrint krumning"},
    {"KrumningStorLabel",             L"Bendet",                       L"Krummet"},
    {"KrumningLilleLabel",            L"Straight",                     L"Lige"},
    {"HastighedGroupBox",             L"Speed",                        L"Hastighed"},
    {"HastighedLangsomLabel",         L"Slow",                         L"Langsom"},
    {"HastighedHurtigLabel",          L"Fast",                         L"Hurtig"},
    {"SkaermeLabel",                  L"Monitors:",                    L"Skærme:"},
};
// clang-format on

// Which row each captioned window shows, in the order of the dialog's windows: the first page,
// the second, the About page (its four heading labels carry no row), then the buttons below.
constexpr int AboutHeading = -1;
// The rows of the three tab texts. They are kept apart from the walk below because TabTexts reads
// them from the tab control, not from captioned windows; element t belongs to tab t.
constexpr int TabRows[3] = {4, 5, 6};
// Position k of the result is the row that window k of SetupDialog::CaptionWindows must show. The
// list has 43 entries: 34 for rows 7 to 40, then four headings and five further rows. A control
// added, removed or moved in the dialog needs the same change here, or each later comparison is
// off by one.
const std::vector<int>& CaptionWalk() {
    static const std::vector<int> walk = [] {
        std::vector<int> rows;
        // Rows 7 to 40 stand in the table in the same order as their windows on the first two
        // pages, so a plain run of numbers covers both pages.
        for (int i = 7; i <= 40; ++i) {
            rows.push_back(i);
        }
        // After the headings come the monitors label (41) and the language label (3), then the
        // buttons as Test (2), OK (0) and Cancel (1). That button order differs from the table's
        // and agrees with the driver, whose TestButton, OkButton and CancelButton are its buttons
        // 0, 1 and 2.
        rows.insert(rows.end(),
                    {AboutHeading, AboutHeading, AboutHeading, AboutHeading, 41, 3, 2, 0, 1});
        return rows;
    }();
    return walk;
}

// Which of the two caption columns a test expects. It is separate from the language box's
// selection, which can be -1 while the captions are English.
enum class Language { English, Danish };

// The row must be 0 to 41, as it is used as an index unchecked. Callers therefore skip
// AboutHeading, which is -1, before they come here.
const wchar_t* CaptionOf(int row, Language language) {
    return language == Language::Danish ? Captions[row].danish : Captions[row].english;
}

// Every caption and tab text compared with the table; one line per difference.
std::string CaptionDifferences(const SetupDialog& dialog, Language language) {
    // The text stays empty when everything matches, so tests compare the result with "" and a
    // failure prints all the differences at once instead of the first alone.
    std::ostringstream out;
    const std::vector<std::wstring> shown = dialog.Captions();
    const std::vector<int>& walk = CaptionWalk();
    // A wrong count is reported first because it explains what follows: with one window missing in
    // the middle, each later row is compared with its neighbour's caption.
    if (shown.size() != walk.size()) {
        out << shown.size() << " captioned windows, " << walk.size() << " expected\n";
    }
    // The shorter of the two lengths bounds the loop, so a dialog with too few or too many windows
    // is still compared as far as both lists go.
    for (std::size_t k = 0; k < std::min(shown.size(), walk.size()); ++k) {
        if (walk[k] == AboutHeading) {
            // The headings belong to no language and have no row in the table; AboutHeadings
            // collects them for a check of their own.
            continue;
        }
        const wchar_t* expected = CaptionOf(walk[k], language);
        if (shown[k] != expected) {
            out << "row " << walk[k] << " " << Captions[walk[k]].control << ": '" << Utf8(shown[k])
                << "', expected '" << Utf8(expected) << "'\n";
        }
    }
    const std::vector<std::wstring> tabs = dialog.TabTexts();
    for (std::size_t t = 0; t < 3; ++t) {
        const wchar_t* expected = CaptionOf(TabRows[t], language);
        // A tab that does not exist gets a text no row contains, so it shows up as a difference
        // instead of being read past the end of the list.
        const std::wstring got = t < tabs.size() ? tabs[t] : L"<missing>";
        if (got != expected) {
            out << "row " << TabRows[t] << " " << Captions[TabRows[t]].control << ": '" << Utf8(got)
                << "', expected '" << Utf8(expected) << "'\n";
        }
    }
    return out.str();
}

// The About page's first two headings, the same in both languages.
std::vector<std::wstring> AboutHeadings(const SetupDialog& dialog) {
    // Picks the windows at the walk's AboutHeading positions, 34 to 37 counted from 0, which makes
    // four for a complete dialog. When fewer windows were found the result is shorter, so a caller
    // must check its size before indexing.
    std::vector<std::wstring> headings;
    const std::vector<std::wstring> shown = dialog.Captions();
    const std::vector<int>& walk = CaptionWalk();
    for (std::size_t k = 0; k < std::min(shown.size(), walk.size()); ++k) {
        if (walk[k] == AboutHeading) {
            headings.push_back(shown[k]);
        }
    }
    return headings;
}

// The exact bytes OK writes when there was no file, with key order and line ends included.
// FileOfSize also builds on this text and searches it for the line PauseSek=10, so a change of
// that default has to be made there too.
const std::string DefaultFile =
    "[Vindelgang]\r\n"
    "Version=2.4\r\n"
    "Sprog=English\r\n"
    "PauseSek=10\r\n"
    "PauseMin=0\r\n"
    "Baggrundsfarve=clBlack\r\n"
    "BeholdForrige=0\r\n"
    "FeltSizeVandret=15\r\n"
    "FeltSizeLodret=15\r\n"
    "VaegTykkelse=2\r\n"
    "BaggrundFelt=clRed\r\n"
    "BaggrundVaeg=clLime\r\n"
    "ForgrundFelt=clBlue\r\n"
    "ForgrundVaeg=clBlack\r\n"
    "LoesFarve=clWhite\r\n"
    "TegnLabyrintBaggrund=0\r\n"
    "Hastighed=0\r\n"
    "VisFarverNotGraa=1\r\n"
    "MultiFarver=1\r\n"
    "SammenhaengendeFarver=1\r\n"
    "LoesLabyrint=1\r\n"
    "FarveStep=10\r\n"
    "Krumning=2\r\n"
    "Skaerme=0\r\n";

// The folder that holds the user's settings file. Cleanup deletes it with everything in it, before
// and after each test.
std::wstring SettingsFolder() {
    return std::filesystem::path(UserSettingsPath()).parent_path().wstring();
}

// Files in the settings folder other than the settings file (e.g. a temporary left behind).
std::vector<std::wstring> StrayFiles() {
    // An empty list means that nothing was left behind. Tests use this to see that a save,
    // finished or failed, leaves no second file next to the settings file.
    std::vector<std::wstring> stray;
    std::error_code error;
    // With no folder there is nothing to list. The same answer comes when a plain file stands at
    // the folder's path, as in the FolderIsAFile case. The error_code form keeps a missing path
    // from throwing.
    if (!std::filesystem::is_directory(SettingsFolder(), error)) {
        return stray;
    }
    for (const auto& entry : std::filesystem::directory_iterator(SettingsFolder(), error)) {
        // The name is compared exactly, so a file whose name differs only in case counts as stray,
        // and so does a subfolder.
        if (entry.path().filename() != L"Vindelgang.ini") {
            stray.push_back(entry.path().filename().wstring());
        }
    }
    return stray;
}

// Compares the file's section with the expected key = value pairs; one line per difference.
std::string ValueDifferences(const std::optional<std::string>& file,
                             const std::map<std::string, std::string>& expected) {
    // A missing file is returned as a difference rather than dereferenced, so a test may pass the
    // result of ReadFileBytes straight in.
    if (!file) {
        return "no settings file\n";
    }
    const auto values = SectionValues(*file);
    std::ostringstream out;
    // The loop runs over the expected pairs, so keys in the file that a test does not list go
    // unreported. A test that cares about the whole content compares the bytes instead. Values are
    // compared as text: "07" would differ from "7".
    for (const auto& [key, value] : expected) {
        const auto found = values.find(key);
        if (found == values.end()) {
            out << key << " missing\n";
        } else if (found->second != value) {
            out << key << "=" << found->second << ", expected " << value << "\n";
        }
    }
    return out.str();
}

// Base of all the tests here. Each test starts with no settings file, calls Open to write one and
// start the program, drives the returned SetupDialog, and ends the program through one of the
// dialog's own ways, checked by ExpectEnds. The fixture owns the process, while the SetupDialog
// holds mere window handles that are worthless once the program has ended.
class SetupDialogTest : public testing::Test {
  protected:
    // Cleaning at the start as well as at the end covers files left by a run that was cut short.
    void SetUp() override { Cleanup(); }
    void TearDown() override {
        // The process object goes first and the files after it, so that the settings are not
        // removed underneath a program the fixture still holds.
        saver_.reset();
        Cleanup();
    }

    // Removes the settings files and anything a test put where they belong.
    static void Cleanup() {
        // The settings files are removed by name, then the folder as a whole. The second step is
        // needed because a test may have put a folder where the file belongs or a file where the
        // folder belongs; remove_all takes either. A path that does not exist is no error, and
        // other errors are ignored.
        RemoveSettingsFiles();
        std::error_code error;
        std::filesystem::remove_all(SettingsFolder(), error);
    }

    // Starts the dialog with `settings` as the user's file (no file when nullopt) and returns it
    // once its first activation has run (or reported an error).
    std::optional<SetupDialog> Open(const std::optional<std::string>& settings,
                                    const std::wstring& arguments = L"/c") {
        // With nullopt nothing is written, but nothing is removed either: whatever a test placed
        // at the path beforehand stays. The tests with unwritable files, and the one that opens a
        // saved file again, rely on this.
        if (settings) {
            WriteTextFile(UserSettingsPath(), *settings);
        }
        // Replaces any process object already held, so a test may call Open a second time.
        saver_.emplace(arguments);
        if (!saver_->Started()) {
            // The ASSERT macros return void and cannot stand in a function with a result, so each
            // failure is recorded with ADD_FAILURE and nullopt is returned. The caller's
            // ASSERT_TRUE(dialog) then ends the test.
            ADD_FAILURE() << saver_->StartProblem();
            return std::nullopt;
        }
        HWND form = saver_->WaitForWindow(L"Vindelgang", StartLimit);
        if (!form) {
            ADD_FAILURE() << "no visible window of class Vindelgang within " << StartLimit / 1000 << " s";
            return std::nullopt;
        }
        EXPECT_EQ(TextOf(form), L"Vindelgang Setup");
        // The controls are looked up once, here, and their handles kept. Opening goes on only when
        // each expected control was found, so the tests can use the accessors without checking for
        // missing ones.
        SetupDialog dialog(form, saver_->Id());
        if (!dialog.Valid()) {
            ADD_FAILURE() << "the dialog's controls: " << dialog.Problem();
            return std::nullopt;
        }
        // The first activation selects the language item or puts English captions up; an
        // error stops it with a message box.
        const bool loaded = WaitUntil(StartLimit, [&] {
            // Each condition covers files the others miss. Sprog=English or dansk gives a
            // selection of 0 or 1. Sprog=Deutsch leaves it at -1, and the English caption of the
            // cancel button is the sign, as the designed caption is Danish. A wrongly spelled
            // colour stops the loading with neither, leaving the message box.
            return dialog.LanguageSelection() >= 0 ||
                   ControlText(dialog.CancelButton()) == L"&Cancel" ||
                   saver_->FindMessageBox() != nullptr;
        });
        // Recorded without giving up: the dialog is still returned, so the test's own checks can
        // show what state it was left in.
        EXPECT_TRUE(loaded) << "the dialog never loaded its controls";
        // The condition above may hold as soon as the selection is set, before the rest of the
        // activation has run. This pause lets the other controls settle before a test reads them.
        PumpFor(200);
        return dialog;
    }

    // Waits until the program has ended on its own, without an error.
    void ExpectEnds(const char* what) {
        // ASSERT leaves this helper, not the test that called it, so a test goes on to its next
        // line after a failure here. It also keeps the exit code from being asked of a program
        // that is still running.
        ASSERT_TRUE(saver_->WaitForExit(ExitLimit)) << what << " did not end the program";
        EXPECT_EQ(saver_->ExitCode(), 0u) << what;
    }

    // The full-screen window and the dialog share the class Vindelgang, so the window text has to
    // tell them apart. Hidden windows do not count: a window that is created but not yet shown, or
    // hidden on its way out, is not a running Test.
    std::vector<HWND> FullScreenWindows() const {
        std::vector<HWND> found;
        for (const auto& w : TopLevelWindows(saver_->Id())) {
            if (w.className == L"Vindelgang" && w.text == L"Vindelgang Full Screen" &&
                IsWindowVisible(w.handle)) {
                found.push_back(w.handle);
            }
        }
        return found;
    }

    // Returns the first visible full-screen window, or null when the time is up. Callers must
    // check for null before they post a key to it.
    HWND WaitForFullScreen(DWORD milliseconds) const {
        HWND found = nullptr;
        WaitUntil(milliseconds, [&] {
            const auto windows = FullScreenWindows();
            found = windows.empty() ? nullptr : windows.front();
            // A program that has ended can show no window any more, so the wait stops at once
            // instead of using up the whole limit.
            return found != nullptr || !saver_->Running();
        });
        return found;
    }

    // The message box now standing, its text and caption.
    struct Report {
        // Both texts are copied out because the box is gone by the time the test compares them.
        std::wstring text;
        std::wstring caption;
    };
    // Waits for a message box, reads it, closes it and returns what it said, or nullopt when none
    // came. The dialog cannot be used while the box stands, so a test takes the report before it
    // goes on with the dialog.
    std::optional<Report> TakeMessageBox() {
        HWND box = saver_->WaitForMessageBox(ActionLimit);
        if (!box) {
            return std::nullopt;
        }
        // The texts have to be read before the box is dismissed, as its windows do not outlive it.
        Report report{StaticTextOf(box), TextOf(box)};
        DismissMessageBox(box);
        // Waiting for the window to vanish keeps a later search for a message box from finding
        // this one again.
        EXPECT_TRUE(WaitUntil(ActionLimit, [&] { return !IsWindow(box); }))
            << "the message box did not close";
        return report;
    }

    // Empty until Open starts a program. The helpers of this class dereference it unchecked, so
    // they must be called after a successful Open.
    std::optional<SaverProcess> saver_;
};

// 1. The controls show the file's values; values outside a control's range show its nearest end,
// and OK stores what the controls show.
TEST_F(SetupDialogTest, ControlsShowTheFileValuesBroughtIntoRange) {
    // Three of these numbers lie outside their control's range: PauseSek=75, Hastighed=9 and
    // FarveStep=0. The rest are valid and mostly differ from the defaults, so a value that was not
    // loaded would show.
    auto dialog = Open(
        "[Vindelgang]\r\n"
        "Sprog=dansk\r\n"
        "PauseSek=75\r\n"
        "PauseMin=3\r\n"
        "Baggrundsfarve=clBackground\r\n"
        "BeholdForrige=1\r\n"
        "FeltSizeVandret=20\r\n"
        "FeltSizeLodret=30\r\n"
        "VaegTykkelse=4\r\n"
        "BaggrundFelt=$00ABCDEF\r\n"
        "BaggrundVaeg=clNavy\r\n"
        "ForgrundFelt=$00102030\r\n"
        "ForgrundVaeg=clTeal\r\n"
        "LoesFarve=$00336699\r\n"
        "TegnLabyrintBaggrund=1\r\n"
        "Hastighed=9\r\n"
        "VisFarverNotGraa=0\r\n"
        "MultiFarver=0\r\n"
        "SammenhaengendeFarver=1\r\n"
        "LoesLabyrint=0\r\n"
        "FarveStep=0\r\n"
        "Krumning=17\r\n");
    ASSERT_TRUE(dialog);

    struct FieldCase {
        SetupEdit edit;
        // Numbers are compared as the text in the field, so an added blank or leading zero would
        // fail too.
        const wchar_t* shown;
        int low, high;
    };
    // PauseSek=75 meets the range 0 to 60 and must show 60; the other four values lie inside their
    // ranges and must appear as written. The range is read from the up-down control that belongs
    // to the field.
    const FieldCase fields[] = {{PauseMinEdit, L"3", 0, 60},
                                {PauseSekEdit, L"60", 0, 60},
                                {VandretEdit, L"20", 1, 100},
                                {LodretEdit, L"30", 1, 100},
                                {VaegEdit, L"4", 1, 100}};
    for (const FieldCase& f : fields) {
        EXPECT_EQ(dialog->EditText(f.edit), f.shown) << "numeric field " << f.edit;
        const auto range = dialog->UpDownRange(f.edit);
        // The range is optional because reading it can fail; the check has to come before the
        // dereference in the next line.
        ASSERT_TRUE(range) << "range of numeric field " << f.edit << " not readable";
        EXPECT_EQ(*range, std::make_pair(f.low, f.high)) << "range of numeric field " << f.edit;
    }
    // In the order of SetupCheck. The first box has no key of its own: it is ticked because
    // Baggrundsfarve is clBackground. The others follow BeholdForrige, TegnLabyrintBaggrund,
    // LoesLabyrint, MultiFarver, VisFarverNotGraa and SammenhaengendeFarver in the file.
    const bool checks[CheckCount] = {true, true, true, false, false, false, true};
    for (int c = 0; c < CheckCount; ++c) {
        EXPECT_EQ(dialog->Checked(static_cast<SetupCheck>(c)), checks[c]) << "check box " << c;
    }
    struct SliderCase {
        SetupSlider slider;
        int position, low, high;
    };
    // Columns are position, low and high. FarveStep=0 is raised to 1, Hastighed=9 is lowered to 6,
    // and Krumning=17 lies inside 0 to 30 and stays.
    const SliderCase sliders[] = {
        {FarveStepSlider, 1, 1, 20}, {KrumningSlider, 17, 0, 30}, {HastighedSlider, 6, -6, 6}};
    for (const SliderCase& s : sliders) {
        EXPECT_EQ(dialog->SliderPosition(s.slider), s.position) << "slider " << s.slider;
        EXPECT_EQ(dialog->SliderRange(s.slider), std::make_pair(s.low, s.high))
            << "range of slider " << s.slider;
    }
    EXPECT_EQ(dialog->LanguageSelection(), 0) << "\"dansk\" selects the item Dansk";

    // The swatches of the first page show their colours on the screen.
    struct SwatchCase {
        SetupSwatch swatch;
        std::uint32_t rgb;
    };
    // clBackground stands for the desktop colour of the machine, which varies, so the expected
    // value is asked of the system instead of being written down.
    const COLORREF desktop = GetSysColor(COLOR_DESKTOP);
    // The file's hexadecimal colours hold blue, green and red from left to right. $00336699 is
    // therefore blue 0x33, green 0x66 and red 0x99, which gives the arguments 0x99, 0x66, 0x33 in
    // red, green, blue order.
    const SwatchCase swatches[] = {
        {BaggrundsFarveSwatch, Rgb(GetRValue(desktop), GetGValue(desktop), GetBValue(desktop))},
        {SolveFarveSwatch, Rgb(0x99, 0x66, 0x33)}};
    for (const SwatchCase& s : swatches) {
        RECT r{};
        GetWindowRect(dialog->Swatch(s.swatch), &r);
        // A rectangle of one pixel at the centre of the swatch, in screen coordinates as
        // GetWindowRect gives them. The centre stays clear of a frame at the edge.
        const RECT middle{(r.left + r.right) / 2, (r.top + r.bottom) / 2,
                          (r.left + r.right) / 2 + 1, (r.top + r.bottom) / 2 + 1};
        std::uint32_t seen = 0;
        // The colour is read from the screen again and again because painting may come later than
        // the loading of the values. The last colour seen is kept for the failure message.
        EXPECT_TRUE(WaitUntil(2000,
                              [&] {
                                  seen = ScreenShot::Take(middle).At(0, 0);
                                  return seen == s.rgb;
                              }))
            << "swatch " << s.swatch << " shows " << std::hex << seen << ", expected " << s.rgb;
    }

    SetupDialog::PostClick(dialog->OkButton());
    ExpectEnds("OK");
    // The file must hold what the controls showed, so the three corrected numbers come back as 60,
    // 6 and 1. Colours keep the form they had, name or hexadecimal, and dansk is stored as Dansk,
    // the text of the selected item.
    EXPECT_EQ(
        ValueDifferences(ReadFileBytes(UserSettingsPath()), {{"Sprog", "Dansk"},
                                                             {"PauseSek", "60"},
                                                             {"PauseMin", "3"},
                                                             {"Baggrundsfarve", "clBackground"},
                                                             {"BeholdForrige", "1"},
                                                             {"FeltSizeVandret", "20"},
                                                             {"FeltSizeLodret", "30"},
                                                             {"VaegTykkelse", "4"},
                                                             {"BaggrundFelt", "$00ABCDEF"},
                                                             {"BaggrundVaeg", "clNavy"},
                                                             {"ForgrundFelt", "$00102030"},
                                                             {"ForgrundVaeg", "clTeal"},
                                                             {"LoesFarve", "$00336699"},
                                                             {"TegnLabyrintBaggrund", "1"},
                                                             {"Hastighed", "6"},
                                                             {"VisFarverNotGraa", "0"},
                                                             {"MultiFarver", "0"},
                                                             {"SammenhaengendeFarver", "1"},
                                                             {"LoesLabyrint", "0"},
                                                             {"FarveStep", "1"},
                                                             {"Krumning", "17"}}),
        "");
}

// 2. The language at start: Sprog picks the item without regard to case; only Dansk gives Danish.
struct LanguageCase {
    const char* name;
    std::optional<std::string> sprog;  // nullopt: no settings file at all
    // The index in the language box: 0 is Dansk, 1 is English, and -1 means that no item is
    // selected.
    int selection;
    Language language;
};
// GoogleTest finds this function through the namespace of its argument and prints the case by
// name; without it a failure would show the raw bytes of the struct.
void PrintTo(const LanguageCase& c, std::ostream* out) {
    *out << c.name;
}

// Joins the fixture with a parameter, so each case gets its own process and its own cleaned
// settings folder.
class SetupDialogLanguageTest : public SetupDialogTest,
                                public testing::WithParamInterface<LanguageCase> {};

TEST_P(SetupDialogLanguageTest, SprogChoosesTheCaptions) {
    const LanguageCase& c = GetParam();
    std::optional<std::string> file;
    // A file with an empty Sprog and no file at all are different inputs: the first leaves the box
    // without a selection (-1), the second selects English (1). Both show English captions.
    if (c.sprog) {
        file = "[Vindelgang]\r\nSprog=" + *c.sprog + "\r\n";
    }
    auto dialog = Open(file);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->LanguageSelection(), c.selection);
    EXPECT_EQ(CaptionDifferences(*dialog, c.language), "");
    // The item texts do not follow the language, and their order matters: SelectLanguage and the
    // expected selections use 0 and 1 as indexes into this list.
    EXPECT_EQ(dialog->LanguageItems(), (std::vector<std::wstring>{L"Dansk", L"English"}));
    EXPECT_EQ(TextOf(dialog->Form()), L"Vindelgang Setup");
}

// The function at the end turns each case's name into the test's name, so names must be unique and
// made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    SetupDialog, SetupDialogLanguageTest,
    testing::Values(LanguageCase{"DanskLowerCase", "dansk", 0, Language::Danish},
                    LanguageCase{"DanskUpperCase", "DANSK", 0, Language::Danish},
                    LanguageCase{"English", "English", 1, Language::English},
                    LanguageCase{"NoFile", std::nullopt, 1, Language::English},
                    LanguageCase{"Deutsch", "Deutsch", -1, Language::English},
                    LanguageCase{"Empty", "", -1, Language::English},
                    LanguageCase{"DanskWithBlankInside", "Dan sk", -1, Language::English}),
    [](const auto& test) { return std::string(test.param.name); });

// Picking a language puts all 42 captions of that language up, each time, and leaves the
// items of the language box and the About page's headings alone.
// Tab walks the controls in the order in which they stand on the page, top to bottom: on the
// About page the monitors box, which stands above the language box, comes first. The arrow
// keys turn the pages; the keys go to the window that has the focus.
TEST_F(SetupDialogTest, TabWalksTheAboutPageTopToBottom) {
    auto dialog = Open("[Vindelgang]\r\nSprog=English\r\n");
    ASSERT_TRUE(dialog);
    // The focus belongs to a thread's input state, and GetFocus tells about the calling thread
    // alone. The dialog's thread id is needed to ask about another process.
    const DWORD thread = GetWindowThreadProcessId(dialog->Form(), nullptr);
    auto focus = [thread] {
        GUITHREADINFO info{};
        // The size must be filled in before the call, or GetGUIThreadInfo fails and the focus
        // would always read as null.
        info.cbSize = sizeof info;
        return GetGUIThreadInfo(thread, &info) ? info.hwndFocus : nullptr;
    };
    ASSERT_TRUE(WaitUntil(ActionLimit, [&] { return focus() != nullptr; }))
        << "the dialog has no focus";
    HWND tabs = nullptr;
    // Climbs from the language box through its parents and stops at the form. The last window
    // before the form is the page control, which the driver offers no accessor for.
    for (HWND w = dialog->LanguageBox(); w != nullptr && w != dialog->Form(); w = GetParent(w)) {
        tabs = w;  // the page control: the About page's parent, a child of the form
    }
    ASSERT_EQ(focus(), tabs) << "the dialog opens with the focus on its pages";
    // The dialog opens on the first page, so two steps to the right lead over the second page to
    // the third, About. The keys take effect because the page control has the focus, as just
    // checked.
    SetupDialog::PostKey(tabs, VK_RIGHT);
    SetupDialog::PostKey(tabs, VK_RIGHT);
    // The result is not used here: the assertion that follows looks at the same condition and
    // gives the message.
    WaitUntil(ActionLimit, [&] { return IsWindowVisible(dialog->LanguageBox()) != FALSE; });
    ASSERT_TRUE(IsWindowVisible(dialog->LanguageBox())) << "the About page is not shown";
    std::vector<HWND> walked;
    for (int i = 0; i < 6; ++i) {
        // The key is posted to the window that has the focus at that moment, so each step starts
        // where the one before ended.
        SetupDialog::PostKey(focus(), VK_TAB);
        // The next window is what the test wants to learn, so there is no condition to wait for,
        // just a short time for the focus to move.
        PumpFor(150);
        walked.push_back(focus());
    }
    // The walk may begin at another control, so the test looks for the monitors box anywhere in it
    // and checks the order from there on.
    const auto monitors = std::find(walked.begin(), walked.end(), dialog->MonitorBox());
    ASSERT_NE(monitors, walked.end()) << "Tab never reached the monitors box";
    // Two more entries must follow before they are indexed below. Of the six recorded steps the
    // monitors box must therefore be at index 3 or earlier.
    ASSERT_LT(monitors + 2, walked.end());
    EXPECT_EQ(monitors[1], dialog->LanguageBox()) << "after the monitors box";
    EXPECT_EQ(monitors[2], dialog->TestButton()) << "after the language box";
    SetupDialog::PostClick(dialog->CancelButton());
    ExpectEnds("Annuller");
}

TEST_F(SetupDialogTest, LanguageBoxSwitchesEveryCaption) {
    auto dialog = Open("[Vindelgang]\r\nSprog=English\r\n");
    ASSERT_TRUE(dialog);
    ASSERT_EQ(CaptionDifferences(*dialog, Language::English), "");
    // Read before the first switch and compared after each one, to show that changing the language
    // leaves the headings alone.
    const std::vector<std::wstring> headings = AboutHeadings(*dialog);
    ASSERT_EQ(headings.size(), 4u);
    EXPECT_EQ(headings[0], L"Vindelgang");
    EXPECT_EQ(headings[1], L"23. marts 2002, version 2.4");

    // The sequence goes both ways and picks Danish twice in a row. A dialog that put its captions
    // up once, or on a change of selection alone, might pass a single switch.
    const struct {
        int item;
        Language language;
    } picks[] = {{0, Language::Danish},
                 {1, Language::English},
                 {0, Language::Danish},
                 {0, Language::Danish},  // picking the language shown applies it again
                 {1, Language::English}};
    for (const auto& pick : picks) {
        dialog->SelectLanguage(pick.item);
        EXPECT_EQ(CaptionDifferences(*dialog, pick.language), "") << "after picking " << pick.item;
        EXPECT_EQ(dialog->LanguageSelection(), pick.item);
        EXPECT_EQ(dialog->LanguageItems(), (std::vector<std::wstring>{L"Dansk", L"English"}));
        EXPECT_EQ(AboutHeadings(*dialog), headings);
    }
    SetupDialog::PostClick(dialog->CancelButton());
    ExpectEnds("Annuller");
}

// 3. OK with no file and nothing changed writes Version and the defaults, in key order.
TEST_F(SetupDialogTest, OkWithoutAFileWritesTheDefaults) {
    auto dialog = Open(std::nullopt);
    ASSERT_TRUE(dialog);
    SetupDialog::PostClick(dialog->OkButton());
    ExpectEnds("OK");
    const auto written = ReadFileBytes(UserSettingsPath());
    ASSERT_TRUE(written) << "OK wrote no file";
    // Compared byte for byte, so the key order, the line ends and the absence of any extra key are
    // checked along with the values.
    EXPECT_EQ(*written, DefaultFile);
    EXPECT_FALSE(ReadFileBytes(WindowsSettingsPath()))
        << "a file was written in the Windows folder";
    // GoogleTest evaluates the streamed message when the check has failed, so the first element is
    // taken from a list that was found not to be empty.
    EXPECT_TRUE(StrayFiles().empty()) << "left in the settings folder: " << Utf8(StrayFiles()[0]);
}

// 4. Annuller, Esc and the close box write nothing, whatever was changed in the dialog.
enum class CancelBy { AnnullerButton, Escape, CloseBox };
struct CancelCase {
    const char* name;
    CancelBy by;
    // Without a file, cancelling must not create one; with a file, its bytes must stay. Each way
    // of cancelling is tried with both.
    bool withFile;
};
void PrintTo(const CancelCase& c, std::ostream* out) {
    *out << c.name;
}

class SetupDialogCancelTest : public SetupDialogTest,
                              public testing::WithParamInterface<CancelCase> {};

TEST_P(SetupDialogCancelTest, WritesNothing) {
    const CancelCase& c = GetParam();
    // The file has a comment line and just three of the keys. A save would add the missing keys,
    // so even one that kept the values shown here would change the bytes.
    const std::string original =
        "; kept as it is\r\n[Vindelgang]\r\nSprog=English\r\nPauseSek=5\r\nKrumning=7\r\n";
    auto dialog = Open(c.withFile ? std::optional<std::string>(original) : std::nullopt);
    ASSERT_TRUE(dialog);
    // Typing moves the focus on to the field VandretEdit at the end, which is where the Escape
    // case later sends its key.
    dialog->TypeInto(PauseSekEdit, L"42", VandretEdit);
    // Sent, not posted: a check box opens no window, so the call returns soon and the box has
    // changed by the next line. BeholdForrige is off in both starting states, so one click ticks
    // it.
    SendMessageW(dialog->Check(BeholdForrigeCheck), BM_CLICK, 0, 0);
    dialog->SelectLanguage(0);
    // Makes sure that the dialog really holds changes. Otherwise an untouched file would prove
    // nothing about cancelling.
    ASSERT_EQ(dialog->EditText(PauseSekEdit), L"42");
    ASSERT_TRUE(dialog->Checked(BeholdForrigeCheck));

    switch (c.by) {
        case CancelBy::AnnullerButton:
            SetupDialog::PostClick(dialog->CancelButton());
            break;
        case CancelBy::Escape:
            SetupDialog::PostKey(dialog->Edit(VandretEdit), VK_ESCAPE);
            break;
        case CancelBy::CloseBox:
            // The close box of a window reaches it as this system command, so posting it takes the
            // same way as a click on the box.
            PostMessageW(dialog->Form(), WM_SYSCOMMAND, SC_CLOSE, 0);
            break;
    }
    ExpectEnds(c.name);
    const auto after = ReadFileBytes(UserSettingsPath());
    if (c.withFile) {
        ASSERT_TRUE(after) << "the settings file is gone";
        EXPECT_EQ(*after, original);
    } else {
        EXPECT_FALSE(after) << "a settings file was written: " << *after;
    }
    EXPECT_TRUE(StrayFiles().empty()) << "left in the settings folder: " << Utf8(StrayFiles()[0]);
}

INSTANTIATE_TEST_SUITE_P(SetupDialog, SetupDialogCancelTest,
                         testing::Values(CancelCase{"Annuller", CancelBy::AnnullerButton, true},
                                         CancelCase{"AnnullerNoFile", CancelBy::AnnullerButton,
                                                    false},
                                         CancelCase{"Escape", CancelBy::Escape, true},
                                         CancelCase{"EscapeNoFile", CancelBy::Escape, false},
                                         CancelCase{"CloseBox", CancelBy::CloseBox, true},
                                         CancelCase{"CloseBoxNoFile", CancelBy::CloseBox, false}),
                         [](const auto& test) { return std::string(test.param.name); });

// Enter presses the push button it is given to (the focus window gets the keys), and OK
// anywhere else; Esc presses Annuller wherever it is given.
enum class KeyOutcome { Saves, Cancels, RunsTest, ChoosesColour };
// One key sent to one control, and what must come of it. The control is named by its English
// caption, which ties the cases to a dialog opened in English.
struct KeyCase {
    const char* name;
    const wchar_t* caption;  // the control the key goes to; nullptr: the language box
    WORD key;
    KeyOutcome outcome;
};
void PrintTo(const KeyCase& c, std::ostream* out) {
    *out << c.name;
}

class SetupDialogKeyTest : public SetupDialogTest, public testing::WithParamInterface<KeyCase> {};

TEST_P(SetupDialogKeyTest, PressesTheRightButton) {
    const KeyCase& c = GetParam();
    // Sprog=English is needed because the cases look for their control by its English caption.
    const std::string original = FastSettings(0, "Sprog=English\r\n");
    auto dialog = Open(original);
    ASSERT_TRUE(dialog);
    // The language box has no caption to search for, so it is taken directly; with a caption the
    // target stays null until the loop finds it.
    HWND target = c.caption == nullptr ? dialog->LanguageBox() : nullptr;
    // Goes through all captioned windows and keeps the last match. Captions used in the cases must
    // therefore be unique in the dialog; Miscellaneous, for one, stands on two group boxes and
    // would not do.
    for (HWND w : dialog->CaptionWindows()) {
        if (c.caption != nullptr && ControlText(w) == c.caption) {
            target = w;
        }
    }
    ASSERT_NE(target, nullptr) << "no control captioned " << Utf8(c.caption ? c.caption : L"");
    SetupDialog::PostKey(target, c.key);
    switch (c.outcome) {
        case KeyOutcome::Saves:
            ExpectEnds(c.name);
            EXPECT_NE(ReadFileBytes(UserSettingsPath()), original) << "OK was not pressed";
            return;
        case KeyOutcome::Cancels:
            ExpectEnds(c.name);
            EXPECT_EQ(ReadFileBytes(UserSettingsPath()), original) << "the file was written";
            return;
        case KeyOutcome::RunsTest: {
            // The first full-screen window may take as long as a program start, hence the longer
            // limit.
            HWND fullScreen = WaitForFullScreen(StartLimit);
            ASSERT_NE(fullScreen, nullptr) << "Test was not pressed";
            PumpFor(300);
            SetupDialog::PostKey(fullScreen, 'A');
            EXPECT_TRUE(WaitUntil(ActionLimit, [&] { return FullScreenWindows().empty(); }));
            break;
        }
        case KeyOutcome::ChoosesColour: {
            // The harness finds the colour dialog with the same search as a message box.
            HWND chooser = saver_->WaitForMessageBox(ActionLimit);
            ASSERT_NE(chooser, nullptr) << "no colour dialog";
            // The command that the colour dialog's cancel button would send. It is posted, so the
            // test does not depend on the chooser answering at once.
            PostMessageW(chooser, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
            EXPECT_TRUE(WaitUntil(ActionLimit, [&] { return !IsWindow(chooser); }));
            break;
        }
    }
    // Reached after RunsTest and ChoosesColour, as the other two outcomes return above. In both
    // the dialog must survive with the file untouched, and it is then closed in the ordinary way.
    ASSERT_TRUE(saver_->Running()) << "the dialog closed";
    EXPECT_EQ(ReadFileBytes(UserSettingsPath()), original) << "the file was written";
    SetupDialog::PostClick(dialog->CancelButton());
    ExpectEnds("Annuller");
}

// clang-format off
const KeyCase KeyCases[] = {
    {"EnterOnOk", L"&Ok", VK_RETURN, KeyOutcome::Saves},
    {"EnterOnCancel", L"&Cancel", VK_RETURN, KeyOutcome::Cancels},
    {"EnterOnTest", L"&Test", VK_RETURN, KeyOutcome::RunsTest},
    {"EnterOnBackground", L"Background", VK_RETURN, KeyOutcome::ChoosesColour},
    {"EnterOnSolution", L"Solution", VK_RETURN, KeyOutcome::ChoosesColour},
    {"EnterOnBackgroundSquare", L"Backgr. square", VK_RETURN, KeyOutcome::ChoosesColour},
    {"EnterOnBackgroundBorder", L"Backgr. border", VK_RETURN, KeyOutcome::ChoosesColour},
    {"EnterOnForegroundSquare", L"Foregr. square", VK_RETURN, KeyOutcome::ChoosesColour},
    {"EnterOnForegroundBorder", L"Foregr. border", VK_RETURN, KeyOutcome::ChoosesColour},
    {"EnterOnCheckBox", L"Solve labyrinth", VK_RETURN, KeyOutcome::Saves},
    {"EnterOnLanguageBox", nullptr, VK_RETURN, KeyOutcome::Saves},
    {"EscapeOnOk", L"&Ok", VK_ESCAPE, KeyOutcome::Cancels},
    {"EscapeOnTest", L"&Test", VK_ESCAPE, KeyOutcome::Cancels},
    {"EscapeOnBackground", L"Background", VK_ESCAPE, KeyOutcome::Cancels},
    {"EscapeOnCheckBox", L"Solve labyrinth", VK_ESCAPE, KeyOutcome::Cancels},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(SetupDialog, SetupDialogKeyTest, testing::ValuesIn(KeyCases),
                         [](const auto& test) { return std::string(test.param.name); });

// 5. A number typed outside a field's range becomes the nearest end when the field loses the
// focus, and that is what OK stores; letters cannot be typed at all.
TEST_F(SetupDialogTest, TypedNumbersAreBroughtIntoRange) {
    auto dialog = Open(std::nullopt);
    ASSERT_TRUE(dialog);
    struct TypedCase {
        SetupEdit edit;
        // Typed character by character, so a letter can be refused while the digits around it are
        // kept.
        const wchar_t* typed;
        const wchar_t* shown;  // after the focus has moved on
        const char* key;
        const char* stored;
    };
    // Each case but one ends outside its range: 500 becomes 100, 0 becomes 1, 61 becomes 60 and -7
    // becomes 0. The text 7a shows the refusal of letters, as 7 alone remains and is valid.
    const TypedCase cases[] = {
        {VandretEdit, L"500", L"100", "FeltSizeVandret", "100"},
        {LodretEdit, L"7a", L"7", "FeltSizeLodret", "7"},
        {VaegEdit, L"0", L"1", "VaegTykkelse", "1"},
        {PauseMinEdit, L"61", L"60", "PauseMin", "60"},
        {PauseSekEdit, L"-7", L"0", "PauseSek", "0"},
    };
    std::map<std::string, std::string> expected;
    for (const TypedCase& c : cases) {
        // A field is corrected when it loses the focus, so the next field has to be a different
        // one. PauseSekEdit serves for all but itself.
        const SetupEdit next = c.edit == PauseSekEdit ? PauseMinEdit : PauseSekEdit;
        dialog->TypeInto(c.edit, c.typed, next);
        EXPECT_EQ(dialog->EditText(c.edit), c.shown) << "typed '" << Utf8(c.typed) << "'";
        // Collected over all cases and compared after one OK, which also shows that correcting one
        // field does not disturb another.
        expected[c.key] = c.stored;
    }
    SetupDialog::PostClick(dialog->OkButton());
    ExpectEnds("OK");
    EXPECT_EQ(ValueDifferences(ReadFileBytes(UserSettingsPath()), expected), "");
}

// A field left empty gives its lower end; Enter in a field presses OK.
TEST_F(SetupDialogTest, EmptyFieldAndEnterStoresTheLowerEnd) {
    auto dialog = Open(std::nullopt);
    ASSERT_TRUE(dialog);
    // WM_SETTEXT puts the text in place without typing and without moving the focus, and the
    // system itself carries its string to the other process. An empty text must be stored as 0,
    // the lower end of 0 to 60.
    SendMessageW(dialog->Edit(PauseSekEdit), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
    // A second field, out of range and not the one that receives Enter, shows that saving corrects
    // all fields and not just the current one: 500 must be stored as 100.
    SendMessageW(dialog->Edit(VandretEdit), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"500"));
    SetupDialog::PostKey(dialog->Edit(PauseSekEdit), VK_RETURN);
    ExpectEnds("Enter");
    EXPECT_EQ(ValueDifferences(ReadFileBytes(UserSettingsPath()),
                               {{"PauseSek", "0"}, {"FeltSizeVandret", "100"}}),
              "");
}

// 6. Test runs the full-screen window with the dialog's values; a key ends it, and the dialog
// comes back unchanged with nothing written.
TEST_F(SetupDialogTest, TestRunsFullScreenAndChangesNothing) {
    const std::string original = FastSettings(0, "Sprog=Dansk\r\nKrumning=9\r\n");
    auto dialog = Open(original);
    ASSERT_TRUE(dialog);
    // The values of all the controls, the captions and the tab texts at one moment, for comparison
    // after the Test.
    const SetupDialogState before = dialog->State();

    SetupDialog::PostClick(dialog->TestButton());
    HWND fullScreen = WaitForFullScreen(StartLimit);
    ASSERT_NE(fullScreen, nullptr) << "Test showed no full-screen window";
    EXPECT_EQ(ClassOf(fullScreen), L"Vindelgang");
    // The window may be shown before it has its final size, so the test waits for the full
    // rectangle. The system metrics used give the size of the primary monitor, whose top left
    // corner is at 0, 0.
    EXPECT_TRUE(WaitUntil(ActionLimit, [&] {
        RECT r{};
        GetWindowRect(fullScreen, &r);
        return r.left == 0 && r.top == 0 && r.right == GetSystemMetrics(SM_CXSCREEN) &&
               r.bottom == GetSystemMetrics(SM_CYSCREEN);
    })) << "the test window does not cover the screen";
    EXPECT_TRUE(IsWindow(dialog->Form())) << "the dialog went away during the Test";
    PumpFor(500);

    SetupDialog::PostKey(fullScreen, 'A');
    // The key is posted, so the end of the window has to be awaited. After that both the program
    // and the dialog must still be there, since ending a Test must not end the program.
    EXPECT_TRUE(WaitUntil(ActionLimit, [&] { return FullScreenWindows().empty(); }))
        << "a key did not end the Test";
    ASSERT_TRUE(saver_->Running()) << "the program ended with the Test";
    ASSERT_TRUE(IsWindow(dialog->Form()) && IsWindowVisible(dialog->Form()))
        << "the dialog is not shown after the Test";
    const SetupDialogState after = dialog->State();
    EXPECT_EQ(after, before) << "before: " << Describe(before) << "\nafter:  " << Describe(after);
    // Looked at here and again after Annuller, which separates a write made by the Test from one
    // made on closing.
    EXPECT_EQ(ReadFileBytes(UserSettingsPath()), original) << "the Test wrote the file";

    SetupDialog::PostClick(dialog->CancelButton());
    ExpectEnds("Annuller after the Test");
    EXPECT_EQ(ReadFileBytes(UserSettingsPath()), original);
}

// What a Test run sets up for the system it undoes when it ends, and the program lives on to
// show it: the cursor shows again, the system no longer hears that a screen saver runs, the mouse
// is free. Each is seen set while the Test runs, so the checks can tell.
TEST_F(SetupDialogTest, TestUndoesTheSystemStateWhenItEnds) {
    auto dialog = Open(FastSettings());
    ASSERT_TRUE(dialog);
    // The mouse capture is kept for each thread. The dialog's thread id is taken while the dialog
    // is known to exist and used both during and after the Test.
    const DWORD thread = GetWindowThreadProcessId(dialog->Form(), nullptr);
    // The starting state must be the normal one, or finding it again at the end would say nothing.
    ASSERT_TRUE(CursorShowing());
    // Accepts both false and an empty answer at the start. After the Test a plain false is
    // required.
    ASSERT_NE(ScreenSaverRunning(), std::optional<bool>(true));

    SetupDialog::PostClick(dialog->TestButton());
    HWND fullScreen = WaitForFullScreen(StartLimit);
    ASSERT_NE(fullScreen, nullptr) << "Test showed no full-screen window";
    // The three changes need not happen at the same moment, so the wait goes on until all of them
    // hold together.
    EXPECT_TRUE(WaitUntil(ActionLimit,
                          [&] {
                              return !CursorShowing() &&
                                     ScreenSaverRunning() == std::optional<bool>(true) &&
                                     CaptureOf(thread) == fullScreen;
                          }))
        << "while the Test runs: cursor showing " << CursorShowing() << ", screen saver running "
        << ScreenSaverRunning().value_or(false) << ", capture " << CaptureOf(thread);

    SetupDialog::PostKey(fullScreen, 'A');
    ASSERT_TRUE(WaitUntil(ActionLimit, [&] { return FullScreenWindows().empty(); }))
        << "a key did not end the Test";
    ASSERT_TRUE(saver_->Running()) << "the program ended with the Test";
    // The window disappears first and the rest of the clean-up may follow, so the checks below are
    // given a moment.
    PumpFor(300);
    EXPECT_TRUE(CursorShowing()) << "the cursor is still hidden after the Test";
    EXPECT_EQ(ScreenSaverRunning(), std::optional<bool>(false))
        << "the system still hears that a screen saver runs";
    EXPECT_EQ(CaptureOf(thread), nullptr) << "the mouse is still captured after the Test";

    SetupDialog::PostClick(dialog->CancelButton());
    ExpectEnds("Annuller after the Test");
}

// The system's request to start a screen saver never reaches the system while the dialog is open,
// before a Test and after one. A system command the dialog leaves alone, posted behind it, does
// reach the system (the hook sees it), so the request would have been seen had it gone through.
TEST_F(SetupDialogTest, ScreenSaverRequestIsSwallowed) {
    // Installed before the program is started, so it is in place for the dialog's first messages.
    // Its counters serve both rounds.
    const SysCommandObserver observer;
    ASSERT_TRUE(observer.Installed()) << "the system-command hook could not be installed";
    auto dialog = Open(FastSettings());
    ASSERT_TRUE(dialog);
    // One round of the check, run before and after a Test. An ASSERT in it leaves the lambda, not
    // the test.
    auto expectSwallowed = [&](const char* when) {
        // Counts of an earlier round would let the wait below succeed at once.
        observer.Reset();
        // Both commands are posted to one window by one thread, so they are handled in this order.
        // Once the second has been counted, the first has already been dealt with, and a count of
        // zero means it was swallowed rather than still waiting in the queue.
        ASSERT_TRUE(PostMessageW(dialog->Form(), WM_SYSCOMMAND, SC_SCREENSAVE, 0));
        ASSERT_TRUE(PostMessageW(dialog->Form(), WM_SYSCOMMAND, SC_MONITORPOWER, 1));
        EXPECT_TRUE(WaitUntil(ActionLimit, [&] { return observer.Count(SC_MONITORPOWER) > 0; }))
            << when << ": the command posted behind did not reach the system";
        EXPECT_EQ(observer.Count(SC_SCREENSAVE), 0u)
            << when << ": the request to start a screen saver reached the system";
    };
    expectSwallowed("before a Test");

    SetupDialog::PostClick(dialog->TestButton());
    HWND fullScreen = WaitForFullScreen(StartLimit);
    ASSERT_NE(fullScreen, nullptr) << "Test showed no full-screen window";
    PumpFor(300);
    SetupDialog::PostKey(fullScreen, 'A');
    ASSERT_TRUE(WaitUntil(ActionLimit, [&] { return FullScreenWindows().empty(); }))
        << "a key did not end the Test";
    PumpFor(300);
    expectSwallowed("after a Test");

    SetupDialog::PostClick(dialog->CancelButton());
    ExpectEnds("Annuller");
}

// 7. The window the system names on the command line: its parent owns the dialog and is
// disabled while the dialog is open; a window without a parent gives the dialog no owner.
struct OwnerCase {
    const char* name;
    // The handle is appended directly, so the blank in "/c " is what makes it a second parameter,
    // while "/c:" keeps it in the same one.
    const wchar_t* prefix;  // the command line before the handle
    bool nameTheChild;      // name the child (its parent becomes the owner) or the top level
};
void PrintTo(const OwnerCase& c, std::ostream* out) {
    *out << c.name;
}

class SetupDialogOwnerTest : public SetupDialogTest,
                             public testing::WithParamInterface<OwnerCase> {};

TEST_P(SetupDialogOwnerTest, OwnerDisabledWhileOpen) {
    const OwnerCase& c = GetParam();
    TestWindow host(0, 0, 200, 150);
    // A child window in the test's own process plays the window that the system names on the
    // command line. The dialog is expected to be owned by its parent, the host.
    HWND child = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 10, 10, 50, 50,
                                 host.Handle(), nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(child, nullptr);
    const HWND named = c.nameTheChild ? child : host.Handle();
    auto dialog = Open(std::nullopt, c.prefix + HandleText(named));
    ASSERT_TRUE(dialog);
    if (c.nameTheChild) {
        EXPECT_EQ(GetWindow(dialog->Form(), GW_OWNER), host.Handle()) << "owner of the dialog";
        // The disabling may come after the dialog has been shown, hence the wait.
        EXPECT_TRUE(WaitUntil(ActionLimit, [&] { return !IsWindowEnabled(host.Handle()); }))
            << "the owner is not disabled while the dialog is open";
    } else {
        // The program's own hidden application window may own it, but no other program's.
        const HWND owner = GetWindow(dialog->Form(), GW_OWNER);
        // Stays 0 when there is no owner, as the call below then fails. The expectation accepts a
        // missing owner through its first half, so the 0 does no harm.
        DWORD ownerProcess = 0;
        GetWindowThreadProcessId(owner, &ownerProcess);
        EXPECT_TRUE(owner == nullptr || ownerProcess == saver_->Id())
            << "the dialog is owned by a window of another program";
        // Nothing is supposed to happen here, so there is no condition to wait for. The pause
        // gives a wrong disabling time to show.
        PumpFor(300);
        EXPECT_TRUE(IsWindowEnabled(host.Handle())) << "a window without a parent was disabled";
    }
    SetupDialog::PostClick(dialog->CancelButton());
    ExpectEnds("Annuller");
    // Checked in both cases: an owner must be enabled again once the dialog has ended, and a
    // window that never became one must still be enabled.
    EXPECT_TRUE(WaitUntil(ActionLimit, [&] { return IsWindowEnabled(host.Handle()) != FALSE; }))
        << "the owner is still disabled after the dialog closed";
}

INSTANTIATE_TEST_SUITE_P(SetupDialog, SetupDialogOwnerTest,
                         testing::Values(OwnerCase{"ColonChild", L"/c:", true},
                                         OwnerCase{"SecondParameterChild", L"/c ", true},
                                         OwnerCase{"ColonTopLevel", L"/c:", false}),
                         [](const auto& test) { return std::string(test.param.name); });

// 8. A colour the file spells wrongly is reported; the dialog then shows its designed captions
// and values, and OK writes those, all valid.
TEST_F(SetupDialogTest, BadColourIsReportedAndTheDesignedDialogRemains) {
    // The word red is neither a colour name the program knows nor a number. PauseSek=30 and
    // FeltSizeVandret=40 are valid, but they must not appear in the dialog either, which shows
    // that the load is dropped as a whole.
    auto dialog = Open(
        "[Vindelgang]\r\nSprog=English\r\nPauseSek=30\r\nBaggrundsfarve=red\r\n"
        "FeltSizeVandret=40\r\n");
    ASSERT_TRUE(dialog);
    const auto report = TakeMessageBox();
    ASSERT_TRUE(report) << "no message box";
    EXPECT_EQ(report->text, L"'red' is not a valid integer value.");
    EXPECT_EQ(report->caption, L"Vindelgang");
    PumpFor(300);
    ASSERT_TRUE(saver_->Running()) << "the program ended after the report";
    // The designed captions are Danish, even though the file asks for English and no item is
    // selected in the language box.
    EXPECT_EQ(CaptionDifferences(*dialog, Language::Danish), "");
    EXPECT_EQ(dialog->LanguageSelection(), -1);
    // The state of the dialog as designed, in the order of the enums: fields for minutes, seconds,
    // horizontal size, vertical size and border, then the check boxes, then the sliders. It is not
    // the set of defaults used without a file; the sizes are 10 here and 15 there.
    SetupDialogState designed;
    designed.edits = {L"0", L"10", L"10", L"10", L"2"};
    designed.checks = {true, false, false, true, true, true, true};
    designed.sliders = {5, 2, 0};
    designed.language = -1;
    SetupDialogState shown = dialog->State();
    // The captions were compared with the table above, and the expected state leaves both lists
    // empty, so they are emptied here before the two states are compared.
    shown.captions.clear();
    shown.tabs.clear();
    EXPECT_EQ(shown, designed) << "shown: " << Describe(shown);

    SetupDialog::PostClick(dialog->OkButton());
    ExpectEnds("OK");
    // The designed values also differ from DefaultFile in what is stored: FarveStep is 5 instead
    // of 10 and BaggrundFelt is clYellow instead of clRed. Sprog is empty because no language was
    // selected.
    EXPECT_EQ(ValueDifferences(ReadFileBytes(UserSettingsPath()), {{"Version", "2.4"},
                                                                   {"Sprog", ""},
                                                                   {"PauseSek", "10"},
                                                                   {"PauseMin", "0"},
                                                                   {"Baggrundsfarve", "clBlack"},
                                                                   {"BeholdForrige", "0"},
                                                                   {"FeltSizeVandret", "10"},
                                                                   {"FeltSizeLodret", "10"},
                                                                   {"VaegTykkelse", "2"},
                                                                   {"BaggrundFelt", "clYellow"},
                                                                   {"BaggrundVaeg", "clRed"},
                                                                   {"ForgrundFelt", "clLime"},
                                                                   {"ForgrundVaeg", "clBlue"},
                                                                   {"LoesFarve", "clWhite"},
                                                                   {"TegnLabyrintBaggrund", "0"},
                                                                   {"Hastighed", "0"},
                                                                   {"VisFarverNotGraa", "1"},
                                                                   {"MultiFarver", "1"},
                                                                   {"SammenhaengendeFarver", "1"},
                                                                   {"LoesLabyrint", "1"},
                                                                   {"FarveStep", "5"},
                                                                   {"Krumning", "2"}}),
              "");
}

// Each of the six settings shown by a check box, set alone: its box is ticked and no other, and
// OK writes it alone. A swap of any two boxes, on loading or on storing, shows here.
struct CheckCase {
    const char* key;
    SetupCheck check;
};
// Six of the seven check boxes. SkrivebordsFarveCheck is not among them because it has no key of
// its own; it goes with the value of Baggrundsfarve.
const CheckCase CheckCases[] = {
    {"BeholdForrige", BeholdForrigeCheck}, {"TegnLabyrintBaggrund", TegnLabyrintBaggrundCheck},
    {"LoesLabyrint", SolveCheck},          {"MultiFarver", MultiFarverCheck},
    {"VisFarverNotGraa", VisFarverCheck},  {"SammenhaengendeFarver", SammenhaengendeFarverCheck},
};
void PrintTo(const CheckCase& c, std::ostream* out) {
    *out << c.key;
}

class SetupDialogCheckTest : public SetupDialogTest,
                             public testing::WithParamInterface<CheckCase> {};

TEST_P(SetupDialogCheckTest, LoadsAndStoresItsSettingAlone) {
    const CheckCase& c = GetParam();
    std::string file = "[Vindelgang]\r\nSprog=English\r\n";
    std::map<std::string, std::string> expected;
    // All six keys are written, the five that are off included. Several are on by default,
    // MultiFarver for one, so leaving them out would tick their boxes.
    for (const CheckCase& other : CheckCases) {
        // Converted to a string because both sides are character pointers, which would otherwise
        // be compared by address.
        const bool on = std::string(other.key) == c.key;
        file += std::string(other.key) + (on ? "=1\r\n" : "=0\r\n");
        expected[other.key] = on ? "1" : "0";
    }
    auto dialog = Open(file);
    ASSERT_TRUE(dialog);
    // Each box is checked, not just the one under test, so a setting that lands in the wrong box
    // is seen twice: one box ticked wrongly and one missing its tick.
    for (const CheckCase& other : CheckCases) {
        EXPECT_EQ(dialog->Checked(other.check), std::string(other.key) == c.key)
            << "the box of " << other.key;
    }
    SetupDialog::PostClick(dialog->OkButton());
    ExpectEnds("OK");
    EXPECT_EQ(ValueDifferences(ReadFileBytes(UserSettingsPath()), expected), "");
}

INSTANTIATE_TEST_SUITE_P(SetupDialog, SetupDialogCheckTest, testing::ValuesIn(CheckCases),
                         [](const auto& test) { return std::string(test.param.key); });

// The four maze-colour buttons open the colour dialog preset with what their swatch shows: a
// colour chosen there is the preset of the next click, though the settings still hold the file's.
TEST_F(SetupDialogTest, MazeColourButtonsPresetTheirSwatchColour) {
    auto dialog = Open(
        "[Vindelgang]\r\nSprog=English\r\nBaggrundFelt=$00102030\r\nBaggrundVaeg=$00405060\r\n"
        "ForgrundFelt=$00708090\r\nForgrundVaeg=$00A0B0C0\r\n");
    ASSERT_TRUE(dialog);
    struct ButtonCase {
        const wchar_t* caption;
        COLORREF fromFile;
        COLORREF chosen;
    };
    // The file's $00102030 holds blue 0x10, green 0x20 and red 0x30, so the preset must read 0x30,
    // 0x20, 0x10. All the numbers differ between the buttons and between the channels, so swapped
    // buttons or channels cannot go unnoticed.
    const ButtonCase buttons[] = {
        {L"Backgr. square", RGB(0x30, 0x20, 0x10), RGB(11, 22, 33)},
        {L"Backgr. border", RGB(0x60, 0x50, 0x40), RGB(44, 55, 66)},
        {L"Foregr. square", RGB(0x90, 0x80, 0x70), RGB(77, 88, 99)},
        {L"Foregr. border", RGB(0xC0, 0xB0, 0xA0), RGB(111, 122, 133)},
    };
    for (const ButtonCase& b : buttons) {
        // Adds the button's caption to each failure in this round of the loop, including those of
        // the assertions that name no button themselves.
        SCOPED_TRACE(Utf8(b.caption));
        HWND button = nullptr;
        for (HWND w : dialog->CaptionWindows()) {
            if (ControlText(w) == b.caption) {
                button = w;
            }
        }
        ASSERT_NE(button, nullptr) << "no such button";
        // The colour dialog is modal. A sent click would not return until it was closed, so the
        // click has to be posted.
        SetupDialog::PostClick(button);
        HWND chooser = saver_->WaitForMessageBox(ActionLimit);
        ASSERT_NE(chooser, nullptr) << "no colour dialog";
        EXPECT_EQ(ColourDialogRgb(chooser), b.fromFile) << "first preset";
        SetColourDialogRgb(chooser, b.chosen);
        PostMessageW(chooser, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        // The old chooser must be gone before the next click, or the search after it could find
        // this one again.
        ASSERT_TRUE(WaitUntil(ActionLimit, [&] { return !IsWindow(chooser); }));

        SetupDialog::PostClick(button);
        chooser = saver_->WaitForMessageBox(ActionLimit);
        ASSERT_NE(chooser, nullptr) << "no colour dialog the second time";
        // The colour chosen the first time must come back although OK of the settings dialog has
        // not been pressed, so the preset cannot come from the file.
        EXPECT_EQ(ColourDialogRgb(chooser), b.chosen) << "second preset";
        // Cancelled, to leave the chosen colour as it is before the next button's turn.
        PostMessageW(chooser, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        ASSERT_TRUE(WaitUntil(ActionLimit, [&] { return !IsWindow(chooser); }));
    }
    SetupDialog::PostClick(dialog->CancelButton());
    ExpectEnds("Annuller");
}

// 9. A settings file that cannot be written is reported under OK, and the dialog stays open.
enum class Obstacle { FolderIsAFile, FileIsAFolder, ReadOnlyFile };
// One way to make the write fail. The obstacle is put in place before the program starts, and the
// dialog must still open without a report.
struct UnwritableCase {
    const char* name;
    Obstacle obstacle;
};
void PrintTo(const UnwritableCase& c, std::ostream* out) {
    *out << c.name;
}

class SetupDialogUnwritableTest : public SetupDialogTest,
                                  public testing::WithParamInterface<UnwritableCase> {};

TEST_P(SetupDialogUnwritableTest, OkReportsAndTheDialogStays) {
    const UnwritableCase& c = GetParam();
    std::error_code error;
    if (c.obstacle == Obstacle::FolderIsAFile) {
        // The folder above must exist before a plain file can be created under the name of the
        // settings folder. With that file in the way, the settings folder cannot be made.
        std::filesystem::create_directories(std::filesystem::path(SettingsFolder()).parent_path(),
                                            error);
        WriteTextFile(SettingsFolder(), "not a folder");
    } else if (c.obstacle == Obstacle::FileIsAFolder) {
        // Creates a folder with the name of the settings file, along with the folders above it, so
        // no file of that name can be written.
        std::filesystem::create_directories(UserSettingsPath(), error);
    }
    // A file marked read-only (attrib +r): the rename would replace it, mark and all.
    const std::string readOnlyText = "[Vindelgang]\r\nSprog=English\r\nKrumning=7\r\n";
    if (c.obstacle == Obstacle::ReadOnlyFile) {
        WriteTextFile(UserSettingsPath(), readOnlyText);
        ASSERT_TRUE(SetFileAttributesW(UserSettingsPath().c_str(), FILE_ATTRIBUTE_READONLY));
    }
    // No settings are passed, so Open leaves the obstacle standing.
    auto dialog = Open(std::nullopt);
    ASSERT_TRUE(dialog);
    // Reading must not complain. The report taken below then belongs to OK and to nothing earlier.
    ASSERT_EQ(saver_->FindMessageBox(), nullptr) << "a report before OK";
    SetupDialog::PostClick(dialog->OkButton());
    const auto report = TakeMessageBox();
    ASSERT_TRUE(report) << "no report of the failed write";
    EXPECT_EQ(report->text, L"Unable to write to Vindelgang.ini.");
    EXPECT_EQ(report->caption, L"Vindelgang");
    // Here the wait is meant to run out: one second without an exit shows that the failed write
    // has not ended the program.
    EXPECT_FALSE(saver_->WaitForExit(1000)) << "the program ended after the failed write";
    EXPECT_TRUE(IsWindow(dialog->Form()) && IsWindowVisible(dialog->Form()))
        << "the dialog closed after the failed write";
    // Still usable: the language box still works, and Annuller ends it.
    dialog->SelectLanguage(0);
    EXPECT_EQ(CaptionDifferences(*dialog, Language::Danish), "");
    SetupDialog::PostClick(dialog->CancelButton());
    ExpectEnds("Annuller after the failed write");
    // In the excluded case the settings folder is itself a plain file, so there is no folder to
    // look into.
    if (c.obstacle != Obstacle::FolderIsAFile) {
        EXPECT_TRUE(StrayFiles().empty())
            << "left in the settings folder: " << Utf8(StrayFiles()[0]);
    }
    if (c.obstacle == Obstacle::ReadOnlyFile) {
        EXPECT_EQ(ReadFileBytes(UserSettingsPath()), readOnlyText) << "the file was replaced";
        const DWORD attributes = GetFileAttributesW(UserSettingsPath().c_str());
        EXPECT_NE(attributes & FILE_ATTRIBUTE_READONLY, 0u) << "the file lost its read-only mark";
        // The mark is taken off again because Windows refuses to delete a read-only file, and the
        // clean-up after the test has to remove it.
        SetFileAttributesW(UserSettingsPath().c_str(), FILE_ATTRIBUTE_NORMAL);
    }
}

INSTANTIATE_TEST_SUITE_P(SetupDialog, SetupDialogUnwritableTest,
                         testing::Values(UnwritableCase{"FolderIsAFile", Obstacle::FolderIsAFile},
                                         UnwritableCase{"FileIsAFolder", Obstacle::FileIsAFolder},
                                         UnwritableCase{"ReadOnlyFile", Obstacle::ReadOnlyFile}),
                         [](const auto& test) { return std::string(test.param.name); });

// A save never writes a file the readers refuse: near the readers' 1 MiB a settings file whose
// save would grow beyond it is reported under OK and left as it was; one whose save stays
// within it is saved, and the program reads it back.
constexpr std::size_t ReadersLimit = 1024 * 1024;

// The section a case starts from: every key, as OK writes them, or only PauseSek (OK adds the
// rest, some 430 bytes).
enum class Section { EveryKey, PauseSekAlone };

// A settings file of `size` bytes: a comment, then the section with PauseSek=`pauseSek`.
std::string FileOfSize(std::size_t size, Section kind, const std::string& pauseSek) {
    std::string section = "[Vindelgang]\r\nPauseSek=" + pauseSek + "\r\n";
    // Starts from the complete section and swaps the one line. The search text must occur in
    // DefaultFile exactly as written here; were it not found, replace would throw.
    if (kind == Section::EveryKey) {
        section = DefaultFile;
        const std::string key = "PauseSek=10\r\n";
        section.replace(section.find(key), key.size(), "PauseSek=" + pauseSek + "\r\n");
    }
    // The comment line takes up what the section leaves. With PauseSek=5 alone the section has 26
    // bytes, the signs around the filling have 3, and a size of 1048276 gives 1048247 letters x.
    // The size must be at least section plus 3, as the subtraction is unsigned and would wrap
    // around.
    const std::size_t padding = size - section.size() - std::string(";\r\n").size();
    return ";" + std::string(padding, 'x') + "\r\n" + section;
}

struct SizeEdgeCase {
    const char* name;
    std::size_t fileSize;
    Section section;
    const char* pauseSekInFile;
    const wchar_t* typed;  // into PauseSek, one character more or less than the file's value
    // Whether the save is expected to go through. The test takes two separate paths from this: a
    // report and an unchanged file, or a clean end and a file that is read back.
    bool saved;
};
void PrintTo(const SizeEdgeCase& c, std::ostream* out) {
    *out << c.name;
}

class SetupDialogSizeEdgeTest : public SetupDialogTest,
                                public testing::WithParamInterface<SizeEdgeCase> {};

TEST_P(SetupDialogSizeEdgeTest, OkNeverWritesAFileTheReadersRefuse) {
    const SizeEdgeCase& c = GetParam();
    const std::string original = FileOfSize(c.fileSize, c.section, c.pauseSekInFile);
    // The cases differ by single bytes, so the builder's arithmetic is checked before anything is
    // concluded from it.
    ASSERT_EQ(original.size(), c.fileSize);
    auto dialog = Open(original);
    ASSERT_TRUE(dialog);
    ASSERT_EQ(saver_->FindMessageBox(), nullptr) << "a report before OK";
    // The field must show the value of the file before the test changes it, so the file was
    // accepted at its starting size.
    ASSERT_EQ(Utf8(dialog->EditText(PauseSekEdit)), c.pauseSekInFile) << "the file was not read";
    dialog->TypeInto(PauseSekEdit, c.typed, PauseMinEdit);
    SetupDialog::PostClick(dialog->OkButton());
    const std::string typed = Utf8(c.typed);
    if (!c.saved) {
        const auto report = TakeMessageBox();
        ASSERT_TRUE(report) << "no report of the refused save";
        EXPECT_EQ(report->text, L"Unable to write to Vindelgang.ini.");
        EXPECT_EQ(report->caption, L"Vindelgang");
        SetupDialog::PostClick(dialog->CancelButton());
        ExpectEnds("Annuller after the refused save");
        const auto kept = ReadFileBytes(UserSettingsPath());
        ASSERT_TRUE(kept) << "the file is gone";
        EXPECT_EQ(kept->size(), original.size());
        // Compared inside EXPECT_TRUE because EXPECT_EQ would print both texts on a failure, and
        // each is about a megabyte long.
        EXPECT_TRUE(*kept == original) << "the file was changed";
        EXPECT_TRUE(StrayFiles().empty())
            << "left in the settings folder: " << Utf8(StrayFiles()[0]);
        return;
    }
    ExpectEnds("OK");
    const auto written = ReadFileBytes(UserSettingsPath());
    ASSERT_TRUE(written) << "OK wrote no file";
    // Equality is allowed: a file of exactly 1048576 bytes is still read, as the case
    // ToTheLimitExactly shows.
    EXPECT_LE(written->size(), ReadersLimit);
    EXPECT_EQ(ValueDifferences(written, {{"PauseSek", typed}}), "");
    EXPECT_TRUE(StrayFiles().empty()) << "left in the settings folder: " << Utf8(StrayFiles()[0]);
    // The program itself reads back what it saved.
    saver_.reset();
    // Opened without settings, so the program meets the very file it has just saved. The field
    // must show the typed number again.
    auto again = Open(std::nullopt);
    ASSERT_TRUE(again);
    EXPECT_EQ(Utf8(again->EditText(PauseSekEdit)), typed) << "the saved file was not read back";
    SetupDialog::PostClick(again->CancelButton());
    ExpectEnds("Annuller");
}

// The limit is 1048576 bytes. Going from 5 to 10 adds one byte: a file at the limit would reach
// 1048577 and is refused, and one a byte below lands exactly on it and is saved. Going from 10 to
// 5 shrinks a full file to 1048575. With 300 bytes to spare, the keys that OK adds to a lone
// PauseSek take more than that, so the save is refused.
INSTANTIATE_TEST_SUITE_P(
    SetupDialog, SetupDialogSizeEdgeTest,
    testing::Values(
        SizeEdgeCase{"OneBytePastTheLimit", ReadersLimit, Section::EveryKey, "5", L"10", false},
        SizeEdgeCase{"KeysAddedPastTheLimit", ReadersLimit - 300, Section::PauseSekAlone, "5",
                     L"10", false},
        SizeEdgeCase{"ToTheLimitExactly", ReadersLimit - 1, Section::EveryKey, "5", L"10", true},
        SizeEdgeCase{"ShrinksAtTheLimit", ReadersLimit, Section::EveryKey, "10", L"5", true}),
    [](const auto& test) { return std::string(test.param.name); });

// 10. Bad input. A file with every value out of range or malformed: the dialog shows values
// within its ranges, and OK saves a file whose every value is valid.
TEST_F(SetupDialogTest, HostileFileGivesValidSettings) {
    // Three kinds of bad value are mixed. Numbers out of range, such as FeltSizeLodret=100000, go
    // to the nearest end. Texts that are no number, such as yes or 0x, leave the default.
    // PauseSek=2147483648 is one more than a signed 32-bit number can hold and counts among the
    // second kind, so it gives 10 and not 60.
    auto dialog = Open(
        "[Vindelgang]\r\n"
        "Version=99\r\n"
        "Sprog=Klingon\r\n"
        "PauseSek=2147483648\r\n"
        "PauseMin=-1\r\n"
        "BeholdForrige=yes\r\n"
        "FeltSizeVandret=0\r\n"
        "FeltSizeLodret=100000\r\n"
        "VaegTykkelse=-3\r\n"
        "TegnLabyrintBaggrund=2\r\n"
        "Hastighed=-99\r\n"
        "VisFarverNotGraa=abc\r\n"
        "MultiFarver=\r\n"
        "SammenhaengendeFarver=0x\r\n"
        "LoesLabyrint=-1\r\n"
        "FarveStep=21\r\n"
        "Krumning=$7FFFFFFF\r\n");
    ASSERT_TRUE(dialog);
    ASSERT_EQ(saver_->FindMessageBox(), nullptr) << "a report for numbers that are no colours";
    SetupDialogState expected;
    // PauseMin=-1 becomes 0, PauseSek keeps its default 10, and the sizes 0, 100000 and the border
    // -3 become 1, 100 and 1.
    expected.edits = {L"0", L"10", L"1", L"100", L"1"};
    // Malformed booleans keep the defaults (BeholdForrige false, the other three true).
    expected.checks = {false, false, true, true, true, true, true};
    // FarveStep=21 becomes 20 and Hastighed=-99 becomes -6. Krumning=$7FFFFFFF is a readable
    // hexadecimal number, the largest signed 32-bit one, and so it is brought down to 30 instead
    // of falling back to a default.
    expected.sliders = {20, 30, -6};
    expected.language = -1;
    SetupDialogState shown = dialog->State();
    shown.captions.clear();
    shown.tabs.clear();
    EXPECT_EQ(shown, expected) << "shown: " << Describe(shown);

    SetupDialog::PostClick(dialog->OkButton());
    ExpectEnds("OK");
    const auto written = ReadFileBytes(UserSettingsPath());
    ASSERT_TRUE(written);
    const auto values = SectionValues(*written);
    struct Range {
        const char* key;
        int low, high;
    };
    // The allowed values of each numeric key as the file must hold them after OK. Booleans are
    // listed as 0 to 1, so a stored 2 or -1 from the input would be caught.
    const Range ranges[] = {{"PauseSek", 0, 60},
                            {"PauseMin", 0, 60},
                            {"FeltSizeVandret", 1, 100},
                            {"FeltSizeLodret", 1, 100},
                            {"VaegTykkelse", 1, 100},
                            {"Hastighed", -6, 6},
                            {"FarveStep", 1, 20},
                            {"Krumning", 0, 30},
                            {"BeholdForrige", 0, 1},
                            {"TegnLabyrintBaggrund", 0, 1},
                            {"VisFarverNotGraa", 0, 1},
                            {"MultiFarver", 0, 1},
                            {"SammenhaengendeFarver", 0, 1},
                            {"LoesLabyrint", 0, 1}};
    for (const Range& r : ranges) {
        const auto found = values.find(r.key);
        ASSERT_NE(found, values.end()) << r.key << " missing";
        int value = 0;
        std::size_t used = 0;
        // The conversion throws on a text without a number and on one too large for an int. The
        // handler sets the count of used characters to 0, which makes the next check fail with the
        // key's name instead of ending the test.
        try {
            value = std::stoi(found->second, &used);
        } catch (const std::exception&) {
            used = 0;
        }
        // The count of characters used must equal the length of the text: 12x would convert to 12
        // but use two of three characters. The empty text is excluded separately, since 0 used of
        // 0 would match.
        EXPECT_TRUE(used == found->second.size() && !found->second.empty())
            << r.key << "=" << found->second << " is no number";
        EXPECT_TRUE(value >= r.low && value <= r.high) << r.key << "=" << found->second;
    }
    EXPECT_EQ(values.at("Version"), "2.4");
    EXPECT_EQ(values.at("Sprog"), "") << "no language item was selected";
    // Besides lying in range, the values must be the nearest end or the default.
    // TegnLabyrintBaggrund=2 and LoesLabyrint=-1 count as true and are stored as 1, since any
    // number but 0 ticks the box.
    EXPECT_EQ(ValueDifferences(written, {{"PauseSek", "10"},
                                         {"PauseMin", "0"},
                                         {"FeltSizeVandret", "1"},
                                         {"FeltSizeLodret", "100"},
                                         {"VaegTykkelse", "1"},
                                         {"Hastighed", "-6"},
                                         {"FarveStep", "20"},
                                         {"Krumning", "30"},
                                         {"TegnLabyrintBaggrund", "1"},
                                         {"LoesLabyrint", "1"}}),
              "");
}

// Test clicked many times in a row, by queued clicks or by the mouse: never more than one
// full-screen window at a time, a key ends each, and the dialog survives.
enum class ClickBy { PostedClicks, Mouse };
// The two kinds of click arrive differently: a posted click goes straight to the button, while a
// mouse click goes to whatever window is under the pointer at that moment, which may be a
// full-screen window already showing.
struct RapidCase {
    const char* name;
    ClickBy by;
};
void PrintTo(const RapidCase& c, std::ostream* out) {
    *out << c.name;
}

class SetupDialogRapidTest : public SetupDialogTest,
                             public testing::WithParamInterface<RapidCase> {};

TEST_P(SetupDialogRapidTest, TestClicksRunOneFullScreenAtATime) {
    const RapidCase& c = GetParam();
    auto dialog = Open(FastSettings());
    ASSERT_TRUE(dialog);
    constexpr int Clicks = 5;
    if (c.by == ClickBy::PostedClicks) {
        // The clicks are queued without waiting for a window between them, so several of them are
        // still pending when the first Test starts.
        for (int i = 0; i < Clicks; ++i) {
            SetupDialog::PostClick(dialog->TestButton());
        }
    } else {
        RECT r{};
        GetWindowRect(dialog->TestButton(), &r);
        // The middle of the button in screen coordinates. The pause after it lets the move arrive
        // before the first click.
        MoveMouseTo((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        PumpFor(100);
        for (int i = 0; i < Clicks; ++i) {
            ClickMouse();
        }
    }
    // The highest number of full-screen windows seen at once. It is updated in the function below,
    // so each look at the windows also serves the check for one at a time.
    std::size_t most = 0;
    int keys = 0;
    auto count = [&] {
        const auto windows = FullScreenWindows();
        most = std::max(most, windows.size());
        return windows.size();
    };
    // The queued clicks may close a window soon after it shows: what counts is that one
    // was seen, not that it still stands when looked at again.
    WaitUntil(StartLimit, [&] { return count() > 0 || !saver_->Running(); });
    // Uses the highest count rather than a new look, because a window that was seen may be gone
    // again by now.
    EXPECT_GT(most, 0u) << "Test showed no full-screen window";
    // A key to every full-screen window standing, until none comes back for a while.
    for (int round = 0; round < 3 * Clicks && saver_->Running(); ++round) {
        // A click still queued may start the next one late on a busy machine.
        if (!WaitUntil(ActionLimit, [&] { return count() > 0 || !saver_->Running(); })) {
            // No window within the whole limit means that no click is left to start one. This is
            // the ordinary way out; the 15 rounds, three for each click, merely keep a program
            // that goes on opening windows from holding the test forever.
            break;
        }
        PumpFor(300);
        const std::size_t standing = count();
        if (standing == 0) {
            continue;  // ended while the test waited
        }
        // Keys go to the windows standing now, which may be fewer or others than those counted
        // just before; none at all does no harm.
        for (HWND window : FullScreenWindows()) {
            SetupDialog::PostKey(window, 'A');
            ++keys;
        }
        // Waits for the number to fall below what it was, not for zero, so it would also show
        // progress if several windows were standing.
        EXPECT_TRUE(WaitUntil(ActionLimit, [&] { return count() < standing; }))
            << "keys did not end any of " << standing << " full-screen windows";
    }
    EXPECT_LE(most, 1u) << "full-screen windows at the same time";
    // Checked before the dialog is used again, so that a program that has ended is reported as
    // such and not through a string of later failures.
    ASSERT_TRUE(saver_->Running()) << "the program ended, exit code " << saver_->ExitCode();
    EXPECT_EQ(count(), 0u) << "full-screen windows left after " << keys << " keys";
    EXPECT_TRUE(IsWindowVisible(dialog->Form()));
    SetupDialog::PostClick(dialog->CancelButton());
    ExpectEnds("Annuller after the Tests");
    // The file must still be the one that Open wrote: neither the Tests nor Annuller may store
    // anything.
    EXPECT_EQ(ReadFileBytes(UserSettingsPath()), FastSettings());
}

INSTANTIATE_TEST_SUITE_P(SetupDialog, SetupDialogRapidTest,
                         testing::Values(RapidCase{"PostedClicks", ClickBy::PostedClicks},
                                         RapidCase{"Mouse", ClickBy::Mouse}),
                         [](const auto& test) { return std::string(test.param.name); });

// The owner window goes away while the dialog is open: no crash, and nothing half-written;
// either the program ends or its dialog goes on working.
TEST_F(SetupDialogTest, OwnerDestroyedWhileOpen) {
    const std::string original = "[Vindelgang]\r\nSprog=English\r\nPauseSek=7\r\n";
    // Held by pointer so that the test can destroy the window in the middle, while the dialog is
    // open.
    auto host = std::make_unique<TestWindow>(0, 0, 200, 150);
    HWND child = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 10, 10, 50, 50,
                                 host->Handle(), nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(child, nullptr);
    auto dialog = Open(original, L"/c:" + HandleText(child));
    ASSERT_TRUE(dialog);
    // A disabled host is the sign that the dialog has taken it as its owner. Destroying it earlier
    // would test a dialog without one.
    ASSERT_TRUE(WaitUntil(ActionLimit, [&] { return !IsWindowEnabled(host->Handle()); }));
    host.reset();

    // Both outcomes are accepted. A program that ends within three seconds must do so with exit
    // code 0; one that stays must have a dialog that works.
    if (!saver_->WaitForExit(3000)) {
        // The empty message asks for nothing but an answer. The call gives up after two seconds or
        // when the program hangs, so a blocked dialog fails the test here instead of blocking it
        // too in SelectLanguage.
        DWORD_PTR answer = 0;
        ASSERT_TRUE(
            SendMessageTimeoutW(dialog->Form(), WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 2000, &answer))
            << "the dialog does not answer after its owner went away";
        dialog->SelectLanguage(0);
        EXPECT_EQ(CaptionDifferences(*dialog, Language::Danish), "");
        SetupDialog::PostClick(dialog->CancelButton());
        ExpectEnds("Annuller after the owner went away");
    } else {
        EXPECT_EQ(saver_->ExitCode(), 0u) << "the program ended with an error";
    }
    // Checked after either outcome: the loss of the owner must not count as OK, so the bytes stay
    // as the test wrote them.
    EXPECT_EQ(ReadFileBytes(UserSettingsPath()), original);
    EXPECT_TRUE(StrayFiles().empty()) << "left in the settings folder: " << Utf8(StrayFiles()[0]);
}

}  // namespace
}  // namespace vg::test
