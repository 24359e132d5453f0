/*
 * Checks how the fragment of a web link becomes a seed, a size, step and image counts and
 * settings, and how such a link is made. ParseLink reads the parts it has names for and keeps the
 * other pairs, percent-decoded, in Keys; LinkSettings then turns those into a TSettings by the
 * rules of the settings file. A fragment that cannot be drawn gives a LinkError, while a bad
 * colour gives the same EConvertError as in a file. MakeLinkFragment goes the other way, and the
 * last test sends settings through all three functions.
 */
#include "web/LinkOptions.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "config/Errors.h"

namespace vg {
namespace {

// An empty optional means that the link did not give the part, which is not the same as giving 0.
// Depth and images always have a value: 32 and 1 when the link is silent.
struct ParseCase {
    std::string fragment;
    std::optional<std::uint32_t> seed;
    std::optional<std::int32_t> width, height;
    std::optional<std::int64_t> steps;
    std::int32_t depth;
    std::int32_t images;
};

TEST(LinkOptions, ReadsTheNamedParts) {
    // The less plain cases: a capital X may divide the size, steps may exceed 32 bits, empty parts
    // between ampersands are skipped, and names are decoded before they are compared, so %73eed is
    // seed and %31%32 is 12.
    const ParseCase cases[] = {
        {"#seed=5", 5u, {}, {}, {}, 32, 1},
        {"seed=0&size=10x20", 0u, 10, 20, {}, 32, 1},
        {"seed=4294967295&size=16384X2&steps=0&depth=8&images=3", 4294967295u, 16384, 2, 0, 8, 3},
        {"size=3x4&seed=7&steps=123456789012", 7u, 3, 4, 123456789012LL, 32, 1},
        {"&&seed=1&&depth=0&", 1u, {}, {}, {}, 0, 1},
        {"seed=1&seed=2&size=1x1&size=2x3", 2u, 2, 3, {}, 32, 1},  // the later wins
        {"%73eed=%31%32", 12u, {}, {}, {}, 32, 1},
        {"", {}, {}, {}, {}, 32, 1},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.fragment);
        const LinkOptions options = ParseLink(c.fragment);
        EXPECT_EQ(options.Seed, c.seed);
        EXPECT_EQ(options.Width, c.width);
        EXPECT_EQ(options.Height, c.height);
        EXPECT_EQ(options.Steps, c.steps);
        EXPECT_EQ(options.Depth, c.depth);
        EXPECT_EQ(options.Images, c.images);
        // Named parts must not turn up again among the settings keys.
        EXPECT_TRUE(options.Keys.empty());
    }
}

TEST(LinkOptions, RejectsWhatCannotBeDrawnNamingIt) {
    struct Case {
        std::string fragment;
        std::string message;
    };
    // Limits are tried one step outside. 0x5 is no hexadecimal number here but a width of 0 and a
    // height of 5. 10000x10000 passes the limit of 16384 on each side, yet its 100000000 pixels
    // are more than the 67108864 allowed.
    const Case cases[] = {
        {"seed=-1", "seed: '-1' is not a whole number between 0 and 4294967295"},
        {"seed=4294967296", "seed: '4294967296' is not a whole number between 0 and 4294967295"},
        {"seed=", "seed: '' is not a whole number between 0 and 4294967295"},
        {"seed=+5", "seed: '+5' is not a whole number between 0 and 4294967295"},
        {"seed=5 ", "seed: '5 ' is not a whole number between 0 and 4294967295"},
        {"seed=1&size=640", "size: '640' is not WIDTHxHEIGHT, e.g. 1024x768"},
        // A decoded line end is quoted encoded again: the message stays one line.
        {"seed=%0A", "seed: '%0A' is not a whole number between 0 and 4294967295"},
        {"seed=1&size=6%0D%0A4", "size: '6%0D%0A4' is not WIDTHxHEIGHT, e.g. 1024x768"},
        {"seed=1&size=0x5", "size: '0' is not a whole number between 1 and 16384"},
        {"seed=1&size=16385x1", "size: '16385' is not a whole number between 1 and 16384"},
        {"seed=1&size=10000x10000", "size: '10000x10000' has more than 67108864 pixels"},
        {"seed=1&steps=-3", "steps: '-3' is not a whole number between 0 and 9223372036854775807"},
        {"seed=1&depth=33", "depth: '33' is not a whole number between 0 and 32"},
        {"seed=1&images=0", "images: '0' is not a whole number between 1 and 1000000"},
        {"seed=1&=5", "'=5' names nothing"},
        {"seed=1&Sprog=Dansk%0D%0AKrumning=9", "Sprog: 'Dansk%0D%0AKrumning=9' holds a line end"},
        {"seed=1&Sprog=%0A", "Sprog: '%0A' holds a line end"},
        {"seed=1&%5BOther%5D=1", "'%5BOther%5D' is not a settings key"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fragment);
        try {
            (void)ParseLink(c.fragment);
            // Reached only when ParseLink accepts the fragment; without it such a case would pass
            // unnoticed.
            ADD_FAILURE() << "no error";
        } catch (const LinkError& error) {
            EXPECT_EQ(std::string(error.what()), c.message);
        }
    }
}

// Only the presence of a part named seed decides: it needs no value, its name may be
// percent-coded, and a longer name such as seeds does not count.
TEST(LinkOptions, TellsPictureLinksBySeed) {
    EXPECT_TRUE(IsPictureLink("#seed=1"));
    EXPECT_TRUE(IsPictureLink("size=2x2&seed"));
    EXPECT_TRUE(IsPictureLink("%73eed=3"));
    EXPECT_FALSE(IsPictureLink(""));
    EXPECT_FALSE(IsPictureLink("#FeltSizeVandret=3&seeds=1"));
}

TEST(LinkOptions, ReadsSettingsKeysByTheSaversRules) {
    const LinkOptions options = ParseLink(
        "seed=1&FeltSizeVandret=0x7&PauseSek=abc&Baggrundsfarve=%24000000FF&Sprog=&LoesFarve=clnavy"
        "&Krumning=4&Krumning=5&BeholdForrige=-1&Unknown=1");
    // Nothing is sorted out while parsing: both Krumning pairs and the unknown key are kept, and
    // only the seed is missing from the nine.
    ASSERT_EQ(options.Keys.size(), 9u);
    EXPECT_EQ(options.Keys[2].second, "$000000FF");
    const TSettings settings = LinkSettings(options);
    EXPECT_EQ(settings.FeltSizeVandret, 7);
    EXPECT_EQ(settings.PauseSek, TSettings{}.PauseSek);  // not a number: the field keeps its value
    EXPECT_EQ(settings.Baggrundsfarve, 0x000000FF);
    EXPECT_EQ(settings.Sprog, "");
    // Colour names are read without regard to case. Blue is the third byte from the right, so navy
    // is 0x00800000.
    EXPECT_EQ(settings.LoesFarve, 0x00800000);
    // The opposite of the named parts, where the later of two seeds or sizes wins.
    EXPECT_EQ(settings.Krumning, 4);  // the file's rule: the first of two equal keys
    EXPECT_TRUE(settings.BeholdForrige);
}

// A bad number leaves the field as it was, but a bad colour stops the whole reading, even with a
// good key before it. "red" is no known colour name, so it is tried as a number, and the message
// says so.
TEST(LinkOptions, AColourThatIsNoColourFailsAsTheFileDoes) {
    try {
        (void)LinkSettings(ParseLink("seed=1&FeltSizeLodret=4&Baggrundsfarve=red"));
        ADD_FAILURE() << "no error";
    } catch (const EConvertError& error) {
        EXPECT_EQ(std::string(error.what()), "'red' is not a valid integer value");
    }
}

TEST(LinkOptions, PercentCoding) {
    // An escape cut short or without two hexadecimal digits stays as it stands. A plus sign also
    // stays a plus and is not read as a space, unlike in form data.
    EXPECT_EQ(PercentDecode("%41b%2"), "Ab%2");
    EXPECT_EQ(PercentDecode("%zz%4a%4A+"), "%zzJJ+");
    EXPECT_EQ(PercentEncode("$00ABCDEF"), "$00ABCDEF");
    EXPECT_EQ(PercentEncode("a b&c=d#\xE6"), "a%20b%26c%3Dd%23%E6");
    // Every byte value from 1 to 255, so that bytes above 127 and the characters with a meaning in
    // links are covered too.
    const std::string all = [] {
        std::string s;
        for (int c = 1; c < 256; ++c)
            s.push_back(static_cast<char>(c));
        return s;
    }();
    EXPECT_EQ(PercentDecode(PercentEncode(all)), all);
}

TEST(LinkOptions, MakesLinksOfTheKeysThatDifferFromTheDefaults) {
    // Depth 32, one image and default settings are what a link means anyway, so they are left out.
    // Seed and size are written.
    EXPECT_EQ(MakeLinkFragment(9, 30, 20, 32, 1, TSettings{}), "seed=9&size=30x20");
    // The fields are set in another order than they come out in: the link follows the order of the
    // settings file, with Sprog first and Krumning last.
    TSettings settings;
    settings.Krumning = 9;
    settings.FeltSizeVandret = 3;
    settings.Baggrundsfarve = 0x00ABCDEF;
    settings.Sprog = "Dansk og mere";
    settings.MultiFarver = false;
    EXPECT_EQ(MakeLinkFragment(1, 2, 3, 8, 4, settings),
              "seed=1&size=2x3&depth=8&images=4&Sprog=Dansk%20og%20mere&Baggrundsfarve=$00ABCDEF"
              "&FeltSizeVandret=3&MultiFarver=0&Krumning=9");
}

TEST(LinkOptions, ALinkReadsBackTheSettingsItWasMadeOf) {
    TSettings settings;
    // Unless it is encoded, this text would split into a second key at the ampersand.
    settings.Sprog = "x&y=z";
    settings.PauseSek = 0;
    settings.PauseMin = 60;
    // The highest bit is set, so this checks that the full 32 bits of a colour survive being
    // written as text and read back.
    settings.Baggrundsfarve = static_cast<TColor>(0x80000019u);
    settings.BeholdForrige = true;
    settings.FeltSizeVandret = 100;
    settings.FeltSizeLodret = 1;
    settings.VaegTykkelse = 100;
    settings.BaggrundFelt = 0;
    settings.BaggrundVaeg = 0x00FFFFFF;
    // Three different bytes, so a swap of red and blue on the way would show.
    settings.ForgrundFelt = 0x00123456;
    settings.ForgrundVaeg = 0x00FF00FF;
    settings.LoesFarve = static_cast<TColor>(0x80000001u);
    settings.TegnLabyrintBaggrund = true;
    settings.Hastighed = -6;
    settings.MultiFarver = false;
    settings.VisFarverNotGraa = false;
    settings.SammenhaengendeFarver = false;
    settings.LoesLabyrint = false;
    settings.FarveStep = 20;
    settings.Krumning = 30;
    settings.Skaerme = 2;
    const LinkOptions options = ParseLink(MakeLinkFragment(77, 640, 480, 32, 1, settings));
    EXPECT_EQ(options.Seed, 77u);
    EXPECT_EQ(options.Width, 640);
    EXPECT_EQ(options.Height, 480);
    const TSettings back = LinkSettings(options);
    // A field equal to its default is not in the link and would read back right even if its key
    // were lost. A new setting therefore needs a value other than its default above and a
    // comparison here.
    EXPECT_EQ(back.Sprog, settings.Sprog);
    EXPECT_EQ(back.PauseSek, settings.PauseSek);
    EXPECT_EQ(back.PauseMin, settings.PauseMin);
    EXPECT_EQ(back.Baggrundsfarve, settings.Baggrundsfarve);
    EXPECT_EQ(back.BeholdForrige, settings.BeholdForrige);
    EXPECT_EQ(back.FeltSizeVandret, settings.FeltSizeVandret);
    EXPECT_EQ(back.FeltSizeLodret, settings.FeltSizeLodret);
    EXPECT_EQ(back.VaegTykkelse, settings.VaegTykkelse);
    EXPECT_EQ(back.BaggrundFelt, settings.BaggrundFelt);
    EXPECT_EQ(back.BaggrundVaeg, settings.BaggrundVaeg);
    EXPECT_EQ(back.ForgrundFelt, settings.ForgrundFelt);
    EXPECT_EQ(back.ForgrundVaeg, settings.ForgrundVaeg);
    EXPECT_EQ(back.LoesFarve, settings.LoesFarve);
    EXPECT_EQ(back.TegnLabyrintBaggrund, settings.TegnLabyrintBaggrund);
    EXPECT_EQ(back.Hastighed, settings.Hastighed);
    EXPECT_EQ(back.MultiFarver, settings.MultiFarver);
    EXPECT_EQ(back.VisFarverNotGraa, settings.VisFarverNotGraa);
    EXPECT_EQ(back.SammenhaengendeFarver, settings.SammenhaengendeFarver);
    EXPECT_EQ(back.LoesLabyrint, settings.LoesLabyrint);
    EXPECT_EQ(back.FarveStep, settings.FarveStep);
    EXPECT_EQ(back.Krumning, settings.Krumning);
    EXPECT_EQ(back.Skaerme, settings.Skaerme);
}

}  // namespace
}  // namespace vg
