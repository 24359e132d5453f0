// What the page animates and draws: the mazes of its canvases (the preview, the saver's
// screen) on the paced driver, and the pictures of a link; each surface hands the page
// only the parts that changed. The page calls the vg_run_*, vg_preview_*, vg_link_* and
// vg_surface_* functions below.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "mazerun/ChangedParts.h"
#include "mazerun/MonitorLayout.h"
#include "mazerun/PacedDriver.h"
#include "mazerun/RenderSequence.h"
#include "platform/Clock.h"
#include "platform/RasterCanvas.h"
#include "platform/Rect.h"
#include "web/LinkOptions.h"
#include "web/PageBoundary.h"
#include "web/PageDialog.h"

namespace vg::web {

namespace {

// ---------------------------------------------------------------------------------
// Surfaces the page shows: an off-screen raster canvas, the parts of it that changed, and
// an RGBA copy of it that the page's canvas is given those parts from. Only the parts are
// converted and put, never the box around them.

class Surface {
  public:
    // `block`: the side of the blocks whose changed boxes are put (see Convert).
    explicit Surface(std::int32_t block) : block_(block) {}
    virtual ~Surface() = default;
    virtual const RasterCanvas& Raster() = 0;

    // The RGBA copy, width x height, rows top to bottom. It starts as the page's new
    // canvas is, opaque black, so what is drawn black needs no putting.
    std::uint8_t* Pixels() {
        const RasterCanvas& raster = Raster();
        const std::size_t size = static_cast<std::size_t>(raster.Width()) *
                                 static_cast<std::size_t>(raster.Height()) * 4;
        if (rgba_.size() != size) {
            rgba_.assign(size, 0);
            for (std::size_t alpha = 3; alpha < size; alpha += 4) {
                rgba_[alpha] = 255;
            }
        }
        return rgba_.data();
    }

    // Brings the RGBA copy up to date in `part` and adds to `put` the boxes to put on the
    // page's canvas: in blocks of block x block pixels the box of the pixels whose colour
    // changed (a part holds many that were painted again in the colour they had), boxes
    // of a row of blocks joined where that adds little. Counts the pixels put and those
    // that changed, the page's figures.
    void Convert(const TRect& part, std::vector<TRect>& put) {
        const RasterCanvas& raster = Raster();
        std::uint8_t* pixels = Pixels();
        const auto width = static_cast<std::size_t>(raster.Width());
        for (std::int32_t top = part.Top; top < part.Bottom; top += block_) {
            const std::int32_t bottom = std::min(top + block_, part.Bottom);
            TRect joined{};
            std::int64_t joinedPixels = 0;
            for (std::int32_t left = part.Left; left < part.Right; left += block_) {
                const std::int32_t right = std::min(left + block_, part.Right);
                TRect box{right, bottom, left, top};  // empty until a pixel changes
                for (std::int32_t y = top; y < bottom; ++y) {
                    const std::size_t first =
                        static_cast<std::size_t>(y) * width + static_cast<std::size_t>(left);
                    const std::uint8_t* in = raster.Data() + first * 3;
                    std::uint8_t* out = pixels + first * 4;
                    for (std::int32_t x = left; x < right; ++x, in += 3, out += 4) {
                        if (out[0] != in[0] || out[1] != in[1] || out[2] != in[2]) {
                            out[0] = in[0];
                            out[1] = in[1];
                            out[2] = in[2];
                            box = {std::min(box.Left, x), std::min(box.Top, y),
                                   std::max(box.Right, x + 1), std::max(box.Bottom, y + 1)};
                            pixelsChanged += 1;
                        }
                    }
                }
                if (box.Right <= box.Left) {
                    continue;
                }
                const TRect both{std::min(joined.Left, box.Left), std::min(joined.Top, box.Top),
                                 std::max(joined.Right, box.Right),
                                 std::max(joined.Bottom, box.Bottom)};
                if (joinedPixels > 0 && box.Left <= joined.Right + block_ &&
                    AreaOf(both) * 2 <= (joinedPixels + AreaOf(box)) * 3) {
                    joined = both;
                    joinedPixels += AreaOf(box);
                    continue;
                }
                Put(joined, put);
                joined = box;
                joinedPixels = AreaOf(box);
            }
            Put(joined, put);
        }
    }

