// Text between the program (UTF-8) and the wide-character Windows calls.
#pragma once

#include <string>
#include <string_view>

namespace vg::win32 {

std::wstring Utf8ToWide(std::string_view text);
std::string WideToUtf8(std::wstring_view text);

}  // namespace vg::win32
