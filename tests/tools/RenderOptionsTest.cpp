/*
 * Passes argument lists to ParseRenderOptions and checks either the fields of the result or the
 * UsageError it throws. The lists hold the options alone, without a program name, and an accepted
 * result is asserted before its fields are read. The rejected command lines sit in one table that
 * pairs each with a part of the message it must produce.
 */
#include <gtest/gtest.h>

#include "tools/RenderOptions.h"

namespace vg {
namespace {

TEST(RenderOptions, DefaultsAndValidValues) {
    const auto defaults = ParseRenderOptions({"--out", "a.png"});
    ASSERT_TRUE(defaults);
    EXPECT_EQ(defaults->width, 1024);
    EXPECT_EQ(defaults->height, 768);
    EXPECT_EQ(defaults->depth, 32);
    EXPECT_EQ(defaults->images, 1);
    // Seed and steps stay unset instead of becoming 0, so an absent --steps can be told from
    // --steps 0, which the next test accepts as a value.
    EXPECT_FALSE(defaults->seed);
    EXPECT_FALSE(defaults->steps);
    // The largest picture the limit allows.
    const auto largest = ParseRenderOptions({"--out", "a.png", "--size", "16384x16384"});
    // 16384 x 16384 is 268435456 pixels; the table of rejected lines has 16385x16384, one column
    // more, and expects the limit message.
    ASSERT_TRUE(largest);
    EXPECT_EQ(largest->width, 16384);
}

TEST(RenderOptions, ParsesEveryOption) {
    // The X of the size and the ending of the output name may be capitals, and 4294967295 is the
    // largest seed that fits 32 bits.
    const auto options = ParseRenderOptions({"--size", "640X480", "--seed", "4294967295", "--steps",
                                             "0", "--gif", "a.gif", "--every", "3", "--delay", "0",
                                             "--depth", "8", "--images", "3", "--out", "b.PPM"});
    ASSERT_TRUE(options);
    EXPECT_EQ(options->width, 640);
    EXPECT_EQ(options->height, 480);
    EXPECT_EQ(options->seed, 4294967295u);
    EXPECT_EQ(options->steps, 0);
    EXPECT_EQ(options->every, 3);
    EXPECT_EQ(options->delayMilliseconds, 0);
    EXPECT_EQ(options->depth, 8);
    EXPECT_EQ(options->images, 3);
}

TEST(RenderOptions, RejectsBadCommandLinesWithOneLineMessage) {
    struct Case {
        std::vector<std::string> arguments;
        std::string messagePart;
    };
    // A size has two bounds: 100000x1 breaks the range of a single side, while 65535x65535 keeps
    // both sides in range and fails on the size of the whole picture.
    const Case cases[] = {
        {{"--out", "a.png", "--size", "0x0"}, "between 1 and 65535"},
        {{"--out", "a.png", "--size", "100000x1"}, "between 1 and 65535"},
        {{"--out", "a.png", "--size", "big"}, "WIDTHxHEIGHT"},
        {{"--out", "a.png", "--size", "10x"}, "WIDTHxHEIGHT"},
        {{"--out", "a.png", "--size", "-5x10"}, "between 1 and 65535"},
        {{"--out", "a.png", "--size", "10x10x10"}, "WIDTHxHEIGHT"},
        {{"--out", "a.png", "--steps", "-1"}, "--steps"},
        {{"--out", "a.png", "--images", "0"}, "--images"},
        {{"--out", "a.png", "--seed", "-1"}, "--seed"},
        {{"--out", "a.png", "--seed", "4294967296"}, "--seed"},
        {{"--out", "a.png", "--seed", "abc"}, "seed"},
        {{"--out", "a.png", "--depth", "33"}, "--depth"},
        // An empty number is no number, not 0.
        {{"--out", "a.png", "--seed", ""}, "--seed"},
        {{"--out", "a.png", "--depth", ""}, "--depth"},
        {{"--out", "a.png", "--images", ""}, "--images"},
        {{"--out", "a.png", "--steps", ""}, "--steps"},
        {{"--gif", "a.gif", "--every", ""}, "--every"},
        {{"--gif", "a.gif", "--delay", ""}, "--delay"},
        {{"--out", "a.png", "--seed", " "}, "--seed"},
        // Pictures larger than the limit are refused before anything is allocated.
        {{"--out", "a.png", "--size", "65535x65535"}, "limit"},
        {{"--out", "a.png", "--size", "16385x16384"}, "limit"},
        {{"--out", "a.bmp"}, ".png or .ppm"},
        {{"--gif", "a.gif", "--every", "0"}, "--every"},
        {{"--every", "3", "--out", "a.png"}, "gif"},
        {{}, "nothing to write"},
        {{"--out", "a.png", "--frobnicate"}, "frobnicate"},
        {{"--settings", "/no/such/file.ini", "--out", "a.png"}, "/no/such/file.ini"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        try {
            ParseRenderOptions(c.arguments);
            // Reached only when the parser returned without throwing; without it an accepted bad
            // line would pass unnoticed.
            ADD_FAILURE() << "accepted";
        } catch (const UsageError& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find(c.messagePart), std::string::npos) << message;
            EXPECT_EQ(message.find('\n'), std::string::npos) << message;
        }
    }
}

}  // namespace
}  // namespace vg
