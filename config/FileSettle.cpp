#include "config/FileSettle.h"

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>

namespace vg {

namespace {

struct TLook {
    std::uintmax_t Size = 0;
    std::filesystem::file_time_type Written;
    bool operator==(const TLook&) const = default;
};

std::optional<TLook> Look(const std::filesystem::path& path) {
    std::error_code error;
    TLook look;
    look.Written = std::filesystem::last_write_time(path, error);
    if (error)
        return std::nullopt;
    look.Size = std::filesystem::file_size(path, error);
    if (error)
        return std::nullopt;
    return look;
}

// The file this process saved last, as it then stood.
std::mutex g_ownMutex;
std::filesystem::path g_ownPath;
std::optional<TLook> g_ownLook;

bool AsOwnSaveLeftIt(const std::filesystem::path& path, const std::optional<TLook>& look) {
    const std::lock_guard<std::mutex> lock(g_ownMutex);
    return look && g_ownLook && g_ownPath == path && *look == *g_ownLook;
}

}  // namespace

void NoteOwnSave(const std::filesystem::path& path) {
    const std::optional<TLook> look = Look(path);
    const std::lock_guard<std::mutex> lock(g_ownMutex);
    g_ownPath = path;
    g_ownLook = look;
}

bool WaitUntilSettled(const std::filesystem::path& path, const TSettle& settle) {
    using std::chrono::duration_cast;
    using std::chrono::milliseconds;
    const auto deadline = std::chrono::steady_clock::now() + settle.Patience;
    std::optional<TLook> last = Look(path);
    if (AsOwnSaveLeftIt(path, last))
        return true;
    while (last) {
        const auto age = duration_cast<milliseconds>(std::filesystem::file_time_type::clock::now() -
                                                     last->Written);
        // A time in the future (another machine's clock on a network folder) tells
        // nothing: then the file is watched for a whole quiet while.
        const bool future = age.count() < 0;
        if (!future && age >= settle.Quiet)
            return true;
        const auto left = duration_cast<milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        const milliseconds wait = future ? settle.Quiet : settle.Quiet - age;
        std::this_thread::sleep_for(std::min(wait, left));
        const std::optional<TLook> now = Look(path);
        if (future && wait <= left && now == last)
            return true;
        last = now;
    }
    return true;
}

}  // namespace vg
