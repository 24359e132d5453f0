#include <vector>

#include "tests/engine/EngineFixture.h"

namespace vg::test {
namespace {

using PaletteTest = EngineTest;

TColor Grey(int v) {
    return MakeColour(static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v),
                      static_cast<std::uint8_t>(v));
}

TEST_F(PaletteTest, RampSizesAndEntries) {
    struct Entry {
        int index;
        TColor colour;
    };
    struct Case {
        bool colours;
        std::int32_t step;
        std::int32_t count;
        std::vector<Entry> entries;
    };
    const Case cases[] = {
        {true,
         1,
         1530,
         {{0, MakeColour(255, 0, 255)},
          {1, MakeColour(254, 0, 255)},
          {255, MakeColour(0, 0, 255)},
          {1529, MakeColour(255, 0, 254)}}},
        {true,
         10,
         156,
         {{0, MakeColour(255, 0, 255)},
          {1, MakeColour(245, 0, 255)},
          {25, MakeColour(5, 0, 255)},
          {26, MakeColour(0, 0, 255)},
          {27, MakeColour(0, 10, 255)},
          {155, MakeColour(255, 0, 250)}}},
        {true, 20, 78, {{0, MakeColour(255, 0, 255)}, {13, MakeColour(0, 0, 255)}}},
        {true,
         255,
         6,
         {{0, MakeColour(255, 0, 255)},
          {1, MakeColour(0, 0, 255)},
          {2, MakeColour(0, 255, 255)},
          {3, MakeColour(0, 255, 0)},
          {4, MakeColour(255, 255, 0)},
          {5, MakeColour(255, 0, 0)}}},
        {true, 2147483647, 6, {{5, MakeColour(255, 0, 0)}}},
        // A step below 1 (hand-edited file) counts as 1.
        {true, 0, 1530, {{1, MakeColour(254, 0, 255)}}},
        {true, -5, 1530, {{1, MakeColour(254, 0, 255)}}},
        {false, 1, 409, {{0, Grey(255)}, {204, Grey(51)}, {205, Grey(51)}, {408, Grey(254)}}},
        {false,
         10,
         41,
         {{0, Grey(255)},
          {1, Grey(245)},
          {19, Grey(65)},
          {20, Grey(55)},
          {21, Grey(55)},
          {22, Grey(65)},
          {40, Grey(245)}}},
        {false, 20, 21, {{0, Grey(255)}, {10, Grey(55)}, {11, Grey(55)}}},
        {false, 205, 1, {{0, Grey(255)}}},
        {false, 255, 1, {{0, Grey(255)}}},
        {false, 0, 409, {{1, Grey(254)}}},
        {false, -5, 409, {{1, Grey(254)}}},
    };
    for (const Case& k : cases) {
        settings.VisFarverNotGraa = k.colours;
        settings.FarveStep = k.step;
        Maze().SelectPalette(DisplayBitsPerPixel());
        EXPECT_EQ(maze.PaletteCount, k.count) << k.colours << " step " << k.step;
        for (const Entry& e : k.entries) {
            EXPECT_EQ(maze.Palette[static_cast<std::size_t>(e.index)], e.colour)
                << k.colours << " step " << k.step << " entry " << e.index;
        }
    }
}

TEST_F(PaletteTest, DisplayDepthChoosesTheBuilder) {
    struct Case {
        std::int32_t depth;
        bool colours;
        std::int32_t count;
    };
    const Case cases[] = {
        {32, true, 156}, {24, true, 156}, {16, true, 156}, {15, true, 15}, {8, true, 15},
        {4, true, 15},   {1, true, 15},   {0, true, 15},   {-1, true, 15}, {32, false, 41},
        {16, false, 41}, {15, false, 4},  {8, false, 4},   {0, false, 4},
    };
    static std::int32_t depth = 0;
    SetDisplayDepthQuery([] { return depth; });
    for (const Case& k : cases) {
        depth = k.depth;
        settings.VisFarverNotGraa = k.colours;
        EXPECT_EQ(DisplayBitsPerPixel(), k.depth);
        Maze().SelectPalette(DisplayBitsPerPixel());
        EXPECT_EQ(maze.PaletteCount, k.count) << "depth " << k.depth;
    }
    SetDisplayDepthQuery(nullptr);
    EXPECT_EQ(DisplayBitsPerPixel(), 32);
}

TEST_F(PaletteTest, FixedTables) {
    Maze().BuildFixedColourPalette();
    ASSERT_EQ(maze.PaletteCount, 15);
    const TColor colours[] = {0x00FF00FF, 0x00FF0000, 0x00FFFF00, 0x0000FF00, 0x0000FFFF,
                              0x000000FF, 0x00800080, 0x00800000, 0x00808000, 0x00008000,
                              0x00008080, 0x00000080, 0x00808080, 0x00C0C0C0, 0x00FFFFFF};
    for (int i = 0; i < 15; ++i) {
        EXPECT_EQ(maze.Palette[static_cast<std::size_t>(i)], colours[i]) << i;
    }
    Maze().BuildFixedGreyPalette();
    ASSERT_EQ(maze.PaletteCount, 4);
    EXPECT_EQ(maze.Palette[0], 0x00808080);
    EXPECT_EQ(maze.Palette[1], 0x00C0C0C0);
    EXPECT_EQ(maze.Palette[2], 0x00FFFFFF);
    EXPECT_EQ(maze.Palette[3], 0x00C0C0C0);
}

TEST_F(PaletteTest, NextPaletteColourCyclesFromEntryZero) {
    Maze().BuildFixedGreyPalette();
    maze.PaletteIndex = maze.PaletteCount;
    const TColor expected[] = {0x808080, 0xC0C0C0, 0xFFFFFF, 0xC0C0C0, 0x808080, 0xC0C0C0};
    for (TColor e : expected) {
        EXPECT_EQ(Maze().NextPaletteColour(), e);
    }
    EXPECT_EQ(maze.PaletteIndex, 1);

    settings.VisFarverNotGraa = false;
    settings.FarveStep = 205;
    Maze().SelectPalette(DisplayBitsPerPixel());  // white alone
    maze.PaletteIndex = maze.PaletteCount;
    EXPECT_EQ(Maze().NextPaletteColour(), Grey(255));
    EXPECT_EQ(Maze().NextPaletteColour(), Grey(255));
    EXPECT_EQ(maze.PaletteIndex, 0);

    settings.MultiFarver = false;
    settings.ForgrundFelt = 0x123456;
    EXPECT_EQ(Maze().NextPaletteColour(), 0x123456);
    EXPECT_EQ(maze.PaletteIndex, 0);
}

TEST_F(PaletteTest, ColourIndexAtFallsBackToTheCurrentIndex) {
    UseGrid(3, 3, 1, 4, 4);
    maze.PaletteIndex = 9;
    EXPECT_EQ(Maze().ColourIndexAt(2, 2), 9);
    maze.ColourIndexGrid[2][2] = 3;
    EXPECT_EQ(Maze().ColourIndexAt(2, 2), 3);
    maze.ColourIndexGrid[2][2] = 0;
    EXPECT_EQ(Maze().ColourIndexAt(2, 2), 0);
    EXPECT_EQ(Maze().ColourIndexAt(0, 2), 9);  // outside the grid: no read
    EXPECT_EQ(Maze().ColourIndexAt(5, 5), 9);
}

}  // namespace
}  // namespace vg::test
