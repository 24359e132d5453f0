/*
 * Drives the maze engine through whole images: a test fills the settings record, calls
 * BeginImageSequence with a seed and BeginImage with a canvas and an area, then StepImage until
 * IsImageDone. The checks read the pixels of a RasterCanvas, the call log of a RecordingCanvas, or
 * the maze's own grids and counters. The fixture's helpers work out neighbours and a route from
 * the passage bits, so the engine's solver is measured against a second reading of the same maze.
 * Settings must be in the record before BeginImage, since a later change waits for the next image.
 */
#include <algorithm>
#include <climits>
#include <set>
#include <stdexcept>
#include <type_traits>
#include <vector>

#include "platform/RasterCanvas.h"
#include "tests/engine/EngineFixture.h"
#include "tests/engine/RecordingCanvas.h"
#include "tests/support/SpanningTree.h"

namespace vg::test {
namespace {

// A maze reads its record again at every image, so it must not be made from a
// temporary one that is gone by then.
static_assert(std::is_constructible_v<TMaze, const TSettings&>);
static_assert(std::is_constructible_v<TMaze, TSettings&>);
// A const reference parameter alone would also accept a temporary, so this line and the next hold
// only if the class turns rvalues away explicitly.
static_assert(!std::is_constructible_v<TMaze, TSettings>);
static_assert(!std::is_constructible_v<TMaze, TSettings&&>);

// Adds a run loop and an independent reading of the passage grid, whose cells are numbered from 1
// in both directions. The helpers read the maze as it stands at the call, so they make sense only
// after BeginImage.
class MazeTest : public EngineTest {
  protected:
    // Runs StepImage until the image is done; returns the number of steps.
    long RunToEnd(Canvas& canvas, long limit = 10'000'000) {
        // The limit turns a maze that never finishes into a failed check instead of a hanging
        // test. The count does not tell the two endings apart, so callers ask IsImageDone
        // afterwards.
        long steps = 0;
        while (!Maze().IsImageDone() && steps < limit) {
            Maze().StepImage(canvas);
            ++steps;
        }
        return steps;
    }

    // Widened before the multiplication, which then runs in 64 bits; 50000 x 50000 cells would
    // already overflow 32.
    std::int64_t Cells() { return static_cast<std::int64_t>(maze.CellsAcross) * maze.CellsDown; }

    // Checks that the passages form a spanning tree with a route to the last cell.
    void ExpectSpanningTree() {
        EXPECT_EQ(test::SpanningTreeFault(maze), "");
        EXPECT_EQ(Route(TCell{maze.CellsAcross, maze.CellsDown}).size() > 0, true);
    }

    // Follows the bits of the cell itself, in the order left, up, down, right. There is no range
    // check, so the grid must have no passage that leads out of it.
    std::vector<TCell> Neighbours(TCell c) {
        std::vector<TCell> n;
        const std::uint8_t p = maze.PassageGrid[c.X][c.Y];
        if (p & dirLeft)
            n.push_back({c.X - 1, c.Y});
        if (p & dirUp)
            n.push_back({c.X, c.Y - 1});
        if (p & dirDown)
            n.push_back({c.X, c.Y + 1});
        if (p & dirRight)
            n.push_back({c.X + 1, c.Y});
        return n;
    }

