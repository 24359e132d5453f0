// POSIX file replacement: write a temporary beside the file, fsync, rename.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "config/FileReplace.h"

namespace vg {

namespace {

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

bool ProcessExists(std::uint32_t id) {
    // EPERM: the process exists but belongs to someone else.
    return ::kill(static_cast<pid_t>(id), 0) == 0 || errno == EPERM;
}

// A writer killed between creating its temporary and the rename leaves the
// temporary behind; such files of processes that no longer run are removed. A
// temporary of a process that still runs may be its write in progress.
void RemoveLeftoverTemporaries(const std::filesystem::path& folder, const std::string& fileName) {
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr)
        return;
    const auto self = static_cast<std::uint32_t>(::getpid());
    while (const dirent* entry = ::readdir(dir)) {
        const std::optional<std::uint32_t> owner = TemporaryFileOwner(fileName, entry->d_name);
        if (owner && *owner != self && !ProcessExists(*owner)) {
            // Only files: a folder of that name is nobody's temporary.
            ::unlinkat(::dirfd(dir), entry->d_name, 0);
        }
    }
    ::closedir(dir);
}

}  // namespace

bool ReplaceFileContents(const std::filesystem::path& path, std::string_view bytes) {
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    const std::string fileName = path.filename().string();
    RemoveLeftoverTemporaries(folder, fileName);

    // One name per process: a leftover of an earlier process with the same id is
    // stale and may go.
    const std::filesystem::path temp =
        folder / TemporaryFileName(fileName, static_cast<std::uint32_t>(::getpid()));

    // The new file keeps the old one's permissions (the settings may be private).
    mode_t mode = 0666;
    struct stat old {};
    if (::stat(path.c_str(), &old) == 0)
        mode = old.st_mode & 07777;

    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0 && errno == EEXIST && ::unlink(temp.c_str()) == 0) {
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    }
    if (fd < 0)
        return false;

    bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (ok)
        ok = ::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    // Make the rename itself durable; a failure here no longer endangers the file.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

}  // namespace vg
