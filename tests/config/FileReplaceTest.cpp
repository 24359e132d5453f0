#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <set>
#include <string>

#include "config/FileReplace.h"
#include "config/SettingsFile.h"
#include "tests/config/TempFolder.h"

namespace vg {
namespace {

TEST(TemporaryFileNames, OnlyTheTemporariesOfTheFileNameTheirWriter) {
    EXPECT_EQ(TemporaryFileName("Vindelgang.ini", 4711), "Vindelgang.ini.4711.tmp");
    struct Case {
        const char* candidate;
        std::optional<std::uint32_t> owner;
    };
    const Case cases[] = {
        {"Vindelgang.ini.4711.tmp", 4711},
        {"Vindelgang.ini.1.tmp", 1},
        {"Vindelgang.ini.999999999.tmp", 999999999},
        {"Vindelgang.ini", std::nullopt},
        {"Vindelgang.ini.tmp", std::nullopt},
        {"Vindelgang.ini..tmp", std::nullopt},
        {"Vindelgang.ini.0.tmp", std::nullopt},
        {"Vindelgang.ini.0012.tmp", std::nullopt},
        {"Vindelgang.ini.-5.tmp", std::nullopt},
        {"Vindelgang.ini.+5.tmp", std::nullopt},
        {"Vindelgang.ini.12a.tmp", std::nullopt},
        {"Vindelgang.ini.1000000000.tmp", std::nullopt},  // more digits than any process id
        {"Vindelgang.ini.5.TMP", std::nullopt},
        {"Vindelgang.ini.5.tmp.tmp", std::nullopt},
        {"Vindelgang.ini.5.tmp~", std::nullopt},
        {"vindelgang.ini.5.tmp", std::nullopt},
        {"Other.ini.5.tmp", std::nullopt},
        {"XVindelgang.ini.5.tmp", std::nullopt},
        {"Vindelgang.iniX5.tmp", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TemporaryFileOwner("Vindelgang.ini", c.candidate), c.owner) << c.candidate;
    }
}

// The id of a process that has ended (ids are not reused right away).
std::uint32_t EndedProcessId() {
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return static_cast<std::uint32_t>(child);
}

std::set<std::string> Names(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

TEST(FileReplace, NextWriteRemovesLeftoversOfEndedWritersOnly) {
    test::TempFolder folder;
    const auto ini = folder / "Vindelgang.ini";
    test::WriteBytes(ini, "[Vindelgang]\r\nPauseSek=1\r\n");

    const std::string ended = TemporaryFileName("Vindelgang.ini", EndedProcessId());
    const std::string running =
        TemporaryFileName("Vindelgang.ini", static_cast<std::uint32_t>(::getppid()));
    const std::string endedFolder = TemporaryFileName("Vindelgang.ini", EndedProcessId());
    // A killed writer's half-written file holds what a reader must never see.
    test::WriteBytes(folder / ended, "[Vindelgang]\r\nPauseSek=4");
    test::WriteBytes(folder / running, "in progress");
    std::filesystem::create_directory(folder / endedFolder);
    for (const char* other : {"Other.ini.1.tmp", "Vindelgang.ini.bak", "Vindelgang.ini.0.tmp"})
        test::WriteBytes(folder / other, "x");

    TSettings read;
    ReadSettingsFrom(ini, read);
    EXPECT_EQ(read.PauseSek, 1) << "a temporary is never read as the settings";

    ASSERT_TRUE(ReplaceFileContents(ini, "[Vindelgang]\r\nPauseSek=2\r\n"));
    EXPECT_EQ(test::ReadBytes(ini), "[Vindelgang]\r\nPauseSek=2\r\n");
    EXPECT_EQ(Names(folder.Path()),
              (std::set<std::string>{"Vindelgang.ini", running, endedFolder, "Other.ini.1.tmp",
                                     "Vindelgang.ini.bak", "Vindelgang.ini.0.tmp"}));
}

}  // namespace
}  // namespace vg
