/*
 * Runs a table of window messages through FullScreenMessageFilter and checks its two answers
 * apart: whether the message is swallowed, and whether a close request is to be posted. The
 * monitor power rows with lParam 2 reach all four combinations, so neither answer can be derived
 * from the other.
 */
#include <gtest/gtest.h>

#include "saver/MessageFilter.h"

namespace vg {
namespace {

TEST(FullScreenMessageFilter, SwallowsScreenSaveAndHandlesMonitorPowerBySettings) {
    constexpr std::uint32_t WmKeyDown = 0x0100;
    struct Case {
        std::uint32_t message;
        std::uintptr_t wParam;
        std::intptr_t lParam;
        bool exit;
        bool prevent;
        bool handled;
        bool postClose;
    };
    // In the monitor power rows prevent alone decides handled, while postClose needs both exit and
    // lParam 2. Screen save is swallowed even with both settings off. The low four bits don't
    // count: 0xF172 & 0xFFF0 is 0xF170.
    const Case cases[] = {
        {MsgSysCommand, 0xF140, 0, false, false, true, false},
        {MsgSysCommand, 0xF14F, 0, false, false, true, false},  // low bits are the system's
        {MsgSysCommand, 0xF170, 2, false, false, false, false},
        {MsgSysCommand, 0xF170, 2, true, false, false, true},
        {MsgSysCommand, 0xF170, 1, true, false, false, false},  // low power: no close
        {MsgSysCommand, 0xF170, -1, true, true, true, false},   // monitor on: still swallowed
        {MsgSysCommand, 0xF170, 2, false, true, true, false},
        {MsgSysCommand, 0xF172, 2, true, true, true, true},
        {MsgSysCommand, 0xF060, 0, true, true, false, false},  // SC_CLOSE passes
        {WmKeyDown, 0xF140, 2, true, true, false, false},      // only system commands count
    };
    for (const Case& c : cases) {
        const FilterDecision d =
            FullScreenMessageFilter(c.message, c.wParam, c.lParam, c.exit, c.prevent);
        EXPECT_EQ(d.Handled, c.handled)
            << std::hex << c.message << " " << c.wParam << " " << c.lParam << " exit " << c.exit
            << " prevent " << c.prevent;
        EXPECT_EQ(d.PostCloseRequest, c.postClose) << std::hex << c.wParam << " " << c.lParam;
    }
}

}  // namespace
}  // namespace vg
