// Shows raster canvases in an X window: a client-side image of the whole window in
// the window's own pixel format, in memory shared with the server where the server
// offers it (MIT-SHM: handed over as a file descriptor where it takes one, else a
// System V segment), and sent with XPutImage otherwise. Only the parts that changed
// are converted and sent.
#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

#include <cstddef>
#include <memory>

#include "platform/Canvas.h"
#include "platform/Colour.h"
#include "platform/PixelFormat.h"
#include "platform/RasterCanvas.h"

namespace vg {

class X11Presenter {
  public:
    // An image of width x height for `window`, whose visual and depth are given.
    // Throws std::runtime_error for a visual that is not TrueColor.
    X11Presenter(Display* display, Window window, Visual* visual, int depth, int width, int height);
    ~X11Presenter();
    X11Presenter(const X11Presenter&) = delete;
    X11Presenter& operator=(const X11Presenter&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool SharedMemory() const { return shm_; }

    // Paints the whole image in one colour (not shown yet).
    void Fill(TColor colour);
    // Converts `box` of `source` into the image at (destX, destY) (not shown yet).
    void Draw(const RasterCanvas& source, const TRect& box, int destX, int destY);
    // Sends `box` of the image to the window.
    void Show(const TRect& box);
    // Waits until the server has taken everything sent.
    void Sync();

  private:
    bool CreateShared(Visual* visual, int depth);
    bool ShareByDescriptor(std::size_t size);
    bool ShareBySystemV(std::size_t size);
    void CreatePlain(Visual* visual, int depth);

    Display* display_;
    Window window_;
    GC gc_;
    int width_;
    int height_;
    XImage* image_ = nullptr;
    XShmSegmentInfo segment_{};  // shmid -1: memory handed over as a descriptor
    std::size_t mappedSize_ = 0;
    bool shm_ = false;
    std::unique_ptr<PixelConverter> converter_;
};

}  // namespace vg
