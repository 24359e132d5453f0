/*
 * Checks the conversion of text to 32-bit integers, mostly through one table shared by two tests.
 * ParseIntegerText must return the table's value or nothing, and StrToIntDef must turn that
 * nothing into its fallback. StrToInt is tested apart from the table, because its failure is an
 * exception whose exact wording matters.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "config/Errors.h"
#include "config/IntegerText.h"

namespace vg {
namespace {

struct Case {
    std::string text;
    std::optional<std::int32_t> expected;
};

// Decimal text must fit the signed range, while hexadecimal text may fill all 32 bits:
// "2147483648" is refused but "$FFFFFFFF" gives -1. Leading zeros do not count, so "$000000001F"
// is 31. The last row gives its length, since a plain literal would end at the NUL and read as a
// valid 12.
const Case kCases[] = {
    {"0", 0},
    {"123", 123},
    {"007", 7},
    {"+5", 5},
    {"-0", 0},
    {"   42", 42},
    {"2147483647", 2147483647},
    {"-2147483648", INT32_MIN},
    {"2147483648", std::nullopt},
    {"-2147483649", std::nullopt},
    {"99999999999999999999", std::nullopt},
    {"$1f", 31},
    {"$1F", 31},
    {"x1F", 31},
    {"X1f", 31},
    {"0x1F", 31},
    {"0X1f", 31},
    {"$FFFFFFFF", -1},
    {"$80000001", -2147483647},
    {"$7FFFFFFF", 2147483647},
    {"$000000001F", 31},
    {"$100000000", std::nullopt},
    {"  $10", 16},
    // Malformed.
    {"", std::nullopt},
    {" ", std::nullopt},
    {"+", std::nullopt},
    {"-", std::nullopt},
    {"$", std::nullopt},
    {"x", std::nullopt},
    {"0x", std::nullopt},
    {"12 ", std::nullopt},
    {"12 a", std::nullopt},
    {"abc", std::nullopt},
    {"1.5", std::nullopt},
    {"\t12", std::nullopt},
    {"-$1", std::nullopt},
    {"+0x1", std::nullopt},
    {"$-1", std::nullopt},
    {"$1g", std::nullopt},
    {"0x0x1", std::nullopt},
    {"$ 1", std::nullopt},
    {std::string("12\0", 3), std::nullopt},
};

TEST(IntegerText, FollowsTheIntegerTextRule) {
    for (const Case& c : kCases) {
        EXPECT_EQ(ParseIntegerText(c.text), c.expected) << "text '" << c.text << "'";
    }
}

TEST(IntegerText, StrToIntRaisesTheConversionErrorNamingTheText) {
    EXPECT_EQ(StrToInt("$4D2"), 1234);
    try {
        StrToInt("12 a");
        FAIL() << "no error";
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "'12 a' is not a valid integer value");
    }
    try {
        StrToInt("");
        FAIL() << "no error";
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "'' is not a valid integer value");
    }
}

TEST(IntegerText, StrToIntDefGivesTheDefaultForAnythingElse) {
    for (const Case& c : kCases) {
        // -77 is no row's expected value, so a fallback cannot pass for a parsed number.
        EXPECT_EQ(StrToIntDef(c.text, -77), c.expected.value_or(-77)) << "text '" << c.text << "'";
    }
}

TEST(Errors, WriteErrorNamesTheBareFileName) {
    EXPECT_STREQ(EWriteError().what(), "Unable to write to Vindelgang.ini");
}

}  // namespace
}  // namespace vg
