// The engine's TMaze behind the ImageEngine interface, the one adapter every host uses.
// What differs between hosts is where a maze's seed comes from, and the colour depth
// its palette is chosen for; both are parameters.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "config/Settings.h"
#include "mazerun/ImageEngine.h"

namespace vg {

class TMaze;

// Where a maze's seed comes from when its run of images begins.
struct MazeSeed {
    enum class Source {
        // The program's generator seeded from the clock, then its next maze seed: one
        // maze on its own, as the Windows preview draws.
        Clock,
        // The program's generator's next maze seed, the generator seeded once before:
        // the mazes of the Windows full-screen window, in the order of their areas.
        ProgramGenerator,
        // A seed given: a maze seeded with N draws what vindelgang-render --seed N draws.
        Given,
    };
    Source From = Source::Clock;
    std::uint32_t Seed = 0;  // for Given

    static MazeSeed FromClock() { return {Source::Clock, 0}; }
    static MazeSeed FromProgramGenerator() { return {Source::ProgramGenerator, 0}; }
    static MazeSeed Of(std::uint32_t seed) { return {Source::Given, seed}; }
};

// The maze is held by pointer so that the engine's headers stay out of the X11 code,
// whose headers define macros (None, Status, ...) that clash with ordinary names.
class TMazeEngine final : public ImageEngine {
  public:
    // `settings` is the record the maze copies at each image; it must outlive this
    // engine. Without `bitsPerPixel` the palette is chosen for the display's depth
    // (the installed query).
    TMazeEngine(const TSettings& settings, MazeSeed seed,
                std::optional<std::int32_t> bitsPerPixel = std::nullopt);
    // A temporary record would be gone before the first image.
    TMazeEngine(const TSettings&& settings, MazeSeed seed,
                std::optional<std::int32_t> bitsPerPixel = std::nullopt) = delete;
    ~TMazeEngine() override;

    void BeginImageSequence() override;
    void BeginImage(Canvas& canvas, std::int32_t width, std::int32_t height) override;
    void StepImage(Canvas& canvas) override;
    bool IsImageDone() override;

    const TMaze& Maze() const { return *maze_; }

  private:
    std::unique_ptr<TMaze> maze_;
    MazeSeed seed_;
    std::optional<std::int32_t> bitsPerPixel_;
};

// The seeds of `count` mazes: the first is `seed` (the clock's when none is given),
// each next one what the program's generator holds one draw later.
std::vector<std::uint32_t> MazeSeeds(std::optional<std::uint32_t> seed, std::size_t count);

}  // namespace vg
