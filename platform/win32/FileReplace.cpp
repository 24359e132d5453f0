// Windows file reading and replacement: write a temporary beside the file, flush,
// then rename it over the original through the handle it was written with. The wide
// calls take the path as the shell gave it, so a user folder outside the ANSI code
// page works too. The temporary is open, without sharing its deletion, from its
// creation to its rename, so no other writer's clean-up can delete it; a writer killed
// half-way leaves it closed behind, and the next write removes such leftovers.
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "config/FileReplace.h"

namespace vg {

namespace {

// How long a read or a replace waits for another program that has the file open for the
// moment it reads or replaces it, before it fails.
constexpr ULONGLONG kWaitForOthersMs = 5000;

// The computer's name in ASCII ("_" for anything beyond); TemporaryFileName keeps
// only its letters, digits, "-" and "_".
std::string ComputerName() {
    wchar_t name[MAX_COMPUTERNAME_LENGTH + 1] = {};
    DWORD length = MAX_COMPUTERNAME_LENGTH + 1;
    if (!::GetComputerNameW(name, &length))
        return {};
    std::string narrow;
    for (DWORD i = 0; i < length; ++i)
        narrow += name[i] < 0x80 ? static_cast<char>(name[i]) : '_';
    return narrow;
}

std::uint64_t RandomPart() {
    std::random_device device;
    return (static_cast<std::uint64_t>(device()) << 32) ^ device();
}

// A temporary beside `path`: its name, in whatever letters, then ".<host>.<random>.tmp".
std::filesystem::path NewTemporaryFor(const std::filesystem::path& path) {
    const std::string ending = TemporaryFileName("", ComputerName(), RandomPart());
    std::filesystem::path temp = path;
    temp += std::wstring(ending.begin(), ending.end());
    return temp;
}

// Whether `candidate` is such a temporary of the file named `fileName`.
bool IsTemporaryOf(std::wstring_view fileName, std::wstring_view candidate) {
    if (!candidate.starts_with(fileName))
        return false;
    std::string ending;
    for (const wchar_t c : candidate.substr(fileName.size())) {
        if (c >= 0x80)
            return false;
        ending += static_cast<char>(c);
    }
    return IsTemporaryFileName("", ending);
}

// "<file>.<process id>.tmp": the temporaries of earlier versions.
bool IsEarlierTemporaryName(const std::wstring& fileName, const std::wstring& candidate) {
    if (candidate.size() <= fileName.size() + 5 ||
        candidate.compare(0, fileName.size(), fileName) != 0 ||
        candidate[fileName.size()] != L'.' || candidate.substr(candidate.size() - 4) != L".tmp")
        return false;
    const std::wstring digits =
        candidate.substr(fileName.size() + 1, candidate.size() - fileName.size() - 5);
    return !digits.empty() && digits.find_first_not_of(L"0123456789") == std::wstring::npos;
}

// Removes the temporaries of earlier writes that never finished. One that a writer
// still has open is kept: it was opened without sharing its deletion, so the delete fails.
void RemoveLeftoverTemporaries(const std::filesystem::path& path) {
    const std::wstring fileName = path.filename().wstring();
    std::filesystem::path pattern = path;
    pattern += L".*.tmp";
    WIN32_FIND_DATAW found{};
    const HANDLE search = ::FindFirstFileW(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        const std::wstring name = found.cFileName;
        const bool temporary =
            IsEarlierTemporaryName(fileName, name) || IsTemporaryOf(fileName, name);
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 && temporary)
            ::DeleteFileW((path.parent_path() / name).c_str());
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
}

// Renames the open file to `target`, replacing what is there.
bool RenameOpenFile(HANDLE file, const std::filesystem::path& target) {
    const std::wstring name = std::filesystem::absolute(target).wstring();
    const std::size_t nameBytes = name.size() * sizeof(wchar_t);
    std::vector<std::uint8_t> buffer(sizeof(FILE_RENAME_INFO) + nameBytes);
    auto* info = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    info->ReplaceIfExists = TRUE;
    info->RootDirectory = nullptr;
    info->FileNameLength = static_cast<DWORD>(nameBytes);
    std::copy(name.begin(), name.end(), info->FileName);
    return ::SetFileInformationByHandle(file, FileRenameInfo, info,
                                        static_cast<DWORD>(buffer.size())) != 0;
}

// Renames as RenameOpenFile does, waiting a moment for a reader that holds the file
// open without sharing its deletion (another program's, or an earlier version's): the
// rename is refused while it reads. A read-only file or a folder is refused at once.
bool RenameOpenFileWhenUnread(HANDLE file, const std::filesystem::path& target) {
    const ULONGLONG giveUp = ::GetTickCount64() + kWaitForOthersMs;
    for (;;) {
        if (RenameOpenFile(file, target))
            return true;
        const DWORD error = ::GetLastError();
        const DWORD attributes = ::GetFileAttributesW(target.c_str());
        const bool neverWritable =
            attributes != INVALID_FILE_ATTRIBUTES &&
            (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) != 0;
        if ((error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION) || neverWritable ||
            ::GetTickCount64() > giveUp)
            return false;
        ::Sleep(10);
    }
}

// Marks the open file for deletion when its handle closes.
void DeleteOnClose(HANDLE file) {
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = TRUE;
    ::SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof(disposition));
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
    // Shared for deletion too, so that a writer may replace the file while it is read. A
    // writer that has just renamed its temporary to this name holds it a moment longer.
    HANDLE file = INVALID_HANDLE_VALUE;
    const ULONGLONG giveUp = ::GetTickCount64() + kWaitForOthersMs;
    for (;;) {
        file = ::CreateFileW(path.c_str(), GENERIC_READ,
                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE || ::GetLastError() != ERROR_SHARING_VIOLATION ||
            ::GetTickCount64() > giveUp)
            break;
        ::Sleep(10);
    }
    if (file == INVALID_HANDLE_VALUE) {
        reason = "cannot be opened";
        return TFileLoad::Unreadable;
    }
    // At most one byte more than the limit: a file that grew meanwhile is still refused.
    bytes.resize(static_cast<std::size_t>(maxBytes) + 1);
    std::size_t filled = 0;
    bool readOk = true;
    while (filled < bytes.size()) {
        DWORD got = 0;
        const DWORD want =
            static_cast<DWORD>(std::min<std::size_t>(bytes.size() - filled, 0x10000000u));
        readOk = ::ReadFile(file, bytes.data() + filled, want, &got, nullptr) != 0;
        if (!readOk || got == 0)
            break;
        filled += got;
    }
    ::CloseHandle(file);
    bytes.resize(filled);
    if (!readOk) {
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

namespace {

// A file marked read-only (attrib +r, "Read-only" in its properties) is its owner's "do not
// change": renaming over it would replace it all the same, and the new file would not carry
// the mark, so it is refused here, as the other systems refuse a file nobody may write.
bool MarkedReadOnly(const std::filesystem::path& path) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0 &&
           (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

}  // namespace

TReplace ReplaceFileContents(const std::filesystem::path& path, std::string_view bytes,
                             const std::function<bool()>& stillCurrent) {
    if (MarkedReadOnly(path))
        return TReplace::Failed;
    RemoveLeftoverTemporaries(path);
    // A name no other writer makes: this computer's name and a random part. DELETE
    // access lets the handle rename the file and delete it again; others may only read
    // it, so nobody deletes it, and a reader of the file it has become can open it.
    HANDLE file = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < 4 && file == INVALID_HANDLE_VALUE; ++attempt) {
        const std::filesystem::path temp = NewTemporaryFor(path);
        file = ::CreateFileW(temp.c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_READ, nullptr,
                             CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE && ::GetLastError() != ERROR_FILE_EXISTS)
            break;
    }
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
    const bool changed = ok && stillCurrent && !stillCurrent();
    ok = ok && !changed && RenameOpenFileWhenUnread(file, path);
    if (!ok)
        DeleteOnClose(file);
    ::CloseHandle(file);
    return changed ? TReplace::Changed : ok ? TReplace::Replaced : TReplace::Failed;
}

}  // namespace vg
