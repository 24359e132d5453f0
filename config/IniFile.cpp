#include "config/IniFile.h"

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

// What a line of a profile file is.
enum class TLineKind : std::uint8_t { Blank, Header, Entry };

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
    text_ = bytes;
}

IniFile::Line IniFile::LineAt(std::size_t start) const {
    Line line;
    line.Start = start;
    std::size_t stop = start;
    while (stop < text_.size() && text_[stop] != '\n' && text_[stop] != '\r')
        ++stop;
    if (stop == text_.size()) {
        line.Length = text_.size() - start;
        return line;
    }
    line.Length = stop - start;
    line.EndLength =
        (text_[stop] == '\r' && stop + 1 < text_.size() && text_[stop + 1] == '\n') ? 2 : 1;
    return line;
}

bool IniFile::FindSection(std::string_view name, Line& header) const {
    name = Trim(name);
    for (std::size_t at = 0; at < text_.size();) {
        const Line line = LineAt(at);
        const TParsedLine parsed = ParseLine(TextOf(line));
        if (parsed.Kind == TLineKind::Header && SameTextIgnoringAsciiCase(parsed.Name, name)) {
            header = line;
            return true;
        }
        at = line.Next();
    }
    return false;
}

bool IniFile::FindKey(const Line& header, std::string_view key, Line& entry,
                      Line& lastEntry) const {
    key = Trim(key);
    lastEntry = header;
    for (std::size_t at = header.Next(); at < text_.size();) {
        const Line line = LineAt(at);
        const TParsedLine parsed = ParseLine(TextOf(line));
        if (parsed.Kind == TLineKind::Header)
            break;
        if (parsed.Kind == TLineKind::Entry) {
            if (SameTextIgnoringAsciiCase(parsed.Name, key)) {
                entry = line;
                return true;
            }
            lastEntry = line;
        }
        at = line.Next();
    }
    return false;
}

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                std::string_view def) const {
    // A default loses its trailing spaces (0x20 only), as the profile service does it.
    while (!def.empty() && def.back() == ' ')
        def.remove_suffix(1);
    Line header;
    Line entry;
    Line last;
    if (!FindSection(section, header) || !FindKey(header, key, entry, last))
        return AsBufferText(def);
    const TParsedLine parsed = ParseLine(TextOf(entry));
    if (!parsed.HasEquals)
        return AsBufferText(def);
    return AsBufferText(Unquote(parsed.Value));
}

void IniFile::Terminate(const Line& line) {
    if (line.EndLength == 0 && line.Next() == text_.size())
        text_.insert(line.Next(), kCrLf);
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    section = Trim(section);
    key = Trim(key);
    value = WritableValue(value);
    std::string entry(key);
    entry += '=';
    entry += value;

    Line header;
    if (!FindSection(section, header)) {
        if (!text_.empty() && text_.back() != '\r' && text_.back() != '\n')
            text_ += kCrLf;
        text_ += '[';
        text_ += section;
        text_ += ']';
        text_ += kCrLf;
        text_ += entry;
        text_ += kCrLf;
        modified_ = true;
        return;
    }

    Line found;
    Line last;
    if (FindKey(header, key, found, last)) {
        const TParsedLine parsed = ParseLine(TextOf(found));
        if (parsed.HasEquals && parsed.Value == value)
            return;
        // The file's spelling of the name stays; the line keeps its own line end.
        std::string line(parsed.Name);
        line += '=';
        line += value;
        text_.replace(found.Start, found.Length, line);
        modified_ = true;
        return;
    }

    // After the last non-blank line of the section, so blank lines that part it
    // from the next section stay where they are.
    Terminate(last);
    entry += kCrLf;
    text_.insert(LineAt(last.Start).Next(), entry);
    modified_ = true;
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
    if (!ReplaceFileContents(path, bytes))
        throw EWriteError();
}

}  // namespace vg
