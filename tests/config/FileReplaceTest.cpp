#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "config/Errors.h"
#include "config/FileReplace.h"
#include "config/SettingsFile.h"
#include "tests/config/TempFolder.h"

namespace vg {
namespace {

TEST(TemporaryFileNames, OnlyTheTemporariesOfTheFileWithHostAndRandomPart) {
    EXPECT_EQ(TemporaryFileName("Vindelgang.ini", "box", 0x0123456789ABCDEFu),
              "Vindelgang.ini.box.0123456789abcdef.tmp");
    EXPECT_EQ(TemporaryFileName("Vindelgang.ini", "a.b c/d", 1),
              "Vindelgang.ini.a_b_c_d.0000000000000001.tmp");
    EXPECT_EQ(TemporaryFileName("Vindelgang.ini", "", 1),
              "Vindelgang.ini.localhost.0000000000000001.tmp");
    EXPECT_EQ(TemporaryHostPart(std::string(100, 'h')), std::string(64, 'h'));
    struct Case {
        std::string candidate;
        bool temporary;
    };
    const Case cases[] = {
        {"Vindelgang.ini.box.0123456789abcdef.tmp", true},
        {"Vindelgang.ini.my-host_2.ffffffffffffffff.tmp", true},
        {"Vindelgang.ini.h.0000000000000000.tmp", true},
        {"Vindelgang.ini." + std::string(64, 'h') + ".0000000000000000.tmp", true},
        {"Vindelgang.ini." + std::string(65, 'h') + ".0000000000000000.tmp", false},
        {"Vindelgang.ini..0000000000000000.tmp", false},  // no host
        {"Vindelgang.ini.box.0123456789ABCDEF.tmp", false},
        {"Vindelgang.ini.box.0123456789abcde.tmp", false},
        {"Vindelgang.ini.box.0123456789abcdef0.tmp", false},
        {"Vindelgang.ini.box.0123456789abcdeg.tmp", false},
        {"Vindelgang.ini.b.x.0123456789abcdef.tmp", false},
        {"Vindelgang.ini.boxX0123456789abcdef.tmp", false},
        {"Vindelgang.ini.4711.tmp", false},  // an earlier version's name: not ours to remove
        {"Vindelgang.ini.box.0123456789abcdef.TMP", false},
        {"Vindelgang.ini.box.0123456789abcdef.tmp~", false},
        {"vindelgang.ini.box.0123456789abcdef.tmp", false},
        {"Other.ini.box.0123456789abcdef.tmp", false},
        {"XVindelgang.ini.box.0123456789abcdef.tmp", false},
        {"Vindelgang.ini", false},
        {"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsTemporaryFileName("Vindelgang.ini", c.candidate), c.temporary) << c.candidate;
    }
}

std::set<std::string> Names(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// A writer in another process (on this machine or another sharing the folder, whose
// process ids mean nothing here): it holds a lock on its temporary while it lives.
class LockingWriter {
  public:
    explicit LockingWriter(const std::filesystem::path& temp) {
        int ready[2];
        if (::pipe(ready) != 0)
            return;
        child_ = ::fork();
        if (child_ == 0) {
            // The lock a writer takes: on the whole file, held by this open file.
            const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
            struct flock whole {};
            whole.l_type = F_WRLCK;
            whole.l_whence = SEEK_SET;
            if (fd < 0 || ::fcntl(fd, F_OFD_SETLK, &whole) != 0 ||
                ::write(fd, "in progress", 11) != 11 || ::write(ready[1], "r", 1) != 1)
                ::_exit(1);
            ::pause();
            ::_exit(0);
        }
        ::close(ready[1]);
        char byte = 0;
        started_ = ::read(ready[0], &byte, 1) == 1;
        ::close(ready[0]);
    }
    ~LockingWriter() {
        if (child_ > 0) {
            ::kill(child_, SIGKILL);
            ::waitpid(child_, nullptr, 0);
        }
    }
    bool Started() const { return started_; }

  private:
    pid_t child_ = -1;
    bool started_ = false;
};

TEST(FileReplace, NextWriteRemovesUnlockedLeftoversOnly) {
    test::TempFolder folder;
    const auto ini = folder / "Vindelgang.ini";
    test::WriteBytes(ini, "[Vindelgang]\r\nPauseSek=1\r\n");

    const std::string ended = TemporaryFileName("Vindelgang.ini", "this-host", 1);
    const std::string elsewhere = TemporaryFileName("Vindelgang.ini", "other-host", 2);
    const std::string running = TemporaryFileName("Vindelgang.ini", "other-host", 3);
    const std::string aFolder = TemporaryFileName("Vindelgang.ini", "this-host", 4);
    // A killed writer's half-written file holds what a reader must never see.
    test::WriteBytes(folder / ended, "[Vindelgang]\r\nPauseSek=4");
    test::WriteBytes(folder / elsewhere, "[Vindelgang]\r\nPauseSek=5");
    const LockingWriter writer(folder / running);
    ASSERT_TRUE(writer.Started());
    std::filesystem::create_directory(folder / aFolder);
    const std::set<std::string> others = {"Other.ini.h.0000000000000001.tmp", "Vindelgang.ini.bak",
                                          "Vindelgang.ini.4711.tmp"};
    for (const std::string& other : others)
        test::WriteBytes(folder / other, "x");

    TSettings read;
    ReadSettingsFrom(ini, read);
    EXPECT_EQ(read.PauseSek, 1) << "a temporary is never read as the settings";

    ASSERT_TRUE(ReplaceFileContents(ini, "[Vindelgang]\r\nPauseSek=2\r\n"));
    EXPECT_EQ(test::ReadBytes(ini), "[Vindelgang]\r\nPauseSek=2\r\n");
    std::set<std::string> kept = others;
    kept.insert({"Vindelgang.ini", running, aFolder});
    EXPECT_EQ(Names(folder.Path()), kept);
    EXPECT_EQ(test::ReadBytes(folder / running), "in progress");
}

// Saving as a careful editor saves: through symbolic links, never over a file the
// user may not write, and with the file's own permissions whatever the umask.
class CarefulSave : public ::testing::Test {
  protected:
    // The names in a folder that are no temporaries of a save.
    static bool NoTemporaries(const std::filesystem::path& folder) {
        for (const std::string& name : Names(folder)) {
            if (name.size() > 4 && name.compare(name.size() - 4, 4, ".tmp") == 0)
                return false;
        }
        return true;
    }
    static mode_t ModeOf(const std::filesystem::path& path) {
        struct stat s {};
        ::stat(path.c_str(), &s);
        return s.st_mode & 07777;
    }

    test::TempFolder folder_;
};

// Sets the umask while it lives.
class Umask {
  public:
    explicit Umask(mode_t mask) : old_(::umask(mask)) {}
    ~Umask() { ::umask(old_); }

  private:
    mode_t old_;
};

TEST_F(CarefulSave, ASymbolicLinkStaysALinkAndItsTargetGetsTheText) {
    std::filesystem::create_directories(folder_ / "real" / "deeper");
    std::filesystem::create_directories(folder_ / "home");
    const auto link = folder_ / "home" / "Vindelgang.ini";
    struct Case {
        const char* what;
        std::filesystem::path linkText;  // what the link holds
        std::filesystem::path target;    // the file that gets the text
        std::vector<std::pair<std::filesystem::path, std::filesystem::path>> moreLinks;
        bool targetExists;
    };
    const Case cases[] = {
        {"relative link into another folder",
         "../real/settings.ini",
         folder_ / "real" / "settings.ini",
         {},
         true},
        {"absolute link", folder_ / "real" / "abs.ini", folder_ / "real" / "abs.ini", {}, true},
        {"link to a link",
         "../real/step",
         folder_ / "real" / "deeper" / "final.ini",
         {{folder_ / "real" / "step", "deeper/final.ini"}},
         true},
        {"dangling link: its target is created",
         "../real/new.ini",
         folder_ / "real" / "new.ini",
         {},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(link);
        std::filesystem::create_symlink(c.linkText, link);
        for (const auto& [from, to] : c.moreLinks) {
            std::filesystem::remove(from);
            std::filesystem::create_symlink(to, from);
        }
        std::filesystem::remove(c.target);
        if (c.targetExists)
            test::WriteBytes(c.target, "old");
        ASSERT_TRUE(ReplaceFileContents(link, "new text"));
        EXPECT_TRUE(std::filesystem::is_symlink(link));
        EXPECT_EQ(std::filesystem::read_symlink(link), c.linkText);
        for (const auto& [from, to] : c.moreLinks) {
            EXPECT_TRUE(std::filesystem::is_symlink(from));
        }
        EXPECT_EQ(test::ReadBytes(c.target), "new text");
        EXPECT_TRUE(NoTemporaries(folder_ / "home"));
        EXPECT_TRUE(NoTemporaries(c.target.parent_path()));
    }
}

TEST_F(CarefulSave, AFileTheUserMayNotWriteIsNotSaved) {
    const auto ini = folder_ / "Vindelgang.ini";
    const auto link = folder_ / "link.ini";
    const std::string old = "[Vindelgang]\r\nPauseSek=1\r\n";
    test::WriteBytes(ini, old);
    ::chmod(ini.c_str(), 0444);
    std::filesystem::create_symlink("Vindelgang.ini", link);
    for (const auto& path : {ini, link}) {
        SCOPED_TRACE(path.filename().string());
        EXPECT_FALSE(ReplaceFileContents(path, "new"));
        try {
            TSettings s;
            s.PauseSek = 2;
            WriteSettingsTo(path, s);
            ADD_FAILURE() << "saved";
        } catch (const EWriteError& error) {
            EXPECT_STREQ(error.what(), "Unable to write to Vindelgang.ini");
        }
        EXPECT_EQ(test::ReadBytes(ini), old);
        EXPECT_EQ(ModeOf(ini), 0444u);
        EXPECT_TRUE(NoTemporaries(folder_.Path()));
    }
}

TEST_F(CarefulSave, TheModeOfAnExistingFileIsKeptWhateverTheUmask) {
    const auto ini = folder_ / "Vindelgang.ini";
    for (const mode_t mode : {0600u, 0640u, 0604u, 0664u, 0666u}) {
        SCOPED_TRACE(mode);
        std::filesystem::remove(ini);
        test::WriteBytes(ini, "old");
        ::chmod(ini.c_str(), mode);
        const Umask mask(077);
        ASSERT_TRUE(ReplaceFileContents(ini, "new"));
        EXPECT_EQ(ModeOf(ini), mode);
    }
    // A new file is made as any program makes one: the umask applies.
    for (const mode_t mask : {022u, 077u}) {
        SCOPED_TRACE(mask);
        std::filesystem::remove(ini);
        const Umask set(mask);
        ASSERT_TRUE(ReplaceFileContents(ini, "new"));
        EXPECT_EQ(ModeOf(ini), 0666u & ~mask);
    }
}

}  // namespace
}  // namespace vg
