#include <climits>
#include <string>
#include <vector>

#include "platform/RasterCanvas.h"
#include "tests/engine/EngineFixture.h"
#include "tests/engine/RecordingCanvas.h"

namespace vg::test {
namespace {

using Calls = std::vector<std::string>;

constexpr TColor Wall = MakeColour(0, 200, 0);
constexpr TColor Field = MakeColour(0, 0, 200);
constexpr TColor Black = 0;

std::string Colour(TColor c) {
    return std::to_string(c);
}

// The colours a rectangle is drawn with; nothing else of pen or brush is set.
Calls SetUpCalls(TColor pen, TColor brush) {
    return {"PenColor " + Colour(pen), "BrushColor " + Colour(brush)};
}

Calls Concat(std::initializer_list<Calls> parts) {
    Calls all;
    for (const Calls& p : parts) {
        all.insert(all.end(), p.begin(), p.end());
    }
    return all;
}

using GridTest = EngineTest;

TEST_F(GridTest, ComputeGrid) {
    struct Case {
        std::int32_t width, height, cellW, cellH, wall;
        std::int32_t across, down;
    };
    const Case cases[] = {
        {1024, 768, 15, 15, 2, 60, 45},
        {60 * 17 + 2, 45 * 17 + 2, 15, 15, 2, 60, 45},  // exactly the maze
        {60 * 17 + 1, 45 * 17 + 1, 15, 15, 2, 59, 44},  // one pixel less
        {1920, 1080, 1, 1, 1, 959, 539},
        {10, 10, 3, 4, 0, 3, 2},     // no walls
        {10, 10, 0, -7, 1, 4, 4},    // sizes below 1 count as 1
        {10, 10, 1, 1, -3, 10, 10},  // a negative wall counts as 0
        {2, 100, 1, 1, 2, 0, 32},    // narrower than one cell
        {0, 0, 15, 15, 2, 0, 0},
        {-50, -1, 15, 15, 2, 0, 0},                    // negative area
        {1024, 768, INT_MAX, INT_MAX, INT_MAX, 0, 0},  // no overflow
        {INT_MAX, INT_MAX, 1, 1, 0, INT_MAX, INT_MAX},
    };
    for (const Case& k : cases) {
        settings.FeltSizeVandret = k.cellW;
        settings.FeltSizeLodret = k.cellH;
        settings.VaegTykkelse = k.wall;
        maze.AreaWidth = k.width;
        maze.AreaHeight = k.height;
        Maze().ComputeGrid();
        EXPECT_EQ(maze.CellsAcross, k.across) << k.width << "x" << k.height << " " << k.cellW;
        EXPECT_EQ(maze.CellsDown, k.down) << k.width << "x" << k.height << " " << k.cellH;
    }
}

TEST_F(GridTest, DirectionBetween) {
    struct Case {
        std::int32_t x1, y1, x2, y2, expected;
    };
    const Case cases[] = {
        {3, 5, 4, 5, dirRight}, {3, 5, 2, 5, dirLeft}, {3, 5, 3, 6, dirDown},
        {3, 5, 3, 4, dirUp},    {3, 5, 3, 5, 0},       {3, 5, 4, 1, dirRight},  // horizontal wins
    };
    for (const Case& k : cases) {
        EXPECT_EQ(DirectionBetween(k.x1, k.y1, k.x2, k.y2), k.expected);
    }
}

TEST_F(GridTest, DrawCellSetsItsColoursThenPaintsOneRectanglePerWallPixel) {
    UseGrid(15, 15, 2, 4, 4);
    maze.PaletteIndex = 7;
    RecordingCanvas c;
    Maze().DrawCell(c, 1, 1, Wall, Field);
    Maze().DrawCell(c, 2, 1, Wall, Field);
    EXPECT_EQ(c.Calls, Concat({SetUpCalls(Wall, Field),
                               {"Rectangle 0 0 19 19", "Rectangle 1 1 18 18"},
                               SetUpCalls(Wall, Field),
                               {"Rectangle 17 0 36 19", "Rectangle 18 1 35 18"}}));
    EXPECT_EQ(maze.ColourIndexGrid[1][1], 7);
    EXPECT_EQ(maze.ColourIndexGrid[2][1], 7);
    EXPECT_EQ(maze.ColourIndexGrid[3][1], -1);
}

TEST_F(GridTest, DrawCellOfTinyCellsAndWithoutWalls) {
    UseGrid(1, 1, 1, 5, 5);
    RecordingCanvas c;
    Maze().DrawCell(c, 3, 2, Wall, Field);
    EXPECT_EQ(c.Drawing(), (Calls{"Rectangle 4 2 7 5"}));

    RasterCanvas r(12, 12);
    Maze().DrawCell(r, 3, 2, Wall, Field);
    EXPECT_EQ(r.GetPixel(5, 3), Field);
    EXPECT_EQ(r.GetPixel(4, 2), Wall);
    EXPECT_EQ(r.GetPixel(6, 4), Wall);
    EXPECT_EQ(r.GetPixel(7, 5), Black);

    UseGrid(3, 3, 0, 5, 5);
    maze.PaletteIndex = 4;
    RecordingCanvas none;
    Maze().DrawCell(none, 2, 2, Wall, Field);
    EXPECT_TRUE(none.Drawing().empty());
    EXPECT_EQ(maze.ColourIndexGrid[2][2], 4);  // recorded all the same
}

TEST_F(GridTest, DrawCellPixelsOfTheWorkedExample) {
    UseGrid(15, 15, 2, 3, 3);
    RasterCanvas r(40, 40);
    Maze().DrawCell(r, 1, 1, Wall, Field);
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 40; ++x) {
            const TColor want = (x > 18 || y > 18)                         ? Black
                                : (x >= 2 && x <= 16 && y >= 2 && y <= 16) ? Field
                                                                           : Wall;
            ASSERT_EQ(r.GetPixel(x, y), want) << x << "," << y;
        }
    }
}