    double pixelsPut = 0;
    double pixelsChanged = 0;

  private:
    std::int32_t block_;

    static std::int64_t AreaOf(const TRect& box) {
        return static_cast<std::int64_t>(box.Right - box.Left) * (box.Bottom - box.Top);
    }
    void Put(const TRect& box, std::vector<TRect>& put) {
        if (box.Right > box.Left && box.Bottom > box.Top) {
            put.push_back(box);
            pixelsPut += static_cast<double>(AreaOf(box));
        }
    }

    std::vector<std::uint8_t> rgba_;
};

std::vector<std::int32_t> partsWords;
std::vector<TRect> boxesToPut;

// Changed parts for the page, converted into the RGBA copy: the first words (`head`), the
// number of boxes to put, then left, top, right, bottom of each. Valid until the next
// such call.
std::int32_t* PartsWords(Surface& surface, std::initializer_list<std::int32_t> head,
                         const std::vector<TRect>& parts) {
    boxesToPut.clear();
    for (const TRect& part : parts) {
        surface.Convert(part, boxesToPut);
    }
    partsWords.assign(head);
    partsWords.push_back(static_cast<std::int32_t>(boxesToPut.size()));
    for (const TRect& box : boxesToPut) {
        partsWords.insert(partsWords.end(), {box.Left, box.Top, box.Right, box.Bottom});
    }
    return partsWords.data();
}

// The maze of one canvas of the page (the preview, the saver's screen), run by the paced
// driver as every host that keeps its own time runs its mazes: 1000 ticks a second, each
// frame's ticks within its share of time, the pause, the speed and BeholdForrige. A
// browser window shows one screen, so the canvas holds one maze.
class PageRun final : public Surface {
  public:
    PageRun(const TSettings& values, std::int32_t width, std::int32_t height, std::uint32_t seed,
            std::int32_t depth)
        : Surface(FrameBlock),
          seed_(seed),
          driver_(clock_, values,
                  PacedDriver::Options{
                      [seed](std::size_t count) {
                          return std::vector<std::uint32_t>(count, seed);
                      },
                      depth, std::nullopt, BrowserFrameEarlyMicroseconds}) {
        driver_.Start(SingleAreaLayout(width, height));
    }

    const RasterCanvas& Raster() override { return driver_.Surface(0); }

    // One frame of the page now: the ticks due since the last, within the frame's share
    // of time.
    std::int32_t* Frame() { return Words(driver_.RunFrame()); }
    // One frame if one is due (at most 60 a second; the browser's animation frames may
    // come a little early), and when the next can change the picture.
    std::int32_t* FrameIfDue() { return Words(driver_.Frame()); }

    // New values: true when they draw another picture (the page then starts a new run);
    // otherwise they apply from the next tick on, a new speed at once.
    bool Follow(const TSettings& values) {
        if (ChangesPicture(driver_.Settings(), values)) {
            return true;
        }
        driver_.Follow(values);
        return false;
    }
    std::uint32_t Seed() const { return seed_; }
    // The images begun so far: the one drawn now is the last of a link's images.
    std::int64_t Images() { return driver_.Mazes().Run(0).Images(); }
    bool ImageDone() { return driver_.Mazes().Run(0).ImageDone(); }

  private:
    // A frame's boxes in blocks this small put little more than what changed (about 1.7
    // pixels a pixel changed at 1-pixel cells) at a small cost in calls.
    static constexpr std::int32_t FrameBlock = 4;
    // A browser's animation frames come at the display's rate, a little before or after
    // the 60-a-second grid.
    static constexpr std::int64_t BrowserFrameEarlyMicroseconds = 2000;

