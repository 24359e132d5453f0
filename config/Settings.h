// The one process-wide settings record. Each field bears the name of its key in
// Vindelgang.ini; the defaults are those of a fresh installation.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Colour.h"

namespace vg {

struct TSettings {
    std::string Sprog = "English";
    std::int32_t PauseSek = 10;
    std::int32_t PauseMin = 0;
    TColor Baggrundsfarve = 0x00000000;
    bool MonitorTurnOffPrevent = false;
    bool MonitorTurnOffExit = false;
    bool BeholdForrige = false;
    std::int32_t FeltSizeVandret = 15;
    std::int32_t FeltSizeLodret = 15;
    std::int32_t VaegTykkelse = 2;
    TColor BaggrundFelt = 0x000000FF;
    TColor BaggrundVaeg = 0x0000FF00;
    TColor ForgrundFelt = 0x00FF0000;
    TColor ForgrundVaeg = 0x00000000;
    TColor LoesFarve = 0x00FFFFFF;
    bool TegnLabyrintBaggrund = false;
    std::int32_t Hastighed = 0;
    bool MultiFarver = true;
    bool VisFarverNotGraa = true;
    bool SammenhaengendeFarver = true;
    bool LoesLabyrint = true;
    std::int32_t FarveStep = 10;
    std::int32_t Krumning = 2;
    // Monitor mode: 0 one maze per monitor, 1 one maze over all, 2 the primary only.
    std::int32_t Skaerme = 0;
};

extern TSettings Settings;

}  // namespace vg
