// "Add to XScreenSaver" on real files: the user's ~/.xscreensaver as it may stand, the
// daemon's defaults file as it may be installed, and another program writing the file
// while we do.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <thread>

#include "setup/XScreenSaverFile.h"
#include "setup/XScreenSaverPrograms.h"

namespace vg {
namespace {

namespace fs = std::filesystem;

// The daemon's defaults as such a file looks: comments, other resources, the list.
const std::string Defaults =
    "! XScreenSaver app-defaults\n"
    "*mode:\t\trandom\n"
    "\n"
    "*programs:\t\t\t\t\t\t\t\t      \\\n"
    "\t\t\t\tmaze --root\t\t\t\t    \\n\\\n"
    "- GL: \t\t\t\tsuperquadrics --root\t\t\t    \\n\\\n"
    "\t\t\t\tattraction --root\t\t\t    \\n\n"
    "\n"
    "*pointerHysteresis: 10\n";

const std::string UserFile =
    "# XScreenSaver Preferences File\n"
    "mode:\t\trandom\n"
    "programs:\t\t\t\t\t\t\t\t\t      \\\n"
    "\t\t\t\t  maze -root\t\t\t\t    \\n\\\n"
    "\t\t\t\t  zoom -root -lenses\t\t\t    \\n\n"
    "\n"
    "pointerHysteresis:\t10\n";

class XScreenSaverFile : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X's in place, so the pattern has to be a
        // writable array, and dir_ takes it only after the call has succeeded.
        char pattern[] = "/tmp/vg-daemon-file-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path File() const { return dir_ / ".xscreensaver"; }
    fs::path DefaultsFile() const { return dir_ / "XScreenSaver"; }
    static void Write(const fs::path& path, const std::string& text) {
        // The unnamed stream is closed at the end of this statement, so the bytes are in the file
        // before the code under test opens it.
        std::ofstream(path, std::ios::binary) << text;
    }
    static std::string Read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    fs::path dir_;
};

// The result runs from the programs line through the first line that doesn't end in a backslash,
// with tabs and entries untouched; only the asterisk goes, as the user's file names its resources
// without one.
TEST(StandardProgramsResource, TheListOfTheDefaultsAsAResourceOfTheUsersFile) {
    EXPECT_EQ(StandardProgramsResource(Defaults),
              "programs:\t\t\t\t\t\t\t\t      \\\n"
              "\t\t\t\tmaze --root\t\t\t\t    \\n\\\n"
              "- GL: \t\t\t\tsuperquadrics --root\t\t\t    \\n\\\n"
              "\t\t\t\tattraction --root\t\t\t    \\n\n");
    EXPECT_EQ(StandardProgramsResource("  *programs: maze --root\n"), "programs: maze --root\n");
    // The text stops inside the list here, so the missing line end is added, and whatever follows
    // the resource starts on a line of its own.
    EXPECT_EQ(StandardProgramsResource("*programs: a \\\nb"), "programs: a \\\nb\n");
    for (const char* none : {"", "*mode: random\n", "programs: maze\n", "! *programs: x\n"}) {
        EXPECT_EQ(StandardProgramsResource(none), std::nullopt) << none;
    }
}

TEST_F(XScreenSaverFile, EveryStateOfTheFileAndTheDefaults) {
    struct Case {
        const char* what;
        std::optional<std::string> file;      // none: missing
        std::optional<std::string> defaults;  // none: not installed
        TDaemonFileOutcome outcome;
        std::optional<std::string> after;  // none: no file
    };
    // The expected texts are built with AddToProgramsList itself: this table checks which text
    // that function is given and what lands on disk, not where in the list the entry goes.
    const std::string withList = AddToProgramsList(UserFile).Text;
    const std::string fromDefaults =
        AddToProgramsList(
            "# XScreenSaver Preferences File\n"
            "# Made by vindelgang-settings: the standard list of screen savers and Vindelgang.\n" +
            *StandardProgramsResource(Defaults))
            .Text;
    // The lock line has no final line end, yet the expected text has one before the list; without
    // it the file would read "Falseprograms:" and the list would be lost. With no standard list to
    // be had, a missing file stays missing and an existing one keeps its bytes.
    const Case cases[] = {
        {"a file with a list", UserFile, Defaults, TDaemonFileOutcome::Added, withList},
        {"listed already", withList, Defaults, TDaemonFileOutcome::AlreadyListed, withList},
        {"no file", std::nullopt, Defaults, TDaemonFileOutcome::AddedWithStandardList,
         fromDefaults},
        {"a file without a list", "mode:\t\tone\nlock:\t\tFalse", Defaults,
         TDaemonFileOutcome::AddedWithStandardList,
         AddToProgramsList("mode:\t\tone\nlock:\t\tFalse\n" + *StandardProgramsResource(Defaults))
             .Text},
        {"no file, no daemon", std::nullopt, std::nullopt, TDaemonFileOutcome::NoStandardList,
         std::nullopt},
        {"no file, defaults without a list", std::nullopt, "*mode: one\n",
         TDaemonFileOutcome::NoStandardList, std::nullopt},
        {"a file without a list, no daemon", "mode: one\n", std::nullopt,
         TDaemonFileOutcome::NoStandardList, "mode: one\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts with neither file, whatever the one before left; removing a path that
        // isn't there is no error.
        fs::remove(File());
        fs::remove(DefaultsFile());
        if (c.file)
            Write(File(), *c.file);
        if (c.defaults)
            Write(DefaultsFile(), *c.defaults);
        const TDaemonFileResult result = AddToDaemonFile(File(), DefaultsFile());
        EXPECT_EQ(result.Outcome, c.outcome);
        // Checked apart from the text, because Read returns an empty string for a missing file as
        // well as for an empty one.
        EXPECT_EQ(fs::exists(File()), c.after.has_value());
        if (c.after) {
            EXPECT_EQ(Read(File()), *c.after);
        }
        if (c.outcome == TDaemonFileOutcome::Added ||
            c.outcome == TDaemonFileOutcome::AddedWithStandardList) {
            EXPECT_EQ(AddToDaemonFile(File(), DefaultsFile()).Outcome,
                      TDaemonFileOutcome::AlreadyListed);
        }
    }
}

TEST_F(XScreenSaverFile, UnreadableUnwritableAndLinkedFiles) {
    Write(DefaultsFile(), Defaults);
    fs::create_directory(File());
    const TDaemonFileResult folder = AddToDaemonFile(File(), DefaultsFile());
    EXPECT_EQ(folder.Outcome, TDaemonFileOutcome::Unreadable);
    EXPECT_EQ(folder.Reason, "is a folder");
    fs::remove(File());

    Write(File(), UserFile);
    ::chmod(File().c_str(), 0444);
    // Renaming a new file over the old one needs write permission on the directory only, which the
    // test has, so the file's own read-only mode has to be respected separately.
    EXPECT_EQ(AddToDaemonFile(File(), DefaultsFile()).Outcome, TDaemonFileOutcome::Unwritable);
    EXPECT_EQ(Read(File()), UserFile);
    fs::remove(File());

    // A link (a dotfiles repository, say) stays a link; the file it leads to is changed.
    fs::create_directory(dir_ / "dotfiles");
    Write(dir_ / "dotfiles" / "xscreensaver", UserFile);
    // The relative target is resolved from the link's directory, not from the working directory. A
    // rename onto the link's own path would replace the link, which the is_symlink check would
    // show.
    fs::create_symlink("dotfiles/xscreensaver", File());
    EXPECT_EQ(AddToDaemonFile(File(), DefaultsFile()).Outcome, TDaemonFileOutcome::Added);
    EXPECT_TRUE(fs::is_symlink(File()));
    EXPECT_EQ(Read(dir_ / "dotfiles" / "xscreensaver"), AddToProgramsList(UserFile).Text);
}

// Another program writing the file in place (truncated, half written, the rest a moment
// later) is waited for: our entry is added to its whole text.
TEST_F(XScreenSaverFile, AnInPlaceWriteOfAnotherProgramIsWaitedFor) {
    Write(DefaultsFile(), Defaults);
    // Cut in the middle of a long comment before the list.
    const std::string theirs = "! " + std::string(4000, 'o') + "\nmode:\t\tone\n" + UserFile;
    Write(File(), UserFile);
    Write(File(), theirs.substr(0, theirs.size() / 2));
    std::thread rest([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        std::ofstream(File(), std::ios::binary | std::ios::app) << theirs.substr(theirs.size() / 2);
    });
    // A quiet while far longer than the other program's pause, on any machine.
    const TDaemonFileResult result =
        AddToDaemonFile(File(), DefaultsFile(), {}, TSettle{std::chrono::seconds(2), std::chrono::seconds(60)});
    rest.join();
    EXPECT_EQ(result.Outcome, TDaemonFileOutcome::Added);
    EXPECT_EQ(Read(File()), AddToProgramsList(theirs).Text);
}

// The size our own reading takes: an addition that would go beyond it is refused before
// anything is written, so the next Add can still read the file.
TEST_F(XScreenSaverFile, AnAdditionBeyondTheSizeReadIsRefused) {
    Write(DefaultsFile(), Defaults);
    const std::string added = AddToProgramsList(UserFile).Text;
    const std::size_t growth = added.size() - UserFile.size();
    for (const bool fits : {true, false}) {
        SCOPED_TRACE(fits ? "comes to the limit" : "one byte over");
        const std::size_t padding = 1024 * 1024 - UserFile.size() - growth - 2 + (fits ? 0 : 1);
        const std::string file = "!" + std::string(padding, 'x') + "\n" + UserFile;
        Write(File(), file);
        EXPECT_EQ(AddToDaemonFile(File(), DefaultsFile()).Outcome,
                  fits ? TDaemonFileOutcome::Added : TDaemonFileOutcome::Unwritable);
        EXPECT_EQ(Read(File()).size(), fits ? 1024u * 1024u : file.size());
    }
}

// Another program (the daemon's settings program, say) writes the file between our
// reading and our replacing it: its text is never lost.
TEST_F(XScreenSaverFile, AChangeByAnotherProgramMeanwhileIsKept) {
    Write(DefaultsFile(), Defaults);
    const std::string theirs = "mode:\t\tone\n" + UserFile;

    // Once: ours is made again on their text.
    Write(File(), UserFile);
    // The callback runs once for each attempt, before the file is replaced. Its first call puts
    // their text under an attempt based on UserFile, which is then dropped; the second call writes
    // nothing, so the attempt based on their text goes through and the count ends at 2.
    int calls = 0;
    EXPECT_EQ(AddToDaemonFile(File(), DefaultsFile(),
                              [&] {
                                  if (calls++ == 0)
                                      Write(File(), theirs);
                              })
                  .Outcome,
              TDaemonFileOutcome::Added);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(Read(File()), AddToProgramsList(theirs).Text);

    // Every time: we give up and say so, their text kept.
    Write(File(), UserFile);
    calls = 0;
    // Each call writes a different text, ending in 0 and then in 1, so neither attempt finds the
    // file as it read it. The final 1 shows that there is a second attempt and no third.
    EXPECT_EQ(AddToDaemonFile(File(), DefaultsFile(),
                              [&] { Write(File(), theirs + std::to_string(calls++) + "\n"); })
                  .Outcome,
              TDaemonFileOutcome::ChangedMeanwhile);
    EXPECT_EQ(Read(File()), theirs + "1\n");

    // A file made meanwhile where there was none.
    fs::remove(File());
    calls = 0;
    // The first attempt finds no file and would use the standard list; the second finds their
    // file, which has a list of its own. Hence Added and not AddedWithStandardList.
    EXPECT_EQ(AddToDaemonFile(File(), DefaultsFile(),
                              [&] {
                                  if (calls++ == 0)
                                      Write(File(), theirs);
                              })
                  .Outcome,
              TDaemonFileOutcome::Added);
    EXPECT_EQ(Read(File()), AddToProgramsList(theirs).Text);
}

}  // namespace
}  // namespace vg
