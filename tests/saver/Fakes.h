// Stand-ins for the engine and the canvas, recording what the saver windows do.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "mazerun/ImageEngine.h"
#include "mazerun/TickPacer.h"
#include "tests/support/NullCanvas.h"

namespace vg::test {

// Records the calls that matter to the windows in one log, as short words.
class RecordingCanvas : public NullCanvas {
  public:
    // A null log makes the canvas silent. The name prefixes each entry, so several canvases can
    // share one log and still be told apart.
    explicit RecordingCanvas(std::vector<std::string>* log = nullptr, std::string name = "canvas")
        : log_(log), name_(std::move(name)) {}

    void SetBrushColor(TColor colour) override { brush = colour; }
    void SetPixel(int x, int y, TColor colour) override { pixels[{x, y}] = colour; }
    TColor GetPixel(int x, int y) const {
        const auto it = pixels.find({x, y});
        return it == pixels.end() ? brush : it->second;
    }
    void FillRect(const TRect& r) override {
        Log("fill " + std::to_string(r.Right) + "x" + std::to_string(r.Bottom) + " " +
            std::to_string(brush));
    }
    void CopyRect(const TRect&, Canvas& source, const TRect&) override {
        const auto* recording = dynamic_cast<RecordingCanvas*>(&source);
        Log("copy from " + (recording ? recording->name_ : std::string("?")));
    }
    void SetFont(const TFontSpec& f) override { font = f; }
    // Fixed metrics: 6 pixels per character, 13 pixels high.
    int TextWidth(const std::string& text) override { return static_cast<int>(text.size()) * 6; }
    int TextHeight(const std::string&) override { return 13; }
    void TextOutAt(int x, int y, const std::string& text) override {
        texts.push_back({x, y, text, transparent});
    }
    bool SetTransparentText(bool on) override {
        const bool old = transparent;
        transparent = on;
        return old;
    }

    struct Text {
        int X;
        int Y;
        std::string Value;
        bool Transparent;
    };
    std::map<std::pair<int, int>, TColor> pixels;
    std::vector<Text> texts;
    TFontSpec font;
    TColor brush = 0;
    bool transparent = false;

  private:
    void Log(const std::string& entry) {
        if (log_ != nullptr) {
            log_->push_back(name_ + ": " + entry);
        }
    }
    // Not owned: the log must outlive the canvas.
    std::vector<std::string>* log_;
    std::string name_;
};

// A monotonic clock that moves only when told: by `perRead` microseconds at every reading
// (time that a frame's work takes), and by whatever a test or a wait adds.
class FakePaceClock final : public MonotonicClock {
  public:
    std::int64_t Microseconds() override {
        microseconds += perRead;
        return microseconds;
    }
    std::int64_t microseconds = 1'000'000;
    std::int64_t perRead = 0;
};

// An engine whose image is finished after a set number of steps.
class FakeEngine : public ImageEngine {
  public:
    explicit FakeEngine(std::vector<std::string>* log = nullptr) : log_(log) {}

    void BeginImageSequence() override {
        // With no image begun there is nothing left to draw, so a window that asks now may begin
        // the first image at once.
        done = true;
        Log("BeginImageSequence");
    }
    void BeginImage(Canvas&, std::int32_t width, std::int32_t height) override {
        // An image of zero steps is finished as it begins; otherwise StepImage would never set
        // done, since it only acts while steps are left.
        done = stepsPerImage == 0;
        stepsLeft = stepsPerImage;
        ++images;
        Log("BeginImage " + std::to_string(width) + "x" + std::to_string(height));
    }
    void StepImage(Canvas&) override {
        // Counts calls made after the image is finished too, so a test can see surplus steps. With
        // stepsPerImage 30, a thirty-first call gives steps 31 while stepsLeft stays at 0.
        ++steps;
        if (stepsLeft > 0 && --stepsLeft == 0) {
            done = true;
        }
    }
    bool IsImageDone() override { return done; }

    bool done = true;
    // Large enough that an image stays unfinished unless a test asks for fewer steps.
    int stepsPerImage = 1000000;
    int stepsLeft = 0;
    int steps = 0;
    int images = 0;

  private:
    void Log(const std::string& entry) {
        if (log_ != nullptr) {
            log_->push_back(entry);
        }
    }
    std::vector<std::string>* log_;
};

// An engine that forwards to one that the test keeps, so a test can look at an
// engine that the window owns through this stand-in.
class EngineRef final : public ImageEngine {
  public:
    // Holds a reference only: the engine must outlive this object, and destroying this object
    // leaves the engine and its counts intact for the test.
    explicit EngineRef(ImageEngine& engine) : engine_(engine) {}
    void BeginImageSequence() override { engine_.BeginImageSequence(); }
    void BeginImage(Canvas& canvas, std::int32_t width, std::int32_t height) override {
        engine_.BeginImage(canvas, width, height);
    }
    void StepImage(Canvas& canvas) override { engine_.StepImage(canvas); }
    bool IsImageDone() override { return engine_.IsImageDone(); }

  private:
    ImageEngine& engine_;
};

}  // namespace vg::test
