#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <set>
#include <string>

#include "config/ColourText.h"
#include "config/Errors.h"

namespace vg {
namespace {

struct NamedColour {
    const char* name;
    std::uint32_t value;
};

// Written out independently of the program's table, in the order it must search.
const NamedColour kNames[42] = {
    {"clBlack", 0x00000000},         {"clMaroon", 0x00000080},
    {"clGreen", 0x00008000},         {"clOlive", 0x00008080},
    {"clNavy", 0x00800000},          {"clPurple", 0x00800080},
    {"clTeal", 0x00808000},          {"clGray", 0x00808080},
    {"clSilver", 0x00C0C0C0},        {"clRed", 0x000000FF},
    {"clLime", 0x0000FF00},          {"clYellow", 0x0000FFFF},
    {"clBlue", 0x00FF0000},          {"clFuchsia", 0x00FF00FF},
    {"clAqua", 0x00FFFF00},          {"clWhite", 0x00FFFFFF},
    {"clScrollBar", 0x80000000},     {"clBackground", 0x80000001},
    {"clActiveCaption", 0x80000002}, {"clInactiveCaption", 0x80000003},
    {"clMenu", 0x80000004},          {"clWindow", 0x80000005},
    {"clWindowFrame", 0x80000006},   {"clMenuText", 0x80000007},
    {"clWindowText", 0x80000008},    {"clCaptionText", 0x80000009},
    {"clActiveBorder", 0x8000000A},  {"clInactiveBorder", 0x8000000B},
    {"clAppWorkSpace", 0x8000000C},  {"clHighlight", 0x8000000D},
    {"clHighlightText", 0x8000000E}, {"clBtnFace", 0x8000000F},
    {"clBtnShadow", 0x80000010},     {"clGrayText", 0x80000011},
    {"clBtnText", 0x80000012},       {"clInactiveCaptionText", 0x80000013},
    {"clBtnHighlight", 0x80000014},  {"cl3DDkShadow", 0x80000015},
    {"cl3DLight", 0x80000016},       {"clInfoText", 0x80000017},
    {"clInfoBk", 0x80000018},        {"clNone", 0x1FFFFFFF},
};

std::string Upper(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

TEST(ColourText, EveryNameInOrderBothWays) {
    ASSERT_EQ(ColourNames.size(), 42u);
    for (std::size_t i = 0; i < 42; ++i) {
        const auto value = static_cast<TColor>(kNames[i].value);
        EXPECT_EQ(ColourNames[i].Name, kNames[i].name) << i;
        EXPECT_EQ(ColourNames[i].Value, value) << kNames[i].name;
        EXPECT_EQ(ColourToText(value), kNames[i].name);
        EXPECT_EQ(TextToColour(kNames[i].name), value);
        EXPECT_EQ(TextToColour(Upper(kNames[i].name)), value);
    }
}

TEST(ColourText, UnnamedValuesAreDollarAndEightUpperCaseHexDigits) {
    struct Case {
        std::uint32_t value;
        const char* text;
    };
    const Case cases[] = {
        {0x00ABCDEF, "$00ABCDEF"}, {0x80000019, "$80000019"}, {0xFFFFFFFF, "$FFFFFFFF"},
        {0x00000001, "$00000001"}, {0x1FFFFFFE, "$1FFFFFFE"}, {0x7FFFFFFF, "$7FFFFFFF"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ColourToText(static_cast<TColor>(c.value)), c.text);
        EXPECT_EQ(TextToColour(c.text), static_cast<TColor>(c.value)) << c.text;
    }
}

TEST(ColourText, TextAndValueAreInversesForArbitraryValues) {
    std::uint32_t state = 12345;
    for (int i = 0; i < 20000; ++i) {
        state = state * 134775813u + 1u;
        const auto colour = static_cast<TColor>(state);
        EXPECT_EQ(TextToColour(ColourToText(colour)), colour) << ColourToText(colour);
    }
}

TEST(ColourText, NumbersAndNamesInAnyAsciiCase) {
    struct Case {
        const char* text;
        std::uint32_t value;
    };
    const Case cases[] = {
        {"CLRED", 0x000000FF},       {"clbackground", 0x80000001}, {"$80000001", 0x80000001},
        {"-2147483647", 0x80000001}, {"255", 0x000000FF},          {"0x1f", 0x1F},
        {"ClLiMe", 0x0000FF00},      {"  $FF", 0x000000FF},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TextToColour(c.text), static_cast<TColor>(c.value)) << c.text;
    }
}

TEST(ColourText, AnythingElseRaisesTheConversionErrorWithTheText) {
    const char* bad[] = {"red",    "",       "clRed ",     " clRed",
                         "cl Red", "clRedd", "$1FFFFFFFF", "#FF0000"};
    for (const char* text : bad) {
        try {
            TextToColour(text);
            ADD_FAILURE() << "no error for '" << text << "'";
        } catch (const EConvertError& e) {
            EXPECT_EQ(std::string(e.what()),
                      "'" + std::string(text) + "' is not a valid integer value");
        }
    }
}

}  // namespace
}  // namespace vg
