// Case rules of the settings file and the command line: only the ASCII letters have a case,
// so bytes of the ANSI code page beyond them compare and convert as they are.
#pragma once

#include <string>
#include <string_view>

namespace vg {

// The text with a..z changed to A..Z and nothing else.
std::string UpperCase(std::string_view text);

// Whether the texts are equal when a..z and A..Z count as the same letters.
bool SameTextIgnoringAsciiCase(std::string_view a, std::string_view b);

}  // namespace vg
