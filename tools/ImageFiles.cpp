#include "tools/ImageFiles.h"

#include <fcntl.h>
#include <signal.h>
#include <gif_lib.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <filesystem>
#include <cstdio>
#include <cstring>
#include <functional>
#include <unordered_map>

namespace vg {
namespace {

std::size_t ByteCount(const RgbImage& image) {
    return static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 3;
}

[[noreturn]] void FailWriting(const std::string& path, const std::string& reason) {
    throw ImageWriteError("cannot write " + path + ": " + reason);
}

// The temporaries being written, for the stop signals' handler: it removes them (and
// only that; the old pictures stay as they were), says so and ends the run. Slots are
// filled and cleared with the signals blocked, so the handler never sees half a name.
constexpr int kPendingSlots = 4;
char g_pending[kPendingSlots][PATH_MAX];

class SignalsBlocked {
  public:
    SignalsBlocked() {
        sigset_t stops;
        sigemptyset(&stops);
        for (const int signal : {SIGINT, SIGTERM, SIGHUP})
            sigaddset(&stops, signal);
        sigprocmask(SIG_BLOCK, &stops, &before_);
    }
    ~SignalsBlocked() { sigprocmask(SIG_SETMASK, &before_, nullptr); }
    SignalsBlocked(const SignalsBlocked&) = delete;
    SignalsBlocked& operator=(const SignalsBlocked&) = delete;

  private:
    sigset_t before_;
};

int HoldPending(const std::string& temp) {
    for (int slot = 0; slot < kPendingSlots; ++slot) {
        if (g_pending[slot][0] == '\0' && temp.size() < PATH_MAX) {
            std::memcpy(g_pending[slot], temp.c_str(), temp.size() + 1);
            return slot;
        }
    }
    return -1;
}

void StopHandler(int signal) {
    for (char* temp : g_pending) {
        if (temp[0] != '\0')
            ::unlink(temp);
    }
    static const char message[] =
        "vindelgang-render: interrupted; nothing written, earlier pictures left as they were\n";
    const ssize_t ignored = ::write(STDERR_FILENO, message, sizeof message - 1);
    (void)ignored;
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

// The file that `path` leads to, symbolic links followed one by one (a relative link
// from the link's folder), as the settings file is saved: a linked picture stays a link
// and the file it leads to is replaced. The last link may lead nowhere yet.
std::string LinkTarget(const std::string& path) {
    std::filesystem::path at = path;
    for (int links = 0; links < 40; ++links) {
        std::error_code error;
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(at, error)))
            return at.string();
        const std::filesystem::path next = std::filesystem::read_symlink(at, error);
        if (error)
            return at.string();
        at = next.is_absolute() ? next : at.parent_path() / next;
    }
    return at.string();
}

// The temporary's name beside `target`: the picture's own name and ".XXXXXX.tmp" where
// that fits in a file name, else a short one of the tool's.
std::string TemporaryPattern(const std::string& target) {
    const std::filesystem::path path = target;
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    long longest = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    if (longest <= 0)
        longest = NAME_MAX;
    const std::string suffix = ".XXXXXX.tmp";
    if (path.filename().string().size() + suffix.size() <= static_cast<std::size_t>(longest))
        return target + suffix;
    return (folder / (".vindelgang-render" + suffix)).string();
}

}  // namespace

void HandleStopSignals() {
    struct sigaction action {};
    action.sa_handler = StopHandler;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&action.sa_mask, signal);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaction(signal, &action, nullptr);
}

namespace {

// A picture's file, written as a temporary beside it and renamed over it once
// complete: a run that fails half-way (a full disk, a kill, a stop signal) leaves the
// file it was to replace as it was. An uncommitted temporary is removed with this object.
class PendingFile {
  public:
    explicit PendingFile(const std::string& path)
        : path_(path), target_(LinkTarget(path)), temp_(TemporaryPattern(target_)) {
        const SignalsBlocked blocked;
        fd_ = ::mkstemps(temp_.data(), 4);
        if (fd_ < 0) {
            FailWriting(path_, std::strerror(errno));
        }
        slot_ = HoldPending(temp_);
        // mkstemps makes the file private; a picture gets the mode any new file gets.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd_, 0666 & ~mask);
    }
    ~PendingFile() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        const SignalsBlocked blocked;
        if (!committed_) {
            ::unlink(temp_.c_str());
        }
        Release(slot_);
    }
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    const std::string& Path() const { return path_; }
    // The descriptor, handed over to a writer that closes it.
    int Release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }
    // The written temporary becomes the file.
    void Commit() {
        const SignalsBlocked blocked;
        if (std::rename(temp_.c_str(), target_.c_str()) != 0) {
            FailWriting(path_, std::strerror(errno));
        }
        committed_ = true;
        Release(slot_);
        slot_ = -1;
    }

  private:
    static void Release(int slot) {
        if (slot >= 0)
            g_pending[slot][0] = '\0';
    }

    std::string path_;
    std::string target_;
    std::string temp_;
    int fd_ = -1;
    int slot_ = -1;
    bool committed_ = false;
};