    // The frame for the page: whether it ran, the milliseconds until the next call is
    // worth making (-1: never), then the parts.
    std::int32_t* Words(const PacedFrame& frame) {
        const std::int32_t sleep =
            frame.SleepMilliseconds
                ? static_cast<std::int32_t>(std::min<std::int64_t>(*frame.SleepMilliseconds, 1 << 30))
                : -1;
        parts_.clear();
        for (const ChangedPart& part : frame.Parts) {
            parts_.push_back(part.Surface);
        }
        return PartsWords(*this, {frame.Ran ? 1 : 0, sleep}, parts_);
    }

    std::uint32_t seed_;
    SteadyClock clock_;
    PacedDriver driver_;
    std::vector<TRect> parts_;
};

// The pictures of a link, drawn by the render tool's sequence, which keeps what each
// step changed as parts.
class LinkPicture final : public Surface {
  public:
    LinkPicture(const LinkOptions& options, std::int32_t width, std::int32_t height,
                std::uint32_t seed)
        : Surface(SliceBlock),
          settings_(LinkSettings(options)),
          raster_(width, height),
          sequence_(settings_, raster_, width, height, options.Images, options.Steps,
                    MazeRunOptions::Changes::Parts),
          seed_(seed) {
        sequence_.Start(seed, options.Depth);
    }

    const RasterCanvas& Raster() override { return raster_; }
    std::vector<TRect> TakeParts() { return sequence_.TakeChanged(); }
    bool Advance(std::int64_t steps) { return sequence_.Advance(steps); }
    std::uint32_t Seed() const { return seed_; }

  private:
    // A slice of a link's drawing changes many pixels close together: larger blocks, so
    // fewer calls put them.
    static constexpr std::int32_t SliceBlock = 32;

    TSettings settings_;
    RasterCanvas raster_;
    RenderSequence sequence_;
    std::uint32_t seed_;
};

// The page holds surfaces by their address in the module's memory.
int Handle(Surface* surface) {
    return static_cast<int>(reinterpret_cast<std::intptr_t>(surface));
}

Surface* SurfaceOf(int handle) {
    return reinterpret_cast<Surface*>(static_cast<std::intptr_t>(handle));
}

template <typename T>
T* As(int handle) {
    return static_cast<T*>(SurfaceOf(handle));
}

}  // namespace

}  // namespace vg::web

using namespace vg;
using namespace vg::web;

