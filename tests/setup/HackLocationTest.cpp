/*
 * Checks where the setup program looks for the vindelgang executable, which candidate it picks and
 * the command it runs for a test. FindHack gets its check for executability as a function, so sets
 * of paths can replace the file system.
 */
#include <gtest/gtest.h>

#include <set>

#include "setup/HackLocation.h"

namespace vg {
namespace {

using Path = std::filesystem::path;

TEST(HackCandidates, OwnFolderThenItsInstallationThenPathThenTheDaemonsFolder) {
    // The search path splits into /usr/local/bin, an empty entry, bin, ./x and /usr/bin; the three
    // that are not absolute give no candidate. Paths compare by their text, so
    // /opt/vg/bin/../libexec would not match the second entry.
    const std::vector<Path> expected = {
        "/opt/vg/bin/vindelgang",
        "/opt/vg/libexec/xscreensaver/vindelgang",
        "/usr/local/bin/vindelgang",
        "/usr/bin/vindelgang",
        "/usr/libexec/xscreensaver/vindelgang",
    };
    // Empty and relative PATH entries would run whatever the current folder holds.
    EXPECT_EQ(HackCandidates("/opt/vg/bin", "/usr/local/bin::bin:./x:/usr/bin"), expected);
}

TEST(HackCandidates, WithoutOwnFolderOrPath) {
    EXPECT_EQ(HackCandidates("", ""), std::vector<Path>{"/usr/libexec/xscreensaver/vindelgang"});
}

TEST(FindHack, TakesTheFirstExecutableCandidate) {
    struct Case {
        std::set<Path> executables;
        std::optional<Path> found;
    } cases[] = {
        {{"/b/vindelgang", "/usr/libexec/xscreensaver/vindelgang"}, Path("/b/vindelgang")},
        {{"/usr/libexec/xscreensaver/vindelgang"}, Path("/usr/libexec/xscreensaver/vindelgang")},
        {{"/build/setup/gtk/vindelgang", "/b/vindelgang"}, Path("/build/setup/gtk/vindelgang")},
        {{}, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto found = FindHack("/build/setup/gtk", "/a:/b",
                                    [&](const Path& p) { return c.executables.count(p) > 0; });
        EXPECT_EQ(found, c.found);
    }
}

TEST(TestCommand, RunsTheHackFullScreenWithTheGivenFile) {
    // Each argument is an element of its own, so the space in the file name needs no quoting.
    EXPECT_EQ(
        TestCommand("/x/vindelgang", "/tmp/a b.ini"),
        (std::vector<std::string>{"/x/vindelgang", "--fullscreen", "--settings", "/tmp/a b.ini"}));
}

}  // namespace
}  // namespace vg
