// What the settings fuzz targets compare of two settings records, and how they fail.
#pragma once

#include <cstdlib>
#include <tuple>

#include "config/Settings.h"

namespace vg::fuzz {

// The fields that WriteSettings writes. Sprog is left out: quotes and blanks around a
// text legitimately change on a round trip.
inline auto WrittenFields(const TSettings& s) {
    return std::tie(s.PauseSek, s.PauseMin, s.Baggrundsfarve, s.BeholdForrige, s.FeltSizeVandret,
                    s.FeltSizeLodret, s.VaegTykkelse, s.BaggrundFelt, s.BaggrundVaeg,
                    s.ForgrundFelt, s.ForgrundVaeg, s.LoesFarve, s.TegnLabyrintBaggrund,
                    s.Hastighed, s.MultiFarver, s.VisFarverNotGraa, s.SammenhaengendeFarver,
                    s.LoesLabyrint, s.FarveStep, s.Krumning, s.Skaerme);
}

// Read but never written: a file keeps their lines, so a record read in full and
// written reads them back as well. A read stopped by a bad colour before them has
// not seen those lines, and the lines are still there for the next reader.
inline bool SameRecord(const TSettings& a, const TSettings& b, bool readInFull) {
    return WrittenFields(a) == WrittenFields(b) &&
           (!readInFull || (a.MonitorTurnOffPrevent == b.MonitorTurnOffPrevent &&
                            a.MonitorTurnOffExit == b.MonitorTurnOffExit));
}

// A broken rule is a finding: libFuzzer keeps the input that aborts.
inline void Check(bool condition) {
    if (!condition)
        std::abort();
}

}  // namespace vg::fuzz
