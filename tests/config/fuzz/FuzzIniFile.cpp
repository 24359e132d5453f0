// Any bytes as a settings file: parsing keeps every byte, reading never fails
// but with the conversion error, and what is written reads back.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <tuple>

#include "config/Errors.h"
#include "config/IniFile.h"
#include "config/SettingsFile.h"

namespace {

// Sprog is left out: quotes and blanks around a text legitimately change on a round trip.
auto Fields(const vg::TSettings& s) {
    return std::tie(s.PauseSek, s.PauseMin, s.Baggrundsfarve, s.MonitorTurnOffPrevent,
                    s.MonitorTurnOffExit, s.BeholdForrige, s.FeltSizeVandret, s.FeltSizeLodret,
                    s.VaegTykkelse, s.BaggrundFelt, s.BaggrundVaeg, s.ForgrundFelt, s.ForgrundVaeg,
                    s.LoesFarve, s.TegnLabyrintBaggrund, s.Hastighed, s.MultiFarver,
                    s.VisFarverNotGraa, s.SammenhaengendeFarver, s.LoesLabyrint, s.FarveStep,
                    s.Krumning, s.Skaerme);
}

void Check(bool condition) {
    if (!condition)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    vg::IniFile file(bytes);
    Check(file.Bytes() == bytes);

    vg::TSettings read;
    try {
        vg::ReadSettingsFrom(file, read);
    } catch (const vg::EConvertError&) {
        // Reading stops at a bad colour; what was read so far is written below.
    }
    Check(read.Sprog.size() < vg::IniFile::ValueBufferSize);

    // Whatever the file held, the record written into it reads back unchanged.
    vg::WriteSettingsInto(file, read);
    vg::TSettings back;
    vg::ReadSettingsFrom(vg::IniFile(file.Bytes()), back);
    Check(Fields(back) == Fields(read));

    // A second identical write changes nothing (unless the text lost blanks or quotes).
    vg::IniFile again(file.Bytes());
    vg::WriteSettingsInto(again, read);
    Check(!again.Modified() || back.Sprog != read.Sprog);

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
