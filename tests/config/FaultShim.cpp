// Preloaded (LD_PRELOAD) into a program that reads or saves a file, to make chosen
// system calls fail as real file systems make them fail. VG_TEST_FAULTS lists
// "CALL:ERROR:TIMES" entries separated by commas: the first TIMES calls of CALL fail
// with ERROR ("*" for every call), e.g. "renameat:EINTR:1,fchmod:EPERM:*". For fcntl
// only the lock commands fail. The other calls go to the system.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Pairs an error code with its spelling in VG_TEST_FAULTS, because the numbers behind the names
// are the platform's own.
struct Errno {
    const char* Name;
    int Value;
};
// An error must stand here to be usable in a fault list: Fails passes over an entry whose error
// name it does not find, and the call then goes through.
constexpr Errno Errors[] = {{"EINTR", EINTR},   {"ENOLCK", ENOLCK}, {"EPERM", EPERM},
                            {"EOPNOTSUPP", EOPNOTSUPP}, {"EIO", EIO}, {"ESTALE", ESTALE},
                            {"ENOSYS", ENOSYS}, {"EINVAL", EINVAL}};

// Whether this call of `call` (counted in `calls`) is to fail; sets errno if so.
bool Fails(const char* call, long& calls) {
    // Counted before the list is looked at, so the first call is number 1. With TIMES 2, calls 1
    // and 2 fail, and 3 > 2 lets the third through.
    ++calls;
    const char* list = std::getenv("VG_TEST_FAULTS");
    if (list == nullptr)
        return false;
    std::string entries = list;
    std::size_t at = 0;
    while (at <= entries.size()) {
        // The last entry has no comma after it, so find gives npos and the minimum turns that into
        // the end of the text. In "stat:EIO:1,read:EIO:1" the first entry ends at 10 and the next
        // starts at 11.
        const std::size_t end = std::min(entries.find(',', at), entries.size());
        const std::string entry = entries.substr(at, end - at);
        at = end + 1;
        const std::size_t first = entry.find(':');
        const std::size_t second = entry.find(':', first + 1);
        // An entry without two colons is passed over. The name must match whole, so an entry for
        // openat leaves open alone.
        if (first == std::string::npos || second == std::string::npos ||
            entry.compare(0, first, call) != 0 || std::strlen(call) != first)
            continue;
        const std::string error = entry.substr(first + 1, second - first - 1);
        const std::string times = entry.substr(second + 1);
        // TIMES is compared with all calls so far, not with those this entry failed:
        // "stat:EINTR:1,stat:EIO:2" gives EINTR, then EIO, then real results.
        if (times != "*" && calls > std::atol(times.c_str()))
            continue;
        for (const Errno& e : Errors) {
            if (error == e.Name) {
                errno = e.Value;
                return true;
            }
        }
    }
    return false;
}

// Looks up the definition that follows this library in the search order, the one the program would
// use without the preload. The first argument only supplies the pointer's type; calling the
// function by its name would come back to the wrapper here.
template <typename Function>
Function Next(Function, const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

int open(const char* path, int flags, ...) {
    static const auto next = Next(&open, "open");
    static long calls = 0;
    mode_t mode = 0;
    // An argument the caller did not pass must not be fetched, so the mode is read only where
    // O_CREAT promises it.
    if ((flags & O_CREAT) != 0) {
        va_list arguments;
        va_start(arguments, flags);
        mode = static_cast<mode_t>(va_arg(arguments, int));
        va_end(arguments);
    }
    // Fails has set errno by now, and the system call is not made, so a failed open creates
    // nothing.
    return Fails("open", calls) ? -1 : next(path, flags, mode);
}

int openat(int folder, const char* path, int flags, ...) {
    static const auto next = Next(&openat, "openat");
    static long calls = 0;
    mode_t mode = 0;
    if ((flags & O_CREAT) != 0) {
        va_list arguments;
        va_start(arguments, flags);
        mode = static_cast<mode_t>(va_arg(arguments, int));
        va_end(arguments);
    }
    // Only the creation of a file counts: the folder's listing opens files too.
    if ((flags & O_CREAT) == 0)
        return next(folder, path, flags, mode);
    return Fails("openat", calls) ? -1 : next(folder, path, flags, mode);
}

int stat(const char* path, struct stat* result) noexcept {
    static const auto next = Next(&stat, "stat");
    static long calls = 0;
    return Fails("stat", calls) ? -1 : next(path, result);
}

int fsync(int fd) {
    static const auto next = Next(&fsync, "fsync");
    static long calls = 0;
    return Fails("fsync", calls) ? -1 : next(fd);
}

ssize_t read(int fd, void* buffer, size_t size) {
    static const auto next = Next(&read, "read");
    static long calls = 0;
    // A failed read moves no bytes: the buffer and the file position stay as they were.
    return Fails("read", calls) ? -1 : next(fd, buffer, size);
}

int renameat(int from, const char* oldName, int to, const char* newName) noexcept {
    static const auto next = Next(&renameat, "renameat");
    static long calls = 0;
    return Fails("renameat", calls) ? -1 : next(from, oldName, to, newName);
}

int fchmod(int fd, mode_t mode) noexcept {
    static const auto next = Next(&fchmod, "fchmod");
    static long calls = 0;
    return Fails("fchmod", calls) ? -1 : next(fd, mode);
}

int fchown(int fd, uid_t owner, gid_t group) noexcept {
    static const auto next = Next(&fchown, "fchown");
    static long calls = 0;
    return Fails("fchown", calls) ? -1 : next(fd, owner, group);
}

int flock(int fd, int operation) noexcept {
    static const auto next = Next(&flock, "flock");
    // Counted apart from fcntl, so a list can refuse one kind of lock, or both.
    static long calls = 0;
    return Fails("flock", calls) ? -1 : next(fd, operation);
}

int fcntl(int fd, int command, ...) {
    static const auto next = Next(&fcntl, "fcntl");
    static long calls = 0;
    va_list arguments;
    va_start(arguments, command);
    void* argument = va_arg(arguments, void*);
    va_end(arguments);
    const bool lock = command == F_SETLK || command == F_SETLKW || command == F_OFD_SETLK ||
                      command == F_OFD_SETLKW;
    // The order matters: a command that is no lock never reaches Fails and so does not use up one
    // of the TIMES.
    if (lock && Fails("fcntl", calls))
        return -1;
    return next(fd, command, argument);
}

}  // extern "C"
