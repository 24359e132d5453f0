// The system services the saver reads: the system directory and its libraries, the
// password-protection flag in the registry, and the display's colour depth.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>

namespace vg::win32 {

// GetSystemDirectoryA through a buffer of 260 characters.
std::string SystemDirectory();

// LoadLibraryA of the file in the system directory; nullptr when it cannot be loaded.
HMODULE LoadSystemLibrary(const char* fileName);

// The REG_DWORD value of an open key; nothing when missing or of another type.
std::optional<std::int32_t> ReadRegistryDword(HKEY key, const char* valueName);

// Bits per pixel of the display, from a GDI information context.
std::int32_t QueryDisplayDepth();

}  // namespace vg::win32
