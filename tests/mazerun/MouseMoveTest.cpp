#include <gtest/gtest.h>

#include "mazerun/MouseMove.h"

namespace vg {
namespace {

constexpr TDateTime Start = 45000.5;
constexpr TDateTime Second = 1.0 / 86400.0;

class MouseMoveTest : public ::testing::Test {
  protected:
    bool Move(int x, int y, double atSeconds) {
        return MouseMoveCloses(anchor, grace, x, y, Start + atSeconds * Second);
    }
    MouseAnchor anchor;
    MouseGrace grace;
};

TEST_F(MouseMoveTest, FirstMoveOnlyRecordsTheAnchor) {
    EXPECT_FALSE(Move(100, 100, 0));
    EXPECT_EQ(anchor.X, 100);
    EXPECT_EQ(anchor.Y, 100);
}

TEST_F(MouseMoveTest, ClosesOnlyWhenBothAxesMovedAtLeastThree) {
    struct Case {
        int x;
        int y;
        bool closes;
    };
    const Case cases[] = {
        {103, 103, true},  {97, 97, true},    {103, 97, true},   {102, 103, false},
        {103, 102, false}, {110, 100, false}, {100, 200, false}, {100, 100, false},
    };
    for (const Case& c : cases) {
        MouseAnchor a{100, 100};
        MouseGrace g;
        EXPECT_EQ(MouseMoveCloses(a, g, c.x, c.y, Start), c.closes) << c.x << "," << c.y;
    }
}

TEST_F(MouseMoveTest, SlowDriftAddsUpAgainstTheAnchor) {
    Move(100, 100, 0);
    EXPECT_FALSE(Move(101, 101, 0.1));
    EXPECT_FALSE(Move(102, 102, 0.2));
    EXPECT_TRUE(Move(103, 103, 0.3));
    EXPECT_EQ(anchor.X, 103);  // a closing move becomes the new anchor
}

TEST_F(MouseMoveTest, StillnessOfMoreThanFiveSecondsIgnoresThatMoveAndTheNextFour) {
    Move(100, 100, 0);
    // Up to 5 s of stillness does not re-arm.
    EXPECT_TRUE(Move(110, 110, 4.99));
    // More than 5 s later: five ignored moves, then the sixth may close.
    for (int i = 1; i <= 5; ++i) {
        EXPECT_FALSE(Move(110 + 10 * i, 110 + 10 * i, 10.5 + i * 0.01)) << "move " << i;
    }
    EXPECT_TRUE(Move(200, 200, 10.6));
}

TEST_F(MouseMoveTest, GraceCountFromAnEarlierRunIsUsedUpFirst) {
    grace.MouseGraceCount = 2;
    EXPECT_FALSE(Move(100, 100, 0));
    EXPECT_FALSE(Move(200, 200, 0.1));
    EXPECT_FALSE(Move(300, 300, 0.2));  // records the anchor
    EXPECT_TRUE(Move(310, 310, 0.3));
}

}  // namespace
}  // namespace vg
