// Hostile settings files through the whole render tool: every key read from the file,
// one hostile value at a time. The tool draws, or stops with the one error the saver
// reports for a colour that is no colour; it never crashes and never hangs. A value
// outside the dialog's range draws exactly the picture of the nearest value in range.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "config/Settings.h"
#include "config/SettingsFile.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 120;
constexpr int kHeight = 90;
// Far beyond what these small pictures take; only a hang reaches it.
constexpr int kTimeoutSeconds = 60;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

void WriteFile(const fs::path& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

struct Key {
    const char* name;
    bool colour;
};

// Every key the saver reads, in its reading order.
const Key kKeys[] = {
    {"Version", false},
    {"Sprog", false},
    {"PauseSek", false},
    {"PauseMin", false},
    {"Baggrundsfarve", true},
    {"MonitorTurnOffPrevent", false},
    {"MonitorTurnOffExit", false},
    {"BeholdForrige", false},
    {"FeltSizeVandret", false},
    {"FeltSizeLodret", false},
    {"VaegTykkelse", false},
    {"BaggrundFelt", true},
    {"BaggrundVaeg", true},
    {"ForgrundFelt", true},
    {"ForgrundVaeg", true},
    {"LoesFarve", true},
    {"TegnLabyrintBaggrund", false},
    {"Hastighed", false},
    {"VisFarverNotGraa", false},
    {"MultiFarver", false},
    {"SammenhaengendeFarver", false},
    {"LoesLabyrint", false},
    {"FarveStep", false},
    {"Krumning", false},
    {"Skaerme", false},
};

// The dialog's ranges, written out here rather than taken from the code under test.
struct Range {
    const char* key;
    std::int32_t vg::TSettings::*field;
    std::int32_t min, max;
};
const Range kRanges[] = {
    {"PauseSek", &vg::TSettings::PauseSek, 0, 60},
    {"PauseMin", &vg::TSettings::PauseMin, 0, 60},
    {"FeltSizeVandret", &vg::TSettings::FeltSizeVandret, 1, 100},
    {"FeltSizeLodret", &vg::TSettings::FeltSizeLodret, 1, 100},
    {"VaegTykkelse", &vg::TSettings::VaegTykkelse, 1, 100},
    {"Hastighed", &vg::TSettings::Hastighed, -6, 6},
    {"FarveStep", &vg::TSettings::FarveStep, 1, 20},
    {"Krumning", &vg::TSettings::Krumning, 0, 30},
};

const Range* RangeOf(std::string_view key) {
    for (const Range& range : kRanges) {
        if (key == range.key)
            return &range;
    }
    return nullptr;
}

struct Value {
    const char* what;
    std::string text;
    // What a colour reader sees (the text up to a NUL, at most 2047 characters) when it
    // is no number; empty optional when the text is a valid colour.
    std::optional<std::string> badColour;
};

constexpr std::size_t kValueCount = 10;

const Value& Values(std::size_t i) {
    static const Value values[kValueCount] = {
        {"empty", "", ""},
        {"10^100", "1" + std::string(100, '0'), "1" + std::string(100, '0')},
        {"minus one", "-1", std::nullopt},
        {"most negative", "-2147483648", std::nullopt},
        {"hex 0x", "0x7FFFFFFF", std::nullopt},
        {"hex $", "$FFFFFFFF", std::nullopt},
        {"text", "red", "red"},
        {"NUL inside",
         std::string("9\0"
                     "99",
                     4),
         std::nullopt},
        {"100,000 digits", std::string(100000, '7'), std::string(2047, '7')},
        {"100,000 letters", std::string(100000, 'q'), std::string(2047, 'q')},
    };
    return values[i];
}

class HostileSettings : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("vg-hostile-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path dir_;
};

TEST_F(HostileSettings, EveryKeyWithEveryHostileValueDrawsOrReportsTheColourError) {
    const fs::path ini = dir_ / "s.ini";
    const fs::path out = dir_ / "x.ppm";
    const fs::path err = dir_ / "stderr";
    const auto Command = [&](const fs::path& settings, const fs::path& picture) {
        return "timeout -s KILL " + std::to_string(kTimeoutSeconds) + " " + VG_RENDER_TOOL +
               " --seed 3 --images 2 --size " + std::to_string(kWidth) + "x" +
               std::to_string(kHeight) + " --settings " + settings.string() + " --out " +
               picture.string() + " >/dev/null 2>" + err.string();
    };
    const std::string command = Command(ini, out);
    const fs::path clampedIni = dir_ / "clamped.ini";
    const fs::path clampedOut = dir_ / "clamped.ppm";
    const std::string clampedCommand = Command(clampedIni, clampedOut);
    int comparedOutOfRange = 0;
    for (const Key& key : kKeys) {
        for (std::size_t v = 0; v < kValueCount; ++v) {
            const Value& value = Values(v);
            SCOPED_TRACE(std::string(key.name) + " = " + value.what);
            WriteFile(ini, "[Vindelgang]\r\n" + std::string(key.name) + "=" + value.text + "\r\n");
            fs::remove(out);
            const int raw = std::system(command.c_str());
            ASSERT_TRUE(WIFEXITED(raw)) << "raw status " << raw;
            const int status = WEXITSTATUS(raw);
            const std::string message = ReadFile(err);
            ASSERT_NE(status, 137) << "killed after " << kTimeoutSeconds << " s: a hang";
            if (key.colour && value.badColour) {
                EXPECT_EQ(status, 1);
                EXPECT_EQ(message, "vindelgang-render: " + ini.string() + ": '" + *value.badColour +
                                       "' is not a valid integer value\n");
            } else {
                ASSERT_EQ(status, 0) << message;
                const std::string picture = ReadFile(out);
                EXPECT_EQ(picture.size(), ("P6\n" + std::to_string(kWidth) + " " +
                                           std::to_string(kHeight) + "\n255\n")
                                                  .size() +
                                              kWidth * kHeight * 3);
                const Range* range = RangeOf(key.name);
                if (range == nullptr)
                    continue;
                // The same file with the value the reader took, held to its range.
                vg::TSettings read;
                vg::ReadSettingsFrom(ini, read);
                const std::int32_t taken = read.*(range->field);
                const std::int32_t clamped = std::clamp(taken, range->min, range->max);
                comparedOutOfRange += clamped != taken ? 1 : 0;
                WriteFile(clampedIni, "[Vindelgang]\r\n" + std::string(key.name) + "=" +
                                          std::to_string(clamped) + "\r\n");
                ASSERT_EQ(std::system(clampedCommand.c_str()), 0) << ReadFile(err);
                EXPECT_TRUE(picture == ReadFile(clampedOut))
                    << "read as " << taken << ", drawn unlike " << clamped;
            }
        }
    }
    // Below the range, above it, and far outside both ways.
    EXPECT_GT(comparedOutOfRange, 10);
}

}  // namespace
