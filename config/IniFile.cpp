#include "config/IniFile.h"

#include <algorithm>
#include <array>

#include "config/AsciiText.h"
#include "config/Errors.h"
#include "config/FileReplace.h"
#include "config/FileSettle.h"

namespace vg {

namespace {

enum class TLineKind : std::uint8_t { Blank, Header, Entry };

constexpr std::size_t npos = std::string::npos;
constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr std::string_view kCrLf = "\r\n";

// The profile service's blanks: TAB, LF, VT, FF, CR, space and the old DOS end
// of file mark 0x1A. A table, as every character of every line is looked up.
constexpr std::array<bool, 256> kBlanks = [] {
    std::array<bool, 256> blanks{};
    for (const char c : {'\t', '\n', '\v', '\f', '\r', ' ', '\x1A'})
        blanks[static_cast<unsigned char>(c)] = true;
    return blanks;
}();

bool IsBlank(char c) {
    return kBlanks[static_cast<unsigned char>(c)];
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

std::string_view TrimLeft(std::string_view s) {
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    return s;
}

struct TParsedLine {
    TLineKind Kind = TLineKind::Blank;
    std::string_view Name;   // section name or key name, trimmed
    std::string_view Value;  // trimmed; entries only
    bool HasEquals = false;
};

TParsedLine ParseLine(std::string_view text) {
    TParsedLine parsed;
    const std::string_view line = Trim(text);
    if (line.empty())
        return parsed;
    if (line.front() == '[') {
        // The name runs to the last "]"; a "[" line without one is an ordinary entry.
        const std::size_t close = line.rfind(']');
        if (close != npos) {
            parsed.Kind = TLineKind::Header;
            parsed.Name = Trim(line.substr(1, close - 1));
            return parsed;
        }
    }
    parsed.Kind = TLineKind::Entry;
    const std::size_t equals = line.find('=');
    if (equals == npos) {
        parsed.Name = line;
    } else {
        parsed.HasEquals = true;
        parsed.Name = Trim(line.substr(0, equals));
        parsed.Value = Trim(line.substr(equals + 1));
    }
    return parsed;
}

// What the caller of the profile service sees in its buffer: the text up to its
// first NUL, at most ValueBufferSize - 1 characters.
std::string AsBufferText(std::string_view s) {
    const std::size_t nul = s.find('\0');
    if (nul != npos)
        s = s.substr(0, nul);
    if (s.size() > IniFile::ValueBufferSize - 1)
        s = s.substr(0, IniFile::ValueBufferSize - 1);
    return std::string(s);
}

// A value wrapped in a matching pair of quotes loses them.
std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
        return v.substr(1, v.size() - 2);
    }
    return v;
}

}  // namespace

std::string_view WritableValue(std::string_view v) {
    // A line cannot hold a line end, and a NUL would end the value for every reader,
    // so a written value stops at the first of them rather than break the file apart.
    const std::size_t stop = v.find_first_of(std::string_view("\r\n\0", 3));
    if (stop != npos)
        v = v.substr(0, stop);
    return TrimLeft(v);
}

IniFile::IniFile(std::string_view bytes) {
    if (bytes.substr(0, kBom.size()) == kBom) {
        bom_ = kBom;
        bytes.remove_prefix(kBom.size());
    }
    text_ = bytes;
    Index();
}

void IniFile::Index() {
    lines_.clear();
    // The next CR and the next LF, each found by one search that only moves on, so
    // the whole text is passed once however its lines end.
    const std::string_view text = text_;
    std::size_t nextCr = text.find('\r');
    std::size_t nextLf = text.find('\n');
    for (std::size_t start = 0; start < text.size();) {
        if (nextCr != npos && nextCr < start)
            nextCr = text.find('\r', start);
        if (nextLf != npos && nextLf < start)
            nextLf = text.find('\n', start);
        const std::size_t stop = std::min(nextCr, nextLf);
        lines_.push_back(MakeLine(start, stop == npos ? text.size() : stop));
        start = lines_.back().Next();
    }
}

IniFile::Line IniFile::MakeLine(std::size_t start, std::size_t stop) const {
    Line line;
    line.Start = start;
    line.Length = stop - start;
    if (stop < text_.size())
        line.EndLength =
            (text_[stop] == '\r' && stop + 1 < text_.size() && text_[stop + 1] == '\n') ? 2 : 1;
    const TParsedLine parsed = ParseLine(TextOf(line));
    line.LineKind = parsed.Kind == TLineKind::Header  ? Kind::Header
                    : parsed.Kind == TLineKind::Entry ? Kind::Entry
                                                      : Kind::Blank;
    line.NameStart =
        parsed.Name.empty() ? start : static_cast<std::size_t>(parsed.Name.data() - text_.data());
    line.NameLength = parsed.Name.size();
    return line;
}

IniFile::Line IniFile::LineAt(std::size_t start) const {
    const std::string_view text = text_;
    const std::size_t stop = std::min(text.find('\r', start), text.find('\n', start));
    return MakeLine(start, stop == npos ? text.size() : stop);
}

