#include "mazerun/MazeRunSet.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <type_traits>

#include "engine/Random.h"
#include "mazerun/TMazeEngine.h"
#include "tests/saver/Fakes.h"

namespace vg {
namespace {

// The engine's maze reads the record at every image: a temporary one cannot be given.
static_assert(std::is_constructible_v<TMazeEngine, const TSettings&, MazeSeed>);
static_assert(!std::is_constructible_v<TMazeEngine, TSettings, MazeSeed>);

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

std::string PixelsOf(const RasterCanvas& canvas) {
    return std::string(
        reinterpret_cast<const char*>(canvas.Data()),
        static_cast<std::size_t>(canvas.Width()) * static_cast<std::size_t>(canvas.Height()) * 3);
}

// Mazes seeded with the given seeds, in the order of the areas.
MazeRunSet::EngineMaker Seeded(const TSettings& settings, std::vector<std::uint32_t> seeds) {
    return [&settings, seeds](std::size_t maze) {
        return std::make_unique<TMazeEngine>(settings, MazeSeed::Of(seeds.at(maze)), 32);
    };
}

// Ticks once a millisecond until no maze of the set is busy (the default pause then holds).
void RunToTheEnd(MazeRunSet& set) {
    MazeTime now = 1;
    for (int tick = 0; tick < 100'000 && set.Next(now).What == NextChange::Kind::Busy;
         ++tick, ++now) {
        TickAt at(now);
        set.Tick(at);
    }
}

TEST(MazeRunSet, DrawsWhatTheRenderToolDrawsForTheSameSeed) {
    const TSettings settings;
    MazeRunSet set(SingleAreaLayout(160, 120), settings, PacedOptions(), Seeded(settings, {1}));
    set.BeginSequences();
    RunToTheEnd(set);
    const std::string golden = ReadFile(VG_GOLDEN_DIR "/seed1-160x120.ppm");
    ASSERT_EQ(golden.substr(0, 15), "P6\n160 120\n255\n");
    EXPECT_TRUE(PixelsOf(*set.RasterSurface(0)) == golden.substr(15));
}

TEST(MazeRunSet, EachMazeDrawsWithItsOwnSeed) {
    const TSettings settings;
    const std::vector<std::uint32_t> seeds = MazeSeeds(1, 2);
    ScreenLayout two{TRect{0, 0, 280, 120},
                     {TRect{0, 0, 160, 120}, TRect{160, 0, 280, 90}},
                     {MazeView{0, TRect{0, 0, 160, 120}}, MazeView{1, TRect{160, 0, 280, 90}}},
                     {TRect{160, 90, 280, 120}}};
    MazeRunSet pair(two, settings, PacedOptions(), Seeded(settings, seeds));
    pair.BeginSequences();
    RunToTheEnd(pair);
    MazeRunSet second(SingleAreaLayout(120, 90), settings, PacedOptions(),
                      Seeded(settings, {seeds[1]}));
    second.BeginSequences();
    RunToTheEnd(second);
    ASSERT_EQ(pair.Size(), 2u);
    EXPECT_TRUE(PixelsOf(*pair.RasterSurface(0)) ==
                ReadFile(VG_GOLDEN_DIR "/seed1-160x120.ppm").substr(15));
    EXPECT_TRUE(PixelsOf(*pair.RasterSurface(1)) == PixelsOf(*second.RasterSurface(0)));

    // The window painted whole: each maze in its area, the rest in the background colour.
    RasterCanvas window(280, 120);
    pair.PaintWindow(window);
    RasterCanvas part(120, 90);
    part.CopyRect(TRect{0, 0, 120, 90}, window, TRect{160, 0, 280, 90});
    EXPECT_TRUE(PixelsOf(part) == PixelsOf(*second.RasterSurface(0)));
    EXPECT_EQ(window.GetPixel(200, 100), settings.Baggrundsfarve);
}

TEST(MazeRunSet, SeedsFollowTheProgramsGenerator) {
    EXPECT_EQ(MazeSeeds(1, 3),
              (std::vector<std::uint32_t>{1u, 1u * 134775813u + 1u,
                                          (1u * 134775813u + 1u) * 134775813u + 1u}));
    // Without a seed the clock's is used; the others follow from it the same way.
    const std::vector<std::uint32_t> clock = MazeSeeds(std::nullopt, 2);
    EXPECT_EQ(clock[1], clock[0] * 134775813u + 1u);
}

TEST(MazeRunSet, MazesShowThroughTheirViews) {
    const TSettings settings;
    ScreenLayout spanned{TRect{0, 0, 300, 100},
                         {TRect{0, 0, 300, 100}},
                         {MazeView{0, TRect{0, 0, 100, 100}}, MazeView{0, TRect{200, 0, 300, 50}}},
                         {}};
    MazeRunSet one(spanned, settings, PacedOptions(), Seeded(settings, {1}));
    EXPECT_EQ(one.Views(0), (std::vector<TRect>{TRect{0, 0, 100, 100}, TRect{200, 0, 300, 50}}));
    // An empty area gets no maze; the views of the others still find theirs.
    ScreenLayout gaps{TRect{0, 0, 50, 50},
                      {TRect{0, 0, 0, 0}, TRect{10, 10, 50, 50}},
                      {MazeView{0, TRect{0, 0, 5, 5}}, MazeView{1, TRect{10, 10, 50, 50}}},
                      {}};
    MazeRunSet holes(gaps, settings, PacedOptions(), Seeded(settings, {1, 2}));
    ASSERT_EQ(holes.Size(), 1u);
    EXPECT_EQ(holes.Views(0), (std::vector<TRect>{TRect{10, 10, 50, 50}}));
}

// An engine whose every image is a box drawn at once.
class BoxEngine : public ImageEngine {
  public:
    explicit BoxEngine(TRect box) : box_(box) {}
    void BeginImageSequence() override {}
    void BeginImage(Canvas& canvas, std::int32_t, std::int32_t) override { canvas.FillRect(box_); }
    void StepImage(Canvas&) override {}
    bool IsImageDone() override { return true; }

