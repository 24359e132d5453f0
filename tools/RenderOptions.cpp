#include "tools/RenderOptions.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <iostream>

#include "VindelgangVersion.h"

namespace vg {
namespace {

// The largest side a GIF can describe; PNG and PPM readers commonly share the limit.
constexpr int kMaxSide = 65535;

// An empty text (or blanks alone) is no number; the option parser would take it as 0.
const CLI::Validator NotEmpty(
    [](std::string& text) -> std::string {
        return text.find_first_not_of(" \t") == std::string::npos ? "an empty value is no number"
                                                                  : "";
    },
    "");

int ParseSide(std::string_view text, const std::string& whole) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        throw UsageError("--size: '" + whole + "' is not WIDTHxHEIGHT, e.g. 1024x768");
    }
    if (value < 1 || value > kMaxSide) {
        throw UsageError("--size: width and height must be between 1 and " +
                         std::to_string(kMaxSide) + ", got '" + whole + "'");
    }
    return value;
}

bool EndsWith(const std::string& text, std::string_view suffix) {
    if (text.size() < suffix.size()) {
        return false;
    }
    return std::equal(suffix.rbegin(), suffix.rend(), text.rbegin(), [](char a, char b) {
        return a == std::tolower(static_cast<unsigned char>(b));
    });
}

}  // namespace

std::optional<RenderOptions> ParseRenderOptions(const std::vector<std::string>& arguments) {
    RenderOptions options;
    std::string size;
    std::int64_t seed = 0;
    std::int64_t steps = 0;

    CLI::App app{"Renders Vindelgang mazes headless, exactly as the full-screen saver draws them.",
                 "vindelgang-render"};
    app.set_version_flag("--version", std::string("vindelgang-render ") + VG_VERSION_STRING,
                         "Print the version and exit");
    app.add_option("--settings", options.settingsFile,
                   "Settings file to read (the saver's reading rules); default settings otherwise")
        ->check(CLI::ExistingPath);
    app.add_option("--size", size, "Drawing area WIDTHxHEIGHT in pixels (default 1024x768)");
    auto* seedOption =
        app.add_option("--seed", seed,
                       "Random generator state, 0 to 4294967295 (default: from the clock)")
            ->check(NotEmpty);
    app.add_option("--depth", options.depth,
                   "Display bits per pixel that the palette choice sees (default 32)")
        ->check(NotEmpty);
    app.add_option("--images", options.images,
                   "Number of mazes drawn one after another (default 1)")
        ->check(NotEmpty);
    auto* stepsOption = app.add_option("--steps", steps, "Stop the last maze after this many steps")
                            ->check(NotEmpty);
    app.add_option("--out", options.outFile, "Write the final picture: FILE.png or FILE.ppm");
    auto* gifOption = app.add_option("--gif", options.gifFile, "Write an animated GIF");
    app.add_option("--every", options.every, "GIF: one frame every N steps (default 25)")
        ->needs(gifOption)
        ->check(NotEmpty);
    app.add_option("--delay", options.delayMilliseconds,
                   "GIF: milliseconds between frames (default 40)")
        ->needs(gifOption)
        ->check(NotEmpty);
    app.add_flag("--print-settings", options.printSettings,
                 "Print the settings section that the saver would write, and exit");
    app.add_flag("--stats", options.stats,
                 "After the run, print the engine's figures (images, steps, seconds, worst step, "
                 "cells, bytes per cell) to standard error");

    std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        std::cout << app.help();
        return std::nullopt;
    } catch (const CLI::CallForVersion& version) {
        std::cout << version.what() << "\n";
        return std::nullopt;
    } catch (const CLI::ParseError& error) {
        throw UsageError(error.what());
    }

    if (!size.empty()) {
        const auto x = size.find_first_of("xX");
        if (x == std::string::npos) {
            throw UsageError("--size: '" + size + "' is not WIDTHxHEIGHT, e.g. 1024x768");
        }
        options.width = ParseSide(std::string_view(size).substr(0, x), size);
        options.height = ParseSide(std::string_view(size).substr(x + 1), size);
        if (static_cast<std::int64_t>(options.width) * options.height > MaxRenderPixels) {
            throw UsageError("--size: " + size + " is more than the limit of " +
                             std::to_string(MaxRenderPixels) +
                             " pixels (16384x16384), whose pictures take 768 MiB each");
        }
    }
    if (seedOption->count() > 0) {
        if (seed < 0 || seed > 4294967295LL) {
            throw UsageError("--seed: must be between 0 and 4294967295");
        }
        options.seed = static_cast<std::uint32_t>(seed);
    }
    if (stepsOption->count() > 0) {
        if (steps < 0) {
            throw UsageError("--steps: must be 0 or more");
        }
        options.steps = steps;
    }
    if (options.images < 1) {
        throw UsageError("--images: must be at least 1");
    }
    if (options.depth < 0 || options.depth > 32) {
        throw UsageError("--depth: must be between 0 and 32");
    }
    if (options.every < 1) {
        throw UsageError("--every: must be at least 1");
    }
    if (options.delayMilliseconds < 0 || options.delayMilliseconds > 655350) {
        throw UsageError("--delay: must be between 0 and 655350");
    }
    if (!options.outFile.empty() && !EndsWith(options.outFile, ".png") &&
        !EndsWith(options.outFile, ".ppm")) {
        throw UsageError("--out: the file name must end in .png or .ppm");
    }
    if (!options.printSettings && options.outFile.empty() && options.gifFile.empty()) {
        throw UsageError(
            "nothing to write: give --out FILE.png, --gif FILE.gif or --print-settings");
    }
    return options;
}

}  // namespace vg
