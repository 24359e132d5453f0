// The platform's part of reading a small file and replacing one atomically (one
// small file per platform), and the names of the temporaries, which every
// platform shares.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace vg {

enum class TFileLoad { Loaded, Missing, Unreadable };

// Reads `path` when it names (through symbolic links) a regular file of at most
// `maxBytes`. Anything else under the name (a folder, a pipe, a device) is
// Unreadable and never read, so no read can block; so is a file the user may not
// read and a larger one, which is refused before it is read. `reason` receives
// why a file is Unreadable: "Permission denied" (the system's text), "is a
// folder", "is not a regular file", "is larger than 1 MiB".
TFileLoad ReadFileContents(const std::filesystem::path& path, std::uintmax_t maxBytes,
                           std::string& bytes, std::string& reason);

// The reason ReadFileContents gives for a file larger than `maxBytes`.
std::string TooLargeReason(std::uintmax_t maxBytes);

// Writes `bytes` to a temporary file beside `path`, flushes it to the disk and
// renames it over `path`. Returns false, with the temporary removed and `path`
// untouched, when any step fails. Temporaries left beside `path` by writers that
// were killed half-way are removed first.
//
// `stillCurrent`, when given, is asked once the temporary is complete, just
// before the rename; when it answers false nothing is replaced and the result is
// TReplace::Changed (the caller saw the file change under it).
//
// Outside Windows, as a careful editor saves: a symbolic link stays a link and
// the file it leads to is replaced, in that file's folder; a file the user may
// not write (no write permission for the user, or none for anybody) is not
// replaced; the new file keeps the mode (and, where allowed, the owner and group)
// of the old one. A file with other hard links gets a new inode under this name:
// the other names keep the old text.
enum class TReplace { Replaced, Failed, Changed };
TReplace ReplaceFileContents(const std::filesystem::path& path, std::string_view bytes,
                             const std::function<bool()>& stillCurrent);
inline bool ReplaceFileContents(const std::filesystem::path& path, std::string_view bytes) {
    return ReplaceFileContents(path, bytes, {}) == TReplace::Replaced;
}

// Temporaries are named "<fileName>.<host>.<random>.tmp": the host's name
// (letters, digits, "-" and "_" only, at most 64 of them) and 16 lower-case
// hexadecimal digits, so that no other writer, on this machine or another sharing
// the folder, makes the same name. From its creation to its rename a writer holds
// its temporary locked (on Windows: open without sharing its deletion); an unlocked
// one is a leftover.
std::string TemporaryFileName(std::string_view fileName, std::string_view host,
                              std::uint64_t random);
// Whether `candidate` is such a temporary of `fileName`.
bool IsTemporaryFileName(std::string_view fileName, std::string_view candidate);
// The host's name as a temporary's name carries it: characters other than
// letters, digits, "-" and "_" become "_", at most 64 are kept, and an empty
// name is "localhost".
std::string TemporaryHostPart(std::string_view hostName);

}  // namespace vg