  private:
    TRect box_;
};

TEST(MazeRunSet, AChangeShowsInEveryViewOfItsMaze) {
    TSettings settings;
    settings.BeholdForrige = true;  // no clearing: only what the engine draws changes
    const auto box = [](std::size_t) {
        return std::make_unique<BoxEngine>(TRect{90, 40, 130, 60});
    };
    // One maze over 0..300 x 0..200 of the window, shown in two views (two monitors with a
    // gap between them); a change at 90..130 x 40..60 of its surface shows in both.
    ScreenLayout layout{TRect{0, 0, 300, 200},
                        {TRect{0, 0, 300, 200}},
                        {MazeView{0, TRect{0, 0, 100, 200}}, MazeView{0, TRect{120, 0, 300, 150}}},
                        {}};
    MazeRunSet spanned(layout, settings, PacedOptions(), box);
    spanned.ForgetChanges();
    TickAt at(1);
    spanned.Tick(at);
    EXPECT_EQ(spanned.TakeChangedParts(0),
              (std::vector<TRect>{TRect{90, 40, 100, 60}, TRect{120, 40, 130, 60}}));
    EXPECT_TRUE(spanned.TakeChangedParts(0).empty()) << "taken once";

    // A maze placed at 400, 0 of the window: surface coordinates move with it.
    ScreenLayout right{TRect{0, 0, 500, 100},
                       {TRect{400, 0, 500, 100}},
                       {MazeView{0, TRect{400, 0, 500, 100}}},
                       {TRect{0, 0, 400, 100}}};
    MazeRunSet moved(right, settings, PacedOptions(), box);
    moved.ForgetChanges();
    moved.Tick(at);
    EXPECT_EQ(moved.TakeChangedParts(0), (std::vector<TRect>{TRect{490, 40, 500, 60}}));
    EXPECT_EQ(moved.SurfacePart(0, TRect{490, 40, 500, 60}), (TRect{90, 40, 100, 60}));
}

TEST(MazeRunSet, NextChangeIsTheSoonestOfItsMazes) {
    TSettings settings;
    settings.PauseSek = 5;
    std::vector<std::unique_ptr<test::FakeEngine>> engines;
    ScreenLayout layout{TRect{0, 0, 20, 10},
                        {TRect{0, 0, 10, 10}, TRect{10, 0, 20, 10}},
                        {MazeView{0, TRect{0, 0, 10, 10}}, MazeView{1, TRect{10, 0, 20, 10}}},
                        {}};
    MazeRunSet set(layout, settings, PacedOptions(), [&](std::size_t maze) {
        engines.push_back(std::make_unique<test::FakeEngine>());
        engines.back()->stepsPerImage = maze == 0 ? 1 : 3;
        return std::make_unique<test::EngineRef>(*engines.back());
    });
    set.BeginSequences();
    for (MazeTime t = 1; t <= 2; ++t) {
        TickAt at(t);
        set.Tick(at);  // maze 0 finishes at 2, maze 1 goes on
    }
    EXPECT_EQ(set.Next(2).What, NextChange::Kind::Busy);
    for (MazeTime t = 3; t <= 4; ++t) {
        TickAt at(t);
        set.Tick(at);  // maze 1 finishes at 4
    }
    const NextChange next = set.Next(4);
    EXPECT_EQ(next.What, NextChange::Kind::PausedUntil);
    EXPECT_EQ(next.Until, 2 + 5000);
    EXPECT_TRUE(set.AllImagesDone());
}

}  // namespace
}  // namespace vg
