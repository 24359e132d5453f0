#include "engine/Random.h"

#include <gtest/gtest.h>

#include <array>

namespace vg {
namespace {

class RandomTest : public ::testing::Test {
  protected:
    void TearDown() override { UnfixRandomSeed(); }
};

TEST_F(RandomTest, LinearCongruentialSteps) {
    SetRandomState(0);
    EXPECT_EQ(Random(100), 0);  // state 1: (1 * 100) >> 32
    EXPECT_EQ(RandomState(), 1u);
    EXPECT_EQ(Random(1000), static_cast<std::int32_t>((134775814ull * 1000) >> 32));
    EXPECT_EQ(RandomState(), 134775814u);
    SetRandomState(0xFFFFFFFFu);
    EXPECT_EQ(Random(2), static_cast<std::int32_t>(((0xFFFFFFFFu * 134775813u + 1u) * 2ull) >> 32));
}

TEST_F(RandomTest, StaysInRangeAndDegenerateRangesGiveZero) {
    SetRandomState(5);
    std::array<int, 7> hits{};
    for (int i = 0; i < 7000; ++i) {
        const std::int32_t r = Random(7);
        ASSERT_GE(r, 0);
        ASSERT_LT(r, 7);
        ++hits[static_cast<std::size_t>(r)];
    }
    for (int h : hits) {
        EXPECT_GT(h, 800);
    }
    const std::uint32_t before = RandomState();
    EXPECT_EQ(Random(1), 0);
    EXPECT_EQ(Random(0), 0);
    EXPECT_EQ(Random(-5), 0);
    EXPECT_NE(RandomState(), before);
    EXPECT_LT(Random(2147483647), 2147483647);
}

TEST_F(RandomTest, FixedSeedMakesRandomizeRepeatable) {
    FixRandomSeed(777);
    SetRandomState(1);
    Randomize();
    EXPECT_EQ(RandomState(), 777u);
    const std::int32_t a = Random(1000000);
    Randomize();
    EXPECT_EQ(Random(1000000), a);
}

TEST_F(RandomTest, MazeSeedsContinueTheProgramsSequence) {
    SetRandomState(777);
    TRandom program(777);
    const std::uint32_t first = NextMazeSeed();
    EXPECT_EQ(first, 777u);  // a maze seeded first draws what the program would have drawn
    program.Next(1);
    EXPECT_EQ(NextMazeSeed(), program.State());  // the next maze gets the next state
    EXPECT_NE(program.State(), first);
}

}  // namespace
}  // namespace vg
