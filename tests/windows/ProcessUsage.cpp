/*
 * Measures a process from outside, through a handle and a process id, and formats the result as
 * one line of text. ReadProcessUsage fills a ProcessUsage from the system's own counters, then
 * replaces a GDI or USER count of 0 with one gathered here: from the handle table in the target's
 * memory, or by enumerating windows. A query that fails leaves 0 in its field, so 0 can mean
 * unknown as well as none.
 */
#include "tests/windows/ProcessUsage.h"

#include <psapi.h>
#include <winternl.h>

#include <cstdio>
#include <vector>

namespace vg::test {

namespace {

// Committed private memory, region by region (Wine leaves PrivateUsage at 0).
std::uint64_t PrivateCommitted(HANDLE process) {
    std::uint64_t total = 0;
    MEMORY_BASIC_INFORMATION region{};
    // Each step starts where the last region ended. VirtualQueryEx returns 0 past the last user
    // address, or at once if the handle lacks the right, and that ends the walk.
    for (const char* address = nullptr;
         VirtualQueryEx(process, address, &region, sizeof(region)) == sizeof(region);
         address = static_cast<const char*>(region.BaseAddress) + region.RegionSize) {
        if (region.State == MEM_COMMIT && region.Type == MEM_PRIVATE) {
            total += region.RegionSize;
        }
    }
    return total;
}

// Wine keeps each process's GDI handles in a table that its process environment block points
// to (GdiSharedHandleTable); an entry, 24 bytes in either word size, is in use while its type
// byte is set.
#ifdef _WIN64
constexpr std::size_t GdiTableOffsetInPeb = 0xF8;
#else
constexpr std::size_t GdiTableOffsetInPeb = 0x94;
#endif
constexpr std::size_t GdiEntrySize = 24;
constexpr std::size_t GdiEntryTypeByte = 14;
constexpr std::size_t GdiEntries = 0x10000;

std::uint32_t GdiObjectsFromHandleTable(HANDLE process) {
    PROCESS_BASIC_INFORMATION basic{};
    ULONG length = 0;
    if (NtQueryInformationProcess(process, ProcessBasicInformation, &basic, sizeof(basic),
                                  &length) != 0 ||
        !basic.PebBaseAddress) {
        return 0;
    }
    const void* table = nullptr;
    SIZE_T read = 0;
    if (!ReadProcessMemory(
            process, reinterpret_cast<const char*>(basic.PebBaseAddress) + GdiTableOffsetInPeb,
            &table, sizeof(table), &read) ||
        !table) {
        return 0;
    }
    // The table is copied in one read of 65536 * 24 = 1572864 bytes, held on the heap. If part of
    // that range cannot be read, the call fails and the count is 0.
    std::vector<unsigned char> entries(GdiEntries * GdiEntrySize);
    if (!ReadProcessMemory(process, table, entries.data(), entries.size(), &read)) {
        return 0;
    }
    std::uint32_t used = 0;
    for (std::size_t i = 0; i < GdiEntries; ++i) {
        // For entry 2 the byte looked at is 2 * 24 + 14 = 62.
        used += entries[i * GdiEntrySize + GdiEntryTypeByte] != 0 ? 1u : 0u;
    }
    return used;
}

struct WindowCount {
    DWORD processId;
    std::uint32_t count;
};

BOOL CALLBACK CountChild(HWND, LPARAM param) {
    ++reinterpret_cast<WindowCount*>(param)->count;
    return TRUE;
}

BOOL CALLBACK CountTopLevel(HWND window, LPARAM param) {
    auto* windows = reinterpret_cast<WindowCount*>(param);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == windows->processId) {
        ++windows->count;
        // EnumChildWindows goes down through all descendants by itself, so CountChild must not
        // enumerate again or nested windows would count twice.
        EnumChildWindows(window, CountChild, param);
    }
    return TRUE;
}

}  // namespace

ProcessUsage ReadProcessUsage(HANDLE process, DWORD processId) {
    ProcessUsage usage;
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof(counters);
    if (GetProcessMemoryInfo(process, &counters, sizeof(counters))) {
        usage.workingSet = counters.WorkingSetSize;
    }
    usage.privateBytes = PrivateCommitted(process);
    usage.gdiObjects = GetGuiResources(process, GR_GDIOBJECTS);
    usage.userObjects = GetGuiResources(process, GR_USEROBJECTS);
    if (usage.gdiObjects == 0) {
        usage.gdiObjects = GdiObjectsFromHandleTable(process);
    }
    if (usage.userObjects == 0) {
        WindowCount windows{processId, 0};
        EnumWindows(CountTopLevel, reinterpret_cast<LPARAM>(&windows));
        usage.userObjects = windows.count;
    }
    return usage;
}

std::string Describe(const ProcessUsage& usage) {
    char text[160];
    // 1048576 bytes are one MiB, so 3145728 bytes print as 3.00.
    std::snprintf(text, sizeof text,
                  "working set %.2f MiB, private %.2f MiB, GDI objects %u, USER objects %u",
                  static_cast<double>(usage.workingSet) / 1048576.0,
                  static_cast<double>(usage.privateBytes) / 1048576.0, usage.gdiObjects,
                  usage.userObjects);
    return text;
}

}  // namespace vg::test
