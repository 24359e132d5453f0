// A writer of the settings file killed at every point of its work and at random moments:
// the file is always the old or the new text, and what a killed write leaves behind is
// removed by the next.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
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

constexpr int kRounds = 300;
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
// A traced child first stops itself, so that its tracer sees every system call it makes.
[[noreturn]] void WriteForEver(const TSettings& first, const TSettings& second, int done,
                               bool traced) {
    if (traced && (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0 || ::raise(SIGSTOP) != 0))
        ::_exit(5);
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
    return ::poll(&ready, 1, -1) == 1 && ::read(fd, &start, 1) == 1 && start == 's';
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

// A child under ptrace, stopped at its own SIGSTOP. Its system calls are counted as
// stops, one as it enters a call and one as it leaves it, so "kill at stop k" names the
// same point of the writer's work however busy the machine is.
class TracedWriter {
  public:
    explicit TracedWriter(pid_t child) : child_(child) {
        int status = 0;
        ok_ = ::waitpid(child_, &status, 0) == child_ && WIFSTOPPED(status) &&
              WSTOPSIG(status) == SIGSTOP &&
              ::ptrace(PTRACE_SETOPTIONS, child_, nullptr,
                       reinterpret_cast<void*>(PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL)) == 0;
    }
    bool Ok() const { return ok_; }

    // Lets the child run to its next system-call stop; false when it ended instead.
    bool NextStop() {
        for (;;) {
            if (::ptrace(PTRACE_SYSCALL, child_, nullptr, reinterpret_cast<void*>(signal_)) != 0)
                return false;
            signal_ = 0;
            int status = 0;
            if (::waitpid(child_, &status, 0) != child_ || !WIFSTOPPED(status))
                return false;
            if (WSTOPSIG(status) == (SIGTRAP | 0x80))
                return true;
            signal_ = WSTOPSIG(status);  // a signal of its own: delivered as it goes on
        }
    }

  private:
    pid_t child_;
    bool ok_ = false;
    std::intptr_t signal_ = 0;
};

std::set<std::string> Leftovers(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name != "Vindelgang.ini")
            names.insert(name);
    }
    return names;
}

