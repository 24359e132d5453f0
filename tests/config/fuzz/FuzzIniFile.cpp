// Any bytes as the user's settings file on a real file: the program's own
// ReadSettings reads what the reader in memory reads, and what its WriteSettings
// writes into the file reads back. The rules in memory are FuzzIniReader's, a far
// faster target; this one is about the file: reading it, and replacing it.
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "config/Errors.h"
#include "config/IniFile.h"
#include "config/SettingsFile.h"
#include "tests/config/fuzz/SettingsRecords.h"

namespace {

using vg::fuzz::Check;
using vg::fuzz::SameRecord;

std::filesystem::path g_folder;

void RemoveFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(g_folder, ignored);
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The global Settings read from `bytes` stored as the user's file, as the saver reads them.
void ReadThroughTheFile(std::string_view bytes) {
    {
        std::ofstream out(vg::SettingsReadPath(), std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    // Written an hour ago, as a user's file is: a save does not wait for it to settle.
    std::error_code ignored;
    std::filesystem::last_write_time(
        vg::SettingsReadPath(),
        std::filesystem::file_time_type::clock::now() - std::chrono::hours(1), ignored);
    vg::Settings = vg::TSettings{};
    try {
        vg::ReadSettings();
    } catch (const vg::EConvertError&) {
    }
}

}  // namespace

// The user's settings folder is a private scratch folder (in memory where there is one).
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const std::filesystem::path base = std::filesystem::is_directory("/dev/shm")
                                           ? "/dev/shm"
                                           : std::filesystem::temp_directory_path();
    std::string pattern = (base / "vg-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        std::abort();
    g_folder = pattern;
    std::atexit(RemoveFolder);
    ::setenv("XDG_CONFIG_HOME", pattern.c_str(), 1);
    std::filesystem::create_directories(vg::SettingsWritePath().parent_path());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    vg::TSettings read;
    bool readInFull = true;
    try {
        vg::ReadSettingsFrom(vg::IniFile(bytes), read);
    } catch (const vg::EConvertError&) {
        readInFull = false;
    }

    // The program's reader on the real file sees what the reader in memory saw.
    ReadThroughTheFile(bytes);
    Check(vg::Settings == read);

    // Whatever the file held, the record the program's writer wrote into it reads back,
    // and every other line is as the writer in memory leaves it.
    vg::WriteSettings();
    const std::string written = ReadFile(vg::SettingsWritePath());
    vg::IniFile expected(bytes);
    vg::WriteSettingsInto(expected, read);
    Check(written == (expected.Modified() ? expected.Bytes() : std::string(bytes)));
    vg::TSettings back;
    vg::ReadSettingsFrom(vg::IniFile(written), back);
    Check(SameRecord(back, read, readInFull));
    return 0;
}
