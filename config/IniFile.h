// Our own profile (INI) file, read and edited the way the Windows profile
// service treats it: names compared without case, blanks around names and values
// trimmed, no comment syntax, only the first section of a name and the first
// matching key seen, and a write that changes one line and leaves every other
// byte of the file as it was.
//
// One IniFile holds a whole file in memory, so a batch of writes costs one load
// and one atomic save and still gives the file that the same writes made one by
// one through the profile service would give. The file is kept as its bytes
// alone: every lookup and every write is one pass over them, so the time of a
// read or write grows with the file's size and the memory is the file itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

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
    struct Line {
        std::size_t Start = 0;
        std::size_t Length = 0;
        std::size_t EndLength = 0;
        std::size_t Next() const { return Start + Length + EndLength; }
    };
    Line LineAt(std::size_t start) const;
    std::string_view TextOf(const Line& line) const { return {text_.data() + line.Start, line.Length}; }
    // The header line of the first section named `name`, or false.
    bool FindSection(std::string_view name, Line& header) const;
    // The first entry named `key` after `header` within its section, or false;
    // `lastEntry` receives the section's last line that is not blank (the header
    // when there is none), where a new key goes.
    bool FindKey(const Line& header, std::string_view key, Line& entry, Line& lastEntry) const;
    // Gives an unterminated last line its CR LF.
    void Terminate(const Line& line);

    std::string bom_;
    std::string text_;
    bool modified_ = false;
};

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
// flushed, renamed over the original. Raises EWriteError when any step fails;
// the original is then untouched.
void SaveFileBytes(const std::filesystem::path& path, std::string_view bytes);

}  // namespace vg
