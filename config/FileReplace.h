// The platform's part of an atomic file replacement (one small file per platform),
// and the names of its temporaries, which every platform shares.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vg {

// Writes `bytes` to a temporary file beside `path`, flushes it to the disk and
// renames it over `path`. Returns false, with the temporary removed and `path`
// untouched, when any step fails. Temporaries left beside `path` by writers that
// were killed half-way are removed first.
bool ReplaceFileContents(const std::filesystem::path& path, std::string_view bytes);

// The name of the temporary that process `processId` writes beside the file
// named `fileName`: "<fileName>.<processId>.tmp".
std::string TemporaryFileName(std::string_view fileName, std::uint32_t processId);

// The process whose temporary of `fileName` the name `candidate` is, or nothing
// when `candidate` is no such name.
std::optional<std::uint32_t> TemporaryFileOwner(std::string_view fileName,
                                                std::string_view candidate);

}  // namespace vg
