#include "config/IniFile.h"

#include <fstream>
#include <iterator>
#include <system_error>
#include <utility>

#include "config/AsciiText.h"
#include "config/Errors.h"
#include "config/FileReplace.h"

namespace vg {

namespace {

constexpr std::size_t npos = std::string::npos;
constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr std::string_view kCrLf = "\r\n";

// The profile service's blanks: TAB, LF, VT, FF, CR, space and the old DOS end
// of file mark 0x1A.
bool IsBlank(char c) {
    return c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r' || c == ' ' || c == '\x1A';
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

using TLineKind = TIniLineKind;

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

// A line cannot hold a line end, and a NUL would end the value for every reader,
// so a written value stops at the first of them rather than break the file apart.
std::string_view WritableValue(std::string_view v) {
    const std::size_t stop = v.find_first_of(std::string_view("\r\n\0", 3));
    if (stop != npos)
        v = v.substr(0, stop);
    return TrimLeft(v);
}

}  // namespace

IniFile::IniFile(std::string_view bytes) {
    if (bytes.substr(0, kBom.size()) == kBom) {
        bom_ = kBom;
        bytes.remove_prefix(kBom.size());
    }
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        const std::size_t stop = bytes.find_first_of("\r\n", pos);
        if (stop == npos) {
            lines_.push_back(MakeLine(std::string(bytes.substr(pos)), ""));
            break;
        }
        const std::size_t endLength =
            (bytes[stop] == '\r' && stop + 1 < bytes.size() && bytes[stop + 1] == '\n') ? 2 : 1;
        lines_.push_back(MakeLine(std::string(bytes.substr(pos, stop - pos)),
                                  std::string(bytes.substr(stop, endLength))));
        pos = stop + endLength;
    }
}

IniFile::Line IniFile::MakeLine(std::string text, std::string end) {
    const TLineKind kind = ParseLine(text).Kind;
    return Line{std::move(text), std::move(end), kind};
}

std::size_t IniFile::FindSection(std::string_view name) const {
    name = Trim(name);
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (lines_[i].Kind == TLineKind::Header && SameTextIgnoringAsciiCase(ParseLine(lines_[i].Text).Name, name))
            return i;
    }
    return npos;
}

std::size_t IniFile::SectionEnd(std::size_t header) const {
    std::size_t i = header + 1;
    while (i < lines_.size() && lines_[i].Kind != TLineKind::Header)
        ++i;
    return i;
}

std::size_t IniFile::FindKey(std::size_t header, std::string_view key) const {
    key = Trim(key);
    const std::size_t end = SectionEnd(header);
    for (std::size_t i = header + 1; i < end; ++i) {
        if (lines_[i].Kind == TLineKind::Entry && SameTextIgnoringAsciiCase(ParseLine(lines_[i].Text).Name, key))
            return i;
    }
    return npos;
}

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                std::string_view def) const {
    // A default loses its trailing spaces (0x20 only), as the profile service does it.
    while (!def.empty() && def.back() == ' ')
        def.remove_suffix(1);
    const std::size_t header = FindSection(section);
    if (header == npos)
        return AsBufferText(def);
    const std::size_t line = FindKey(header, key);
    if (line == npos)
        return AsBufferText(def);
    const TParsedLine parsed = ParseLine(lines_[line].Text);
    if (!parsed.HasEquals)
        return AsBufferText(def);
    return AsBufferText(Unquote(parsed.Value));
}

void IniFile::TerminateLine(std::size_t index) {
    if (lines_[index].End.empty())
        lines_[index].End = kCrLf;
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    section = Trim(section);
    key = Trim(key);
    value = WritableValue(value);
    const std::string entry = std::string(key) + "=" + std::string(value);

    const std::size_t header = FindSection(section);
    if (header == npos) {
        if (!lines_.empty())
            TerminateLine(lines_.size() - 1);
        lines_.push_back(MakeLine("[" + std::string(section) + "]", std::string(kCrLf)));
        lines_.push_back(MakeLine(entry, std::string(kCrLf)));
        modified_ = true;
        return;
    }

    const std::size_t line = FindKey(header, key);
    if (line != npos) {
        const TParsedLine parsed = ParseLine(lines_[line].Text);
        if (parsed.HasEquals && parsed.Value == value)
            return;
        // The file's spelling of the name stays; the line keeps its own line end.
        lines_[line] = MakeLine(std::string(parsed.Name) + "=" + std::string(value),
                                std::move(lines_[line].End));
        modified_ = true;
        return;
    }

    // After the last non-blank line of the section, so blank lines that part it
    // from the next section stay where they are.
    std::size_t last = header;
    const std::size_t end = SectionEnd(header);
    for (std::size_t i = header + 1; i < end; ++i) {
        if (lines_[i].Kind != TLineKind::Blank)
            last = i;
    }
    TerminateLine(last);
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(last + 1),
                  MakeLine(entry, std::string(kCrLf)));
    modified_ = true;
}

std::string IniFile::Bytes() const {
    std::string bytes = bom_;
    for (const Line& line : lines_) {
        bytes += line.Text;
        bytes += line.End;
    }
    return bytes;
}

TFileLoad LoadFileBytes(const std::filesystem::path& path, std::string& bytes) {
    bytes.clear();
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (status.type() == std::filesystem::file_type::not_found)
        return TFileLoad::Missing;
    if (error || status.type() != std::filesystem::file_type::regular) {
        return TFileLoad::Unreadable;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return TFileLoad::Unreadable;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        bytes.clear();
        return TFileLoad::Unreadable;
    }
    return TFileLoad::Loaded;
}

void SaveFileBytes(const std::filesystem::path& path, std::string_view bytes) {
    if (!ReplaceFileContents(path, bytes))
        throw EWriteError();
}

}  // namespace vg
