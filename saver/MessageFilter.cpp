/*
 * Decides what to do with one message but does nothing itself: swallowing and posting are left to
 * the caller.
 */
#include "saver/MessageFilter.h"

namespace vg {

FilterDecision FullScreenMessageFilter(std::uint32_t message, std::uintptr_t wParam,
                                       std::intptr_t lParam, bool monitorTurnOffExit,
                                       bool monitorTurnOffPrevent) {
    FilterDecision decision;
    if (message != MsgSysCommand) {
        return decision;
    }
    const std::uintptr_t command = SystemCommandOf(wParam);
    if (command == CmdScreenSave) {
        decision.Handled = true;
    } else if (command == CmdMonitorPower) {
        // The flags are independent: exit without prevent asks for a close and still lets the
        // command through.
        decision.PostCloseRequest = monitorTurnOffExit && lParam == MonitorPowerOff;
        decision.Handled = monitorTurnOffPrevent;
    }
    return decision;
}

}  // namespace vg
