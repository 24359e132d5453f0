// The full-screen window's application-wide message filter, and the message
// numbers of the system's screen-saver conventions it deals in.
#pragma once

#include <cstdint>

namespace vg {

// Message numbers, named here so that portable code needs no system header.
constexpr std::uint32_t MsgSysCommand = 0x0112;      // WM_SYSCOMMAND
constexpr std::uint32_t MsgPowerBroadcast = 0x0218;  // WM_POWERBROADCAST
constexpr std::uint32_t MsgCloseRequest = 0x0400;    // WM_USER: ask the window to close
constexpr std::uint32_t MsgTick = 0x0401;            // WM_USER+1: wakes the message loop
constexpr std::uintptr_t CmdScreenSave = 0xF140;     // SC_SCREENSAVE
constexpr std::uintptr_t CmdMonitorPower = 0xF170;   // SC_MONITORPOWER
constexpr std::intptr_t MonitorPowerOff = 2;         // SC_MONITORPOWER's lParam: switch off
constexpr std::uintptr_t PowerSuspend = 4;           // PBT_APMSUSPEND

struct FilterDecision {
    bool Handled = false;           // the message is swallowed
    bool PostCloseRequest = false;  // post MsgCloseRequest to the window
};

// Decides about one message taken from the queue while the full-screen window runs.
FilterDecision FullScreenMessageFilter(std::uint32_t message, std::uintptr_t wParam,
                                       std::intptr_t lParam, bool monitorTurnOffExit,
                                       bool monitorTurnOffPrevent);

}  // namespace vg
