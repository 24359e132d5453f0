// Windows file reading and replacement: write a temporary beside the file, flush,
// then MoveFileEx over the original. The wide calls take the path as the shell gave
// it, so a user folder outside the ANSI code page works too. A writer killed
// half-way leaves its temporary behind; the next write removes such leftovers.
#include <windows.h>

#include <fstream>
#include <string>
#include <system_error>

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

TFileLoad ReadFileContents(const std::filesystem::path& path, std::uintmax_t maxBytes,
                           std::string& bytes, std::string& reason) {
    bytes.clear();
    reason.clear();
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (status.type() == std::filesystem::file_type::not_found)
        return TFileLoad::Missing;
    if (error) {
        reason = error.message();
        return TFileLoad::Unreadable;
    }
    if (status.type() != std::filesystem::file_type::regular) {
        reason = status.type() == std::filesystem::file_type::directory ? "is a folder"
                                                                        : "is not a regular file";
        return TFileLoad::Unreadable;
    }
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (!error && size > maxBytes) {
        reason = TooLargeReason(maxBytes);
        return TFileLoad::Unreadable;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        reason = "cannot be opened";
        return TFileLoad::Unreadable;
    }
    // At most one byte more than the limit: a file that grew meanwhile is still refused.
    bytes.resize(static_cast<std::size_t>(maxBytes) + 1);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    if (in.bad()) {
        bytes.clear();
        reason = "cannot be read";
        return TFileLoad::Unreadable;
    }
    if (bytes.size() > maxBytes) {
        bytes.clear();
        reason = TooLargeReason(maxBytes);
        return TFileLoad::Unreadable;
    }
    return TFileLoad::Loaded;
}

TReplace ReplaceFileContents(const std::filesystem::path& path, std::string_view bytes,
                             const std::function<bool()>& stillCurrent) {
    RemoveLeftoverTemporaries(path);
    const std::filesystem::path temp = TemporaryFor(path, ::GetCurrentProcessId());

    const HANDLE file = ::CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return TReplace::Failed;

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
    const bool changed = ok && stillCurrent && !stillCurrent();
    if (ok && !changed) {
        ok = ::MoveFileExW(temp.c_str(), path.c_str(),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    }
    if (!ok || changed)
        ::DeleteFileW(temp.c_str());
    return !ok ? TReplace::Failed : changed ? TReplace::Changed : TReplace::Replaced;
}

}  // namespace vg
