// A Wayland shared-memory buffer of XRGB8888 pixels in a memfd, and which of its parts
// are behind the picture it is to show.
#pragma once

#include <wayland-client.h>

#include <cstdint>
#include <vector>

#include "platform/Canvas.h"

namespace vg {

class ShmBuffer {
  public:
    // Throws std::runtime_error when the memory cannot be had.
    ShmBuffer(wl_shm* shm, int width, int height);
    ~ShmBuffer();
    ShmBuffer(const ShmBuffer&) = delete;
    ShmBuffer& operator=(const ShmBuffer&) = delete;

    wl_buffer* Get() const { return buffer_; }
    std::uint8_t* Data() const { return data_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    int Stride() const { return width_ * 4; }
    // Held by the compositor from the commit that showed it until it lets it go.
    bool Busy() const { return busy_; }
    void SetBusy() { busy_ = true; }

    // A part of the picture changed since this buffer was last brought up to date.
    void MarkStale(const TRect& part);
    // Copies the stale parts from `picture` (same size and stride) and forgets them.
    void CatchUp(const std::uint8_t* picture);

  private:
    static void Released(void* data, wl_buffer* buffer);

    wl_buffer* buffer_ = nullptr;
    std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
    int width_;
    int height_;
    bool busy_ = false;
    std::vector<TRect> stale_;
};

}  // namespace vg
