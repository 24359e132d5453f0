/*
 * Checks the two calculations behind starting a saver after idle time: how long to wait, in
 * milliseconds, and which arguments the saver is started with. Both work from parsed options; the
 * wait also looks at StartEfterMin.
 */
#include "hack/IdleSaver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vg {
namespace {

TEST(IdleSaver, TheTimeoutFromTheSettingsOrTheCommandLineAndZeroIsOff) {
    struct Case {
        std::vector<std::string> arguments;
        std::int32_t startEfterMin;
        // nullopt means that the saver is off.
        std::optional<std::int64_t> expected;
    };
    // StartEfterMin counts minutes and --idle-after seconds: 120 minutes are 120 * 60 * 1000 =
    // 7200000, and 500 is cut to the same. The command line wins even over a setting of 0.
    const Case cases[] = {
        {{"--idle"}, 0, std::nullopt},
        {{"--idle"}, 1, 60'000},
        {{"--idle"}, 120, 7'200'000},
        {{"--idle"}, 500, 7'200'000},  // a hand-edited file: held to the range
        {{"--idle"}, -3, std::nullopt},
        {{"--idle", "--idle-after", "5"}, 0, 5'000},
        {{"--idle", "--idle-after", "5"}, 10, 5'000},
    };
    for (const Case& c : cases) {
        TSettings settings;
        settings.StartEfterMin = c.startEfterMin;
        EXPECT_EQ(IdleTimeoutMilliseconds(ParseHackOptions(c.arguments), settings), c.expected)
            << ::testing::PrintToString(c.arguments) << " StartEfterMin " << c.startEfterMin;
    }
}

TEST(IdleSaver, TheSaverDrawsFullScreenWithTheOptionsThatChooseWhatAndWhere) {
    struct Case {
        std::vector<std::string> arguments;
        std::vector<std::string> saver;
    };
    // The idle options are dropped and --fullscreen comes first. A path with a blank stays one
    // element, without quotes.
    const Case cases[] = {
        {{"--idle"}, {"--fullscreen"}},
        {{"--idle", "--idle-after", "3", "--settings", "/a b.ini", "--seed", "21", "--steps",
          "400", "--display", ":3", "--x11", "--verbose"},
         {"--fullscreen", "--settings", "/a b.ini", "--seed", "21", "--steps", "400",
          "--display", ":3", "--x11", "--verbose"}},
        {{"--wayland", "--idle", "--wayland-windows"},
         {"--fullscreen", "--wayland", "--wayland-windows"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IdleSaverArguments(ParseHackOptions(c.arguments)), c.saver)
            << ::testing::PrintToString(c.arguments);
    }
}

TEST(IdleSaver, IdleAfterTakesWholeSecondsWithinTwoHours) {
    // 7200 seconds are two hours, so 7201 is the first too many. Zero is refused here, though in
    // the settings it means off.
    for (const char* bad : {"0", "7201", "-1", "x", ""}) {
        EXPECT_THROW(ParseHackOptions({"--idle", "--idle-after", bad}), HackUsageError) << bad;
    }
}

}  // namespace
}  // namespace vg
