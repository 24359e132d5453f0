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
    struct Case {
        const char* key;
        TSettingKind kind;
        std::optional<TSettingRange> range;
        TWritten written;
    };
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
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const TSettingSpec& spec = SettingsTable[i];
        SCOPED_TRACE(c.key);
        EXPECT_EQ(spec.Key, c.key);
        EXPECT_EQ(spec.Kind, c.kind);
        EXPECT_EQ(spec.Range.has_value(), c.range.has_value());
        if (spec.Range && c.range) {
            EXPECT_EQ(spec.Range->Min, c.range->Min);
            EXPECT_EQ(spec.Range->Max, c.range->Max);
        }
        EXPECT_EQ(spec.Written, c.written);
        EXPECT_EQ(FindSetting(c.key), &spec);
    }
    EXPECT_EQ(FindSetting("hastighed"), nullptr) << "the table's own spelling only";
    EXPECT_THROW((void)SettingRangeOf("Skaerme"), std::invalid_argument);
}

TEST(SettingsTable, EachRowHasOneFieldOfItsKindAndADefaultWithinItsRange) {
    std::set<std::string_view> keys;
    const TSettings defaults;
    for (const TSettingSpec& spec : SettingsTable) {
        SCOPED_TRACE(std::string(spec.Key));
        EXPECT_TRUE(keys.insert(spec.Key).second) << "one row per key";
        const int fields = (spec.Text != nullptr) + (spec.Number != nullptr) + (spec.Switch != nullptr);
        EXPECT_EQ(fields, 1);
        switch (spec.Kind) {
            case K::Text:
                EXPECT_NE(spec.Text, nullptr);
                break;
            case K::Integer:
            case K::Colour:
                EXPECT_NE(spec.Number, nullptr);
                break;
            case K::Boolean:
                EXPECT_NE(spec.Switch, nullptr);
                break;
        }
        if (spec.Range) {
            ASSERT_EQ(spec.Kind, K::Integer) << "only integers have ranges";
            EXPECT_LE(spec.Range->Min, spec.Range->Max);
            EXPECT_GE(defaults.*spec.Number, spec.Range->Min);
            EXPECT_LE(defaults.*spec.Number, spec.Range->Max);
        }
    }
}

TEST(SettingsTable, FieldsFindTheirRows) {
    EXPECT_EQ(SettingOf(&TSettings::Hastighed).Key, "Hastighed");
    EXPECT_EQ(SettingOf(&TSettings::LoesLabyrint).Key, "LoesLabyrint");
    EXPECT_EQ(SettingRangeOf(&TSettings::Krumning).Max, 30);
    static_assert(SettingRangeOf("FarveStep").Min == 1, "usable in constant expressions");
}

TEST(SettingsTable, RecordsCompareFieldByField) {
    for (const TSettingSpec& spec : SettingsTable) {
        SCOPED_TRACE(std::string(spec.Key));
        TSettings changed;
        if (spec.Text != nullptr)
            changed.*spec.Text += "x";
        if (spec.Number != nullptr)
            changed.*spec.Number += 1;
        if (spec.Switch != nullptr)
            changed.*spec.Switch = !(changed.*spec.Switch);
        EXPECT_FALSE(changed == TSettings{});
        EXPECT_FALSE(SameValue(spec, changed, TSettings{}));
        for (const TSettingSpec& other : SettingsTable) {
            if (&other != &spec) {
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
    s.LoesFarve = static_cast<TColor>(0x80000019u);
    EXPECT_EQ(SettingText(*FindSetting("Sprog"), s), "Dansk");
    EXPECT_EQ(SettingText(*FindSetting("Hastighed"), s), "-3");
    EXPECT_EQ(SettingText(*FindSetting("MultiFarver"), s), "0");
    EXPECT_EQ(SettingText(*FindSetting("LoesLabyrint"), s), "1");
    EXPECT_EQ(SettingText(*FindSetting("LoesFarve"), s), "$80000019");
    EXPECT_EQ(SettingText(*FindSetting("BaggrundFelt"), s), "clRed");
}

TEST(ClampedSettings, ValuesInRangeUnchangedOthersAtTheNearestEnd) {
    for (const TSettingSpec& spec : SettingsTable) {
        if (!spec.Range)
            continue;
        const TSettingRange range = *spec.Range;
        SCOPED_TRACE(std::string(spec.Key));
        for (std::int32_t value = range.Min; value <= range.Max; ++value) {
            TSettings s;
            s.*spec.Number = value;
            EXPECT_EQ(ClampedSettings(s).*spec.Number, value);
        }
        for (const std::int32_t below : {INT_MIN, range.Min - 1000, range.Min - 1}) {
            TSettings s;
            s.*spec.Number = below;
            EXPECT_EQ(ClampedSettings(s).*spec.Number, range.Min) << below;
        }
        for (const std::int32_t above : {range.Max + 1, range.Max + 1000, INT_MAX}) {
            TSettings s;
            s.*spec.Number = above;
            EXPECT_EQ(ClampedSettings(s).*spec.Number, range.Max) << above;
        }
    }
    // Everything else as it was: texts, colours, booleans and Skaerme.
    TSettings odd;
    odd.Sprog = "  x ";
    odd.Baggrundsfarve = static_cast<TColor>(0x80000019);
    odd.Skaerme = 77;
    odd.MultiFarver = false;
    odd.MonitorTurnOffExit = true;
    const TSettings clamped = ClampedSettings(odd);
    for (const TSettingSpec& spec : SettingsTable) {
        if (!spec.Range) {
            EXPECT_TRUE(SameValue(spec, clamped, odd)) << spec.Key;
        }
    }
}

}  // namespace
}  // namespace vg