// The temporary as a stream, closed (its last write errors shown) before the commit.
void WriteThroughStream(PendingFile& file, const std::function<bool(std::FILE*)>& write) {
    const int fd = file.Release();
    std::FILE* out = ::fdopen(fd, "wb");
    if (!out) {
        const int error = errno;
        ::close(fd);
        FailWriting(file.Path(), std::strerror(error));
    }
    errno = 0;
    const bool written = write(out);
    const int writeErrno = errno;
    if (std::fclose(out) != 0 || !written) {
        FailWriting(file.Path(), std::strerror(written || writeErrno == 0 ? errno : writeErrno));
    }
    file.Commit();
}

}  // namespace

void WritePng(const std::string& path, const RgbImage& image) {
    PendingFile file(path);
    WriteThroughStream(file, [&](std::FILE* out) {
        png_image png{};
        png.version = PNG_IMAGE_VERSION;
        png.width = static_cast<png_uint_32>(image.width);
        png.height = static_cast<png_uint_32>(image.height);
        png.format = PNG_FORMAT_RGB;
        const bool ok =
            png_image_write_to_stdio(&png, out, 0, image.pixels, image.width * 3, nullptr) != 0;
        png_image_free(&png);
        return ok && std::fflush(out) == 0;
    });
}

void WritePpm(const std::string& path, const RgbImage& image) {
    PendingFile file(path);
    WriteThroughStream(file, [&](std::FILE* out) {
        return std::fprintf(out, "P6\n%d %d\n255\n", image.width, image.height) > 0 &&
               std::fwrite(image.pixels, 1, ByteCount(image), out) == ByteCount(image) &&
               std::fflush(out) == 0;
    });
}

struct GifAnimation::File {
    explicit File(const std::string& path) : pending(path) {}
    PendingFile pending;
    GifFileType* gif = nullptr;
};

namespace {

[[noreturn]] void FailGif(const std::string& path, int error) {
    const char* reason = GifErrorString(error);
    FailWriting(path, reason ? reason : "GIF error");
}

// The changed box of two pictures; empty (right <= left) when they are the same.
struct Box {
    int left = 0, top = 0, right = 0, bottom = 0;
};

Box ChangedBox(const std::vector<std::uint8_t>& before, const std::uint8_t* after, int width,
               int height) {
    Box box{width, height, 0, 0};
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 3;
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* a = before.data() + static_cast<std::size_t>(y) * rowBytes;
        const std::uint8_t* b = after + static_cast<std::size_t>(y) * rowBytes;
        if (std::memcmp(a, b, rowBytes) == 0) {
            continue;
        }
        int first = 0;
        while (std::memcmp(a + first * 3, b + first * 3, 3) == 0) {
            ++first;
        }
        int last = width - 1;
        while (std::memcmp(a + last * 3, b + last * 3, 3) == 0) {
            --last;
        }
        box.left = std::min(box.left, first);
        box.right = std::max(box.right, last + 1);
        box.top = std::min(box.top, y);
        box.bottom = y + 1;
    }
    if (box.right <= box.left) {
        box = Box{};
    }
    return box;
}

int ColourMapSizeFor(int colours) {
    int size = 2;
    while (size < colours) {
        size *= 2;
    }
    return size;
}

}  // namespace

GifAnimation::GifAnimation(const std::string& path, int width, int height, int delayMilliseconds)
    : file_(std::make_unique<File>(path)),
      path_(path),
      width_(width),
      height_(height),
      delayCentiseconds_(std::max(1, (delayMilliseconds + 5) / 10)) {
    int error = 0;
    // The temporary's descriptor, which giflib closes with the file.
    const int descriptor = file_->pending.Release();
    file_->gif = EGifOpenFileHandle(descriptor, &error);
    if (!file_->gif) {
        ::close(descriptor);
        FailGif(path, error);
    }
    EGifSetGifVersion(file_->gif, true);
    if (EGifPutScreenDesc(file_->gif, width, height, 8, 0, nullptr) == GIF_ERROR) {
        FailGif(path, file_->gif->Error);
    }
    // Loop for ever (the Netscape application extension).
    static const GifByteType kApplication[] = {'N', 'E', 'T', 'S', 'C', 'A',
                                               'P', 'E', '2', '.', '0'};
    static const GifByteType kLoopForever[] = {1, 0, 0};
    if (EGifPutExtensionLeader(file_->gif, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
        EGifPutExtensionBlock(file_->gif, sizeof kApplication, kApplication) == GIF_ERROR ||
        EGifPutExtensionBlock(file_->gif, sizeof kLoopForever, kLoopForever) == GIF_ERROR ||
        EGifPutExtensionTrailer(file_->gif) == GIF_ERROR) {
        FailGif(path, file_->gif->Error);
    }
    previous_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3, 0);
}

