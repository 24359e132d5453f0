/*
 * Holds one block of pixels shared with the compositor and repairs it from a master picture before
 * it is shown. The constructor allocates, maps and registers the memory; after that MarkStale
 * collects changed rectangles, and CatchUp copies them over and empties the list. The busy flag,
 * cleared by the compositor's release event, tells the owner when the pixels may be written again.
 */
#include "hack/wayland/ShmBuffer.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "hack/wayland/WaylandObject.h"

namespace vg {

namespace {

// Beyond this many separate parts one copy of the whole is cheaper than the list.
constexpr std::size_t MaxStaleParts = 256;

}  // namespace

ShmBuffer::ShmBuffer(wl_shm* shm, int width, int height) : width_(width), height_(height) {
    // At four bytes a pixel, 1920 by 1080 takes 7680 * 1080 = 8294400 bytes.
    size_ = static_cast<std::size_t>(Stride()) * static_cast<std::size_t>(height);
    const int fd = memfd_create("vindelgang", MFD_CLOEXEC);
    if (fd < 0 || ftruncate(fd, static_cast<off_t>(size_)) != 0) {
        if (fd >= 0) {
            close(fd);
        }
        throw std::runtime_error("cannot make a shared-memory buffer");
    }
    void* mapped = mmap(nullptr, size_, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (mapped == MAP_FAILED) {
        close(fd);
        throw std::runtime_error("cannot map a shared-memory buffer");
    }
    data_ = static_cast<std::uint8_t*>(mapped);
    wl_shm_pool* pool = wl_shm_create_pool(shm, fd, static_cast<std::int32_t>(size_));
    buffer_ = wl_shm_pool_create_buffer(pool, 0, width, height, Stride(), WL_SHM_FORMAT_XRGB8888);
    wl_shm_pool_destroy(pool);
    close(fd);  // the compositor has its own descriptor of the memory now
    static const wl_buffer_listener listener = {&ShmBuffer::Released};
    // The listener is given `this`, so the object must stay at one address as long as buffer_
    // lives.
    wl_buffer_add_listener(buffer_, &listener, this);
    // Nothing has been copied in yet.
    stale_.push_back(TRect{0, 0, width, height});
}

ShmBuffer::~ShmBuffer() {
    DestroyIfHeld(buffer_, wl_buffer_destroy);
    if (data_ != nullptr) {
        munmap(data_, size_);
    }
}

void ShmBuffer::Released(void* data, wl_buffer* /*buffer*/) {
    static_cast<ShmBuffer*>(data)->busy_ = false;
}

void ShmBuffer::MarkStale(const TRect& part) {
    if (stale_.size() >= MaxStaleParts) {
        // The full rectangle covers both the old list and `part`, so no change is lost.
        stale_.assign(1, TRect{0, 0, width_, height_});
        return;
    }
    stale_.push_back(part);
}

void ShmBuffer::CatchUp(const std::uint8_t* picture) {
    const auto stride = static_cast<std::size_t>(Stride());
    for (const TRect& part : stale_) {
        // Parts may reach past the edges; clamping keeps the copy inside both memories. A part
        // without height passes the test below but copies no rows.
        const int left = std::clamp(part.Left, 0, width_);
        const int right = std::clamp(part.Right, 0, width_);
        const int top = std::clamp(part.Top, 0, height_);
        const int bottom = std::clamp(part.Bottom, 0, height_);
        if (right <= left) {
            continue;
        }
        const std::size_t bytes = static_cast<std::size_t>(right - left) * 4;
        for (int y = top; y < bottom; ++y) {
            const std::size_t offset = static_cast<std::size_t>(y) * stride +
                                       static_cast<std::size_t>(left) * 4;
            std::memcpy(data_ + offset, picture + offset, bytes);
        }
    }
    stale_.clear();
}

}  // namespace vg
