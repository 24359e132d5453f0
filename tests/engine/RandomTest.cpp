#include "engine/Random.h"

#include <gtest/gtest.h>

#include <array>

namespace vg {
namespace {

TEST(RandomTest, LinearCongruentialSteps) {
    TRandom random(0);
    EXPECT_EQ(random.Next(100), 0);  // state 1: (1 * 100) >> 32
    EXPECT_EQ(random.State(), 1u);
    EXPECT_EQ(random.Next(1000), static_cast<std::int32_t>((134775814ull * 1000) >> 32));
    EXPECT_EQ(random.State(), 134775814u);
    random.SetState(0xFFFFFFFFu);
    EXPECT_EQ(random.Next(2),
              static_cast<std::int32_t>(((0xFFFFFFFFu * 134775813u + 1u) * 2ull) >> 32));
}

TEST(RandomTest, StaysInRangeAndDegenerateRangesGiveZero) {
    TRandom random(5);
    std::array<int, 7> hits{};
    for (int i = 0; i < 7000; ++i) {
        const std::int32_t r = random.Next(7);
        ASSERT_GE(r, 0);
        ASSERT_LT(r, 7);
        ++hits[static_cast<std::size_t>(r)];
    }
    for (int h : hits) {
        EXPECT_GT(h, 800);
    }
    const std::uint32_t before = random.State();
    EXPECT_EQ(random.Next(1), 0);
    EXPECT_EQ(random.Next(0), 0);
    EXPECT_EQ(random.Next(-5), 0);
    EXPECT_NE(random.State(), before);
    EXPECT_LT(random.Next(2147483647), 2147483647);
}

TEST(RandomTest, TheProgramsGeneratorCanBeSetAndRead) {
    SetRandomState(777);
    EXPECT_EQ(RandomState(), 777u);
    Randomize();
    const std::uint32_t fromClock = RandomState();
    SetRandomState(fromClock);
    EXPECT_EQ(RandomState(), fromClock);
}

TEST(RandomTest, MazeSeedsContinueTheProgramsSequence) {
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