extern "C" {

// ---- Mazes the page animates.

// A maze on width x height pixels with the settings of a settings file's text (read from
// the defaults); 0 with vg_last_error() when the text holds a colour that is none.
EMSCRIPTEN_KEEPALIVE int vg_run_create(int width, int height, std::uint32_t seed, int depth,
                                       const char* settingsText, int length) {
    try {
        if (width < 1 || height < 1) {
            throw std::invalid_argument("The area has no pixels");
        }
        auto* run = new PageRun(SettingsFromText(BytesOf(settingsText, length)), width, height,
                                seed, depth);
        return Handle(run);
    } catch (const std::exception& error) {
        SetLastError(ShownAsUtf8(error.what()));
        return 0;
    }
}

// The live preview: a maze with the dialog's values as Test would run them; 0 for an
// area with no pixels.
EMSCRIPTEN_KEEPALIVE int vg_preview_create(int width, int height, std::uint32_t seed, int depth) {
    if (width < 1 || height < 1) {
        return 0;
    }
    return Handle(new PageRun(DialogValues(), width, height, seed, depth));
}

// The dialog's values changed: 1 when they need a new preview; otherwise the preview
// takes them from its next tick on.
EMSCRIPTEN_KEEPALIVE int vg_preview_follow(int handle) {
    return As<PageRun>(handle)->Follow(DialogValues()) ? 1 : 0;
}

// One frame of the run now: the ticks due since the last frame. Returns the frame's words
// (valid until the next call that returns parts): 1, the milliseconds until the picture
// can next change (-1: never), the number of parts that changed, then each part's left,
// top, right and bottom, converted into the surface's RGBA copy.
EMSCRIPTEN_KEEPALIVE std::int32_t* vg_run_frame(int handle) {
    return As<PageRun>(handle)->Frame();
}

// As vg_run_frame, but only when a frame is due (at most 60 a second, taking animation
// frames that come a little early); the first word says whether one ran.
EMSCRIPTEN_KEEPALIVE std::int32_t* vg_run_frame_if_due(int handle) {
    return As<PageRun>(handle)->FrameIfDue();
}

EMSCRIPTEN_KEEPALIVE std::uint32_t vg_run_seed(int handle) {
    return As<PageRun>(handle)->Seed();
}

EMSCRIPTEN_KEEPALIVE int vg_run_images(int handle) {
    return static_cast<int>(As<PageRun>(handle)->Images());
}

// 1 while the last image begun is finished (the run pauses or has stopped).
EMSCRIPTEN_KEEPALIVE int vg_run_image_done(int handle) {
    return As<PageRun>(handle)->ImageDone() ? 1 : 0;
}

// ---- Pictures of a link.

// Starts drawing the link's pictures: on the link's size or the screen's, with the link's
// seed or `seedIfNone`. 0 with vg_last_error() when the link is bad.
EMSCRIPTEN_KEEPALIVE int vg_link_start(const char* fragment, int screenWidth, int screenHeight,
                                       std::uint32_t seedIfNone) {
    try {
        const LinkOptions options = ParseLink(fragment);
        const std::int32_t width = options.Width.value_or(screenWidth);
        const std::int32_t height = options.Height.value_or(screenHeight);
        auto* picture = new LinkPicture(options, width, height, options.Seed.value_or(seedIfNone));
        return Handle(picture);
    } catch (const std::exception& error) {
        SetLastError(ShownAsUtf8(error.what()));
        return 0;
    }
}

EMSCRIPTEN_KEEPALIVE int vg_is_picture_link(const char* fragment) {
    return IsPictureLink(fragment) ? 1 : 0;
}

// Up to maxSteps steps; 1 when every picture is done.
EMSCRIPTEN_KEEPALIVE int vg_link_advance(int handle, int maxSteps) {
    return As<LinkPicture>(handle)->Advance(maxSteps) ? 1 : 0;
}

// The parts the link's steps changed since the last call, converted for the page: the
// number of parts, then left, top, right, bottom of each.
EMSCRIPTEN_KEEPALIVE std::int32_t* vg_link_take_parts(int handle) {
    LinkPicture& picture = *As<LinkPicture>(handle);
    return PartsWords(picture, {}, picture.TakeParts());
}

EMSCRIPTEN_KEEPALIVE std::uint32_t vg_link_seed(int handle) {
    return As<LinkPicture>(handle)->Seed();
}

// ---- Both kinds of surface.

EMSCRIPTEN_KEEPALIVE int vg_surface_width(int handle) {
    return SurfaceOf(handle)->Raster().Width();
}

EMSCRIPTEN_KEEPALIVE int vg_surface_height(int handle) {
    return SurfaceOf(handle)->Raster().Height();
}

// The surface's RGBA copy (width x height x 4 bytes), up to date in every part handed
// to the page so far; moves when the module's memory grows.
EMSCRIPTEN_KEEPALIVE std::uint8_t* vg_surface_pixels(int handle) {
    return SurfaceOf(handle)->Pixels();
}

// The pixels put on the page's canvas so far and how many of them changed, as two doubles.
EMSCRIPTEN_KEEPALIVE double* vg_surface_counts(int handle) {
    static double counts[2];
    counts[0] = SurfaceOf(handle)->pixelsPut;
    counts[1] = SurfaceOf(handle)->pixelsChanged;
    return counts;
}

EMSCRIPTEN_KEEPALIVE void vg_surface_free(int handle) {
    delete SurfaceOf(handle);
}

}  // extern "C"
