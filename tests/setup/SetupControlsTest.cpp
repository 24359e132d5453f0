/*
 * Checks the fixed tables behind the setup dialog and the small functions that interpret them; no
 * dialog or view is built here. The ControlTable tests hold its rows to rules on order,
 * containers, tab order, sizes and ranges, and compare those rows with what FindSetting returns.
 * The CaptionTable tests rely on its layout, an English half followed by a Danish half in the same
 * order, and tie the Danish half back to the designed captions. The remaining tests feed the combo
 * box, language, numeric field and slider helpers values at and beyond their limits.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "config/SettingsTable.h"
#include "setup/CaptionTable.h"
#include "setup/SetupControls.h"

namespace vg {
namespace {

// The form is answered first, so TheForm is never looked up as a row of the table.
bool IsContainer(TControlId id) {
    if (id == TheForm) {
        return true;
    }
    const TControlKind kind = ControlOf(id).Kind;
    return kind == TControlKind::PageControl || kind == TControlKind::TabSheet ||
           kind == TControlKind::GroupBox;
}

// EveryRowIsConsistent uses this in both directions: these kinds must have a caption, and a row of
// any other kind must have none.
bool HasCaption(TControlKind kind) {
    return kind == TControlKind::TabSheet || kind == TControlKind::GroupBox ||
           kind == TControlKind::Label || kind == TControlKind::Button ||
           kind == TControlKind::CheckBox;
}

bool HasRange(TControlKind kind) {
    return kind == TControlKind::SpinEdit || kind == TControlKind::TrackBar;
}

TEST(ControlTable, EveryRowIsConsistent) {
    std::set<std::string_view> names;
    for (std::size_t i = 0; i < ControlTable.size(); ++i) {
        const TControlSpec& c = ControlTable[i];
        SCOPED_TRACE(std::string(c.Name));
        // With id and index equal, code may turn one into the other, as the dialog tests do when
        // they cast an index to TControlId.
        EXPECT_EQ(c.Id, i) << "rows must stand in the order of TControlId";
        EXPECT_TRUE(names.insert(c.Name).second) << "duplicate name";
        EXPECT_TRUE(IsContainer(c.Container));
        if (c.Container != TheForm) {
            // A single forward walk thus meets a container before its contents, and no control can
            // contain itself, directly or through others.
            EXPECT_LT(c.Container, c.Id) << "a container is described before its controls";
        }
        EXPECT_EQ(HasCaption(c.Kind), !c.Caption.empty());
        if (HasRange(c.Kind)) {
            // The comparison is strict, so a range of a single value fails too.
            EXPECT_LT(c.Min, c.Max);
            EXPECT_GE(c.Value, c.Min);
            EXPECT_LE(c.Value, c.Max);
        }
        // Group boxes have their size; every control must lie inside its group box.
        if (c.Container != TheForm && ControlOf(c.Container).Kind == TControlKind::GroupBox) {
            // Left and Top count from the group box's own corner, so the right and bottom edges
            // compare directly with its size; an edge that just touches passes.
            EXPECT_LE(c.Left + c.Width, ControlOf(c.Container).Width);
            EXPECT_LE(c.Top + c.Height, ControlOf(c.Container).Height);
        }
        if (c.Kind != TControlKind::TabSheet) {
            EXPECT_GT(c.Width, 0);
            EXPECT_GT(c.Height, 0);
        }
    }
}

// Among non-negative numbers, no repeats and a highest number one below the count leave just 0 to
// n - 1. Three controls numbered 0, 1, 2 pass; 0, 1, 3 fail because the highest is 3 and the count
// less one is 2.
TEST(ControlTable, TabOrderNumbersEachContainersControlsFromZero) {
    // Views walk the table in row order, so within a container rows follow the tab order.
    std::map<int, std::set<int>> orders;
    std::map<int, int> counts;
    std::map<int, int> last;
    for (const TControlSpec& c : ControlTable) {
        EXPECT_TRUE(orders[c.Container].insert(c.TabOrder).second) << c.Name;
        // The first control of a container has nothing before it. Reading last without asking
        // would insert a 0, and a first control with tab order 0 would then fail the comparison.
        if (last.count(c.Container)) {
            EXPECT_GT(c.TabOrder, last[c.Container]) << c.Name;
        }
        last[c.Container] = c.TabOrder;
        ++counts[c.Container];
    }
    for (const auto& [container, set] : orders) {
        // The set is sorted, so rbegin is the highest number. It is never empty, as a container
        // gets its entry by an insert.
        EXPECT_EQ(*set.rbegin(), counts[container] - 1) << "container " << container;
    }
}

// Tab goes through a container's controls in the order in which they stand, row by row from
// the top (controls within 8 pixels of each other's top share a row) and left to right within a
// row, so that the keyboard never jumps back up.
TEST(ControlTable, TabOrderFollowsWhatStandsOnScreen) {
    constexpr int SameRow = 8;
    std::map<int, std::vector<const TControlSpec*>> byContainer;
    for (const TControlSpec& c : ControlTable) {
        // Pages of a page control do not stand beside each other, so their places say nothing
        // about tab order.
        if (c.Kind != TControlKind::TabSheet) {
            byContainer[c.Container].push_back(&c);
        }
    }
    for (auto& [container, children] : byContainer) {
        // Sorting by tab order keeps this test independent of the order of the rows, which the
        // test above checks.
        std::sort(children.begin(), children.end(),
                  [](const TControlSpec* a, const TControlSpec* b) {
                      return a->TabOrder < b->TabOrder;
                  });
        for (std::size_t i = 1; i < children.size(); ++i) {
            const TControlSpec& before = *children[i - 1];
            const TControlSpec& after = *children[i];
            // Tops of 16 and 20 differ by 4 and share a row, so the second control must have the
            // larger Left. Tops of 16 and 40 differ by 24, so the second must have the larger Top.
            const bool sameRow = std::abs(after.Top - before.Top) <= SameRow;
            EXPECT_TRUE(sameRow ? after.Left > before.Left : after.Top > before.Top)
                << after.Name << " (" << after.Left << ", " << after.Top << ") comes after "
                << before.Name << " (" << before.Left << ", " << before.Top << ")";
        }
    }
}

TEST(ControlTable, SettingsRangesMatchTheSettingsFile) {
    struct Case {
        TControlId control;
        std::string_view setting;
        int min, max;
    };
    // The limits are written out rather than taken from the settings table, so a change made alike
    // in both tables still shows up here. The next test compares the tables with each other.
    const Case cases[] = {
        {BilledePauseMinSpinEdit, "PauseMin", 0, 60},
        {BilledePauseSekSpinEdit, "PauseSek", 0, 60},
        {VandretFeltSizeSpinEdit, "FeltSizeVandret", 1, 100},
        {LodretFeltSizeSpinEdit, "FeltSizeLodret", 1, 100},
        {VaegTykkelseSpinEdit, "VaegTykkelse", 1, 100},
        {FarveStepTrackBar, "FarveStep", 1, 20},
        {KrumningTrackBar, "Krumning", 0, 30},
        {HastighedTrackBar, "Hastighed", -6, 6},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ControlOf(c.control).Setting, c.setting);
        EXPECT_EQ(ControlOf(c.control).Min, c.min) << c.setting;
        EXPECT_EQ(ControlOf(c.control).Max, c.max) << c.setting;
    }
}

// Every control that names a setting names a key of the settings table, of a kind the
// control can show (a check box a boolean, a swatch a colour, a numeric field or slider
// an integer with a range, which it offers and starts within), and no key has two.
TEST(ControlTable, SettingControlsFitTheirKeys) {
    std::set<std::string_view> edited;
    for (const TControlSpec& c : ControlTable) {
        if (c.Setting.empty())
            continue;
        SCOPED_TRACE(std::string(c.Name));
        const TSettingRow* row = FindSetting(c.Setting);
        // The row is dereferenced below, so an unknown key has to end the test here instead of
        // merely being recorded.
        ASSERT_NE(row, nullptr) << c.Setting << " is not a settings key";
        EXPECT_TRUE(edited.insert(c.Setting).second) << "a second control for " << c.Setting;
        switch (c.Kind) {
            case TControlKind::CheckBox:
                EXPECT_EQ(row->Kind, TSettingKind::Boolean);
                break;
            case TControlKind::ColourSwatch:
                EXPECT_EQ(row->Kind, TSettingKind::Colour);
                break;
            case TControlKind::SpinEdit:
            case TControlKind::TrackBar:
                EXPECT_EQ(row->Kind, TSettingKind::Integer);
                // Range is optional and is dereferenced next, hence an assertion that stops the
                // test.
                ASSERT_TRUE(row->Range.has_value()) << c.Setting << " has no range";
                EXPECT_EQ(c.Min, row->Range->Min);
                EXPECT_EQ(c.Max, row->Range->Max);
                EXPECT_GE(c.Value, c.Min);
                EXPECT_LE(c.Value, c.Max);
                break;
            case TControlKind::ComboBox:
                // Both kinds occur: Sprog is kept as the language's name, Skaerme as a number.
                EXPECT_TRUE(row->Kind == TSettingKind::Text || row->Kind == TSettingKind::Integer);
                break;
            default:
                ADD_FAILURE() << "a control of this kind edits no setting";
        }
    }
}

// LabyrintFarveButtonClick takes such a number, and the dialog tests expect 0 and 5 to open no
// colour dialog, so the tags have to stay 1 to 4.
TEST(ControlTable, MazeColourButtonsAreToldApartByTag) {
    EXPECT_EQ(ControlOf(BaggrundFeltButton).Tag, 1);
    EXPECT_EQ(ControlOf(BaggrundVaegButton).Tag, 2);
    EXPECT_EQ(ControlOf(ForgrundFeltButton).Tag, 3);
    EXPECT_EQ(ControlOf(ForgrundVaegButton).Tag, 4);
}

TEST(CaptionTable, DanishHalfIsTheDesignedCaptions) {
    std::set<TControlId> seen;
    for (std::size_t i = 0; i < CaptionControls.size(); ++i) {
        const TControlId control = CaptionControls[i];
        EXPECT_TRUE(seen.insert(control).second) << "control twice: " << ControlOf(control).Name;
        // Entry i and the entry one half further on belong to the same control,
        // CaptionControls[i].
        EXPECT_EQ(CaptionTable[CaptionControls.size() + i], ControlOf(control).Caption)
            << ControlOf(control).Name;
        // The control table holds Danish captions, so there is nothing to compare the English half
        // with beyond its not being empty.
        EXPECT_FALSE(CaptionTable[i].empty());
    }
    // Every captioned control but the About page's four fixed labels is in the table.
    for (const TControlSpec& c : ControlTable) {
        if (HasCaption(c.Kind) && !(c.Flags & cfTitleFont)) {
            EXPECT_TRUE(seen.count(c.Id)) << c.Name;
        }
    }
}

TEST(CaptionTable, SpotChecksOfBothLanguages) {
    struct Case {
        int entry;
        std::string_view text;
    };
    // Pairs lie 42 entries apart: \"&Cancel\" at 1 and \"&Annuller\" at 43, \"Fast\" at 40 and
    // \"Hurtig\" at 82. Adding a caption shifts the whole Danish half. Danish letters are UTF-8
    // bytes in hex escapes; such an escape swallows any hex digit after it, so a following letter
    // from a to f would need a split literal.
    const Case cases[] = {
        {0, "&Ok"},
        {1, "&Cancel"},
        {8, "Minuts:"},
        {24, "Multi-colours/multi-grays (else only the chosen colour)"},
        {36, "Bendet"},
        {40, "Fast"},
        {41, "Monitors:"},
        {43, "&Annuller"},
        {45, "V\xC3\xA6lg sprog:"},
        {58, "St\xC3\xB8rrelse"},
        {82, "Hurtig"},
        {83, "Sk\xC3\xA6rme:"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CaptionTable[static_cast<std::size_t>(c.entry)], c.text) << c.entry;
    }
}

TEST(ComboBoxItems, EachLanguageNamesTheMonitorModes) {
    EXPECT_EQ(
        ComboBoxItems(SkaermeComboBox, 0),
        (std::vector<std::string_view>{"One maze on each monitor", "One maze across all monitors",
                                       "Primary monitor only"}));
    EXPECT_EQ(ComboBoxItems(SkaermeComboBox, 1),
              (std::vector<std::string_view>{"En labyrint p\xC3\xA5 hver sk\xC3\xA6rm",
                                             "\xC3\x89n labyrint over alle sk\xC3\xA6rme",
                                             "Kun den prim\xC3\xA6re sk\xC3\xA6rm"}));
    // The language names stay the same in both languages, so an item's index means the same
    // language whichever captions are shown.
    for (int language : {0, 1}) {
        EXPECT_EQ(ComboBoxItems(SprogComboBox, language),
                  (std::vector<std::string_view>{"Dansk", "English"}));
    }
    // A control that is no combo box yields an empty list.
    EXPECT_TRUE(ComboBoxItems(HastighedTrackBar, 0).empty());
}

// Values outside 0 to 2 fall back to item 0 and are not clamped: 3 gives 0, not 2.
TEST(ComboBoxItems, SkaermeOutOfRangeShowsTheModeItCountsAs) {
    const struct {
        std::int32_t skaerme;
        int item;
    } cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 0}, {-1, 0}, {INT32_MAX, 0}, {INT32_MIN, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(SkaermeItemFor(c.skaerme), c.item) << c.skaerme;
    }
}

TEST(Language, ItemForSprogIgnoresCase) {
    struct Case {
        std::string_view sprog;
        int item;
    };
    // The whole text must match apart from case: a space at either end or a mere beginning such as
    // \"Dan\" gives -1, which stands for no item.
    const Case cases[] = {{"Dansk", 0},     {"dansk", 0},    {"DANSK", 0}, {"English", 1},
                          {"eNGLISH", 1},   {"Deutsch", -1}, {"", -1},     {"Dansk ", -1},
                          {" English", -1}, {"Dan", -1}};
    for (const Case& c : cases) {
        EXPECT_EQ(LanguageItemFor(c.sprog), c.item) << "'" << c.sprog << "'";
    }
}

// Case counts here, unlike in LanguageItemFor, and the numbers run the other way: \"Dansk\" is
// item 0 of the combo box but language 1 of the caption table.
TEST(Language, OnlyExactlyDanskIsDanish) {
    struct Case {
        std::string_view text;
        int language;
    };
    const Case cases[] = {{"Dansk", 1}, {"dansk", 0}, {"DANSK", 0}, {"English", 0}, {"", 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(LanguageIndex(c.text), c.language) << "'" << c.text << "'";
    }
}

TEST(NumericField, ValueOfText) {
    struct Case {
        TControlId control;
        std::string_view text;
        int value;
    };
    // Text that is no whole number counts as 0 and is then brought into the range, so an empty
    // field gives 0 for 0 to 60 but 1 for 1 to 100. Nothing is read in part: \"1-2\" is 0, not 1.
    // A number too long for an integer still goes to the end its sign points to.
    const Case cases[] = {
        {BilledePauseSekSpinEdit, "10", 10},
        {BilledePauseSekSpinEdit, "75", 60},
        {BilledePauseSekSpinEdit, "+7", 7},
        {BilledePauseSekSpinEdit, "-5", 0},
        {BilledePauseSekSpinEdit, "", 0},
        {BilledePauseSekSpinEdit, "abc", 0},
        {BilledePauseSekSpinEdit, "-", 0},
        {BilledePauseSekSpinEdit, "1-2", 0},
        {BilledePauseSekSpinEdit, " 5", 0},
        {VandretFeltSizeSpinEdit, "500", 100},
        {VandretFeltSizeSpinEdit, "0", 1},
        {VandretFeltSizeSpinEdit, "", 1},
        {VandretFeltSizeSpinEdit, "99999999999999999999999", 100},
        {VandretFeltSizeSpinEdit, "-99999999999999999999999", 1},
        {VaegTykkelseSpinEdit, "007", 7},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SpinEditValue(ControlOf(c.control), c.text), c.value)
            << ControlOf(c.control).Name << " '" << c.text << "'";
    }
}

// An empty result means that the text stays as typed. \"x\" and an empty field are thus left alone
// here, although SpinEditValue reads both as 1 for this control.
TEST(NumericField, FocusLossReplacesOnlyNumbersOutsideTheRange) {
    struct Case {
        std::string_view text;
        std::optional<int> replaced;
    };
    const Case cases[] = {
        {"500", 100},          {"0", 1},           {"-3", 1},           {"1", std::nullopt},
        {"100", std::nullopt}, {"", std::nullopt}, {"x", std::nullopt}, {"99999999999", 100}};
    for (const Case& c : cases) {
        EXPECT_EQ(SpinEditExitValue(ControlOf(VandretFeltSizeSpinEdit), c.text), c.replaced)
            << "'" << c.text << "'";
    }
}

// The filter looks at single characters, so it lets through texts such as \"1-2\"; SpinEditValue
// has to cope with those.
TEST(NumericField, OnlyDigitsAndSignsMayBeTyped) {
    for (char c : std::string_view("0123456789+-")) {
        EXPECT_TRUE(IsSpinEditChar(c)) << c;
    }
    for (char c : std::string_view(" a.,$xX")) {
        EXPECT_FALSE(IsSpinEditChar(c)) << c;
    }
}

// A value already on an end stays, as 30 does for Krumning.
TEST(Slider, SetValuesGoToTheNearestEnd) {
    EXPECT_EQ(BringIntoRange(ControlOf(FarveStepTrackBar), 0), 1);
    EXPECT_EQ(BringIntoRange(ControlOf(HastighedTrackBar), 9), 6);
    EXPECT_EQ(BringIntoRange(ControlOf(HastighedTrackBar), -2147483648LL), -6);
    EXPECT_EQ(BringIntoRange(ControlOf(KrumningTrackBar), 30), 30);
}

}  // namespace
}  // namespace vg
