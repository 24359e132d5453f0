// Any bytes as the program's command line: splitting and parsing never fail,
// and the integer rule agrees with a plain reference conversion.
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "config/Globals.h"
#include "config/IntegerText.h"

namespace {

void Check(bool condition) {
    if (!condition)
        std::abort();
}

// Every odd handle is a window whose parent is the handle halved.
struct OddWindows : vg::WindowQueries {
    bool IsWindow(std::intptr_t window) override { return (window & 1) != 0; }
    std::intptr_t GetParent(std::intptr_t window) override { return window / 2; }
};

bool IsDigits(std::string_view s, bool hex) {
    if (s.empty())
        return false;
    for (char c : s) {
        const bool digit = c >= '0' && c <= '9';
        const bool letter = (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        if (!digit && !(hex && letter))
            return false;
    }
    return true;
}

// The same rule through the C library's conversions.
std::optional<std::int32_t> Reference(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    std::string_view digits = text;
    bool hex = false;
    if (text.substr(0, 2) == "0x" || text.substr(0, 2) == "0X") {
        digits = text.substr(2), hex = true;
    } else if (!text.empty() && (text[0] == '$' || text[0] == 'x' || text[0] == 'X')) {
        digits = text.substr(1), hex = true;
    } else if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        digits = text.substr(1);
    }
    if (!IsDigits(digits, hex))
        return std::nullopt;
    const std::string copy(hex ? digits : text);
    errno = 0;
    if (hex) {
        const unsigned long long v = std::strtoull(copy.c_str(), nullptr, 16);
        if (errno != 0 || v > 0xFFFFFFFFull)
            return std::nullopt;
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
    }
    const long long v = std::strtoll(copy.c_str(), nullptr, 10);
    if (errno != 0 || v < INT32_MIN || v > INT32_MAX)
        return std::nullopt;
    return static_cast<std::int32_t>(v);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    Check(vg::ParseIntegerText(line) == Reference(line));

    const auto params = vg::SplitCommandLine(line);
    for (const std::string& p : params)
        Check(!p.empty() && p.find('"') == std::string::npos);

    OddWindows windows;
    vg::ParseCommandLine(params, windows);
    Check(vg::RunMode <= vg::rmSaver);
    const std::intptr_t named = vg::ColonHandle != 0 ? vg::ColonHandle : vg::Param2Handle;
    if (vg::RunMode != vg::rmSetup) {
        Check(vg::ParentWindow == named);
    } else {
        Check(vg::ParentWindow == 0 || (vg::ParentWindow & 1) != 0);
    }
    return 0;
}
