// Any bytes as a settings file, all in memory: parsing keeps every byte, reading never
// fails but with the conversion error, what is written reads back, a second identical
// write changes nothing, and a write under other names changes only that value. The
// file round trip through the program's own ReadSettings and WriteSettings is
// FuzzIniFile's; this target runs thousands of times faster.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "config/Errors.h"
#include "config/IniFile.h"
#include "config/SettingsTable.h"
#include "config/SettingsFile.h"
#include "tests/config/fuzz/SettingsRecords.h"

namespace {

using vg::fuzz::Check;
using vg::fuzz::SameRecord;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    vg::IniFile file(bytes);
    Check(file.Bytes() == bytes);

    vg::TSettings read;
    bool readInFull = true;
    try {
        vg::ReadSettingsFrom(file, read);
    } catch (const vg::EConvertError&) {
        // Reading stops at a bad colour; what was read so far is written below.
        readInFull = false;
    }
    Check(read.Sprog.size() < vg::IniFile::ValueBufferSize);

    // Whatever the file held, the record written into it reads back.
    vg::IniFile written(bytes);
    vg::WriteSettingsInto(written, read);
    vg::TSettings back;
    vg::ReadSettingsFrom(vg::IniFile(written.Bytes()), back);
    Check(SameRecord(back, read, readInFull));

    // A second identical write changes nothing (unless the text lost blanks or quotes).
    vg::IniFile again(written.Bytes());
    vg::WriteSettingsInto(again, read);
    Check(!again.Modified() || back.Sprog != read.Sprog);

    // The copy a maze draws with: values in range as they are, the others at an end.
    const vg::TSettings clamped = vg::ClampedSettings(read);
    for (const vg::TSettingRow& row : vg::SettingsTable) {
        if (!row.Range) {
            Check(vg::SameValue(row, clamped, read));
            continue;
        }
        const vg::TSettingRange range = *row.Range;
        const std::int32_t value = read.*row.Number;
        const std::int32_t held = clamped.*row.Number;
        Check(held >= range.Min && held <= range.Max);
        Check(value < range.Min || value > range.Max || held == value);
    }

    // A write under other names: only that value changes for a reader.
    static constexpr std::string_view kSections[] = {"Vindelgang", "vindelgang", "S", " Other "};
    static constexpr std::string_view kKeys[] = {"PauseSek", "k", "Sprog", "two words"};
    const std::string_view section = kSections[size % 4];
    const std::string_view key = kKeys[(size / 4) % 4];
    vg::IniFile edited(bytes);
    const std::string before = edited.ReadString("Vindelgang", "Krumning", "none");
    edited.WriteString(section, key, "v1");
    const vg::IniFile reparsed(edited.Bytes());
    Check(reparsed.ReadString(section, key, "d") == "v1");
    Check(reparsed.Bytes() == edited.Bytes());
    Check(reparsed.ReadString("Vindelgang", "Krumning", "none") == before);
    return 0;
}
