// What the hack draws with when its settings file is missing, unreadable or bad: the
// defaults, and one line on standard error that says why, never a silent default.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "hack/HackSettings.h"

namespace vg {
namespace {

namespace fs = std::filesystem;

// Gives each test a new folder under /tmp and points XDG_CONFIG_HOME into it, so that the settings
// of whoever runs the tests are neither read nor changed.
class HackSettings : public ::testing::Test {
  protected:
    void SetUp() override {
        // An array and not a pointer to a literal, since mkdtemp writes the folder's name over the
        // X's.
        char pattern[] = "/tmp/vg-hack-settings-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
        // Copied into a string before setenv, which may invalidate the pointer getenv returned.
        if (const char* old = std::getenv("XDG_CONFIG_HOME"))
            oldConfig_ = old;
        ::setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
        fs::create_directories(dir_ / "config" / "vindelgang");
    }
    void TearDown() override {
        if (oldConfig_)
            ::setenv("XDG_CONFIG_HOME", oldConfig_->c_str(), 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
        fs::remove_all(dir_);
    }
    // The stream is a temporary, closed at the end of the statement, so the text is in the file
    // before a case resizes it or takes its permissions away.
    static void Write(const fs::path& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }

    fs::path dir_;
    std::optional<std::string> oldConfig_;
};

TEST_F(HackSettings, AnUnreadableFileIsToldInOneLineAndTheDefaultsAreDrawn) {
    const fs::path user = dir_ / "config" / "vindelgang" / "Vindelgang.ini";
    const fs::path named = dir_ / "named.ini";
    struct Case {
        const char* what;
        fs::path file;  // the file read; the user's own when it is that
        std::function<void(const fs::path&)> make;
        std::string reason;  // empty: nothing is said
        std::int32_t pauseSek;
    };
    // The files hold PauseSek=3 and the default is 10, so the number tells whether the file was
    // used. The bad colour gives 10 although its PauseSek line is good: one bad value drops the
    // whole file.
    std::vector<Case> cases = {
        {"the user's file missing", user, [](const fs::path&) {}, "", 10},
        {"the user's file read", user,
         [](const fs::path& p) { Write(p, "[Vindelgang]\nPauseSek=3\n"); }, "", 3},
        {"a named file missing", named, [](const fs::path&) {}, "no such file", 10},
        {"a folder", user, [](const fs::path& p) { fs::create_directory(p); }, "is a folder", 10},
        {"a pipe", user, [](const fs::path& p) { ::mkfifo(p.c_str(), 0600); },
         "is not a regular file", 10},
        {"larger than the limit", named,
         [](const fs::path& p) {
             Write(p, "[Vindelgang]\nPauseSek=3\n");
             // Grows the file to 2 MiB, twice the limit, behind a good beginning that must not be
             // used.
             fs::resize_file(p, 2u << 20);
         },
         "is larger than 1 MiB", 10},
        {"a colour that is no colour", named,
         [](const fs::path& p) { Write(p, "[Vindelgang]\nPauseSek=3\nBaggrundsfarve=red\n"); },
         "'red' is not a valid integer value", 10},
    };
    // Root may read a file whatever its mode, so this case would fail there.
    if (::geteuid() != 0) {
        cases.push_back({"no permission", user,
                         [](const fs::path& p) {
                             Write(p, "[Vindelgang]\nPauseSek=3\n");
                             ::chmod(p.c_str(), 0);
                         },
                         "Permission denied", 10});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both paths are cleared, since a folder, pipe or file left by the case before would be
        // found by this one.
        fs::remove_all(user);
        fs::remove_all(named);
        c.make(c.file);
        HackOptions options;
        if (c.file == named)
            options.SettingsFile = named.string();
        std::ostringstream log;
        const TSettings settings = LoadHackSettings(options, log);
        EXPECT_EQ(settings.PauseSek, c.pauseSek);
        EXPECT_EQ(log.str(), c.reason.empty() ? std::string()
                                              : "vindelgang: " + c.file.string() + ": " + c.reason +
                                                    "; drawing with the default settings\n");
    }
}

}  // namespace
}  // namespace vg
