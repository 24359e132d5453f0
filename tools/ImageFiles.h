// Writing the render tool's pictures: PNG, binary PPM and animated GIF.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace vg {

// A picture as R, G, B bytes per pixel, rows top to bottom.
struct RgbImage {
    int width = 0;
    int height = 0;
    const std::uint8_t* pixels = nullptr;
};

// Raised when a picture cannot be written; the message names the file and the reason.
class ImageWriteError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// From here on SIGINT, SIGTERM and SIGHUP remove the temporaries being written and end
// the run with a line on standard error; the pictures they were to replace stay.
void HandleStopSignals();

void WritePng(const std::string& path, const RgbImage& image);
// Header exactly "P6\n<W> <H>\n255\n", then R, G, B per pixel.
void WritePpm(const std::string& path, const RgbImage& image);

// An endless-looping GIF to which frames are added one by one. Each frame stores only the
// box that changed since the previous one, drawn over it, so a maze animation stays small;
// a box with more than 256 colours is quantised.
class GifAnimation {
  public:
    GifAnimation(const std::string& path, int width, int height, int delayMilliseconds);
    ~GifAnimation();
    GifAnimation(const GifAnimation&) = delete;
    GifAnimation& operator=(const GifAnimation&) = delete;

    // Adds the picture as the next frame; an unchanged picture adds nothing.
    void AddFrame(const RgbImage& image);
    // Finishes the file; the destructor closes an unfinished file without reporting.
    void Close();
    int FrameCount() const { return frameCount_; }

  private:
    struct File;
    std::unique_ptr<File> file_;
    std::string path_;
    int width_;
    int height_;
    int delayCentiseconds_;
    int frameCount_ = 0;
    std::vector<std::uint8_t> previous_;
};

}  // namespace vg
