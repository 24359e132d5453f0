// The settings table: every key as the file and the dialogs know it, and the copy held
// to the ranges that the engine draws with.
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <set>
#include <string>

#include "config/SettingsTable.h"

namespace vg {
namespace {

using K = TSettingKind;

// The keys as users and older versions know them, in the order of the file.
TEST(SettingsTable, EveryKeyInTheOrderOfTheFile) {
    // One expected row. An empty range means the row must carry none, which the loop below checks
    // apart from the bounds.
    struct Case {
        const char* key;
        TSettingKind kind;
        std::optional<TSettingRange> range;
        TWritten written;
    };
    // The expected values are spelled out here instead of being read from the table, so a renamed
    // key, a moved row or a changed bound fails the test.
    const Case cases[] = {
        {"Sprog", K::Text, {}, TWritten::Always},
        {"PauseSek", K::Integer, TSettingRange{0, 60}, TWritten::Always},
        {"PauseMin", K::Integer, TSettingRange{0, 60}, TWritten::Always},
        {"Baggrundsfarve", K::Colour, {}, TWritten::Always},
        {"MonitorTurnOffPrevent", K::Boolean, {}, TWritten::Never},
        {"MonitorTurnOffExit", K::Boolean, {}, TWritten::Never},
        {"BeholdForrige", K::Boolean, {}, TWritten::Always},
        {"FeltSizeVandret", K::Integer, TSettingRange{1, 100}, TWritten::Always},
        {"FeltSizeLodret", K::Integer, TSettingRange{1, 100}, TWritten::Always},
        {"VaegTykkelse", K::Integer, TSettingRange{1, 100}, TWritten::Always},
        {"BaggrundFelt", K::Colour, {}, TWritten::Always},
        {"BaggrundVaeg", K::Colour, {}, TWritten::Always},
        {"ForgrundFelt", K::Colour, {}, TWritten::Always},
        {"ForgrundVaeg", K::Colour, {}, TWritten::Always},
        {"LoesFarve", K::Colour, {}, TWritten::Always},
        {"TegnLabyrintBaggrund", K::Boolean, {}, TWritten::Always},
        {"Hastighed", K::Integer, TSettingRange{-6, 6}, TWritten::Always},
        {"VisFarverNotGraa", K::Boolean, {}, TWritten::Always},
        {"MultiFarver", K::Boolean, {}, TWritten::Always},
        {"SammenhaengendeFarver", K::Boolean, {}, TWritten::Always},
        {"LoesLabyrint", K::Boolean, {}, TWritten::Always},
        {"FarveStep", K::Integer, TSettingRange{1, 20}, TWritten::Always},
        {"Krumning", K::Integer, TSettingRange{0, 30}, TWritten::Always},
        {"Skaerme", K::Integer, {}, TWritten::Always},
    };
    // Keys added later come after these, so the file's order of the old ones stays.
    ASSERT_GE(SettingsTable.size(), std::size(cases));
    // Position matters: case i is held against row i, so a row inserted among the old ones shifts
    // each later pair and fails them, while one appended at the end goes unnoticed.
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const TSettingRow& row = SettingsTable[i];
        SCOPED_TRACE(c.key);
        EXPECT_EQ(row.Key, c.key);
        EXPECT_EQ(row.Kind, c.kind);
        EXPECT_EQ(row.Range.has_value(), c.range.has_value());
        // The presence check above does not stop the test when it fails, so both sides are tested
        // again before either is dereferenced.
        if (row.Range && c.range) {
            EXPECT_EQ(row.Range->Min, c.range->Min);
            EXPECT_EQ(row.Range->Max, c.range->Max);
        }
        EXPECT_EQ(row.Written, c.written);
        // Compares addresses, not contents: the lookup has to hand out the table's own row.
        EXPECT_EQ(FindSetting(c.key), &row);
    }
    EXPECT_EQ(FindSetting("hastighed"), nullptr) << "the table's own spelling only";
    // Skaerme is a known key without a range, so this exercises the missing range and not an
    // unknown key.
    EXPECT_THROW((void)SettingRangeOf("Skaerme"), std::invalid_argument);
}

TEST(SettingsTable, EachRowHasOneFieldOfItsKindAndADefaultWithinItsRange) {
    // The views point at the keys in the table and own no text.
    std::set<std::string_view> keys;
    const TSettings defaults;
    for (const TSettingRow& row : SettingsTable) {
        SCOPED_TRACE(std::string(row.Key));
        EXPECT_TRUE(keys.insert(row.Key).second) << "one row per key";
        // Each comparison yields 0 or 1, so the sum counts the member pointers that are set. The
        // switch below then checks that the one set fits the kind; colours share Number with
        // integers.
        const int fields = (row.Text != nullptr) + (row.Number != nullptr) + (row.Switch != nullptr);
        EXPECT_EQ(fields, 1);
        switch (row.Kind) {
            case K::Text:
                EXPECT_NE(row.Text, nullptr);
                break;
            case K::Integer:
            case K::Colour:
                EXPECT_NE(row.Number, nullptr);
                break;
            case K::Boolean:
                EXPECT_NE(row.Switch, nullptr);
                break;
        }
        if (row.Range) {
            // An assertion that stops the test, because the lines below go through row.Number,
            // which may be null for a text or boolean row.
            ASSERT_EQ(row.Kind, K::Integer) << "only integers have ranges";
            EXPECT_LE(row.Range->Min, row.Range->Max);
            EXPECT_GE(defaults.*row.Number, row.Range->Min);
            EXPECT_LE(defaults.*row.Number, row.Range->Max);
        }
    }
}

TEST(SettingsTable, FieldsFindTheirRows) {
    EXPECT_EQ(SettingOf(&TSettings::Hastighed).Key, "Hastighed");
    EXPECT_EQ(SettingOf(&TSettings::LoesLabyrint).Key, "LoesLabyrint");
    EXPECT_EQ(SettingRangeOf(&TSettings::Krumning).Max, 30);
    // Evaluated by the compiler, so a lookup that stopped being constexpr would break the build
    // instead of failing at run time.
    static_assert(SettingRangeOf("FarveStep").Min == 1, "usable in constant expressions");
}

TEST(SettingsTable, RecordsCompareFieldByField) {
    // Changes one field at a time in a fresh default record, so a field that the comparison skips
    // shows up under its own key.
    for (const TSettingRow& row : SettingsTable) {
        SCOPED_TRACE(std::string(row.Key));
        TSettings changed;
        if (row.Text != nullptr)
            changed.*row.Text += "x";
        // Any different number will do; the result need not lie within the row's range, as nothing
        // is clamped here.
        if (row.Number != nullptr)
            changed.*row.Number += 1;
        if (row.Switch != nullptr)
            changed.*row.Switch = !(changed.*row.Switch);
        EXPECT_FALSE(changed == TSettings{});
        EXPECT_FALSE(SameValue(row, changed, TSettings{}));
        // The rest must still compare equal. Two rows bound to the same field would fail here,
        // since changing it through one changes it for the other.
        for (const TSettingRow& other : SettingsTable) {
            if (&other != &row) {
                EXPECT_TRUE(SameValue(other, changed, TSettings{})) << other.Key;
            }
        }
    }
    EXPECT_TRUE(TSettings{} == TSettings{});
}

TEST(SettingsTable, TextForms) {
    TSettings s;
    s.Sprog = "Dansk";
    s.Hastighed = -3;
    s.MultiFarver = false;
    // The top bit is set, so a signed reading would be negative; the text expected below keeps the
    // eight hex digits.
    s.LoesFarve = static_cast<TColor>(0x80000019u);
    EXPECT_EQ(SettingText(*FindSetting("Sprog"), s), "Dansk");
    EXPECT_EQ(SettingText(*FindSetting("Hastighed"), s), "-3");
    EXPECT_EQ(SettingText(*FindSetting("MultiFarver"), s), "0");
    // LoesLabyrint and BaggrundFelt are not assigned above, so their expected texts depend on the
    // defaults of TSettings. The latter also shows a colour written by name instead of in hex.
    EXPECT_EQ(SettingText(*FindSetting("LoesLabyrint"), s), "1");
    EXPECT_EQ(SettingText(*FindSetting("LoesFarve"), s), "$80000019");
    EXPECT_EQ(SettingText(*FindSetting("BaggrundFelt"), s), "clRed");
}

TEST(ClampedSettings, ValuesInRangeUnchangedOthersAtTheNearestEnd) {
    for (const TSettingRow& row : SettingsTable) {
        if (!row.Range)
            continue;
        const TSettingRange range = *row.Range;
        SCOPED_TRACE(std::string(row.Key));
        // Both ends are included: for Hastighed, -6 to 6, that is 13 values, each of which must
        // come back as it was.
        for (std::int32_t value = range.Min; value <= range.Max; ++value) {
            TSettings s;
            s.*row.Number = value;
            EXPECT_EQ(ClampedSettings(s).*row.Number, value);
        }
        // Just below, far below and the lowest int: for Hastighed -7, -1006 and INT_MIN all become
        // -6. INT_MIN would expose clamping arithmetic that overflows.
        for (const std::int32_t below : {INT_MIN, range.Min - 1000, range.Min - 1}) {
            TSettings s;
            s.*row.Number = below;
            EXPECT_EQ(ClampedSettings(s).*row.Number, range.Min) << below;
        }
        // The same at the upper end: for Hastighed 7, 1006 and INT_MAX all become 6.
        for (const std::int32_t above : {range.Max + 1, range.Max + 1000, INT_MAX}) {
            TSettings s;
            s.*row.Number = above;
            EXPECT_EQ(ClampedSettings(s).*row.Number, range.Max) << above;
        }
    }
    // Everything else as it was: texts, colours, booleans and Skaerme.
    TSettings odd;
    // The spaces would reveal any trimming of the text.
    odd.Sprog = "  x ";
    odd.Baggrundsfarve = static_cast<TColor>(0x80000019);
    odd.Skaerme = 77;
    odd.MultiFarver = false;
    odd.MonitorTurnOffExit = true;
    const TSettings clamped = ClampedSettings(odd);
    // Only rows without a range are compared, and against the odd record instead of the defaults,
    // so a value reset to its default would fail as well.
    for (const TSettingRow& row : SettingsTable) {
        if (!row.Range) {
            EXPECT_TRUE(SameValue(row, clamped, odd)) << row.Key;
        }
    }
}

}  // namespace
}  // namespace vg
