// Saves and reads with system calls failing as real file systems make them fail (the
// faults preloaded into a small program that does one save or read): a call that a
// signal interrupted is made again, a file system without locks or without modes still
// takes the text, and the errors that mean a broken disk or server still fail.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "config/FileReplace.h"
#include "tests/config/TempFolder.h"

namespace vg {
namespace {

// Runs the program with the faults preloaded; its exit status.
int RunWithFaults(const std::vector<std::string>& arguments, const std::string& faults,
                  const std::string& output) {
    const pid_t child = ::fork();
    if (child == 0) {
        ::setenv("LD_PRELOAD", VG_FAULT_SHIM, 1);
        ::setenv("VG_TEST_FAULTS", faults.c_str(), 1);
        // Under AddressSanitizer the shim comes before its run time; that is meant.
        ::setenv("ASAN_OPTIONS", "verify_asan_link_order=0", 1);
        if (std::freopen("/dev/null", "w", stderr) == nullptr ||
            (!output.empty() && std::freopen(output.c_str(), "w", stdout) == nullptr))
            ::_exit(126);
        std::vector<std::string> args = {VG_FILE_CALLS};
        args.insert(args.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

bool NoTemporaries(const std::filesystem::path& folder) {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (IsTemporaryFileName("Vindelgang.ini", entry.path().filename().string()))
            return false;
    }
    return true;
}

mode_t ModeOf(const std::filesystem::path& path) {
    struct stat s {};
    ::stat(path.c_str(), &s);
    return s.st_mode & 07777;
}

TEST(FileFaults, ASaveTakesWhatTheFileSystemAllowsAndFailsOnlyOnRealErrors) {
    struct Case {
        const char* faults;
        bool saved;
        mode_t mode;  // of the file afterwards (the old file's 0640 when kept)
    };
    const Case cases[] = {
        // Interrupted by a signal: made again.
        {"renameat:EINTR:1", true, 0640},
        {"fsync:EINTR:2", true, 0640},
        {"openat:EINTR:1", true, 0640},  // creating the temporary
        {"stat:EINTR:1", true, 0640},
        {"fchmod:EINTR:1", true, 0640},
        {"fcntl:EINTR:1", true, 0640},
        {"open:EINTR:1", true, 0640},  // the folder, for the rename's durability
        // No lock manager (NFS without lockd): the one lock, or both, refused.
        {"fcntl:ENOLCK:*", true, 0640},
        {"fcntl:ENOLCK:*,flock:ENOLCK:*", true, 0640},
        {"fcntl:EINVAL:*,flock:EOPNOTSUPP:*", true, 0640},
        // A file system that keeps modes of its own (FUSE, CIFS): saved, in the mode the
        // temporary was made with.
        {"fchmod:EPERM:*", true, 0600},
        {"fchmod:EOPNOTSUPP:*", true, 0600},
        // Real errors: nothing replaced.
        {"fsync:EIO:1", false, 0640},
        {"renameat:ESTALE:1", false, 0640},
        {"openat:EIO:*", false, 0640},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.faults);
        test::TempFolder folder;
        const auto ini = folder / "Vindelgang.ini";
        test::WriteBytes(ini, "old");
        ::chmod(ini.c_str(), 0640);
        EXPECT_EQ(RunWithFaults({"save", ini.string(), "new text"}, c.faults, ""),
                  c.saved ? 0 : 1);
        EXPECT_EQ(test::ReadBytes(ini), c.saved ? "new text" : "old");
        EXPECT_EQ(ModeOf(ini), c.mode);
        EXPECT_TRUE(NoTemporaries(folder.Path()));
    }
}

TEST(FileFaults, ANewFileGetsTheUmasksModeEvenWhereLocksAreMissing) {
    test::TempFolder folder;
    const auto ini = folder / "Vindelgang.ini";
    const mode_t old = ::umask(027);
    EXPECT_EQ(RunWithFaults({"save", ini.string(), "new"}, "fcntl:ENOLCK:*,flock:ENOLCK:*", ""),
              0);
    ::umask(old);
    EXPECT_EQ(test::ReadBytes(ini), "new");
    EXPECT_EQ(ModeOf(ini), 0640u);
}

TEST(FileFaults, WithoutLocksNoTemporaryIsTakenForALeftover) {
    // A writer on such a file system cannot tell a write in progress from a killed
    // writer's leftover, so it removes neither.
    test::TempFolder folder;
    const auto ini = folder / "Vindelgang.ini";
    const auto other = folder / TemporaryFileName("Vindelgang.ini", "elsewhere", 7);
    test::WriteBytes(other, "another writer's text");
    EXPECT_EQ(RunWithFaults({"save", ini.string(), "new"}, "fcntl:ENOLCK:*,flock:ENOLCK:*", ""),
              0);
    EXPECT_EQ(test::ReadBytes(ini), "new");
    EXPECT_TRUE(std::filesystem::exists(other));
}

TEST(FileFaults, AReadRetriesAnInterruptedCallAndFailsOnAnIoError) {
    struct Case {
        const char* faults;
        int status;
        std::string shown;
    };
    const Case cases[] = {
        {"open:EINTR:1", 0, "old text"},
        {"stat:EINTR:1", 0, "old text"},
        {"read:EINTR:2", 0, "old text"},
        {"read:EIO:1", 1, ""},
        {"open:ESTALE:1", 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.faults);
        test::TempFolder folder;
        const auto ini = folder / "Vindelgang.ini";
        test::WriteBytes(ini, "old text");
        const auto out = folder / "out.txt";
        EXPECT_EQ(RunWithFaults({"read", ini.string()}, c.faults, out.string()), c.status);
        EXPECT_EQ(test::ReadBytes(out), c.shown);
    }
}

}  // namespace
}  // namespace vg
