// The hunt finds its cell through the passage grid's open set; here it is
// checked against the plain scan over every cell, and the set against a
// straightforward one.
#include <algorithm>
#include <set>
#include <vector>

#include "engine/SearchBits.h"
#include "platform/RasterCanvas.h"
#include "tests/engine/EngineFixture.h"

namespace vg::test {
namespace {

TEST(SearchBitsTest, NextAndPreviousMatchAnOrderedSet) {
    // One level, several, and sizes either side of a word and of a second level.
    for (std::int64_t size : {0, 1, 63, 64, 65, 200, 4096, 4097, 262145}) {
        TSearchBits bits;
        bits.Reset(size);
        std::set<std::int64_t> reference;
        TRandom draws(static_cast<std::uint32_t>(size) + 1);
        const std::int32_t changes = size < 5000 ? 3 * static_cast<std::int32_t>(size) + 3 : 3000;
        for (std::int32_t n = 0; n < changes && size > 0; ++n) {
            // Mostly sparse, so that searches cross empty words and levels.
            const std::int64_t p = draws.Next(static_cast<std::int32_t>(size));
            if (draws.Next(3) == 0) {
                bits.Insert(p);
                reference.insert(p);
            } else {
                bits.Erase(p);
                reference.erase(p);
            }
            // A full sweep now and then (after every change while the set is tiny).
            if (n % (changes / 40 + 1) != 0) {
                continue;
            }
            const std::int64_t step = size > 5000 ? 97 : 1;
            for (std::int64_t q = -1; q <= size; q += step) {
                const auto next = reference.lower_bound(q);
                ASSERT_EQ(bits.NextFrom(q), next == reference.end() ? TSearchBits::None : *next)
                    << "size " << size << " from " << q;
                const auto after = reference.upper_bound(q);
                ASSERT_EQ(bits.PreviousFrom(q),
                          after == reference.begin() ? TSearchBits::None : *std::prev(after))
                    << "size " << size << " from " << q;
                if (q >= 0 && q < size) {
                    ASSERT_EQ(bits.Contains(q), reference.count(q) == 1);
                }
            }
        }
    }
}

// What a hunt leaves behind that anyone can observe.
struct HuntOutcome {
    TCell current;
    std::int32_t candidateCount = 0;
    std::vector<TCell> candidates;
    std::int32_t paletteIndex = 0;
    std::int32_t lastDirection = 0;
    bool generationDone = false;
    std::uint32_t generatorState = 0;
    friend bool operator==(const HuntOutcome&, const HuntOutcome&) = default;
};

HuntOutcome OutcomeOf(const TMaze& maze) {
    return HuntOutcome{TCell{maze.CurX, maze.CurY},
                       maze.CandidateCount,
                       {maze.Candidates.begin(), maze.Candidates.begin() + maze.CandidateCount},
                       maze.PaletteIndex,
                       maze.LastDirection,
                       maze.GenerationDone,
                       maze.Generator.State()};
}

void PrintTo(const HuntOutcome& o, std::ostream* os) {
    *os << "at (" << o.current.X << ", " << o.current.Y << ") count " << o.candidateCount
        << " palette " << o.paletteIndex << " done " << o.generationDone;
}

bool Carved(const TMaze& maze, std::int32_t x, std::int32_t y) {
    return maze.PassageGrid.Contains(x, y) && maze.PassageGrid[x][y] != 0;
}

// The hunt as a scan over every cell: from a random cell in a random pair of
// directions, the first carved cell with an uncarved neighbour.
void ReferenceHunt(TMaze& maze) {
    maze.LastDirection = 0;
    maze.CandidateCount = 0;
    maze.CurX = maze.Random(maze.CellsAcross) + 1;
    maze.CurY = maze.Random(maze.CellsDown) + 1;
    const TCell first{maze.CurX, maze.CurY};
    const std::int32_t dx = maze.Random(2) == 1 ? 1 : -1;
    const std::int32_t dy = maze.Random(2) == 1 ? 1 : -1;
    do {
        const std::int32_t x = maze.CurX;
        const std::int32_t y = maze.CurY;
        const bool open = Carved(maze, x, y) && ((x > 1 && !Carved(maze, x - 1, y)) ||
                                                 (y > 1 && !Carved(maze, x, y - 1)) ||
                                                 (y < maze.CellsDown && !Carved(maze, x, y + 1)) ||
                                                 (x < maze.CellsAcross && !Carved(maze, x + 1, y)));
        if (open) {
            maze.CandidateCount = maze.ListGenerationCandidates(x, y, 0);
        }
        if (maze.CandidateCount == 0) {
            maze.AdvanceHuntCursor(maze.CurX, maze.CurY, dx, dy);
        }
    } while (maze.CandidateCount == 0 && !(TCell{maze.CurX, maze.CurY} == first));
    if (maze.CandidateCount == 0) {
        maze.GenerationDone = true;
    } else if (maze.Settings.SammenhaengendeFarver) {
        maze.PaletteIndex = maze.ColourIndexAt(maze.CurX, maze.CurY);
    }
}

class HuntTest : public EngineTest {
  protected:
    // Every hunt from this state, for many seeds, against the reference scan.
    void ExpectHuntsMatchTheScan(const std::string& state) {
        for (std::uint32_t seed = 0; seed < 24; ++seed) {
            TMaze fast = maze;
            TMaze plain = maze;
            fast.GenerationDone = false;
            plain.GenerationDone = false;
            fast.Generator.SetState(seed * 2654435761u);
            plain.Generator.SetState(seed * 2654435761u);
            fast.Hunt();
            ReferenceHunt(plain);
            ASSERT_EQ(OutcomeOf(fast), OutcomeOf(plain)) << state << ", seed " << seed;
            TRandom draws(seed * 2654435761u);
            draws.Next(1);
            draws.Next(1);
            directionPairs.insert(2 * draws.Next(2) + draws.Next(2));
        }
    }

