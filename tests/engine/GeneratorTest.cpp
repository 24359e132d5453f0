#include <algorithm>
#include <vector>

#include "tests/engine/EngineFixture.h"
#include "tests/engine/RecordingCanvas.h"

namespace vg::test {
namespace {

using GeneratorTest = EngineTest;

std::vector<TCell> ListedCells(const TMaze& maze) {
    return {maze.Candidates.begin(), maze.Candidates.begin() + maze.CandidateCount};
}

TEST_F(GeneratorTest, CandidatesInOrderLeftUpDownRightWithStraightOnCopies) {
    UseGrid(3, 3, 1, 5, 5);
    struct Case {
        std::int32_t krumning;
        std::int32_t last;
        std::vector<TCell> expected;
    };
    const TCell l{2, 3}, u{3, 2}, d{3, 4}, r{4, 3};
    const Case cases[] = {
        {0, dirRight, {l, u, d, r}},       {2, 0, {l, u, d, r}},  // no last direction: no copies
        {2, dirRight, {l, u, d, r, r, r}}, {2, dirUp, {l, u, u, u, d, r}},
        {-1, dirUp, {l, u, d, r}},  // negative: no copies
    };
    for (const Case& k : cases) {
        settings.Krumning = k.krumning;
        maze.CandidateCount = Maze().ListGenerationCandidates(3, 3, k.last);
        EXPECT_EQ(ListedCells(maze), k.expected) << "Krumning " << k.krumning << " last " << k.last;
    }
}

TEST_F(GeneratorTest, CandidatesSkipCarvedCellsAndTheEdge) {
    UseGrid(3, 3, 1, 5, 5);
    maze.PassageGrid[2][1] = dirDown;
    EXPECT_EQ(Maze().ListGenerationCandidates(1, 1, 0), 1);
    EXPECT_EQ(maze.Candidates[0], (TCell{1, 2}));
    EXPECT_EQ(Maze().ListGenerationCandidates(5, 5, 0), 2);
}

TEST_F(GeneratorTest, KrumningIsHeldToTheListCapacity) {
    UseGrid(3, 3, 1, 5, 5);
    maze.PassageGrid[2][3] = dirRight;  // the walk came from the left
    struct Case {
        std::int32_t krumning;
        std::int32_t count;
        std::int32_t straight;
    };
    const Case cases[] = {
        {30, 33, 31}, {33, 36, 34}, {34, 36, 34}, {1000, 36, 34}, {2147483647, 36, 34}};
    for (const Case& k : cases) {
        settings.Krumning = k.krumning;
        const std::int32_t n = Maze().ListGenerationCandidates(3, 3, dirRight);
        EXPECT_EQ(n, k.count) << k.krumning;
        maze.CandidateCount = n;
        const auto cells = ListedCells(maze);
        EXPECT_EQ(std::count(cells.begin(), cells.end(), TCell{4, 3}), k.straight);
    }
    // Even a listing the generator never makes (four free neighbours and a
    // last direction) stays within the list.
    maze.PassageGrid[2][3] = 0;
    settings.Krumning = 1000;
    EXPECT_EQ(Maze().ListGenerationCandidates(3, 3, dirRight), CandidateCapacity);
}

TEST_F(GeneratorTest, HuntScanOrderOfTheFourByThreeExample) {
    UseGrid(3, 3, 1, 4, 3);
    const std::vector<TCell> expected = {{3, 2}, {4, 2}, {1, 3}, {2, 3}, {3, 3}, {4, 3},
                                         {1, 1}, {2, 1}, {3, 1}, {4, 1}, {1, 2}, {2, 2}};
    std::int32_t x = 3;
    std::int32_t y = 2;
    std::vector<TCell> seen;
    do {
        seen.push_back({x, y});
        Maze().AdvanceHuntCursor(x, y, 1, 1);
    } while (!(x == 3 && y == 2) && seen.size() < 20);
    EXPECT_EQ(seen, expected);
}

TEST_F(GeneratorTest, HuntScansEveryCellOnceInEachDirectionPair) {
    struct Case {
        std::int32_t across, down;
    };
    for (const Case& k : {Case{4, 3}, Case{1, 5}, Case{5, 1}, Case{1, 1}}) {
        UseGrid(3, 3, 1, k.across, k.down);
        for (std::int32_t dx : {-1, 1}) {
            for (std::int32_t dy : {-1, 1}) {
                std::int32_t x = k.across;
                std::int32_t y = 1;
                std::vector<TCell> seen;
                do {
                    seen.push_back({x, y});
                    Maze().AdvanceHuntCursor(x, y, dx, dy);
                } while (!(x == k.across && y == 1) && seen.size() < 100);
                std::sort(seen.begin(), seen.end(),
                          [](TCell a, TCell b) { return a.X != b.X ? a.X < b.X : a.Y < b.Y; });
                EXPECT_EQ(seen.size(), static_cast<std::size_t>(k.across * k.down));
                EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end());
            }
        }
    }
}

// The hunt draws x, y, dx, dy in that order and resumes at the first carved
// cell with an uncarved neighbour along its scan.
TEST_F(GeneratorTest, HuntFindsTheFirstQualifyingCellInScanOrder) {
    for (TCell uncarved : {TCell{1, 1}, TCell{2, 2}, TCell{4, 3}, TCell{3, 1}}) {
        for (std::uint32_t seed = 1; seed <= 40; ++seed) {
            UseGrid(3, 3, 1, 4, 3);
            // Every cell carved (some bit set) except one, so only its neighbours qualify.
            for (std::int32_t x = 1; x <= 4; ++x) {
                for (std::int32_t y = 1; y <= 3; ++y) {
                    maze.PassageGrid[x][y] = (x == uncarved.X && y == uncarved.Y) ? 0 : dirUp;
                }
            }
            // Stand on a cell with no free neighbour so the step hunts.
            const TCell stuck = uncarved == TCell{4, 3} ? TCell{1, 1} : TCell{4, 3};
            maze.CurX = stuck.X;
            maze.CurY = stuck.Y;
            if (std::abs(stuck.X - uncarved.X) + std::abs(stuck.Y - uncarved.Y) == 1) {
                continue;
            }
            maze.VisitedCount = 1;
            maze.GenerationDone = false;

            TRandom draws(seed);
            std::int32_t x = draws.Next(4) + 1;
            std::int32_t y = draws.Next(3) + 1;
            const std::int32_t dx = draws.Next(2) == 1 ? 1 : -1;
            const std::int32_t dy = draws.Next(2) == 1 ? 1 : -1;
            const std::uint32_t after = draws.State();
            TCell found{0, 0};
            for (int n = 0; n < 12; ++n) {
                if (std::abs(x - uncarved.X) + std::abs(y - uncarved.Y) == 1) {
                    found = {x, y};
                    break;
                }
                Maze().AdvanceHuntCursor(x, y, dx, dy);
            }

            maze.Generator.SetState(seed);
            RecordingCanvas c;
            Maze().GenerateStep(c);
            EXPECT_EQ((TCell{maze.CurX, maze.CurY}), found) << "seed " << seed;
            EXPECT_EQ(maze.Generator.State(), after);
            EXPECT_EQ(maze.LastDirection, 0);
            EXPECT_EQ(maze.CandidateCount, 1);
            EXPECT_TRUE(c.Calls.empty()) << "a hunt draws nothing";
            EXPECT_FALSE(maze.GenerationDone);
        }
    }
}

TEST_F(GeneratorTest, AfterAHuntColoursContinueFromTheFoundCell) {
    for (bool continuous : {true, false}) {
        settings.SammenhaengendeFarver = continuous;
        Maze().BuildFixedColourPalette();
        UseGrid(3, 3, 1, 3, 1);
        // (2,1) was carved from (1,1) and the walk came back to the dead end (1,1).
        maze.PassageGrid[1][1] = dirRight;
        maze.PassageGrid[2][1] = dirLeft;
        maze.ColourIndexGrid[1][1] = 5;
        maze.ColourIndexGrid[2][1] = 11;
        maze.PaletteIndex = 5;
        maze.CurX = 1;
        maze.CurY = 1;
        maze.LastDirection = dirLeft;
        maze.VisitedCount = 2;
        maze.GenerationDone = false;
        RecordingCanvas c;
        Maze().GenerateStep(c);  // hunts: only (2,1) has an uncarved neighbour
        EXPECT_EQ((TCell{maze.CurX, maze.CurY}), (TCell{2, 1}));
        EXPECT_EQ(maze.PaletteIndex, continuous ? 11 : 5);
        Maze().GenerateStep(c);  // carves (3,1)
        EXPECT_EQ(maze.ColourIndexGrid[3][1], continuous ? 12 : 6);
        EXPECT_TRUE(maze.GenerationDone);
    }
}

TEST_F(GeneratorTest, CarveSetsOppositeBitsAndDrawsCellThenPassage) {
    settings.MultiFarver = false;
    settings.ForgrundFelt = 77;
    settings.ForgrundVaeg = 88;
    UseGrid(1, 1, 1, 2, 1);
    maze.CurX = 1;
    maze.CurY = 1;
    maze.VisitedCount = 1;
    maze.GenerationDone = false;
    RecordingCanvas c;
    Maze().GenerateStep(c);
    EXPECT_EQ(maze.PassageGrid[1][1], dirRight);
    EXPECT_EQ(maze.PassageGrid[2][1], dirLeft);
    EXPECT_EQ(maze.LastDirection, dirRight);
    EXPECT_EQ(maze.VisitedCount, 2);
    EXPECT_TRUE(maze.GenerationDone);
    EXPECT_EQ(c.Drawing(), (std::vector<std::string>{"Rectangle 2 0 5 3", "LineTo 2 2"}));
}

}  // namespace
}  // namespace vg::test
