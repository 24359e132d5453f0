#include "platform/win32/SystemServices.h"

#include "platform/LibraryPath.h"

namespace vg::win32 {

std::string SystemDirectory() {
    char buffer[260];
    const UINT length = GetSystemDirectoryA(buffer, sizeof buffer);
    // A result of the buffer's size or more is the size needed, not a text.
    return length < sizeof buffer ? std::string(buffer, length) : std::string();
}

HMODULE LoadSystemLibrary(const char* fileName) {
    const std::string directory = SystemDirectory();
    // A bare name would be searched for in the program's and the current folder too, where
    // anybody could have put a library of that name: without the directory, nothing loads.
    if (directory.empty()) {
        return nullptr;
    }
    return LoadLibraryA(SystemLibraryPath(directory, fileName).c_str());
}

std::optional<std::int32_t> ReadRegistryDword(HKEY key, const char* valueName) {
    DWORD type = 0;
    DWORD value = 0;
    DWORD size = sizeof value;
    if (RegQueryValueExA(key, valueName, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) !=
            ERROR_SUCCESS ||
        type != REG_DWORD || size != sizeof value) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}

std::int32_t QueryDisplayDepth() {
    HDC info = CreateICA("DISPLAY", nullptr, nullptr, nullptr);
    if (info == nullptr) {
        return 0;
    }
    const int bits = GetDeviceCaps(info, BITSPIXEL);
    DeleteDC(info);
    return bits;
}

}  // namespace vg::win32