    std::set<std::int32_t> directionPairs;
};

struct GridSize {
    std::int32_t across, down;
};
constexpr GridSize HuntGridSizes[] = {{1, 1}, {1, 2},   {2, 1},   {1, 70},  {70, 1},
                                      {3, 3}, {4, 3},   {63, 2},  {64, 3},  {65, 4},
                                      {7, 9}, {130, 5}, {17, 33}, {129, 67}};

// Cells carved at random (not a maze, so any pattern of open cells), some
// written back to uncarved, with colour indices to take over.
TEST_F(HuntTest, FindsTheCellOfThePlainScanInRandomGrids) {
    for (const GridSize& size : HuntGridSizes) {
        for (std::int32_t density : {0, 2, 50, 97, 100}) {
            settings.SammenhaengendeFarver = density % 2 == 0;
            UseGrid(1, 1, 1, size.across, size.down);
            TRandom draws(static_cast<std::uint32_t>(size.across * 1000 + size.down + density));
            for (std::int32_t x = 1; x <= size.across; ++x) {
                for (std::int32_t y = 1; y <= size.down; ++y) {
                    if (draws.Next(100) < density) {
                        maze.PassageGrid[x][y] = static_cast<std::uint8_t>(1 + draws.Next(15));
                        maze.ColourIndexGrid[x][y] = static_cast<std::int16_t>(draws.Next(100));
                    }
                }
            }
            const std::string state = std::to_string(size.across) + "x" +
                                      std::to_string(size.down) + " density " +
                                      std::to_string(density);
            ExpectHuntsMatchTheScan(state);
            // Uncarving writes must reopen cells as well as close them.
            for (std::int32_t n = 0; n < size.across * size.down / 3 + 1; ++n) {
                maze.PassageGrid[draws.Next(size.across) + 1][draws.Next(size.down) + 1] = 0;
            }
            ExpectHuntsMatchTheScan(state + ", some uncarved again");
        }
    }
    EXPECT_EQ(directionPairs.size(), 4u);
}

// Real partial mazes: the state after some steps of generation.
TEST_F(HuntTest, FindsTheCellOfThePlainScanDuringGeneration) {
    settings.FeltSizeVandret = 1;
    settings.FeltSizeLodret = 1;
    settings.VaegTykkelse = 1;
    settings.Krumning = 0;
    for (const GridSize& size : HuntGridSizes) {
        RasterCanvas canvas(2 * size.across + 1, 2 * size.down + 1);
        maze.BeginImageSequence(static_cast<std::uint32_t>(size.across * 31 + size.down), 32);
        maze.BeginImage(canvas, 2 * size.across + 1, 2 * size.down + 1);
        ASSERT_EQ(maze.CellsAcross, size.across);
        const std::int64_t cells = static_cast<std::int64_t>(size.across) * size.down;
        std::int64_t step = 0;
        while (!maze.GenerationDone) {
            if (step % (cells / 6 + 1) == 0) {
                ExpectHuntsMatchTheScan(std::to_string(size.across) + "x" +
                                        std::to_string(size.down) + " after " +
                                        std::to_string(step) + " steps");
            }
            maze.GenerateStep(canvas);
            ++step;
        }
        ExpectHuntsMatchTheScan(std::to_string(size.across) + "x" + std::to_string(size.down) +
                                " finished");
    }
}

}  // namespace
}  // namespace vg::test