void IniFile::ShiftLines(std::size_t index, std::ptrdiff_t delta) {
    for (std::size_t i = index; i < lines_.size(); ++i) {
        lines_[i].Start =
            static_cast<std::size_t>(static_cast<std::ptrdiff_t>(lines_[i].Start) + delta);
        lines_[i].NameStart =
            static_cast<std::size_t>(static_cast<std::ptrdiff_t>(lines_[i].NameStart) + delta);
    }
}

std::size_t IniFile::FindSection(std::string_view name) const {
    name = Trim(name);
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (lines_[i].LineKind == Kind::Header &&
            SameTextIgnoringAsciiCase(NameOf(lines_[i]), name))
            return i;
    }
    return npos;
}

bool IniFile::HasSection(std::string_view section) const {
    return FindSection(section) != npos;
}

std::size_t IniFile::FindKey(std::size_t header, std::string_view key,
                             std::size_t& lastEntry) const {
    key = Trim(key);
    lastEntry = header;
    for (std::size_t i = header + 1; i < lines_.size(); ++i) {
        if (lines_[i].LineKind == Kind::Header)
            break;
        if (lines_[i].LineKind == Kind::Entry) {
            if (SameTextIgnoringAsciiCase(NameOf(lines_[i]), key))
                return i;
            lastEntry = i;
        }
    }
    return npos;
}

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                std::string_view def) const {
    // A default loses its trailing spaces (0x20 only), as the profile service does it.
    while (!def.empty() && def.back() == ' ')
        def.remove_suffix(1);
    const std::size_t header = FindSection(section);
    std::size_t last = 0;
    const std::size_t entry = header == npos ? npos : FindKey(header, key, last);
    if (entry == npos)
        return AsBufferText(def);
    const TParsedLine parsed = ParseLine(TextOf(lines_[entry]));
    if (!parsed.HasEquals)
        return AsBufferText(def);
    return AsBufferText(Unquote(parsed.Value));
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    section = Trim(section);
    key = Trim(key);
    value = WritableValue(value);
    std::string entry(key);
    entry += '=';
    entry += value;

    // Names that hold a line end (no caller's do) break their line apart: the lines
    // are then found anew rather than kept up.
    const bool plainNames = section.find_first_of("\r\n") == std::string_view::npos &&
                            key.find_first_of("\r\n") == std::string_view::npos;
    const auto Changed = [&] {
        modified_ = true;
        if (!plainNames)
            Index();
    };

    const std::size_t header = FindSection(section);
    if (header == npos) {
        // At the end of the file, after a line end for an unterminated last line.
        if (!lines_.empty() && lines_.back().EndLength == 0) {
            text_ += kCrLf;
            lines_.back().EndLength = 2;
        }
        for (const std::string& added : {"[" + std::string(section) + "]", entry}) {
            const std::size_t at = text_.size();
            text_ += added;
            text_ += kCrLf;
            lines_.push_back(LineAt(at));
        }
        Changed();
        return;
    }

    std::size_t last = 0;
    const std::size_t found = FindKey(header, key, last);
    if (found != npos) {
        const Line line = lines_[found];
        const TParsedLine parsed = ParseLine(TextOf(line));
        if (parsed.HasEquals && parsed.Value == value)
            return;
        // The file's spelling of the name stays; the line keeps its own line end.
        std::string replaced(parsed.Name);
        replaced += '=';
        replaced += value;
        text_.replace(line.Start, line.Length, replaced);
        lines_[found] = LineAt(line.Start);
        ShiftLines(found + 1, static_cast<std::ptrdiff_t>(replaced.size()) -
                                  static_cast<std::ptrdiff_t>(line.Length));
        Changed();
        return;
    }

    // After the last non-blank line of the section, so blank lines that part it from
    // the next section stay where they are. An unterminated last line gets its CR LF
    // first (it is the file's last line: nothing follows to move).
    if (lines_[last].EndLength == 0) {
        text_ += kCrLf;
        lines_[last].EndLength = 2;
    }
    const std::size_t at = lines_[last].Next();
    entry += kCrLf;
    text_.insert(at, entry);
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(last + 1), LineAt(at));
    ShiftLines(last + 2, static_cast<std::ptrdiff_t>(entry.size()));
    Changed();
}

TFileLoad LoadFileBytes(const std::filesystem::path& path, std::string& bytes,
                        std::string* reason) {
    std::string why;
    const TFileLoad load = ReadFileContents(path, MaxProfileFileBytes, bytes, why);
    if (reason != nullptr)
        *reason = why;
    return load;
}

void SaveFileBytes(const std::filesystem::path& path, std::string_view bytes) {
    // One size rule for reading and writing: a save that the readers would refuse
    // afterwards fails before anything is written, and the old file stays readable.
    if (bytes.size() > MaxProfileFileBytes || !ReplaceFileContents(path, bytes))
        throw EWriteError();
    NoteOwnSave(path);
}

}  // namespace vg
