// POSIX file reading and replacement. A replacement writes a locked temporary
// beside the file (the file a symbolic link leads to), fsyncs it, gives it the
// old file's mode and renames it over the file.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include "config/FileReplace.h"

namespace vg {

namespace {

// How many symbolic links a path may pass through, as the system counts them.
constexpr int kMaxLinks = 40;

// Closes a descriptor when it goes out of scope.
class Descriptor {
  public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() { Reset(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd_; }
    void Reset(int fd = -1) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = fd;
    }
    // Closes now and tells whether the close succeeded (a late write error shows here).
    bool Close() {
        const int fd = fd_;
        fd_ = -1;
        return fd < 0 || ::close(fd) == 0;
    }

  private:
    int fd_;
};

// A call that a signal interrupted (EINTR) is made again: a save or a read does not
// fail because a signal came at that moment. (close() is never repeated: on Linux the
// descriptor is gone whatever it returns.)
template <typename Call>
auto Retried(Call call) {
    for (;;) {
        const auto result = call();
        if (result != -1 || errno != EINTR)
            return result;
    }
}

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

std::string HostName() {
    char name[HOST_NAME_MAX + 1] = {};
    if (::gethostname(name, sizeof name - 1) != 0)
        return {};
    return name;
}

std::uint64_t RandomPart() {
    std::random_device device;
    return (static_cast<std::uint64_t>(device()) << 32) ^ device();
}

// The file that `path` leads to: symbolic links followed one by one, a relative
// link taken from the folder of the link. The last link may lead nowhere yet (the
// file is then created there, as an editor does). False for a loop.
bool FollowLinks(std::filesystem::path path, std::filesystem::path& target) {
    for (int links = 0; links <= kMaxLinks; ++links) {
        struct stat s {};
        if (::lstat(path.c_str(), &s) != 0 || !S_ISLNK(s.st_mode)) {
            target = path;
            return true;
        }
        std::string text(static_cast<std::size_t>(PATH_MAX), '\0');
        const ssize_t length = ::readlink(path.c_str(), text.data(), text.size());
        if (length < 0 || static_cast<std::size_t>(length) >= text.size())
            return false;
        text.resize(static_cast<std::size_t>(length));
        const std::filesystem::path next(text);
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
    return false;
}

// Whether the user may write the existing file: the system says so, and the file
// gives write permission to somebody (a careful editor does not replace a file
// marked read-only, even for the superuser).
bool MayWrite(const std::filesystem::path& path, const struct stat& s) {
    return (s.st_mode & 0222) != 0 && ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

// Locks a whole temporary: its writer exclusively, waiting for a cleaner that
// looks at it; a cleaner shared and without waiting, so that it gets the lock only
// when no writer holds one. Open file description locks where the system has them:
// like flock they belong to the descriptor, not the process, so a second writer in
// the same process is kept out too, and on a network file system they reach the
// server, so writers on other machines see them.
//
// A file system may offer no lock at all (NFS without its lock manager gives
// ENOLCK; some FUSE file systems refuse both kinds): Unavailable. A writer then
// saves without one, and a cleaner removes nothing there, since it cannot tell a
// write in progress from a leftover (such folders keep the leftovers of killed
// writers).
enum class TLock { Writer, Cleaner };
enum class TLocked { Locked, Busy, Unavailable };

bool NoLocksHere(int error) {
    return error == ENOLCK || error == EOPNOTSUPP || error == ENOSYS || error == EINVAL;
}

TLocked Lock(int fd, TLock who) {
    const bool wait = who == TLock::Writer;
#ifdef F_OFD_SETLK
    struct flock whole {};
    whole.l_type = who == TLock::Writer ? F_WRLCK : F_RDLCK;
    whole.l_whence = SEEK_SET;
    if (Retried([&] { return ::fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &whole); }) == 0)
        return TLocked::Locked;
    // A file system without them: the whole-file lock of old.
    if (!NoLocksHere(errno))
        return TLocked::Busy;
#endif
    if (Retried([&] { return ::flock(fd, wait ? LOCK_EX : LOCK_SH | LOCK_NB); }) == 0)
        return TLocked::Locked;
    return NoLocksHere(errno) ? TLocked::Unavailable : TLocked::Busy;
}

// Removes a leftover temporary that no writer holds. The lock is tried without
// waiting; a name that no longer leads to the file locked is left alone.
void RemoveIfUnlocked(int dir, const char* name) {
    Descriptor fd(Retried([&] {
        return ::openat(dir, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    }));
    if (fd.Get() < 0)
        return;
    struct stat held {};
    if (::fstat(fd.Get(), &held) != 0 || !S_ISREG(held.st_mode) ||
        Lock(fd.Get(), TLock::Cleaner) != TLocked::Locked) {
        return;
    }
    struct stat named {};
    if (::fstatat(dir, name, &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == held.st_dev &&
        named.st_ino == held.st_ino) {
        ::unlinkat(dir, name, 0);
    }
}

// A writer killed between creating its temporary and the rename leaves it behind;
// its lock went with it, so an unlocked temporary of the file is such a leftover.
// A locked one is a write in progress, on this machine or another.
void RemoveLeftoverTemporaries(int folder, const std::string& fileName) {
    const int listing = ::dup(folder);
    if (listing < 0)
        return;
    DIR* dir = ::fdopendir(listing);
    if (dir == nullptr) {
        ::close(listing);
        return;
    }
    while (const dirent* entry = ::readdir(dir)) {
        if (IsTemporaryFileName(fileName, entry->d_name))
            RemoveIfUnlocked(folder, entry->d_name);
    }
    ::closedir(dir);
}

// Creates and locks a new temporary beside the file, readable and writable by its
// owner alone until it is complete and has its final mode. A cleaner that found it in
// the moment between its creation and the lock may have removed it; then another is
// made. Where the file system has no locks it stays unlocked (see Lock).
bool CreateTemporary(int folder, const std::string& fileName, Descriptor& fd, std::string& name) {
    const std::string host = HostName();
    for (int attempt = 0; attempt < 8; ++attempt) {
        name = TemporaryFileName(fileName, host, RandomPart());
        fd.Reset(Retried([&] {
            return ::openat(folder, name.c_str(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        }));
        if (fd.Get() < 0) {
            if (errno == EEXIST)
                continue;
            return false;
        }
        if (Lock(fd.Get(), TLock::Writer) == TLocked::Busy) {
            ::unlinkat(folder, name.c_str(), 0);
            return false;
        }
        struct stat s {};
        if (::fstat(fd.Get(), &s) == 0 && s.st_nlink > 0)
            return true;
    }
    fd.Reset();
    return false;
}

// The mode a new file gets from the umask, read without changing it (umask() can only
// set it, and setting it twice would race with other threads creating files).
mode_t NewFileMode() {
    mode_t mask = 022;
    std::FILE* status = std::fopen("/proc/self/status", "re");
    if (status != nullptr) {
        char line[256];
        while (std::fgets(line, sizeof line, status) != nullptr) {
            unsigned value = 0;
            if (std::sscanf(line, "Umask: %o", &value) == 1) {
                mask = static_cast<mode_t>(value);
                break;
            }
        }
        std::fclose(status);
    } else {
        mask = ::umask(022);
        ::umask(mask);
    }
    return 0666 & ~mask;
}

// Gives the temporary its final mode. A file system that keeps modes of its own
// (FUSE, CIFS) may refuse: the text is still saved, with the mode it allows.
bool SetMode(int fd, mode_t mode) {
    if (Retried([&] { return ::fchmod(fd, mode); }) == 0)
        return true;
    return errno == EPERM || errno == EOPNOTSUPP || errno == ENOSYS;
}

// Gives the new file the old one's owner and group where the user may set them (the
// superuser saving another user's file) and says which mode it gets. A user without that
// right (EPERM) saves a file of their own; the set-user-ID and set-group-ID bits are then
// dropped, so that they never pass to the saver's identity. Any other error fails.
bool KeepOwner(int fd, const struct stat& old, mode_t& mode) {
    mode = old.st_mode & 07777;
    if (old.st_uid == ::geteuid() && old.st_gid == ::getegid())
        return true;
    if (Retried([&] { return ::fchown(fd, old.st_uid, old.st_gid); }) == 0)
        return true;
    if (errno != EPERM)
        return false;
    mode &= static_cast<mode_t>(~(S_ISUID | S_ISGID));
    return true;
}

}  // namespace

TFileLoad ReadFileContents(const std::filesystem::path& path, std::uintmax_t maxBytes,
                           std::string& bytes, std::string& reason) {
    bytes.clear();
    reason.clear();
    const auto Unreadable = [&](std::string why) {
        bytes.clear();
        reason = std::move(why);
        return TFileLoad::Unreadable;
    };
    // The type first, so that nothing but a regular file is ever opened.
    struct stat s {};
    if (Retried([&] { return ::stat(path.c_str(), &s); }) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return TFileLoad::Missing;
        return Unreadable(std::strerror(errno));
    }
    if (S_ISDIR(s.st_mode))
        return Unreadable("is a folder");
    if (!S_ISREG(s.st_mode))
        return Unreadable("is not a regular file");
    if (static_cast<std::uintmax_t>(s.st_size) > maxBytes)
        return Unreadable(TooLargeReason(maxBytes));

    // Without waiting, should the name have become a pipe in the meantime.
    Descriptor fd(
        Retried([&] { return ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY); }));
    if (fd.Get() < 0) {
        if (errno == ENOENT)
            return TFileLoad::Missing;
        return Unreadable(std::strerror(errno));
    }
    if (::fstat(fd.Get(), &s) != 0)
        return Unreadable(std::strerror(errno));
    if (!S_ISREG(s.st_mode))
        return Unreadable(S_ISDIR(s.st_mode) ? "is a folder" : "is not a regular file");

    // At most one byte more than the limit: a file that grew meanwhile is still refused.
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(fd.Get(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return Unreadable(std::strerror(errno));
        }
        if (got == 0)
            return TFileLoad::Loaded;
        bytes.append(buffer, static_cast<std::size_t>(got));
        if (bytes.size() > maxBytes)
            return Unreadable(TooLargeReason(maxBytes));
    }
}

TReplace ReplaceFileContents(const std::filesystem::path& path, std::string_view bytes,
                             const std::function<bool()>& stillCurrent) {
    std::filesystem::path target;
    if (!FollowLinks(path, target))
        return TReplace::Failed;
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    const std::string fileName = target.filename().string();

    // An existing file must be a regular one the user may write; its mode is kept.
    struct stat old {};
    const bool exists = Retried([&] { return ::stat(target.c_str(), &old); }) == 0;
    if (exists && (!S_ISREG(old.st_mode) || !MayWrite(target, old)))
        return TReplace::Failed;
    if (!exists && errno != ENOENT)
        return TReplace::Failed;

    const Descriptor dir(
        Retried([&] { return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); }));
    if (dir.Get() < 0)
        return TReplace::Failed;
    RemoveLeftoverTemporaries(dir.Get(), fileName);

    Descriptor fd;
    std::string temp;
    if (!CreateTemporary(dir.Get(), fileName, fd, temp))
        return TReplace::Failed;

    bool ok = WriteAll(fd.Get(), bytes);
    if (ok) {
        // The old file's owner, group and mode, or a new file's mode from the umask.
        mode_t mode = 0;
        ok = exists ? KeepOwner(fd.Get(), old, mode) : (mode = NewFileMode(), true);
        ok = ok && SetMode(fd.Get(), mode);
    }
    ok = ok && Retried([&] { return ::fsync(fd.Get()); }) == 0;
    TReplace result = ok ? TReplace::Replaced : TReplace::Failed;
    if (ok && stillCurrent && !stillCurrent())
        result = TReplace::Changed;
    if (result == TReplace::Replaced)
        ok = Retried([&] {
                 return ::renameat(dir.Get(), temp.c_str(), dir.Get(), fileName.c_str());
             }) == 0;
    if (!ok || result != TReplace::Replaced) {
        ::unlinkat(dir.Get(), temp.c_str(), 0);
        return ok ? result : TReplace::Failed;
    }
    // The lock goes with the descriptor, after the rename; then the rename itself is
    // made durable (a failure there no longer endangers the file).
    fd.Close();
    Retried([&] { return ::fsync(dir.Get()); });
    return TReplace::Replaced;
}

}  // namespace vg
