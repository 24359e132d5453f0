// Message and command numbers of the system's screen-saver conventions, named
// here so that portable code needs no system header.
#pragma once

#include <cstdint>

namespace vg {

constexpr std::uint32_t MsgDisplayChange = 0x007E;   // WM_DISPLAYCHANGE
constexpr std::uint32_t MsgSysCommand = 0x0112;      // WM_SYSCOMMAND
constexpr std::uint32_t MsgPowerBroadcast = 0x0218;  // WM_POWERBROADCAST
constexpr std::uint32_t MsgCloseRequest = 0x0400;    // WM_USER: ask the window to close
constexpr std::uint32_t MsgTick = 0x0401;            // WM_USER+1: wakes the message loop
constexpr std::uintptr_t CmdScreenSave = 0xF140;     // SC_SCREENSAVE
constexpr std::uintptr_t CmdMonitorPower = 0xF170;   // SC_MONITORPOWER
constexpr std::intptr_t MonitorPowerOff = 2;         // SC_MONITORPOWER's lParam: switch off
constexpr std::uintptr_t PowerSuspend = 4;           // PBT_APMSUSPEND

// The command of a system command's wParam: the low four bits are the system's own.
constexpr std::uintptr_t SystemCommandOf(std::uintptr_t wParam) {
    return wParam & 0xFFF0;
}

}  // namespace vg
