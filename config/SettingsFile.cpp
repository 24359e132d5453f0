#include "config/SettingsFile.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>

#include "config/ColourText.h"
#include "config/Errors.h"
#include "config/IniFile.h"
#include "config/IntegerText.h"

namespace vg {

namespace {

constexpr std::string_view kSection = "Vindelgang";
constexpr std::string_view kVersion = "2.4";

// Reads one key into its field by the rules of its kind. The fallback for a missing
// key is always the field's current value, so a missing key leaves the field as it is.
class TSettingsReader {
  public:
    explicit TSettingsReader(const IniFile& file) : file_(file) {}

    std::string Text(std::string_view key, std::string_view def) const {
        return file_.ReadString(kSection, key, def);
    }

    // A "0x" prefix becomes "$"; a text that is no number gives the default.
    std::int32_t Integer(std::string_view key, std::int32_t def) const {
        std::string text = Text(key, "");
        if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
            text.replace(0, 2, "$");
        }
        return StrToIntDef(text, def);
    }

    void Read(const TSettingRow& row, TSettings& s) const {
        switch (row.Kind) {
            case TSettingKind::Text:
                s.*row.Text = Text(row.Key, s.*row.Text);
                break;
            case TSettingKind::Integer:
                s.*row.Number = Integer(row.Key, s.*row.Number);
                break;
            case TSettingKind::Boolean:
                s.*row.Switch = Integer(row.Key, s.*row.Switch ? 1 : 0) != 0;
                break;
            case TSettingKind::Colour:
                // A colour that is no colour raises EConvertError here.
                s.*row.Number = TextToColour(Text(row.Key, ColourToText(s.*row.Number)));
                break;
        }
    }

    bool Holds(std::string_view key) const {
        // No value can hold a line end, so this fallback is never a value the file holds.
        return Text(key, "\n") != "\n";
    }

  private:
    const IniFile& file_;
};

// Whether the value counts as off: 0, false or empty.
bool IsOff(const TSettingRow& row, const TSettings& s) {
    if (row.Text != nullptr)
        return (s.*row.Text).empty();
    if (row.Number != nullptr)
        return s.*row.Number == 0;
    return !(s.*row.Switch);
}

bool Writes(const TSettingRow& row, const TSettings& s, const IniFile& file) {
    switch (row.Written) {
        case TWritten::Always:
            return true;
        case TWritten::Never:
            return false;
        case TWritten::UnlessOff:
            return !IsOff(row, s) || TSettingsReader(file).Holds(row.Key);
    }
    return true;
}

// The file as it stands, ready for editing. A file that exists but cannot be
// read is not replaced, since its lines would be lost.
IniFile LoadForEditing(const std::filesystem::path& path) {
    std::string bytes;
    if (LoadFileBytes(path, bytes) == TFileLoad::Unreadable)
        throw EWriteError();
    return IniFile(bytes);
}

void SaveIfModified(const std::filesystem::path& path, const IniFile& file) {
    // Like the profile service, a write of values the file already holds writes nothing.
    if (file.Modified())
        SaveFileBytes(path, file.Bytes());
}

}  // namespace

void ReadSettingsFrom(const std::filesystem::path& path, TSettings& settings) {
    std::string bytes;
    // A file that cannot be read counts as missing: every field keeps its value.
    if (LoadFileBytes(path, bytes) != TFileLoad::Loaded)
        bytes.clear();
    ReadSettingsFrom(IniFile(bytes), settings);
}

void ReadSettingsChecked(const std::filesystem::path& path, TSettings& settings) {
    std::string bytes;
    std::string reason;
    if (LoadFileBytes(path, bytes, &reason) == TFileLoad::Unreadable)
        throw EReadError(reason);
    ReadSettingsFrom(IniFile(bytes), settings);
}

bool HoldsSettings(const IniFile& file) {
    return file.HasSection(kSection);
}

void ReadSettingsFrom(const IniFile& file, TSettings& s) {
    const TSettingsReader r(file);

    // The file's version has no effect; it is read only to mirror the writer.
    (void)r.Text("Version", kVersion);
    // Each field is stored before the next key is read, so a bad colour leaves
    // the earlier fields read and the later ones as they were.
    for (const TSettingRow& row : SettingsTable)
        r.Read(row, s);
}

void WriteSettingsInto(IniFile& file, const TSettings& s) {
    file.WriteString(kSection, "Version", kVersion);
    for (const TSettingRow& row : SettingsTable) {
        if (Writes(row, s, file))
            file.WriteString(kSection, row.Key, SettingText(row, s));
    }
}

void WriteSettingsTo(const std::filesystem::path& path, const TSettings& settings,
                     const TSettle& settle) {
    if (!WaitUntilSettled(path, settle))
        throw EWriteError();
    IniFile file = LoadForEditing(path);
    WriteSettingsInto(file, settings);
    SaveIfModified(path, file);
}

void WriteSettingsTo(const std::filesystem::path& path, const TSettings& settings,
                     const std::filesystem::path& startFrom) {
    std::error_code error;
    const auto type = std::filesystem::symlink_status(path, error).type();
    if (type != std::filesystem::file_type::not_found || startFrom.empty() || startFrom == path) {
        WriteSettingsTo(path, settings);
        return;
    }
    std::string bytes;
    // The older file is only a starting point; when it cannot be read we start empty.
    if (LoadFileBytes(startFrom, bytes) != TFileLoad::Loaded)
        bytes.clear();
    IniFile file(bytes);
    WriteSettingsInto(file, settings);
    // The new file must come into being even when the old one already held these values.
    SaveFileBytes(path, file.Bytes());
}

void ReadSettings() {
    ReadSettingsFrom(SettingsReadPath(), Settings);
}

void WriteSettings() {
    const std::filesystem::path path = SettingsWritePath();
    if (path.empty())
        throw EWriteError();
    if (path.has_parent_path() && !CreateSettingsFolder(path.parent_path()))
        throw EWriteError();
    WriteSettingsTo(path, Settings, SettingsReadPath());
}

}  // namespace vg