TEST_F(GridTest, DrawPassageLines) {
    UseGrid(15, 15, 2, 3, 3);
    const TColor p = MakeColour(9, 9, 9);
    struct Case {
        std::int32_t x1, y1, x2, y2;
        Calls lines;
    };
    const Calls vertical = {"MoveTo 17 2", "LineTo 17 17", "MoveTo 18 2", "LineTo 18 17"};
    const Calls horizontal = {"MoveTo 2 17", "LineTo 17 17", "MoveTo 2 18", "LineTo 17 18"};
    const Case cases[] = {
        {1, 1, 2, 1, vertical},   {2, 1, 1, 1, vertical}, {1, 1, 1, 2, horizontal},
        {1, 2, 1, 1, horizontal}, {2, 2, 2, 2, {}},
    };
    for (const Case& k : cases) {
        RecordingCanvas c;
        Maze().DrawPassage(c, k.x1, k.y1, k.x2, k.y2, p);
        // Lines need only the pen.
        EXPECT_EQ(c.Calls, k.lines.empty() ? Calls{} : Concat({{"PenColor " + Colour(p)}, k.lines}))
            << k.x1 << "," << k.y1 << " -> " << k.x2 << "," << k.y2;
    }
    UseGrid(15, 15, 0, 3, 3);
    RecordingCanvas c;
    Maze().DrawPassage(c, 1, 1, 2, 1, p);
    EXPECT_TRUE(c.Drawing().empty());
}

TEST_F(GridTest, DrawPassageOpensTheWallButKeepsTheCornerPosts) {
    UseGrid(15, 15, 2, 3, 3);
    const TColor p = MakeColour(9, 9, 9);
    RasterCanvas a(60, 60);
    RasterCanvas b(60, 60);
    for (RasterCanvas* r : {&a, &b}) {
        Maze().DrawCell(*r, 1, 1, Wall, Field);
        Maze().DrawCell(*r, 2, 1, Wall, Field);
    }
    Maze().DrawPassage(a, 1, 1, 2, 1, p);
    Maze().DrawPassage(b, 2, 1, 1, 1, p);
    for (int y = 0; y < 19; ++y) {
        for (int x = 17; x <= 18; ++x) {
            ASSERT_EQ(a.GetPixel(x, y), (y >= 2 && y <= 16) ? p : Wall) << x << "," << y;
        }
    }
    EXPECT_EQ(std::vector<std::uint8_t>(a.Data(), a.Data() + 60 * 60 * 3),
              std::vector<std::uint8_t>(b.Data(), b.Data() + 60 * 60 * 3));
}

TEST_F(GridTest, DrawSolveCell) {
    const TColor s = MakeColour(250, 250, 250);
    UseGrid(15, 15, 2, 3, 3);
    RecordingCanvas c;
    Maze().DrawSolveCell(c, 2, 1, s);
    EXPECT_EQ(c.Calls, Concat({SetUpCalls(s, s), {"Rectangle 19 2 34 17"}}));

    UseGrid(1, 1, 1, 5, 5);
    RecordingCanvas tiny;
    Maze().DrawSolveCell(tiny, 3, 2, s);
    EXPECT_EQ(tiny.Drawing(), (Calls{"SetPixel 5 3 " + Colour(s)}));

    // One pixel wide but four high: a Rectangle that must paint the whole column.
    UseGrid(1, 4, 1, 5, 5);
    RasterCanvas r(20, 30);
    Maze().DrawSolveCell(r, 2, 2, s);
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 20; ++x) {
            const bool inside = x == 3 && y >= 6 && y <= 9;
            ASSERT_EQ(r.GetPixel(x, y), inside ? s : Black) << x << "," << y;
        }
    }

    // Without walls the interior is still filled.
    UseGrid(3, 3, 0, 5, 5);
    RecordingCanvas noWall;
    Maze().DrawSolveCell(noWall, 2, 2, s);
    EXPECT_EQ(noWall.Drawing(), (Calls{"Rectangle 3 3 6 6"}));
}

TEST_F(GridTest, DrawBackgroundGridNeedsOnlyTheGeometry) {
    settings.FeltSizeVandret = 15;
    settings.FeltSizeLodret = 15;
    settings.VaegTykkelse = 2;
    maze.AreaWidth = 2 * 17 + 2;
    maze.AreaHeight = 2 * 17 + 2;
    Maze().ComputeGrid();  // no grids allocated
    RecordingCanvas c;
    Maze().DrawBackgroundGrid(c);
    const TColor v = settings.BaggrundVaeg;
    const TColor f = settings.BaggrundFelt;
    EXPECT_EQ(c.Calls, Concat({SetUpCalls(v, f),
                               {"Rectangle 0 0 19 19", "Rectangle 1 1 18 18"},
                               SetUpCalls(v, f),
                               {"Rectangle 17 0 36 19", "Rectangle 18 1 35 18"},
                               SetUpCalls(v, f),
                               {"Rectangle 0 17 19 36", "Rectangle 1 18 18 35"},
                               SetUpCalls(v, f),
                               {"Rectangle 17 17 36 36", "Rectangle 18 18 35 35"}}));
    EXPECT_EQ(maze.ColourIndexGrid.Across(), 0);
}

}  // namespace
}  // namespace vg::test
