// Text between the program (UTF-8) and the wide-character Windows calls.
#pragma once

#include <string>
#include <string_view>

namespace vg::win32 {

std::wstring Utf8ToWide(std::string_view text);
std::string WideToUtf8(std::wstring_view text);

// A message that may quote outside text: a settings file's value or a command-line
// parameter, whose bytes are in the ANSI code page when an earlier version or an older
// editor wrote them, beside the program's own UTF-8. Valid UTF-8 is read as UTF-8 (as
// today's editors save), anything else in the ANSI code page.
std::wstring MessageTextToWide(std::string_view text);

}  // namespace vg::win32
