// Texts shown to the user that may quote a settings file's bytes. The file is in the
// code page of whoever wrote it: UTF-8 from today's editors, Windows-1252 from an
// earlier Windows version or an older editor (a file brought over from Windows).
#pragma once

#include <string>
#include <string_view>

namespace vg {

// Valid UTF-8 as it is; anything else read byte by byte as Windows-1252, so the result
// is always valid UTF-8 and nothing is dropped (an unassigned byte becomes U+FFFD).
std::string ShownAsUtf8(std::string_view bytes);

}  // namespace vg