GifAnimation::~GifAnimation() {
    if (file_ && file_->gif) {
        int error = 0;
        EGifCloseFile(file_->gif, &error);
    }
}

void GifAnimation::AddFrame(const RgbImage& image) {
    Box box = frameCount_ == 0 ? Box{0, 0, width_, height_}
                               : ChangedBox(previous_, image.pixels, width_, height_);
    if (box.right <= box.left) {
        return;
    }
    const int boxWidth = box.right - box.left;
    const int boxHeight = box.bottom - box.top;
    const auto across = static_cast<std::size_t>(boxWidth);
    const std::size_t count = across * static_cast<std::size_t>(boxHeight);
    // The first byte of row y of the box in the picture.
    const auto rowOf = [&](int y) {
        return image.pixels +
               (static_cast<std::size_t>(box.top + y) * static_cast<std::size_t>(width_) +
                static_cast<std::size_t>(box.left)) *
                   3;
    };

    // Exact colours while they fit a colour map; quantised beyond that.
    std::vector<GifByteType> indices(count);
    std::vector<GifColorType> colours;
    std::unordered_map<std::uint32_t, GifByteType> indexOf;
    bool exact = true;
    for (int y = 0; y < boxHeight && exact; ++y) {
        const std::uint8_t* row = rowOf(y);
        for (std::size_t x = 0; x < across; ++x) {
            const std::uint32_t key = std::uint32_t{row[x * 3]} << 16 |
                                      std::uint32_t{row[x * 3 + 1]} << 8 |
                                      std::uint32_t{row[x * 3 + 2]};
            auto found = indexOf.find(key);
            if (found == indexOf.end()) {
                if (colours.size() == 256) {
                    exact = false;
                    break;
                }
                found = indexOf.emplace(key, static_cast<GifByteType>(colours.size())).first;
                colours.push_back(GifColorType{row[x * 3], row[x * 3 + 1], row[x * 3 + 2]});
            }
            indices[static_cast<std::size_t>(y) * across + x] = found->second;
        }
    }
    int mapSize = ColourMapSizeFor(static_cast<int>(colours.size()));
    if (!exact) {
        std::vector<GifByteType> red(count), green(count), blue(count);
        for (int y = 0; y < boxHeight; ++y) {
            const std::uint8_t* row = rowOf(y);
            for (std::size_t x = 0; x < across; ++x) {
                const std::size_t i = static_cast<std::size_t>(y) * across + x;
                red[i] = row[x * 3];
                green[i] = row[x * 3 + 1];
                blue[i] = row[x * 3 + 2];
            }
        }
        mapSize = 256;
        colours.assign(256, GifColorType{0, 0, 0});
        if (GifQuantizeBuffer(static_cast<unsigned>(boxWidth), static_cast<unsigned>(boxHeight),
                              &mapSize, red.data(), green.data(), blue.data(), indices.data(),
                              colours.data()) == GIF_ERROR) {
            FailWriting(path_, "cannot reduce the frame to 256 colours");
        }
        mapSize = ColourMapSizeFor(mapSize);
    }
    colours.resize(static_cast<std::size_t>(mapSize), GifColorType{0, 0, 0});
    ColorMapObject* map = GifMakeMapObject(mapSize, colours.data());
    if (!map) {
        FailWriting(path_, "out of memory");
    }

    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSE_DO_NOT;
    control.UserInputFlag = false;
    control.DelayTime = delayCentiseconds_;
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType extension[4];
    const std::size_t extensionLength = EGifGCBToExtension(&control, extension);

    GifFileType* gif = file_->gif;
    bool ok =
        EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(extensionLength),
                         extension) != GIF_ERROR &&
        EGifPutImageDesc(gif, box.left, box.top, boxWidth, boxHeight, false, map) != GIF_ERROR;
    for (int y = 0; ok && y < boxHeight; ++y) {
        ok = EGifPutLine(gif, indices.data() + static_cast<std::size_t>(y) * across, boxWidth) !=
             GIF_ERROR;
    }
    GifFreeMapObject(map);
    if (!ok) {
        FailGif(path_, gif->Error);
    }
    std::memcpy(previous_.data(), image.pixels, previous_.size());
    ++frameCount_;
}

void GifAnimation::Close() {
    int error = 0;
    GifFileType* gif = file_->gif;
    file_->gif = nullptr;
    if (EGifCloseFile(gif, &error) == GIF_ERROR) {
        FailGif(path_, error);
    }
    file_->pending.Commit();
}

}  // namespace vg
