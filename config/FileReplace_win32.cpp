// Windows file replacement: write a temporary beside the file, flush, then
// MoveFileEx over the original. The wide calls take the path as the shell gave
// it, so a user folder outside the ANSI code page works too. A writer killed
// half-way leaves its temporary behind; the next write removes such leftovers.
#include <windows.h>

#include <string>

#include "config/FileReplace.h"

namespace vg {

namespace {

// Temporaries are named "<file>.<process id>.tmp".
std::filesystem::path TemporaryFor(const std::filesystem::path& path, DWORD processId) {
    std::filesystem::path temp = path;
    temp += L"." + std::to_wstring(processId) + L".tmp";
    return temp;
}

// Removes the temporaries of earlier writes that never finished. One that another
// writer still has open is kept: it was opened without sharing, so the delete fails.
void RemoveLeftoverTemporaries(const std::filesystem::path& path) {
    std::filesystem::path pattern = path;
    pattern += L".*.tmp";
    WIN32_FIND_DATAW found{};
    const HANDLE search = ::FindFirstFileW(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
            ::DeleteFileW((path.parent_path() / found.cFileName).c_str());
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
}

}  // namespace

bool ReplaceFileContents(const std::filesystem::path& path, std::string_view bytes) {
    RemoveLeftoverTemporaries(path);
    const std::filesystem::path temp = TemporaryFor(path, ::GetCurrentProcessId());

    const HANDLE file = ::CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;

    bool ok = true;
    while (ok && !bytes.empty()) {
        const DWORD chunk =
            bytes.size() > 0x10000000u ? 0x10000000u : static_cast<DWORD>(bytes.size());
        DWORD written = 0;
        ok = ::WriteFile(file, bytes.data(), chunk, &written, nullptr) != 0 && written > 0;
        if (ok)
            bytes.remove_prefix(written);
    }
    ok = ok && ::FlushFileBuffers(file) != 0;
    ok = (::CloseHandle(file) != 0) && ok;
    if (ok) {
        ok = ::MoveFileExW(temp.c_str(), path.c_str(),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    }
    if (!ok)
        ::DeleteFileW(temp.c_str());
    return ok;
}

}  // namespace vg
