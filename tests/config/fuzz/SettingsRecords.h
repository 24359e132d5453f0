// What the settings fuzz targets compare of two settings records, and how they fail.
#pragma once

#include <cstdlib>

#include "config/Settings.h"

namespace vg::fuzz {

// The fields that a write stores compare equal; so do those read but never written
// when the record was read in full: a file keeps their lines, so a record read in full
// and written reads them back as well. A read stopped by a bad colour before them has
// not seen those lines, and the lines are still there for the next reader. Texts are
// left out: quotes and blanks around a text legitimately change on a round trip.
inline bool SameRecord(const TSettings& a, const TSettings& b, bool readInFull) {
    for (const TSettingRow& row : SettingsTable) {
        const bool compared =
            row.Kind != TSettingKind::Text && (readInFull || row.Written != TWritten::Never);
        if (compared && !SameValue(row, a, b))
            return false;
    }
    return true;
}

// A broken rule is a finding: libFuzzer keeps the input that aborts.
inline void Check(bool condition) {
    if (!condition)
        std::abort();
}

}  // namespace vg::fuzz
