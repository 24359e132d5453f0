#pragma once

// What a process of the saver holds, read from outside: its memory and its GDI and USER objects.
#include <windows.h>

#include <cstdint>
#include <string>

namespace vg::test {

struct ProcessUsage {
    std::uint64_t workingSet = 0;    // bytes in memory
    std::uint64_t privateBytes = 0;  // committed memory of its own
    std::uint32_t gdiObjects = 0;
    std::uint32_t userObjects = 0;
};

// Needs a handle with PROCESS_QUERY_INFORMATION and PROCESS_VM_READ. Wine answers
// GetGuiResources with 0: there the GDI objects are counted in the process's own GDI handle
// table, and its windows stand in for its USER objects.
ProcessUsage ReadProcessUsage(HANDLE process, DWORD processId);
std::string Describe(const ProcessUsage& usage);

}  // namespace vg::test
