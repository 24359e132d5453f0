// The platform's part of an atomic file replacement (one small file per platform).
#pragma once

#include <filesystem>
#include <string_view>

namespace vg {

// Writes `bytes` to a temporary file beside `path`, flushes it to the disk and
// renames it over `path`. Returns false, with the temporary removed and `path`
// untouched, when any step fails.
bool ReplaceFileContents(const std::filesystem::path& path, std::string_view bytes);

}  // namespace vg
