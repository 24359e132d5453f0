// Another program may be writing a file in place at the moment we read it to change
// it (truncated, half written, the rest a moment later). As careful editors do, a save
// first waits until the file has been still for a moment: its size and modification
// time unchanged.
#pragma once

#include <chrono>
#include <filesystem>

namespace vg {

struct TSettle {
    // How long a file must have been left alone to count as complete.
    std::chrono::milliseconds Quiet{150};
    // How long a save waits for that before it gives up.
    std::chrono::milliseconds Patience{3000};
};

// Waits until `path` was last changed at least `Quiet` ago and stays so; true then
// (a missing file included), false when it was still changing after `Patience`. A file
// that is still as this process last saved it (NoteOwnSave) is not waited for: nobody
// else has written it since.
bool WaitUntilSettled(const std::filesystem::path& path, const TSettle& settle = {});

// Records `path` as this process has just saved it.
void NoteOwnSave(const std::filesystem::path& path);

}  // namespace vg