bool LooksLikeATemporary(const std::string& name) {
    const std::string prefix = "Vindelgang.ini.";
    const std::string suffix = ".tmp";
    return name.size() > prefix.size() + suffix.size() && name.rfind(prefix, 0) == 0 &&
           name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Writers of the user's settings file, killed one after another, and what each kill left.
class SettingsKill : public ::testing::Test {
  protected:
    // In memory where the system has such a folder: a kill leaves the same file there as on
    // a disk, and the rounds do not wait for the disk's flushes.
    SettingsKill()
        : home_(std::filesystem::is_directory("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                          : std::filesystem::temp_directory_path()),
          config_(home_.Path()) {}

    void SetUp() override {
        ini_ = SettingsWritePath();
        first_.PauseSek = 7;
        first_.Sprog = "Dansk";
        second_.PauseSek = 59;
        second_.LoesFarve = 0x00ABCDEF;
        second_.Krumning = 30;
        saved_ = Settings;
        Settings = first_;
        WriteSettings();
        Settings = saved_;
        firstText_ = test::ReadBytes(ini_);
        IniFile edited(firstText_);
        WriteSettingsInto(edited, second_);
        secondText_ = edited.Bytes();
        ASSERT_NE(firstText_, secondText_);
    }
    void TearDown() override { Settings = saved_; }

    // Starts a writer; its pipe's reading end is `done`.
    pid_t StartWriter(int& done, bool traced) {
        int ends[2];
        if (::pipe2(ends, O_NONBLOCK | O_CLOEXEC) != 0)
            return -1;
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(ends[0]);
            // The record the file does not hold first, so that every write changes it.
            const bool holdsFirst = test::ReadBytes(ini_) == firstText_;
            WriteForEver(holdsFirst ? second_ : first_, holdsFirst ? first_ : second_, ends[1],
                         traced);
        }
        ::close(ends[1]);
        done = ends[0];
        return child;
    }

    // After the writer `child` was killed: the file holds the one text or the other, and
    // every leftover is a temporary of this writer or of one killed before it that no
    // finished write has yet come after. `writes` counts the writes it finished.
    void CheckAfterKill(pid_t child, int writes, const std::string& round) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << round << ": the writer ended by itself with status " << status;

        const std::string text = test::ReadBytes(ini_);
        ASSERT_TRUE(text == firstText_ || text == secondText_)
            << round << ": the file holds neither text:\n"
            << text;
        (text == firstText_ ? firstSeen_ : secondSeen_)++;
        TSettings read;
        ReadSettingsFrom(ini_, read);
        EXPECT_EQ(read.PauseSek, text == firstText_ ? 7 : 59) << round;

        const std::set<std::string> now = Leftovers(ini_.parent_path());
        int own = 0;
        for (const std::string& name : now) {
            ASSERT_TRUE(LooksLikeATemporary(name)) << round << ": " << name << " is no temporary";
            if (earlier_.count(name) == 0) {
                ++own;
                continue;
            }
            ASSERT_EQ(writes, 0) << round << ": " << name << " was kept by a finished write";
        }
        ASSERT_LE(own, 1) << round << ": one writer left more than one temporary";
        killsLeavingATemporary_ += own;
        earlier_ = now;
    }

    // The last leftover goes with the next write, by any process.
    void ExpectTheNextWriteToCleanUp() {
        Settings = test::ReadBytes(ini_) == firstText_ ? second_ : first_;
        WriteSettings();
        Settings = saved_;
        EXPECT_TRUE(Leftovers(ini_.parent_path()).empty());
    }

    test::TempFolder home_;
    ConfigHome config_;
    std::filesystem::path ini_;
    TSettings first_, second_, saved_;
    std::string firstText_, secondText_;
    std::set<std::string> earlier_;  // leftovers of killed writers before this round
    int killsLeavingATemporary_ = 0;
    int firstSeen_ = 0;
    int secondSeen_ = 0;
};

// Every point of a write: the writer is killed at each of its system calls in turn, from
// its start through three whole writes. The points are counted, not timed, so kills land
// inside writes on any machine, however busy.
TEST_F(SettingsKill, KilledAtEverySystemCallOfAWriteTheFileIsTheOldOrTheNewText) {
    // How many stops a writer takes from its start to the end of its third write.
    int stopsForThreeWrites = 0;
    {
        int done = -1;
        const pid_t child = StartWriter(done, true);
        ASSERT_GT(child, 0);
        TracedWriter writer(child);
        ASSERT_TRUE(writer.Ok()) << "the writer cannot be traced";
        int bytes = 0;
        while (bytes < 1 + 3) {
            ASSERT_TRUE(writer.NextStop()) << "the writer ended";
            ++stopsForThreeWrites;
            bytes += Drain(done);
        }
        ::kill(child, SIGKILL);
        ::close(done);
        CheckAfterKill(child, 3, "measuring");
    }
    ExpectTheNextWriteToCleanUp();
    earlier_.clear();

    for (int stop = 0; stop <= stopsForThreeWrites; ++stop) {
        int done = -1;
        const pid_t child = StartWriter(done, true);
        ASSERT_GT(child, 0);
        TracedWriter writer(child);
        ASSERT_TRUE(writer.Ok()) << "the writer cannot be traced";
        for (int i = 0; i < stop; ++i)
            ASSERT_TRUE(writer.NextStop()) << "the writer ended at stop " << i;
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        const int bytes = Drain(done);
        ::close(done);
        CheckAfterKill(child, bytes > 0 ? bytes - 1 : 0, "stop " + std::to_string(stop));
    }
    ExpectTheNextWriteToCleanUp();

    // Kills inside writes left temporaries behind, and others came after whole writes of
    // each record.
    EXPECT_GT(killsLeavingATemporary_, 0);
    EXPECT_GT(firstSeen_, 0);
    EXPECT_GT(secondSeen_, 0);
    std::printf(
        "%d stops killed: %d left a temporary; the file held the first text %d times, "
        "the second %d times\n",
        stopsForThreeWrites + 1, killsLeavingATemporary_, firstSeen_, secondSeen_);
}

// Kills at random moments, as a crash or a power cut comes: whatever they hit, the same
// holds. Where they land depends on the machine's speed, so nothing here counts them.
TEST_F(SettingsKill, KilledAtRandomMomentsTheFileIsTheOldOrTheNewText) {
    // One write's time here (a disk's flush, a sanitizer's cost) sets the scale of the delays.
    const auto timed = std::chrono::steady_clock::now();
    for (int i = 0; i < 10; ++i) {
        Settings = i % 2 == 0 ? second_ : first_;
        WriteSettings();
    }
    Settings = saved_;
    const auto oneWrite = std::chrono::duration_cast<std::chrono::microseconds>(
                              std::chrono::steady_clock::now() - timed) /
                          10;
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("delay seed " + std::to_string(seed) + ", one write " +
                 std::to_string(oneWrite.count()) + " us");
    std::mt19937 random(seed);
    std::uniform_int_distribution<std::int64_t> delay(0, kWritesPerRound * oneWrite.count());

    for (int round = 0; round < kRounds; ++round) {
        int done = -1;
        const pid_t child = StartWriter(done, false);
        ASSERT_GT(child, 0);
        ASSERT_TRUE(AwaitStart(done)) << "round " << round << ": the writer did not start";
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        const int writes = Drain(done);
        ::close(done);
        CheckAfterKill(child, writes, "round " + std::to_string(round));
    }
    ExpectTheNextWriteToCleanUp();
    std::printf(
        "%d kills: %d left a temporary; the file held the first text %d times, the "
        "second %d times\n",
        kRounds, killsLeavingATemporary_, firstSeen_, secondSeen_);
}

}  // namespace
}  // namespace vg
