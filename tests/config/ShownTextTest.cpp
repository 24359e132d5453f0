#include "config/ShownText.h"

#include <gtest/gtest.h>

#include <string>

namespace vg {
namespace {

TEST(ShownAsUtf8, KeepsUtf8AndReadsAnythingElseAsWindows1252) {
    struct Case {
        std::string bytes;
        std::string shown;
    };
    const Case cases[] = {
        {"", ""},
        {"'red' is not a valid integer value", "'red' is not a valid integer value"},
        // Valid UTF-8 stays as it is, up to the last code point.
        {"r\xC3\xB8"
         "d",
         "r\xC3\xB8"
         "d"},
        {"\xE2\x82\xAC \xF0\x9F\x98\x80 \xF4\x8F\xBF\xBF",
         "\xE2\x82\xAC \xF0\x9F\x98\x80 \xF4\x8F\xBF\xBF"},
        // A byte that is no UTF-8: the whole text is Windows-1252.
        {"r\xF8"
         "d",
         "r\xC3\xB8"
         "d"},
        {"\xE6\xF8\xE5 \xC6\xD8\xC5", "\xC3\xA6\xC3\xB8\xC3\xA5 \xC3\x86\xC3\x98\xC3\x85"},
        {"\x80 \x9F \xFF", "\xE2\x82\xAC \xC5\xB8 \xC3\xBF"},
        // The five bytes Windows-1252 leaves unassigned.
        {"\x81\x8D\x8F\x90\x9D", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        // Forms that look like UTF-8 but are not: mixed with real UTF-8, all is 1252.
        {"\xC3\xB8 \xF8", "\xC3\x83\xC2\xB8 \xC3\xB8"},
        {"\xC0\x80", "\xC3\x80\xE2\x82\xAC"},                                  // overlong NUL
        {"\xE0\x80\xAF", "\xC3\xA0\xE2\x82\xAC\xC2\xAF"},                      // overlong slash
        {"\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xE2\x82\xAC"},                      // a surrogate
        {"\xF4\x90\x80\x80", "\xC3\xB4\xEF\xBF\xBD\xE2\x82\xAC\xE2\x82\xAC"},  // beyond U+10FFFF
        {"ab\xC3", "ab\xC3\x83"},  // cut short at the end
        {"\xE2\x82", "\xC3\xA2\xE2\x80\x9A"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShownAsUtf8(c.bytes), c.shown) << c.bytes;
    }
}

}  // namespace
}  // namespace vg
