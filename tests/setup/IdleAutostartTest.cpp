/*
 * Checks the autostart entry's path, chosen from a configuration folder and a home folder, and the
 * Exec line built for a program path.
 */
#include "setup/IdleAutostart.h"

#include <gtest/gtest.h>

namespace vg {
namespace {

TEST(IdleAutostart, TheEntryLivesInTheUsersAutostartFolder) {
    // Only an absolute configuration folder counts; otherwise the path falls back to .config under
    // home, and without an absolute home it is empty.
    struct Case {
        const char* xdgConfigHome;
        const char* home;
        std::filesystem::path expected;
    };
    const Case cases[] = {
        {"/c", "/h", "/c/autostart/vindelgang-idle.desktop"},
        {nullptr, "/h", "/h/.config/autostart/vindelgang-idle.desktop"},
        {"relative", "/h", "/h/.config/autostart/vindelgang-idle.desktop"},
        {"", "/h", "/h/.config/autostart/vindelgang-idle.desktop"},
        {nullptr, nullptr, {}},
        {nullptr, "h", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IdleAutostartPath(c.xdgConfigHome, c.home), c.expected)
            << (c.xdgConfigHome ? c.xdgConfigHome : "(unset)") << " " << (c.home ? c.home : "(unset)");
    }
}

TEST(IdleAutostart, TheExecLineQuotesWhatTheDesktopEntryRulesWant) {
    struct Case {
        std::string hack;
        std::string exec;
    };
    // Two layers of escaping add up: a dollar sign becomes \$ by quoting, then \\$ as its
    // backslash is doubled, so one backslash ends as four.
    const Case cases[] = {
        {"/usr/libexec/xscreensaver/vindelgang", "Exec=/usr/libexec/xscreensaver/vindelgang --idle\n"},
        {"/opt/my saver/vindelgang", "Exec=\"/opt/my saver/vindelgang\" --idle\n"},
        {"/a$b\"c`d\\e%f", "Exec=\"/a\\\\$b\\\\\"c\\\\`d\\\\\\\\e%%f\" --idle\n"},
    };
    for (const Case& c : cases) {
        const std::string entry = IdleAutostartEntry(c.hack);
        EXPECT_EQ(entry.rfind("[Desktop Entry]\n", 0), 0u);
        // The leading newline ties the match to the start of a line, so a TryExec line cannot pass
        // for it.
        EXPECT_NE(entry.find("\n" + c.exec), std::string::npos) << entry;
    }
}

}  // namespace
}  // namespace vg
