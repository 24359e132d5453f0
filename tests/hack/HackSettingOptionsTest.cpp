/*
 * Checks the options that replace single settings for one run. HackSettingOptions ties each option
 * name to a settings key, ParseHackOptions collects key and value pairs in Overrides, and
 * ApplySettingOverrides writes them into a TSettings. The first test takes its limits from the
 * settings table and follows a changed range by itself; the tables of literal values and messages
 * further down do not.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "hack/HackOptions.h"
#include "config/SettingsTable.h"

namespace vg {
namespace {

// Walks the option table itself, so a new option is covered as soon as it is listed there.
TEST(HackSettingOptions, EveryNumberHasItsSettingsRange) {
    for (const THackSettingOption& option : HackSettingOptions()) {
        SCOPED_TRACE(std::string(option.Name));
        // An option with an off name is a switch: it takes no number, so the range checks below do
        // not apply to it.
        if (!option.OffName.empty()) {
            EXPECT_EQ(FindSetting(option.Key)->Kind, TSettingKind::Boolean)
                << "a switch edits a check box's key";
            continue;
        }
        const std::optional<TSettingRange> range = FindSetting(option.Key)->Range;
        // Stops the test before the empty range would be read below.
        ASSERT_TRUE(range.has_value()) << option.Key << " has no range";
        const std::string flag = "--" + std::string(option.Name);
        // Both ends belong to the range. For --speed that means -6 and 6 are taken, and the next
        // loop expects -7 and 7 to be refused.
        for (const std::int32_t value : {range->Min, range->Max}) {
            const HackOptions parsed = ParseHackOptions({flag, std::to_string(value)});
            // Must hold before element 0 is read.
            ASSERT_EQ(parsed.Overrides.size(), 1u);
            EXPECT_EQ(parsed.Overrides[0].Key, option.Key);
            EXPECT_EQ(parsed.Overrides[0].Value, value);
        }
        for (const std::int32_t outside : {range->Min - 1, range->Max + 1}) {
            EXPECT_THROW(ParseHackOptions({flag, std::to_string(outside)}), HackUsageError)
                << outside;
        }
        EXPECT_NE(HackUsage().find(flag + " N"), std::string::npos) << "--help lists it";
    }
}

TEST(HackSettingOptions, ParsedWithTheirValues) {
    struct Case {
        std::vector<std::string> arguments;
        std::vector<THackSettingOverride> overrides;
    };
    // Switches are stored as 1 or 0 under the key they share with their opposite: --single-colour
    // gives MultiFarver 0 and --multi-coloured gives it 1. Overrides keep the order of the command
    // line. Options that name no setting, such as --root, leave the list empty.
    const Case cases[] = {
        {{"--speed", "-6"}, {{"Hastighed", -6}}},
        {{"--speed=6"}, {{"Hastighed", 6}}},
        {{"-cell-width", "1", "--cell-height", "100"},
         {{"FeltSizeVandret", 1}, {"FeltSizeLodret", 100}}},
        {{"--wall", "3", "--bending", "30", "--colour-step", "20"},
         {{"VaegTykkelse", 3}, {"Krumning", 30}, {"FarveStep", 20}}},
        {{"--pause-minutes", "0", "--pause-seconds", "60"}, {{"PauseMin", 0}, {"PauseSek", 60}}},
        {{"--solve", "--no-keep-previous", "--single-colour", "--greys"},
         {{"LoesLabyrint", 1}, {"BeholdForrige", 0}, {"MultiFarver", 0}, {"VisFarverNotGraa", 0}}},
        {{"--no-solve", "--keep-previous", "--multi-coloured", "--colours"},
         {{"LoesLabyrint", 0}, {"BeholdForrige", 1}, {"MultiFarver", 1}, {"VisFarverNotGraa", 1}}},
        {{"--continuous-colours", "--no-maze-background"},
         {{"SammenhaengendeFarver", 1}, {"TegnLabyrintBaggrund", 0}}},
        {{"--root", "--fps"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        const HackOptions options = ParseHackOptions(c.arguments);
        // The loop below indexes both lists by the same i, so the sizes have to agree first.
        ASSERT_EQ(options.Overrides.size(), c.overrides.size());
        for (std::size_t i = 0; i < c.overrides.size(); ++i) {
            EXPECT_EQ(options.Overrides[i].Key, c.overrides[i].Key);
            EXPECT_EQ(options.Overrides[i].Value, c.overrides[i].Value);
        }
    }
}

TEST(HackSettingOptions, BadValuesNameTheProblem) {
    struct Case {
        std::vector<std::string> arguments;
        std::string message;
    };
    // +3 is refused for its sign although 3 is in range. A number too big for 32 bits gets the
    // same range message as one just outside. --no-greys is unknown because the opposite of
    // --greys is --colours; a "no-" form exists only where the option table gives one.
    const Case cases[] = {
        {{"--speed", "7"}, "--speed: '7' is not a number from -6 to 6"},
        {{"--cell-width", "0"}, "--cell-width: '0' is not a number from 1 to 100"},
        {{"--wall", "+3"}, "--wall: '+3' is not a number from 1 to 100"},
        {{"--pause-seconds", "ten"}, "--pause-seconds: 'ten' is not a number from 0 to 60"},
        {{"--bending", ""}, "--bending: '' is not a number from 0 to 30"},
        {{"--colour-step", "99999999999"},
         "--colour-step: '99999999999' is not a number from 1 to 20"},
        {{"--cell-height"}, "--cell-height needs a value"},
        {{"--solve=1"}, "--solve takes no value"},
        {{"--no-greys"}, "unknown option '--no-greys'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        try {
            ParseHackOptions(c.arguments);
            // Does not end the test; the trace above names the row that was wrongly accepted.
            ADD_FAILURE() << "accepted";
        } catch (const HackUsageError& error) {
            EXPECT_EQ(error.what(), c.message);
        }
    }
}

TEST(HackSettingOptions, OverrideTheFileForThisRunOnly) {
    TSettings settings;
    settings.Hastighed = -2;
    settings.FeltSizeVandret = 40;
    settings.LoesLabyrint = true;
    // Set to a value other than zero so that a reset of this field would show at the end.
    settings.BaggrundFelt = 0x00123456;
    // The state to compare with after a run without overrides.
    const TSettings fromFile = settings;

    ApplySettingOverrides(ParseHackOptions({"--root"}), settings);
    // Compares the settings as the text of their section, which covers the written keys in one
    // check.
    EXPECT_EQ(SettingsSectionText(settings), SettingsSectionText(fromFile))
        << "no option, no change";

    // Overrides are applied in order, so --speed first writes 5 and then -6. The settings are
    // still those of the file here, because the call before changed nothing.
    ApplySettingOverrides(
        ParseHackOptions({"--speed", "5", "--no-solve", "--speed", "-6", "--pause-minutes", "2"}),
        settings);
    EXPECT_EQ(settings.Hastighed, -6) << "the later one wins";
    EXPECT_FALSE(settings.LoesLabyrint);
    EXPECT_EQ(settings.PauseMin, 2);
    EXPECT_EQ(settings.FeltSizeVandret, 40) << "what no option names comes from the file";
    EXPECT_EQ(settings.BaggrundFelt, 0x00123456);
}

TEST(HackSettingOptions, PrintSettingsIsAFlag) {
    EXPECT_TRUE(ParseHackOptions({"--print-settings"}).PrintSettings);
    EXPECT_FALSE(ParseHackOptions({}).PrintSettings);
    // Pins the form of a printed line: key, equals sign, value and a CR LF ending.
    EXPECT_NE(SettingsSectionText(TSettings{}).find("Hastighed=0\r\n"), std::string::npos);
}

}  // namespace
}  // namespace vg
