#pragma once

// The two settings records the settings-writer child alternates between, shared with the test
// that kills it: each write turns the file from one text into the other.
#include "config/Settings.h"

namespace vg::test {

inline TSettings WriterRecord(int which) {
    TSettings record;
    if (which % 2 == 1) {
        record.Sprog = "Dansk";
        record.PauseSek = 33;
        record.FeltSizeVandret = 7;
        record.LoesFarve = 0x00123456;
        record.Krumning = 17;
        record.LoesLabyrint = false;
    }
    return record;
}

}  // namespace vg::test
