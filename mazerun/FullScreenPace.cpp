#include "mazerun/FullScreenPace.h"

#include <algorithm>

namespace vg {

IdlePass FullScreenPace::Next() {
    if (pacer_.FrameDue()) {
        return IdlePass{true, 0};
    }
    // Busy: the next frame. A pause needs no wake-up of its own here, since a pass sleeps
    // 100 ms while every maze pauses and so looks at the pause often enough.
    const std::int64_t wait = pacer_.SleepMilliseconds(NextChange::Busy()).value_or(0);
    return IdlePass{false, static_cast<std::uint32_t>(std::clamp<std::int64_t>(wait, 1, 1000))};
}

std::int64_t FullScreenPace::RunFrame(const std::function<void()>& tick) {
    struct InFrame {
        bool& flag;
        explicit InFrame(bool& f) : flag(f) { flag = true; }
        ~InFrame() { flag = false; }  // a tick that throws ends the frame too
    } inFrame(inFrame_);
    return pacer_.RunFrame([&](MazeTime) { tick(); }, [] {});
}

bool FullScreenPace::MayStep() {
    return !inFrame_ || pacer_.WithinBudget();
}

}  // namespace vg
