// The ranges of the settings, and the copy held to them that the engine draws with.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <tuple>

#include "config/SettingRanges.h"

namespace vg {
namespace {

TEST(SettingRanges, TheDialogsRangesOfEveryIntegerSetting) {
    struct Case {
        const char* key;
        // A pointer to member lets one loop check the table entry and the default value of the
        // same field.
        std::int32_t TSettings::*field;
        std::int32_t min, max;
    };
    const Case cases[] = {
        {"PauseSek", &TSettings::PauseSek, 0, 60},
        {"PauseMin", &TSettings::PauseMin, 0, 60},
        {"FeltSizeVandret", &TSettings::FeltSizeVandret, 1, 100},
        {"FeltSizeLodret", &TSettings::FeltSizeLodret, 1, 100},
        {"VaegTykkelse", &TSettings::VaegTykkelse, 1, 100},
        {"Hastighed", &TSettings::Hastighed, -6, 6},
        {"FarveStep", &TSettings::FarveStep, 1, 20},
        {"Krumning", &TSettings::Krumning, 0, 30},
    };
    // A range added without a row here fails at this line, so the list below cannot fall behind
    // unnoticed.
    ASSERT_EQ(SettingRanges.size(), std::size(cases));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const TSettingRange& range = SettingRangeOf(c.key);
        EXPECT_EQ(range.Key, c.key);
        EXPECT_TRUE(range.Field == c.field);
        EXPECT_EQ(range.Min, c.min);
        EXPECT_EQ(range.Max, c.max);
        // The defaults lie within.
        const TSettings defaults;
        EXPECT_GE(defaults.*(c.field), c.min);
        EXPECT_LE(defaults.*(c.field), c.max);
    }
    // Skaerme is an integer setting without a range, and asking for one throws.
    EXPECT_THROW(SettingRangeOf("Skaerme"), std::invalid_argument);
}

// Everything else as it was: texts, colours, booleans and Skaerme.
auto Unranged(const TSettings& s) {
    // The tuple holds references, so the record must outlive the comparison. A temporary passed in
    // lasts until the end of the full expression, which is enough for the check below.
    return std::tie(s.Sprog, s.Baggrundsfarve, s.MonitorTurnOffPrevent, s.MonitorTurnOffExit,
                    s.BeholdForrige, s.BaggrundFelt, s.BaggrundVaeg, s.ForgrundFelt, s.ForgrundVaeg,
                    s.LoesFarve, s.TegnLabyrintBaggrund, s.MultiFarver, s.VisFarverNotGraa,
                    s.SammenhaengendeFarver, s.LoesLabyrint, s.Skaerme);
}

TEST(ClampedSettings, ValuesInRangeUnchangedOthersAtTheNearestEnd) {
    for (const TSettingRange& range : SettingRanges) {
        SCOPED_TRACE(std::string(range.Key));
        // The widest range is 1 to 100, so trying each value costs little.
        for (std::int32_t value = range.Min; value <= range.Max; ++value) {
            TSettings s;
            s.*(range.Field) = value;
            EXPECT_EQ(ClampedSettings(s).*(range.Field), value);
        }
        // For Hastighed this tries INT_MIN, -1006 and -7, and each must become -6. INT_MIN also
        // exposes a clamp that subtracts before comparing, since that would overflow.
        for (const std::int32_t below : {INT_MIN, range.Min - 1000, range.Min - 1}) {
            TSettings s;
            s.*(range.Field) = below;
            EXPECT_EQ(ClampedSettings(s).*(range.Field), range.Min) << below;
        }
        for (const std::int32_t above : {range.Max + 1, range.Max + 1000, INT_MAX}) {
            TSettings s;
            s.*(range.Field) = above;
            EXPECT_EQ(ClampedSettings(s).*(range.Field), range.Max) << above;
        }
    }
    // Unusual values in fields that have no range, such as 77 for Skaerme, must come back
    // untouched.
    TSettings odd;
    odd.Sprog = "  x ";
    odd.Baggrundsfarve = static_cast<TColor>(0x80000019);
    odd.Skaerme = 77;
    odd.MultiFarver = false;
    odd.MonitorTurnOffExit = true;
    EXPECT_TRUE(Unranged(ClampedSettings(odd)) == Unranged(odd));
}

}  // namespace
}  // namespace vg
