#include "mazerun/MazeRun.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Clock.h"
#include "tests/saver/Fakes.h"

namespace vg {
namespace {

using test::FakeEngine;
using test::RecordingCanvas;

// Logs the host calls of the runs it drives, and keeps the time the test sets.
class LoggingHost : public MazeRunHost {
  public:
    explicit LoggingHost(std::vector<std::string>& log) : log_(log) {}
    MazeTime Now() override { return now; }
    void BeforeWork(std::size_t maze) override { log_.push_back("work " + std::to_string(maze)); }
    void Show(std::size_t maze, ShowMoment moment) override {
        const char* names[] = {"within", "end", "pausing"};
        log_.push_back(std::string("show ") + names[static_cast<int>(moment)] + " " +
                       std::to_string(maze));
    }
    MazeTime now = 1;

  private:
    std::vector<std::string>& log_;
};

struct MazeRunTest : ::testing::Test {
    std::vector<std::string> log;
    FakeEngine engine{&log};
    RecordingCanvas canvas{&log};
    TSettings settings;

    // Ticks once a millisecond from `from`, `count` times; returns the time after.
    MazeTime TickFor(MazeRun& run, MazeTime from, int count) {
        for (int i = 0; i < count; ++i) {
            TickAt at(from + i);
            run.Tick(at);
        }
        return from + count;
    }
};

TEST_F(MazeRunTest, StartsLikeTheFullScreenWindow) {
    settings.Baggrundsfarve = 0x123456;
    MazeRun run(engine, canvas, 640, 480, settings, PacedOptions());
    run.Start();
    EXPECT_EQ(log,
              (std::vector<std::string>{"canvas: fill 640x480 1193046", "BeginImageSequence"}));
    log.clear();
    TickFor(run, 1, 1);  // the first tick begins a maze at once and takes no step
    EXPECT_EQ(log,
              (std::vector<std::string>{"canvas: fill 640x480 1193046", "BeginImage 640x480"}));
    EXPECT_EQ(engine.steps, 0);
}

TEST_F(MazeRunTest, StepsPerTickFollowTheSpeedTable) {
    struct Case {
        std::int32_t hastighed;
        int ticks;  // after the tick that begins the maze
        int steps;
    };
    const Case cases[] = {
        {0, 10, 10},                                // one step per tick
        {1, 2, 50},                                 // 25 per tick
        {6, 1, 150},                                // the fastest
        {-1, 49, 0},                                // one step every 50 ticks: none before the 50th
        {-1, 50, 1},   {-1, 150, 3}, {-6, 300, 1},  // one step every 300 ticks
        {99, 1, 150},                               // a hand-edited file: the nearest valid speed
        {-99, 299, 0},
    };
    for (const Case& c : cases) {
        FakeEngine fake;
        settings.Hastighed = c.hastighed;
        MazeRun run(fake, canvas, 100, 100, settings, PacedOptions());
        run.Start();
        TickFor(run, TickFor(run, 1, 1), c.ticks);
        EXPECT_EQ(fake.steps, c.steps)
            << "Hastighed " << c.hastighed << ", " << c.ticks << " ticks";
    }
}

TEST_F(MazeRunTest, AFinishedMazeStopsTheRestOfItsTick) {
    settings.Hastighed = 6;
    engine.stepsPerImage = 10;
    MazeRun run(engine, canvas, 100, 100, settings, PacedOptions());
    run.Start();
    TickFor(run, 1, 2);
    EXPECT_EQ(engine.steps, 10);
    EXPECT_TRUE(engine.IsImageDone());
}

TEST_F(MazeRunTest, PauseAfterAMazeThenANewOneOnACleanSurface) {
    settings.PauseSek = 2;
    engine.stepsPerImage = 5;
    MazeRun run(engine, canvas, 100, 100, settings, PacedOptions());
    run.Start();
    const MazeTime now = TickFor(run, 1, 6);  // begin and five steps: done at tick 6
    ASSERT_TRUE(engine.IsImageDone());
    EXPECT_EQ(run.Next(now).What, NextChange::Kind::PausedUntil);
    EXPECT_EQ(run.Next(now).Until, 6 + 2000);
    log.clear();
    TickFor(run, now, 1999);  // ticks 7 to 2005
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(engine.images, 1);
    EXPECT_EQ(run.Next(2006).What, NextChange::Kind::Busy);
    TickFor(run, 2006, 1);  // two seconds to the tick after the one that finished
    EXPECT_EQ(engine.images, 2);
    EXPECT_EQ(log, (std::vector<std::string>{"canvas: fill 100x100 0", "BeginImage 100x100"}));
}

TEST_F(MazeRunTest, PauseIsHeldToZeroToSixtyOfEachPart) {
    struct Case {
        std::int32_t pauseSek;
        std::int32_t pauseMin;
        MazeTime pauseMs;
    };
    const Case cases[] = {
        {120, 0, 60'000}, {10, 90, 3'610'000}, {-5, 0, 0}, {0, -3, 0}, {59, 1, 119'000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.pauseSek) + " s, " + std::to_string(c.pauseMin) + " min");
        FakeEngine fake;
        fake.stepsPerImage = 1;
        settings.PauseSek = c.pauseSek;
        settings.PauseMin = c.pauseMin;
        MazeRun run(fake, canvas, 10, 10, settings, PacedOptions());
        run.Start();
        TickFor(run, 1, 2);  // finished at tick 2
        ASSERT_TRUE(fake.IsImageDone());
        if (c.pauseMs > 0) {
            TickAt before(2 + c.pauseMs - 1);
            run.Tick(before);
            EXPECT_EQ(fake.images, 1) << "still pausing";
        }
        TickAt after(2 + c.pauseMs);
        run.Tick(after);
        EXPECT_EQ(fake.images, 2) << "the next image";
    }
}

TEST_F(MazeRunTest, BeholdForrigeDrawsTheNextMazeOverTheLast) {
    settings.PauseSek = 0;
    settings.BeholdForrige = true;
    engine.stepsPerImage = 3;
    MazeRun run(engine, canvas, 100, 100, settings, PacedOptions());
    run.Start();
    log.clear();
    TickFor(run, 1, 10);
    EXPECT_GE(engine.images, 2);
    for (const std::string& entry : log) {
        EXPECT_EQ(entry.find("fill"), std::string::npos) << entry;
    }
}

TEST_F(MazeRunTest, StepLimitStopsTheFirstImage) {
    struct Case {
        const char* name;
        int stepsPerImage;
        std::int64_t limit;
        int steps;
    };
    const Case cases[] = {
        {"after the limit", 1000, 30, 30},
        {"no step at all", 1000, 0, 0},
        {"finished sooner: it stays finished", 12, 30, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeEngine fake;
        fake.stepsPerImage = c.stepsPerImage;
        settings.Hastighed = 1;
        settings.PauseSek = 0;
        MazeRun run(fake, canvas, 100, 100, settings, PacedOptions(c.limit));
        run.Start();
        const MazeTime now = TickFor(run, 1, 100);
        EXPECT_EQ(fake.steps, c.steps);
        EXPECT_EQ(fake.images, 1);
        EXPECT_TRUE(run.Stopped());
        EXPECT_EQ(run.Next(now).What, NextChange::Kind::Stopped);
    }
}

TEST_F(MazeRunTest, WindowsVariantsShowAsTheirWindowsDid) {
    LoggingHost host(log);
    // The full screen: shown after steps 4 and 8 of a tick of 10 (Hastighed 1 takes up to
    // 25), and at its end.
    settings.Hastighed = 1;
    engine.stepsPerImage = 10;
    MazeRun full(engine, canvas, 10, 10, settings, WindowsFullScreenOptions(), 3);
    full.Start();
    full.Tick(host);
    log.clear();
    full.Tick(host);
    EXPECT_EQ(log,
              (std::vector<std::string>{"work 3", "show within 3", "show within 3", "show end 3"}));

    // The preview: one step a tick whatever the speed, each image on the backdrop, shown
    // after every tick, pausing ones too, and a pause of three seconds.
    RecordingCanvas backdrop(&log, "backdrop");
    FakeEngine small(&log);
    small.stepsPerImage = 2;
    MazeRun preview(small, canvas, 10, 10, settings, WindowsPreviewOptions(backdrop));
    preview.BeginSequence();
    log.clear();
    for (int i = 0; i < 3; ++i) {
        preview.Tick(host);
    }
    EXPECT_EQ(small.steps, 2);
    EXPECT_EQ(log, (std::vector<std::string>{"work 0", "canvas: copy from backdrop",
                                             "BeginImage 10x10", "show end 0", "work 0",
                                             "show end 0", "work 0", "show end 0"}));
    log.clear();
    host.now += Interval(2, 0);
    preview.Tick(host);
    EXPECT_EQ(log, (std::vector<std::string>{"show pausing 0"}));
    host.now = 1 + Interval(3, 0) * 1.001;
    preview.Tick(host);
    EXPECT_EQ(small.images, 2);
}

TEST_F(MazeRunTest, ASpeedChangedAsItRunsAppliesWhenReloaded) {
    settings.Hastighed = -1;
    MazeRun run(engine, canvas, 100, 100, settings, PacedOptions());
    run.Start();
    TickFor(run, 1, 11);  // begun, and ten ticks toward the step at the 50th
    EXPECT_EQ(run.SpeedCountdown(), 40);
    settings.Hastighed = 2;
    run.ReloadSpeed();
    TickFor(run, 12, 1);
    EXPECT_EQ(engine.steps, 50);
}

}  // namespace
}  // namespace vg