    // The one path from (1,1) to goal through open passages.
    std::vector<TCell> Route(TCell goal) {
        std::vector<TCell> path{{1, 1}};
        std::vector<TCell> parents{{0, 0}};
        // Depth-first with an explicit stack of (cell, came-from).
        struct Frame {
            // depth is the cell's index on the path from the start: 0 for (1,1), 1 for its
            // neighbours.
            TCell cell, from;
            std::size_t depth;
        };
        // (0,0) lies outside the grid, so it never equals a neighbour of the start cell and no
        // first move is skipped.
        std::vector<Frame> stack{{{1, 1}, {0, 0}, 0}};
        std::vector<TCell> current;
        while (!stack.empty()) {
            // Copied, because pop_back destroys the element that a reference would name.
            const Frame f = stack.back();
            stack.pop_back();
            // Cuts the path back to the parent of this cell, dropping a branch that led nowhere.
            // With five cells on the path and a frame of depth 2, the cells at 0 and 1 stay and
            // the new one goes to index 2.
            current.resize(f.depth);
            current.push_back(f.cell);
            if (f.cell == goal) {
                return current;
            }
            for (const TCell n : Neighbours(f.cell)) {
                // Leaving out the cell it came from is all that keeps the walk from turning round.
                // No visited cells are recorded, so the passages must hold no cycle.
                if (!(n == f.from)) {
                    stack.push_back({n, f.cell, f.depth + 1});
                }
            }
        }
        // Empty means that the goal cannot be reached. A route that is found holds at least the
        // start cell, even when that is the goal.
        return {};
    }
};

TEST_F(MazeTest, FinishedMazeIsASpanningTreeAndOnlyTheRouteIsInTheSolveColour) {
    struct Case {
        std::int32_t across, down, cell, wall;
    };
    const Case cases[] = {{1, 1, 3, 1},  {1, 7, 3, 1},   {7, 1, 3, 1},  {2, 2, 1, 1},
                          {12, 9, 3, 2}, {30, 20, 1, 1}, {9, 14, 4, 1}, {25, 25, 2, 3}};
    settings.LoesFarve = MakeColour(255, 255, 255);  // never in the rainbow
    for (const Case& k : cases) {
        for (std::uint32_t seed : {1u, 7u, 99u, 123456789u, 4294967295u}) {
            SCOPED_TRACE(testing::Message() << k.across << "x" << k.down << " seed " << seed);
            settings.FeltSizeVandret = k.cell;
            settings.FeltSizeLodret = k.cell;
            settings.VaegTykkelse = k.wall;
            // The five seeds give the values 1, 2, 4, 4 and 0.
            settings.Krumning = static_cast<std::int32_t>(seed % 5);
            // Each cell brings one wall, and one more closes the row: 12 cells of 3 with walls of
            // 2 take 12 * 5 + 2 = 62 pixels, and 9 rows take 47. BeginImage must work this back to
            // 12 and 9.
            const int width = k.across * (k.cell + k.wall) + k.wall;
            const int height = k.down * (k.cell + k.wall) + k.wall;
            // The three spare columns and rows stay 0 unless the engine paints outside the area it
            // was given.
            RasterCanvas canvas(width + 3, height + 3);
            Maze().BeginImageSequence(seed);
            Maze().BeginImage(canvas, width, height);
            ASSERT_EQ(maze.CellsAcross, k.across);
            ASSERT_EQ(maze.CellsDown, k.down);
            RunToEnd(canvas);
            ASSERT_TRUE(Maze().IsImageDone());
            ASSERT_EQ(maze.VisitedCount, Cells());
            ExpectSpanningTree();

            // Taken from the passage bits and not from the solver, so a wrong solver cannot
            // confirm itself.
            const std::vector<TCell> route = Route({k.across, k.down});
            ASSERT_FALSE(route.empty());
            std::set<std::pair<int, int>> onRoute;
            for (const TCell c : route) {
                onRoute.insert({c.X, c.Y});
            }
            const int px = k.cell + k.wall;
            for (std::int32_t x = 1; x <= k.across; ++x) {
                for (std::int32_t y = 1; y <= k.down; ++y) {
                    // First field pixel of the cell, past the wall on its left: with cell 3 and
                    // wall 2, cell 2 starts at 1 * 5 + 2 = 7.
                    const int ix = (x - 1) * px + k.wall;
                    const int iy = (y - 1) * px + k.wall;
                    // Checked both ways: a cell on the route must hold the solve colour, and a
                    // cell the solver backed out of must have lost it.
                    const bool want = onRoute.count({x, y}) > 0;
                    ASSERT_EQ(canvas.GetPixel(ix, iy) == settings.LoesFarve, want)
                        << "cell " << x << "," << y;
                    // The passage to the right and the one below.
                    if (maze.PassageGrid[x][y] & dirRight) {
                        // In a tree, two joined cells that are both on the route follow each other
                        // on it, so the opened wall between them must be coloured too. If either
                        // is off the route, the passage must not be.
                        const bool both = want && onRoute.count({x + 1, y});
                        // x * px is the first pixel of the wall after cell x: in the same example
                        // cell 1 fills pixels 2 to 4 and its right wall starts at 5.
                        ASSERT_EQ(canvas.GetPixel(x * px, iy) == settings.LoesFarve, both)
                            << "passage right of " << x << "," << y;
                    }
                    if (maze.PassageGrid[x][y] & dirDown) {
                        const bool both = want && onRoute.count({x, y + 1});
                        ASSERT_EQ(canvas.GetPixel(ix, y * px) == settings.LoesFarve, both)
                            << "passage below " << x << "," << y;
                    }
                }
            }
            // Nothing outside the maze's own pixels.
            for (int y = 0; y < height + 3; ++y) {
                for (int x = 0; x < width + 3; ++x) {
                    if (x >= width || y >= height) {
                        ASSERT_EQ(canvas.GetPixel(x, y), 0) << x << "," << y;
                    }
                }
            }
        }
    }
}

TEST_F(MazeTest, HuntStepsDrawNothingAndEveryCarveAddsOneCell) {
    // Solve steps leave VisitedCount alone but can draw, so with solving on they would be taken
    // for hunts and fail the check below.
    settings.LoesLabyrint = false;
    settings.FeltSizeVandret = 2;
    settings.FeltSizeLodret = 2;
    settings.VaegTykkelse = 1;
    Maze().BeginImageSequence(DefaultSeed);
    RecordingCanvas canvas;
    Maze().BeginImage(canvas, 40 * 3 + 1, 30 * 3 + 1);
    long carves = 0;
    long hunts = 0;
    while (!Maze().IsImageDone()) {
        const std::int32_t before = maze.VisitedCount;
        // Cleared before each step, so that the log holds what this step alone has drawn.
        canvas.Calls.clear();
        Maze().StepImage(canvas);
        if (maze.VisitedCount == before) {
            ++hunts;
            EXPECT_TRUE(canvas.Drawing().empty());
        } else {
            ++carves;
            EXPECT_EQ(maze.VisitedCount, before + 1);
        }
    }
    // BeginImage already counts the start cell, so 1200 cells take 1199 carves.
    EXPECT_EQ(carves, 40 * 30 - 1);
    // The walk has to get stuck at least once with this seed, or the check on hunt steps would
    // never have run.
    EXPECT_GT(hunts, 0);
}

TEST_F(MazeTest, SameSeedSamePixels) {
    // Each call paints a new canvas but uses the fixture's one maze again, so equal pictures also
    // show that BeginImageSequence carries nothing over from the run before.
    auto render = [this](std::uint32_t seed) {
        RasterCanvas canvas(200, 150);
        Maze().BeginImageSequence(seed);
        Maze().BeginImage(canvas, 200, 150);
        RunToEnd(canvas);
        return std::vector<std::uint8_t>(canvas.Data(), canvas.Data() + 200 * 150 * 3);
    };
    settings.TegnLabyrintBaggrund = true;
    const auto a = render(42);
    const auto b = render(42);
    const auto c = render(43);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

TEST_F(MazeTest, ImageCycleStates) {
    settings.FeltSizeVandret = 3;
    settings.FeltSizeLodret = 3;
    settings.VaegTykkelse = 1;
    RecordingCanvas canvas;

    // Before any image a step is treated as finished.
    Maze().StepImage(canvas);
    EXPECT_TRUE(Maze().IsImageDone());
    EXPECT_TRUE(canvas.Calls.empty());

    Maze().BeginImageSequence(DefaultSeed);
    EXPECT_TRUE(Maze().IsImageDone());
    // One past the last palette entry; the first cell drawn then takes entry 0, as the checks
    // after BeginImage show.
    EXPECT_EQ(maze.PaletteIndex, maze.PaletteCount);

    settings.TegnLabyrintBaggrund = true;
    // 25 by 21 pixels, which hold 6 x 5 cells of 3 with walls of 1.
    Maze().BeginImage(canvas, 6 * 4 + 1, 5 * 4 + 1);
    EXPECT_FALSE(Maze().IsImageDone());
    EXPECT_EQ(maze.VisitedCount, 1);
    EXPECT_EQ(maze.LastDirection, 0);
    EXPECT_FALSE(maze.GenerationDone);
    // Background (30 cells), then one cell in the foreground colours.
    const auto drawn = canvas.Drawing();
    ASSERT_EQ(drawn.size(), 31u);
    EXPECT_EQ(maze.PaletteIndex, 0);
    int recorded = 0;
    for (std::int32_t x = 1; x <= 6; ++x) {
        for (std::int32_t y = 1; y <= 5; ++y) {
            const bool start = x == maze.CurX && y == maze.CurY;
            // A cell holds -1 until it is drawn in a palette colour, and drawing the background
            // does not change that. The sum in recorded proves that the start cell lies within the
            // grid.
            EXPECT_EQ(maze.ColourIndexGrid[x][y], start ? 0 : -1);
            recorded += start;
        }
    }
    EXPECT_EQ(recorded, 1);
    // The brush is set right before the last drawing, so the start cell's colour stands one call
    // before the end of the log.
    EXPECT_EQ(canvas.Calls[canvas.Calls.size() - 2],
              "BrushColor " + std::to_string(maze.Palette[0]));

    // Generating until the last carve, which also begins the solve.
    while (!maze.GenerationDone) {
        // Clearing inside the loop leaves just the calls of the step that ended generation, which
        // the check on the solver's mark needs.
        canvas.Calls.clear();
        Maze().StepImage(canvas);
    }
    EXPECT_FALSE(maze.SolveDone);
    EXPECT_FALSE(Maze().IsImageDone());
    const auto last = canvas.Drawing();
    ASSERT_FALSE(last.empty());
    EXPECT_EQ(last.back(), "Rectangle 1 1 4 4");  // the solver's mark on (1, 1)

    RunToEnd(canvas);
    EXPECT_TRUE(Maze().IsImageDone());
    canvas.Calls.clear();
    // Stepping a finished image changes nothing, so a caller may go on stepping;
    // MazesAreIndependentObjects depends on this.
    Maze().StepImage(canvas);
    Maze().StepImage(canvas);
    EXPECT_TRUE(Maze().IsImageDone());
    EXPECT_TRUE(canvas.Calls.empty());

    // A second image starts at palette entry 0 again, and a second sequence with other sizes works.
    Maze().BeginImage(canvas, 50, 50);
    EXPECT_EQ(maze.ColourIndexGrid[maze.CurX][maze.CurY], 0);
    settings.FeltSizeVandret = 5;
    Maze().BeginImageSequence(DefaultSeed);
    Maze().BeginImage(canvas, 100, 30);
    // (100 - 1) / (5 + 1) = 16, rounded down; the 16 cells take 97 pixels and the last three
    // columns stay unused.
    EXPECT_EQ(maze.CellsAcross, 16);
    RunToEnd(canvas);
    EXPECT_TRUE(Maze().IsImageDone());
}

TEST_F(MazeTest, WithoutSolvingTheLastCarveFinishesTheImage) {
    settings.LoesLabyrint = false;
    settings.FeltSizeVandret = 3;
    settings.FeltSizeLodret = 3;
    settings.VaegTykkelse = 1;
    RecordingCanvas canvas;
    Maze().BeginImageSequence(DefaultSeed);
    Maze().BeginImage(canvas, 41, 41);
    while (!maze.GenerationDone) {
        // Generation and image end in the same step here: before it neither flag is set, after it
        // both are.
        EXPECT_FALSE(Maze().IsImageDone());
        Maze().StepImage(canvas);
    }
    EXPECT_TRUE(Maze().IsImageDone());
}

TEST_F(MazeTest, OneCellMaze) {
    settings.FeltSizeVandret = 3;
    settings.FeltSizeLodret = 3;
    settings.VaegTykkelse = 1;
    RecordingCanvas canvas;
    Maze().BeginImageSequence(DefaultSeed);
    // One cell with its walls takes 1 + 3 + 1 = 5 pixels each way. It counts as visited from the
    // start, so nothing is left to carve.
    Maze().BeginImage(canvas, 5, 5);
    ASSERT_EQ(Cells(), 1);
    canvas.Calls.clear();
    Maze().StepImage(canvas);  // ends generation without carving, begins the solve
    EXPECT_TRUE(maze.GenerationDone);
    // The field runs from 1, just past the wall, to 1 + 3 = 4, as Rectangle leaves out its right
    // and lower edge.
    EXPECT_EQ(canvas.Drawing(), (std::vector<std::string>{"Rectangle 1 1 4 4"}));
    EXPECT_FALSE(Maze().IsImageDone());
    canvas.Calls.clear();
    Maze().StepImage(canvas);  // stuck with no way at all: done
    EXPECT_TRUE(Maze().IsImageDone());
    EXPECT_EQ(canvas.Drawing(), (std::vector<std::string>{"Rectangle 1 1 4 4"}));
}

TEST_F(MazeTest, OneRowIsSolvedWalkingRight) {
    settings.FeltSizeVandret = 3;
    settings.FeltSizeLodret = 3;
    settings.VaegTykkelse = 1;
    RecordingCanvas canvas;
    Maze().BeginImageSequence(DefaultSeed);
    Maze().BeginImage(canvas, 9 * 4 + 1, 5);
    // Passes over the generation steps; the last of them also puts the solver on the first cell.
    while (!maze.GenerationDone) {
        Maze().StepImage(canvas);
    }
    int steps = 0;
    while (!Maze().IsImageDone()) {
        Maze().StepImage(canvas);
        ++steps;
        // A single row has no side branches, so each step goes right and none turns back.
        EXPECT_EQ(maze.LastDirection, dirRight);
        EXPECT_FALSE(maze.Retreating);
    }
    // Nine cells have eight passages between them, and the solver already stands on the first cell
    // when the count begins.
    EXPECT_EQ(steps, 8);
}

TEST_F(MazeTest, OutOfRangeSettingsFinishWithinTheArea) {
    struct Case {
        std::int32_t cellW, cellH, wall, krumning, step;
        int width, height;
    };
    // A cell of 15 with walls of 2 needs 2 + 15 + 2 = 19 pixels, so 18 holds none and 19 x 19
    // exactly one. Sizes are first brought into 1 to 100: the last case is drawn with cells of 100
    // x 1 and walls of 1, which gives 299 / 101 = 2 cells across and 199 / 2 = 99 down.
    const Case cases[] = {
        {15, 15, 2, 1000, 10, 300, 200}, {15, 15, 2, -7, -5, 300, 200},
        {15, 15, 2, 2, 0, 300, 200},     {0, 0, 2, 2, 10, 60, 40},
        {-5, -3, -2, 2, 10, 60, 40},     {4, 4, 0, 2, 10, 60, 40},
        {15, 15, 2, 2, 10, 18, 200},     {15, 15, 2, 2, 10, 19, 19},
        {15, 15, 2, 2, 10, 0, 0},        {15, 15, 2, 2, 10, -10, -20},
        {1, 1, 100, 2, 10, 150, 150},    {INT_MAX, INT_MAX, INT_MAX, 2, 10, 300, 200},
        {100000, 1, 0, 2, 10, 300, 200},
    };
    for (const bool background : {false, true}) {
        for (const Case& k : cases) {
            SCOPED_TRACE(testing::Message() << k.cellW << "," << k.cellH << "," << k.wall << " "
                                            << k.width << "x" << k.height);
            settings.FeltSizeVandret = k.cellW;
            settings.FeltSizeLodret = k.cellH;
            settings.VaegTykkelse = k.wall;
            settings.Krumning = k.krumning;
            settings.FarveStep = k.step;
            settings.TegnLabyrintBaggrund = background;
            RasterCanvas canvas(320, 220);
            Maze().BeginImageSequence(DefaultSeed);
            Maze().BeginImage(canvas, k.width, k.height);
            // The largest grid here comes from the sizes -5, -3 and -2, all drawn as 1: 59 / 2 =
            // 29 by 39 / 2 = 19, or 551 cells, far below a million steps.
            RunToEnd(canvas, 1'000'000);
            ASSERT_TRUE(Maze().IsImageDone());
            for (int y = 0; y < 220; ++y) {
                for (int x = 0; x < 320; ++x) {
                    // For an area of zero or negative size this takes in the whole canvas, so
                    // nothing at all may be painted.
                    if (x >= k.width || y >= k.height) {
                        ASSERT_EQ(canvas.GetPixel(x, y), 0) << x << "," << y;
                    }
                }
            }
        }
    }
}

TEST_F(MazeTest, EmptyImageDrawsNothingAndIsDoneAfterOneStep) {
    RecordingCanvas canvas;
    settings.TegnLabyrintBaggrund = true;
    Maze().BeginImageSequence(DefaultSeed);
    // 18 is too small for a cell in one direction, however much room the other has. INT_MIN is
    // where subtracting a wall thickness would overflow an int.
    for (auto [w, h] : {std::pair{18, 500}, std::pair{500, 18}, std::pair{0, 0},
                        std::pair{-100, 50}, std::pair{INT_MIN, INT_MIN}}) {
        canvas.Calls.clear();
        Maze().BeginImage(canvas, w, h);
        EXPECT_TRUE(canvas.Drawing().empty());
        Maze().StepImage(canvas);
        EXPECT_TRUE(Maze().IsImageDone());
        EXPECT_TRUE(canvas.Drawing().empty());
    }
}

// A value outside the dialog's range draws exactly the picture of the nearest value in
// range, and the caller's record keeps the value it holds.
TEST_F(MazeTest, OutOfRangeValuesDrawThePictureOfTheNearestValueInRange) {
    struct Case {
        // The one setting the case changes. The others keep their defaults in both records, so a
        // difference between the pictures can come from this field alone.
        std::int32_t TSettings::*field;
        std::int32_t hostile, inRange;
    };
    const Case cases[] = {
        {&TSettings::FeltSizeVandret, 0, 1},
        {&TSettings::FeltSizeVandret, -5, 1},
        {&TSettings::FeltSizeVandret, 250, 100},
        {&TSettings::FeltSizeLodret, INT_MIN, 1},
        {&TSettings::FeltSizeLodret, INT_MAX, 100},
        {&TSettings::VaegTykkelse, 0, 1},
        {&TSettings::VaegTykkelse, -3, 1},
        {&TSettings::VaegTykkelse, 500, 100},
        {&TSettings::FarveStep, 0, 1},
        {&TSettings::FarveStep, 21, 20},
        {&TSettings::FarveStep, INT_MIN, 1},
        {&TSettings::Krumning, -1, 0},
        {&TSettings::Krumning, 31, 30},
        {&TSettings::Krumning, 1000, 30},
    };
    const auto Picture = [](const TSettings& record) {
        TMaze drawn(record);
        RasterCanvas canvas(250, 230);
        drawn.BeginImageSequence(DefaultSeed, 32);
        // The record is read again for the second image, so the value must be brought into range
        // there as well and not just once.
        for (int image = 0; image < 2; ++image) {
            drawn.BeginImage(canvas, 250, 230);
            while (!drawn.IsImageDone())
                drawn.StepImage(canvas);
        }
        return std::vector<std::uint8_t>(canvas.Data(), canvas.Data() + 250 * 230 * 3);
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.hostile << " drawn as " << k.inRange);
        TSettings hostile;
        hostile.*(k.field) = k.hostile;
        TSettings inRange;
        inRange.*(k.field) = k.inRange;
        EXPECT_TRUE(Picture(hostile) == Picture(inRange));
        EXPECT_EQ(hostile.*(k.field), k.hostile);
    }
}

TEST_F(MazeTest, HugeGridIsRefusedWithAClearErrorAndLeavesAFinishedImage) {
    settings.FeltSizeVandret = 1;
    settings.FeltSizeLodret = 1;
    settings.VaegTykkelse = 0;
    settings.TegnLabyrintBaggrund = true;
    RecordingCanvas canvas;
    Maze().BeginImageSequence(DefaultSeed);
    // A wall of 0 counts as 1, so each side holds (INT_MAX - 1) / 2 = 1073741823 cells, about
    // 1.15e18 in all. BeginImage has to refuse that before it paints any background.
    EXPECT_THROW(Maze().BeginImage(canvas, INT_MAX, INT_MAX), std::length_error);
    EXPECT_TRUE(canvas.Drawing().empty());
    // The image must read as finished after the throw, or a loop that steps until done would go on
    // with a grid that was never set up.
    EXPECT_TRUE(Maze().IsImageDone());
    Maze().StepImage(canvas);
    EXPECT_TRUE(Maze().IsImageDone());
    Maze().BeginImage(canvas, 20, 20);  // and the engine goes on
    RunToEnd(canvas);
    EXPECT_TRUE(Maze().IsImageDone());
}

// Several mazes alive at once share nothing: stepping them in turn gives each the
// picture it draws alone, and a caller's record changed during an image reaches
// the maze only at its next image.
TEST_F(MazeTest, MazesAreIndependentObjects) {
    settings.FeltSizeVandret = 3;
    settings.FeltSizeLodret = 3;
    settings.VaegTykkelse = 1;
    auto alone = [this](std::uint32_t seed) {
        TMaze single(settings);
        RasterCanvas canvas(90, 70);
        single.BeginImageSequence(seed);
        single.BeginImage(canvas, 90, 70);
        while (!single.IsImageDone()) {
            single.StepImage(canvas);
        }
        return std::vector<std::uint8_t>(canvas.Data(), canvas.Data() + 90 * 70 * 3);
    };
    const auto expectedA = alone(5);
    const auto expectedB = alone(6);

    // Separate copies, since each maze goes on reading the record it was made from; changing
    // recordA must not reach b.
    TSettings recordA = settings;
    TSettings recordB = settings;
    TMaze a(recordA);
    TMaze b(recordB);
    RasterCanvas canvasA(90, 70);
    RasterCanvas canvasB(90, 70);
    a.BeginImageSequence(5);
    b.BeginImageSequence(6);
    a.BeginImage(canvasA, 90, 70);
    b.BeginImage(canvasB, 90, 70);
    recordA.FeltSizeVandret = 9;  // too late for this image
    // These colours differ from the expected picture's, so a maze that looked at its record while
    // stepping would show it in the pixels.
    recordA.ForgrundVaeg = 0x0000FF;
    recordA.LoesFarve = 0x00FF00;
    while (!a.IsImageDone() || !b.IsImageDone()) {
        // Both are stepped until the slower one is done; the extra steps of the finished one draw
        // nothing.
        a.StepImage(canvasA);
        b.StepImage(canvasB);
    }
    EXPECT_EQ(std::vector<std::uint8_t>(canvasA.Data(), canvasA.Data() + 90 * 70 * 3), expectedA);
    EXPECT_EQ(std::vector<std::uint8_t>(canvasB.Data(), canvasB.Data() + 90 * 70 * 3), expectedB);
    a.BeginImage(canvasA, 90, 70);
    EXPECT_EQ(a.CellWidth, 9);
}

// The spanning-tree check that the maze tests rely on finds each kind of fault.
TEST_F(MazeTest, TheSpanningTreeCheckFindsEachFault) {
    constexpr std::uint8_t L = dirLeft, U = dirUp, D = dirDown, R = dirRight;
    struct Case {
        const char* name;
        std::vector<std::uint8_t> cells;  // 3 x 2, row by row
        const char* fault;                // the start of the fault, "" for none
    };
    // Six cells need five passages. The tree has two along the top row and one down from each cell
    // there. The last case also has five, four round the left 2 x 2 block and one in the right
    // column, so counting cannot tell it from a tree and the unreached cells must.
    const Case cases[] = {
        {"a tree", {R | D, L | R | D, L | D, U, U, U}, ""},
        {"a passage closed on one side", {R | D, R | D, L | D, U, U, U},
         "a passage open on one side"},
        {"a passage out of the grid", {L | R | D, L | R | D, L | D, U, U, U}, "a passage out of"},
        {"unknown bits", {R | D | 0x10, L | R | D, L | D, U, U, U}, "unknown passage bits"},
        {"one passage too few", {R | D, L | D, D, U, U, U}, "4 passages between 6 cells"},
        {"a cycle and a part apart", {R | D, L | D, D, U | R, L | U, U},
         "2 cells not reached"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UseGrid(3, 3, 1, 3, 2);
        for (std::int32_t y = 1; y <= 2; ++y) {
            for (std::int32_t x = 1; x <= 3; ++x) {
                // The list is row by row from 0, the grid [x][y] from 1: x = 2, y = 2 takes
                // element 1 * 3 + 2 - 1 = 4.
                maze.PassageGrid[x][y] = c.cells[static_cast<std::size_t>((y - 1) * 3 + x - 1)];
            }
        }
        const std::string fault = SpanningTreeFault(maze);
        EXPECT_EQ(fault.substr(0, std::string(c.fault).size()), c.fault) << fault;
        // An empty expected start matches any message, so this line is what makes the first case
        // demand that no fault is found.
        EXPECT_EQ(fault.empty(), std::string(c.fault).empty()) << fault;
    }
}

}  // namespace
}  // namespace vg::test
