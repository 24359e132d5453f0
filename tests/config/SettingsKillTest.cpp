// A writer of the settings file killed at random moments: the file is always the
// old or the new text, and what a killed write leaves behind is removed by the next.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <thread>

#include "config/FileReplace.h"
#include "config/IniFile.h"
#include "config/SettingsFile.h"
#include "tests/config/TempFolder.h"

namespace vg {
namespace {

constexpr int kRounds = 1000;
// Kills come up to this many writes' time after the writer starts, so they land
// before, in and after writes.
constexpr int kWritesPerRound = 3;

// Points XDG_CONFIG_HOME at a folder while it lives.
class ConfigHome {
  public:
    explicit ConfigHome(const std::filesystem::path& folder) {
        if (const char* old = std::getenv("XDG_CONFIG_HOME"))
            old_ = old;
        ::setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    }
    ~ConfigHome() {
        if (old_)
            ::setenv("XDG_CONFIG_HOME", old_->c_str(), 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
    }

  private:
    std::optional<std::string> old_;
};

// The child: reports its start with a byte on `done`, then writes the two records
// in turn through WriteSettings, for ever, reporting each finished write with a byte. A write of
// the record the file already holds writes nothing, so the caller passes the other one first.
[[noreturn]] void WriteForEver(const TSettings& first, const TSettings& second, int done) {
    const char start = 's';
    if (::write(done, &start, 1) != 1)
        ::_exit(4);
    for (unsigned i = 0;; ++i) {
        Settings = (i % 2 == 0) ? first : second;
        try {
            WriteSettings();
        } catch (...) {
            ::_exit(3);
        }
        const char mark = 'w';
        if (::write(done, &mark, 1) != 1)
            ::_exit(4);
    }
}

// Waits for the child's start byte (a fork takes long under the sanitizers).
bool AwaitStart(int fd) {
    pollfd ready{fd, POLLIN, 0};
    char start = 0;
    return ::poll(&ready, 1, 10000) == 1 && ::read(fd, &start, 1) == 1 && start == 's';
}

// How many bytes wait in the pipe (the writes a child finished).
int Drain(int fd) {
    int count = 0;
    char buffer[256];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got <= 0)
            return count;
        count += static_cast<int>(got);
    }
}

std::set<std::string> Leftovers(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name != "Vindelgang.ini")
            names.insert(name);
    }
    return names;
}

TEST(SettingsKill, KilledWriterLeavesTheOldOrTheNewTextAndNoLastingLeftovers) {
    // In memory where the system has such a folder: a kill leaves the same file there as on
    // a disk, and the rounds do not wait for the disk's flushes.
    test::TempFolder home(std::filesystem::is_directory("/dev/shm")
                              ? std::filesystem::path("/dev/shm")
                              : std::filesystem::temp_directory_path());
    const ConfigHome config(home.Path());
    const std::filesystem::path ini = SettingsWritePath();
    const std::filesystem::path folder = ini.parent_path();

    TSettings first;
    first.PauseSek = 7;
    first.Sprog = "Dansk";
    TSettings second;
    second.PauseSek = 59;
    second.LoesFarve = 0x00ABCDEF;
    second.Krumning = 30;

    const TSettings saved = Settings;
    Settings = first;
    WriteSettings();
    Settings = saved;
    const std::string firstText = test::ReadBytes(ini);
    IniFile edited(firstText);
    WriteSettingsInto(edited, second);
    const std::string secondText = edited.Bytes();
    ASSERT_NE(firstText, secondText);

    // One write's time here (a disk's flush, a sanitizer's cost) sets the scale of the delays.
    const auto timed = std::chrono::steady_clock::now();
    for (int i = 0; i < 10; ++i) {
        Settings = i % 2 == 0 ? second : first;
        WriteSettings();
    }
    Settings = saved;
    const auto oneWrite = std::chrono::duration_cast<std::chrono::microseconds>(
                              std::chrono::steady_clock::now() - timed) /
                          10;
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("delay seed " + std::to_string(seed) + ", one write " +
                 std::to_string(oneWrite.count()) + " us");
    std::mt19937 random(seed);
    std::uniform_int_distribution<std::int64_t> delay(0, kWritesPerRound * oneWrite.count());

    int killsLeavingATemporary = 0;
    int firstSeen = 0;
    int secondSeen = 0;
    std::set<std::string> earlier;  // leftovers of killed children before this round
    for (int round = 0; round < kRounds; ++round) {
        int done[2];
        ASSERT_EQ(::pipe2(done, O_NONBLOCK | O_CLOEXEC), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(done[0]);
            // The record the file does not hold first, so that every write changes it.
            const bool holdsFirst = test::ReadBytes(ini) == firstText;
            WriteForEver(holdsFirst ? second : first, holdsFirst ? first : second, done[1]);
        }
        ::close(done[1]);
        ASSERT_TRUE(AwaitStart(done[0])) << "round " << round << ": the writer did not start";
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the writer ended by itself with status " << status << " in round " << round;
        const int writes = Drain(done[0]);
        ::close(done[0]);

        const std::string text = test::ReadBytes(ini);
        ASSERT_TRUE(text == firstText || text == secondText)
            << "round " << round << ": the file holds neither text:\n"
            << text;
        (text == firstText ? firstSeen : secondSeen)++;

        TSettings read;
        ReadSettingsFrom(ini, read);
        EXPECT_EQ(read.PauseSek, text == firstText ? 7 : 59) << "round " << round;

        // Each leftover is the killed writer's own temporary, or one of an earlier
        // killed writer that this one was killed before it finished a write.
        const std::set<std::string> now = Leftovers(folder);
        bool ownTemporary = false;
        for (const std::string& name : now) {
            const auto owner = TemporaryFileOwner("Vindelgang.ini", name);
            ASSERT_TRUE(owner) << "round " << round << ": " << name << " is no temporary";
            if (*owner == static_cast<std::uint32_t>(child)) {
                ownTemporary = true;
                continue;
            }
            ASSERT_TRUE(earlier.count(name) == 1 && writes == 0)
                << "round " << round << ": " << name << " was kept by a finished write";
        }
        killsLeavingATemporary += ownTemporary ? 1 : 0;
        earlier = now;
    }

    // The last leftover goes with the next write, by any process.
    Settings = test::ReadBytes(ini) == firstText ? second : first;
    WriteSettings();
    Settings = saved;
    EXPECT_TRUE(Leftovers(folder).empty());

    // Otherwise the kills never landed inside a write, and the test would show nothing.
    EXPECT_GT(killsLeavingATemporary, 0);
    EXPECT_GT(firstSeen, 0);
    EXPECT_GT(secondSeen, 0);
    std::printf(
        "%d kills: %d left a temporary; the file held the first text %d times, the "
        "second %d times\n",
        kRounds, killsLeavingATemporary, firstSeen, secondSeen);
}

}  // namespace
}  // namespace vg
