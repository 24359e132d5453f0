// Our own profile (INI) file, read and edited the way the Windows profile
// service treats it: names compared without case, blanks around names and values
// trimmed, no comment syntax, only the first section of a name and the first
// matching key seen, and a write that changes one line and leaves every other
// byte of the file as it was.
//
// One IniFile holds a whole file in memory, so a batch of writes costs one load
// and one atomic save and still gives the file that the same writes made one by
// one through the profile service would give. The file is kept as its bytes and
// an index of where its lines lie, made in one pass when the file is loaded and
// kept up by each write; a lookup walks the lines of the index, so the
// time of a read or write grows with the file's size and so does the memory (the
// bytes and 24 bytes a line).
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "config/FileReplace.h"

namespace vg {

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

    // True when the file has a section named `section` (compared as ReadString does).
    bool HasSection(std::string_view section) const;

    // Replaces the key where it stands, or adds it at the end of its section, or
    // adds the section at the end of the file.
    void WriteString(std::string_view section, std::string_view key, std::string_view value);

    // The file's bytes after the writes so far.
    std::string Bytes() const { return bom_ + text_; }
    // True once a write has changed anything.
    bool Modified() const { return modified_; }

  private:
    // A line of text_: [Start, Start + Length) without its line end, which is
    // EndLength bytes ("\r\n", "\n", "\r", or none for an unterminated last line).
    // Its kind and name are found once, when the index is made.
    enum class Kind : std::uint8_t { Blank, Header, Entry };
    struct Line {
        std::size_t Start = 0;
        std::size_t Length = 0;
        std::size_t NameStart = 0;  // the section's or key's name, trimmed
        std::size_t NameLength = 0;
        std::uint8_t EndLength = 0;
        Kind LineKind = Kind::Blank;
        std::size_t Next() const { return Start + Length + EndLength; }
    };
    // Finds the lines of text_ anew.
    void Index();
    // The line of text_ from `start` to its end at `stop`, its kind and name found.
    Line MakeLine(std::size_t start, std::size_t stop) const;
    // The line of text_ that starts at `start`.
    Line LineAt(std::size_t start) const;
    // Moves the lines from `index` on by `delta` bytes (text was put in or taken out
    // before them).
    void ShiftLines(std::size_t index, std::ptrdiff_t delta);
    std::string_view TextOf(const Line& line) const {
        return {text_.data() + line.Start, line.Length};
    }
    std::string_view NameOf(const Line& line) const {
        return {text_.data() + line.NameStart, line.NameLength};
    }
    // The index in lines_ of the header of the first section named `name`, or npos.
    std::size_t FindSection(std::string_view name) const;
    // The index of the first entry named `key` in the section of the header at
    // `header`, or npos; `lastEntry` receives the index of the section's last line
    // that is not blank (the header when there is none), where a new key goes.
    std::size_t FindKey(std::size_t header, std::string_view key, std::size_t& lastEntry) const;

    std::string bom_;
    std::string text_;
    std::vector<Line> lines_;
    bool modified_ = false;
};

// A value as WriteString stores it: up to its first line end or NUL, blanks before
// it dropped.
std::string_view WritableValue(std::string_view value);

// The largest settings file read (1 MiB). Settings files are a few hundred bytes;
// a larger file is refused before it is read, so that a hostile or mistaken file
// can neither take the memory nor hold up the start of a screen saver.
inline constexpr std::uintmax_t MaxProfileFileBytes = 1024 * 1024;

// Reads a regular file of at most MaxProfileFileBytes. Anything else under the
// name (a folder, a pipe, a device) is Unreadable and never opened for reading, so
// no read can block; so is a file the user may not read or a larger one. `reason`,
// when given, receives why the file is Unreadable ("Permission denied", "is a
// folder", "is not a regular file", "is larger than 1 MiB").
TFileLoad LoadFileBytes(const std::filesystem::path& path, std::string& bytes,
                        std::string* reason = nullptr);

// Replaces the file with `bytes` atomically: temporary file in the same folder,
// flushed, renamed over the original. Raises EWriteError when any step fails, and
// before anything is written when `bytes` are more than MaxProfileFileBytes (the
// readers would refuse the file); the original is then untouched.
void SaveFileBytes(const std::filesystem::path& path, std::string_view bytes);

}  // namespace vg
