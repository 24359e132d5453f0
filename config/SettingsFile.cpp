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

    void Read(std::string_view key, std::string& field) const { field = Text(key, field); }
    void Read(std::string_view key, std::int32_t& field) const { field = Integer(key, field); }
    void Read(std::string_view key, bool& field) const { field = Integer(key, field ? 1 : 0) != 0; }
    void ReadColour(std::string_view key, TColor& field) const {
        field = TextToColour(Text(key, ColourToText(field)));
    }

  private:
    const IniFile& file_;
};

class TSettingsWriter {
  public:
    explicit TSettingsWriter(IniFile& file) : file_(file) {}
    void WriteText(std::string_view key, std::string_view value) {
        file_.WriteString(kSection, key, value);
    }
    void Write(std::string_view key, std::int32_t value) { WriteText(key, std::to_string(value)); }
    void Write(std::string_view key, bool value) { WriteText(key, value ? "1" : "0"); }
    void WriteColour(std::string_view key, TColor value) { WriteText(key, ColourToText(value)); }

  private:
    IniFile& file_;
};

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
    r.Read("Sprog", s.Sprog);
    r.Read("PauseSek", s.PauseSek);
    r.Read("PauseMin", s.PauseMin);
    r.ReadColour("Baggrundsfarve", s.Baggrundsfarve);
    r.Read("MonitorTurnOffPrevent", s.MonitorTurnOffPrevent);
    r.Read("MonitorTurnOffExit", s.MonitorTurnOffExit);
    r.Read("BeholdForrige", s.BeholdForrige);
    r.Read("FeltSizeVandret", s.FeltSizeVandret);
    r.Read("FeltSizeLodret", s.FeltSizeLodret);
    r.Read("VaegTykkelse", s.VaegTykkelse);
    r.ReadColour("BaggrundFelt", s.BaggrundFelt);
    r.ReadColour("BaggrundVaeg", s.BaggrundVaeg);
    r.ReadColour("ForgrundFelt", s.ForgrundFelt);
    r.ReadColour("ForgrundVaeg", s.ForgrundVaeg);
    r.ReadColour("LoesFarve", s.LoesFarve);
    r.Read("TegnLabyrintBaggrund", s.TegnLabyrintBaggrund);
    r.Read("Hastighed", s.Hastighed);
    r.Read("VisFarverNotGraa", s.VisFarverNotGraa);
    r.Read("MultiFarver", s.MultiFarver);
    r.Read("SammenhaengendeFarver", s.SammenhaengendeFarver);
    r.Read("LoesLabyrint", s.LoesLabyrint);
    r.Read("FarveStep", s.FarveStep);
    r.Read("Krumning", s.Krumning);
    r.Read("Skaerme", s.Skaerme);
}

void WriteSettingsInto(IniFile& file, const TSettings& s) {
    TSettingsWriter w(file);
    w.WriteText("Version", kVersion);
    w.WriteText("Sprog", s.Sprog);
    w.Write("PauseSek", s.PauseSek);
    w.Write("PauseMin", s.PauseMin);
    w.WriteColour("Baggrundsfarve", s.Baggrundsfarve);
    w.Write("BeholdForrige", s.BeholdForrige);
    w.Write("FeltSizeVandret", s.FeltSizeVandret);
    w.Write("FeltSizeLodret", s.FeltSizeLodret);
    w.Write("VaegTykkelse", s.VaegTykkelse);
    w.WriteColour("BaggrundFelt", s.BaggrundFelt);
    w.WriteColour("BaggrundVaeg", s.BaggrundVaeg);
    w.WriteColour("ForgrundFelt", s.ForgrundFelt);
    w.WriteColour("ForgrundVaeg", s.ForgrundVaeg);
    w.WriteColour("LoesFarve", s.LoesFarve);
    w.Write("TegnLabyrintBaggrund", s.TegnLabyrintBaggrund);
    w.Write("Hastighed", s.Hastighed);
    w.Write("VisFarverNotGraa", s.VisFarverNotGraa);
    w.Write("MultiFarver", s.MultiFarver);
    w.Write("SammenhaengendeFarver", s.SammenhaengendeFarver);
    w.Write("LoesLabyrint", s.LoesLabyrint);
    w.Write("FarveStep", s.FarveStep);
    w.Write("Krumning", s.Krumning);
    w.Write("Skaerme", s.Skaerme);
}

void WriteSettingsTo(const std::filesystem::path& path, const TSettings& settings) {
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
