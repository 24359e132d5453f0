// Where a system library is loaded from, as a path of its own: never a bare name, which
// Windows would also look for in the program's and the current folder.
#pragma once

#include <string>
#include <string_view>

namespace vg {

// The system directory as GetSystemDirectoryA gives it, a "\" appended unless it
// is empty or ends in one, then the file name.
std::string SystemLibraryPath(std::string_view systemDirectory, std::string_view fileName);

}  // namespace vg
