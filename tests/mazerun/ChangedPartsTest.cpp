/*
 * Checks the collector of changed rectangles: Add takes boxes, and Take hands back parts that do
 * not overlap and empties it. The first test compares random boxes with a map of pixels, the
 * second pins exact results, and the third limits how much unchanged area is handed out. The parts
 * are bounded by tiles of 32 by 32 pixels, which the expected values rely on.
 */
#include "mazerun/ChangedParts.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace vg {
namespace {

// Widened before the multiplication, so the product is calculated in 64 bits.
std::int64_t AreaOf(const TRect& r) {
    return static_cast<std::int64_t>(r.Right - r.Left) * (r.Bottom - r.Top);
}

// Right and bottom are exclusive, so a pixel on the border of two adjoining parts belongs to just
// one.
bool Inside(int x, int y, const TRect& r) {
    return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom;
}

TEST(ChangedParts, EveryChangedPixelIsInExactlyOnePartAndNoPartLeavesItsTiles) {
    constexpr int Width = 150;
    constexpr int Height = 100;
    // A fixed seed, so that a failing round can be run again.
    std::mt19937 random(17);
    for (int round = 0; round < 200; ++round) {
        ChangedParts parts(Width, Height);
        std::vector<bool> changed(Width * Height, false);
        // 150 by 100 pixels need 5 columns and 4 rows of 32. These counts, and the 5 in the index
        // calculations below, have to change with Width and Height.
        std::vector<bool> tileChanged(5 * 4, false);
        const int boxes = 1 + static_cast<int>(random() % 12);
        for (int i = 0; i < boxes; ++i) {
            // Boxes of any size, reaching past the edges, some empty.
            const int x1 = static_cast<int>(random() % (Width + 40)) - 20;
            const int y1 = static_cast<int>(random() % (Height + 40)) - 20;
            // About one box in four may be up to 159 wide, the others up to 19. A width or height
            // of 0 makes an empty box, which must change nothing.
            const int w = static_cast<int>(random() % (random() % 4 == 0 ? 160 : 20));
            const int h = static_cast<int>(random() % (random() % 4 == 0 ? 110 : 20));
            parts.Add(TRect{x1, y1, x1 + w, y1 + h});
            // The map is clipped to the surface here, while Add gets the box uncut and has to clip
            // it itself.
            for (int y = std::max(y1, 0); y < std::min(y1 + h, Height); ++y) {
                for (int x = std::max(x1, 0); x < std::min(x1 + w, Width); ++x) {
                    changed[static_cast<std::size_t>(y * Width + x)] = true;
                    // Pixel 40, 70 lies in column 1 of row 2, so it marks tile 2 * 5 + 1 = 11.
                    tileChanged[static_cast<std::size_t>((y / 32) * 5 + x / 32)] = true;
                }
            }
        }
        const std::vector<TRect> taken = parts.Take();
        for (const TRect& part : taken) {
            ASSERT_LT(part.Left, part.Right);
            ASSERT_LT(part.Top, part.Bottom);
            ASSERT_GE(part.Left, 0);
            ASSERT_GE(part.Top, 0);
            ASSERT_LE(part.Right, Width);
            ASSERT_LE(part.Bottom, Height);
        }
        // A single part covering the whole surface may include untouched tiles, so the tile check
        // below leaves it out.
        bool whole = taken.size() == 1 && taken[0] == (TRect{0, 0, Width, Height});
        for (int y = 0; y < Height; ++y) {
            for (int x = 0; x < Width; ++x) {
                int holding = 0;
                for (const TRect& part : taken) {
                    holding += Inside(x, y, part);
                }
                ASSERT_LE(holding, 1) << "parts overlap at " << x << "," << y;
                if (changed[static_cast<std::size_t>(y * Width + x)]) {
                    ASSERT_EQ(holding, 1) << "pixel " << x << "," << y << " missed";
                } else if (holding == 1 && !whole) {
                    // A part may hold unchanged pixels, but only in tiles where some other pixel
                    // changed.
                    ASSERT_TRUE(tileChanged[static_cast<std::size_t>((y / 32) * 5 + x / 32)])
                        << "a part reaches into a tile where nothing changed";
                }
            }
        }
        EXPECT_TRUE(parts.Take().empty()) << "taken once";
        EXPECT_TRUE(parts.Empty());
    }
}

TEST(ChangedParts, GivesTheWholeSurfaceAsOnePartAndJoinsAChangeAcrossTiles) {
    struct Case {
        const char* name;
        std::vector<TRect> added;
        std::vector<TRect> parts;
    };
    // The order of the parts counts as well. Two boxes in one tile grow into the box around both:
    // 3..10 by 4..12 and 8..9 by 2..20 give 3..10 by 2..20. A change over a column border comes
    // back in one piece, while one over a row border is split at y = 32.
    const Case cases[] = {
        {"nothing", {}, {}},
        {"an empty box", {TRect{5, 5, 5, 9}}, {}},
        {"within one tile", {TRect{3, 4, 10, 12}, TRect{8, 2, 9, 20}}, {TRect{3, 2, 10, 20}}},
        {"across a column of tiles", {TRect{20, 10, 50, 20}}, {TRect{20, 10, 50, 20}}},
        {"across a row of tiles", {TRect{20, 20, 30, 40}}, {TRect{20, 20, 30, 32}, TRect{20, 32, 30, 40}}},
        {"the whole surface swallows the rest",
         {TRect{3, 4, 10, 12}, TRect{0, 0, 100, 70}, TRect{50, 50, 60, 60}},
         {TRect{0, 0, 100, 70}}},
        {"far apart", {TRect{0, 0, 2, 2}, TRect{90, 40, 100, 50}},
         {TRect{0, 0, 2, 2}, TRect{90, 40, 100, 50}}},
    };
    for (const Case& c : cases) {
        // The row with the whole surface relies on this size.
        ChangedParts parts(100, 70);
        for (const TRect& box : c.added) {
            parts.Add(box);
        }
        EXPECT_EQ(parts.Take(), c.parts) << c.name;
    }
}

// A walk of cells, as the generator carves: the parts hold a small multiple of the pixels
// painted where the box around them holds most of the surface.
TEST(ChangedParts, AWalkAndAJumpCostFarLessThanTheirBox) {
    ChangedParts parts(1920, 1080);
    std::int64_t painted = 0;
    for (int i = 0; i < 8; ++i) {
        const TRect cell{100 + 17 * i, 100, 117 + 17 * i, 117};
        parts.Add(cell);
        // The cells are 17 wide and 17 apart, so no pixel is counted twice.
        painted += AreaOf(cell);
    }
    const TRect far{1800, 1000, 1817, 1017};  // the hunt starts again elsewhere
    parts.Add(far);
    painted += AreaOf(far);
    std::int64_t shown = 0;
    for (const TRect& part : parts.Take()) {
        shown += AreaOf(part);
    }
    const std::int64_t box = AreaOf(TRect{100, 100, 1817, 1017});
    // Nine cells of 17 * 17 are 2601 pixels, so at most 7803 may be shown. The box around them
    // holds 1717 * 917 = 1574489, of which the parts must stay under a hundredth.
    EXPECT_LE(shown, 3 * painted);
    EXPECT_LT(shown * 100, box);
}

}  // namespace
}  // namespace vg
