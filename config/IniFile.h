// Our own profile (INI) file, read and edited the way the Windows profile
// service treats it: names compared without case, blanks around names and values
// trimmed, no comment syntax, only the first section of a name and the first
// matching key seen, and a write that changes one line and leaves every other
// byte of the file as it was.
//
// One IniFile holds a whole file in memory, so a batch of writes costs one load
// and one atomic save and still gives the file that the same writes made one by
// one through the profile service would give.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace vg {

// What a line of a profile file is; kept per line so lookups skip re-parsing.
enum class TIniLineKind : std::uint8_t { Blank, Header, Entry };

class IniFile {
  public:
    // A value is read through a buffer of this many characters, terminator included.
    static constexpr std::size_t ValueBufferSize = 2048;

    IniFile() = default;
    // The file's bytes exactly as stored.
    explicit IniFile(std::string_view bytes);

    // The value of the first key named `key` in the first section named
    // `section`, or `def` when there is none. Quotes and the buffer apply as the
    // profile service applies them.
    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view def) const;

    // Replaces the key where it stands, or adds it at the end of its section, or
    // adds the section at the end of the file.
    void WriteString(std::string_view section, std::string_view key, std::string_view value);

    // The file's bytes after the writes so far.
    std::string Bytes() const;
    // True once a write has changed anything.
    bool Modified() const { return modified_; }

  private:
    struct Line {
        std::string Text;  // without its line end
        std::string End;   // "\r\n", "\n", "\r", or "" for an unterminated last line
        TIniLineKind Kind;
    };
    static Line MakeLine(std::string text, std::string end);
    std::size_t FindSection(std::string_view name) const;
    std::size_t SectionEnd(std::size_t header) const;
    std::size_t FindKey(std::size_t header, std::string_view key) const;
    void TerminateLine(std::size_t index);

    std::string bom_;
    std::vector<Line> lines_;
    bool modified_ = false;
};

enum class TFileLoad { Loaded, Missing, Unreadable };

// Reads a regular file. Anything else under the name (a directory, a pipe, a
// device) is Unreadable and never opened, so no read can block.
TFileLoad LoadFileBytes(const std::filesystem::path& path, std::string& bytes);

// Replaces the file with `bytes` atomically: temporary file in the same folder,
// flushed, renamed over the original. Raises EWriteError when any step fails;
// the original is then untouched.
void SaveFileBytes(const std::filesystem::path& path, std::string_view bytes);

}  // namespace vg
