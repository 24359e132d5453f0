#include "tools/Render.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <optional>
#include <random>
#include <sstream>

#include "config/Settings.h"
#include "config/SettingsFile.h"
#include "engine/Labyrint.h"
#include "mazerun/RenderSequence.h"
#include "platform/RasterCanvas.h"
#include "tools/ImageFiles.h"

namespace vg {
namespace {

void LoadSettings(const RenderOptions& options) {
    if (options.settingsFile.empty()) {
        return;
    }
    try {
        // A file that cannot be read is an error, not a picture with the defaults.
        ReadSettingsChecked(options.settingsFile, Settings);
    } catch (const std::exception& error) {
        throw SettingsFileError(error.what());
    }
}

RgbImage PictureOf(const RasterCanvas& canvas) {
    return RgbImage{canvas.Width(), canvas.Height(), canvas.Data()};
}

std::uint32_t SeedFromClock() {
    const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    std::seed_seq sequence{static_cast<std::uint32_t>(ticks),
                           static_cast<std::uint32_t>(ticks >> 32), std::random_device{}()};
    std::uint32_t seed = 0;
    sequence.generate(&seed, &seed + 1);
    return seed;
}

// Progress on a terminal: rewritten in place at most a few times a second.
class Progress {
  public:
    Progress(std::ostream& log, bool enabled, int images)
        : log_(log), enabled_(enabled), images_(images) {}
    void Step(int image, std::int64_t steps) {
        if (!enabled_ || (steps & 0x3FF) != 0) {
            return;
        }
        const auto now = std::chrono::steady_clock::now();
        if (now - last_ < std::chrono::milliseconds(200)) {
            return;
        }
        last_ = now;
        log_ << "\rimage " << image << "/" << images_ << ": " << steps << " steps" << std::flush;
        shown_ = true;
    }
    ~Progress() { Clear(); }
    // Removes the progress line, so that what follows starts on a clean line.
    void Clear() {
        if (shown_) {
            log_ << "\r\033[K" << std::flush;
            shown_ = false;
        }
    }

  private:
    std::ostream& log_;
    bool enabled_;
    int images_;
    bool shown_ = false;
    std::chrono::steady_clock::time_point last_{};
};

// The engine's own work during a run: every BeginImage and StepImage timed,
// nothing else (file writing, animation frames and progress excluded).
class EngineStats {
  public:
    using Clock = std::chrono::steady_clock;

    void CountImage(Clock::duration took) {
        ++images_;
        total_ += took;
    }
    void CountStep(Clock::duration took) {
        ++steps_;
        total_ += took;
        worst_ = std::max(worst_, took);
    }
    void Print(std::ostream& log, const TMaze& maze) const {
        using Seconds = std::chrono::duration<double>;
        using Micros = std::chrono::duration<double, std::micro>;
        const std::int64_t cells = static_cast<std::int64_t>(maze.CellsAcross) * maze.CellsDown;
        const double bytesPerCell =
            cells > 0 ? static_cast<double>(maze.GridMemoryBytes()) / static_cast<double>(cells)
                      : 0.0;
        log << std::fixed << "stats: images=" << images_ << " steps=" << steps_
            << " seconds=" << std::setprecision(3) << Seconds(total_).count()
            << " worst_step_us=" << std::setprecision(1) << Micros(worst_).count()
            << " cells=" << cells << " bytes_per_cell=" << std::setprecision(2) << bytesPerCell
            << "\n"
            << std::defaultfloat << std::flush;
    }

  private:
    std::int64_t images_ = 0;
    std::int64_t steps_ = 0;
    Clock::duration total_{};
    Clock::duration worst_{};
};

}  // namespace

std::string SettingsSection(const RenderOptions& options) {
    LoadSettings(options);
    // The saver's own writer, into a scratch folder, so the text is exactly what it writes.
    const auto folder = std::filesystem::temp_directory_path() /
                        ("vindelgang-render-" + std::to_string(SeedFromClock()));
    std::filesystem::create_directories(folder);
    const auto file = folder / "Vindelgang.ini";
    std::string text;
    try {
        WriteSettingsTo(file, Settings);
        std::ifstream in(file, std::ios::binary);
        std::ostringstream content;
        content << in.rdbuf();
        text = content.str();
    } catch (...) {
        std::filesystem::remove_all(folder);
        throw;
    }
    std::filesystem::remove_all(folder);
    return text;
}

void Render(const RenderOptions& options, std::ostream& log, bool showProgress) {
    LoadSettings(options);
    const std::uint32_t seed = options.seed ? *options.seed : SeedFromClock();
    log << "seed: " << seed << "\n" << std::flush;

    RasterCanvas canvas(options.width, options.height);
    std::optional<GifAnimation> gif;
    if (!options.gifFile.empty()) {
        gif.emplace(options.gifFile, options.width, options.height, options.delayMilliseconds);
    }

    RenderSequence sequence(Settings, canvas, canvas.Width(), canvas.Height(), options.images,
                            options.steps);
    sequence.Start(seed, options.depth);
    Progress progress(log, showProgress, options.images);
    EngineStats stats;
    for (;;) {
        const auto start =
            options.stats ? EngineStats::Clock::now() : EngineStats::Clock::time_point{};
        const RenderSequence::Action action = sequence.Next();
        if (action == RenderSequence::Action::Finished) {
            break;
        }
        switch (action) {
            case RenderSequence::Action::ImageBegun:
                if (options.stats) {
                    stats.CountImage(EngineStats::Clock::now() - start);
                }
                if (gif) {
                    gif->AddFrame(PictureOf(canvas));
                }
                break;
            case RenderSequence::Action::Stepped:
                if (options.stats) {
                    stats.CountStep(EngineStats::Clock::now() - start);
                }
                if (gif && sequence.StepsOfImage() % options.every == 0) {
                    gif->AddFrame(PictureOf(canvas));
                }
                progress.Step(sequence.Image(), sequence.StepsOfImage());
                break;
            case RenderSequence::Action::ImageFinished:
                if (gif) {
                    gif->AddFrame(PictureOf(canvas));
                }
                break;
            default:
                break;
        }
    }

    if (gif) {
        gif->Close();
    }
    if (!options.outFile.empty()) {
        const std::string& name = options.outFile;
        const bool ppm = name.size() >= 4 && (name.compare(name.size() - 4, 4, ".ppm") == 0 ||
                                              name.compare(name.size() - 4, 4, ".PPM") == 0);
        if (ppm) {
            WritePpm(name, PictureOf(canvas));
        } else {
            WritePng(name, PictureOf(canvas));
        }
    }
    if (options.stats) {
        progress.Clear();
        stats.Print(log, sequence.Maze());
    }
}

}  // namespace vg
