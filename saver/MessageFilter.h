// The full-screen window's application-wide message filter.
#pragma once

#include <cstdint>

#include "platform/SystemMessages.h"

namespace vg {

struct FilterDecision {
    bool Handled = false;           // the message is swallowed
    bool PostCloseRequest = false;  // post MsgCloseRequest to the window
};

// Decides about one message taken from the queue while the full-screen window runs.
FilterDecision FullScreenMessageFilter(std::uint32_t message, std::uintptr_t wParam,
                                       std::intptr_t lParam, bool monitorTurnOffExit,
                                       bool monitorTurnOffPrevent);

}  // namespace vg
