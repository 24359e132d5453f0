#include "saver/FullScreen.h"

#include "config/Globals.h"
#include "saver/MessageFilter.h"
#include "saver/PauseGate.h"
#include "saver/SolidFill.h"
#include "saver/Speed.h"

namespace vg {

FullScreenUnitState FullScreenUnit;

FullScreenController::FullScreenController(FullScreenPlatform& platform, ImageEngine& engine,
                                           TSettings& settings, FullScreenUnitState& unit)
    : platform_(platform), engine_(engine), settings_(settings), unit_(unit) {}

void FullScreenController::FormCreate() {
    platform_.SetApplicationTitle("Vindelgang");
    platform_.SetCaption("Vindelgang Full Screen");
    FirstActivation = true;
    platform_.MakeApplicationToolWindow();
}

void FullScreenController::FormActivate() {
    if (!FirstActivation) {
        return;
    }
    FirstActivation = false;
    platform_.SetColor(settings_.Baggrundsfarve);
    platform_.SetBounds(0, 0, platform_.ScreenWidth(), platform_.ScreenHeight());
    InitFullScreen();
    Anchor = MouseAnchor{};
    unit_.Mouse.LastMouseMoveTime = 0;  // the grace count carries over on purpose
    platform_.SetIdleHook(true);
    platform_.MakeTopmost();
    platform_.SetScreenSaverRunning(true);
    platform_.ShowCursor(false);
    platform_.Show();
    platform_.SetCapture();
    platform_.SetMessageHook(true);
}

void FullScreenController::InitFullScreen() {
    engine_.Randomize();
    if (!TestRunning) {
        platform_.ReadSettings();  // a test run uses what the dialog just put in memory
    }
    platform_.SetColor(settings_.Baggrundsfarve);
    const int width = platform_.ClientWidth();
    const int height = platform_.ClientHeight();
    unit_.ImageRect = TRect{0, 0, width, height};

    Canvas& window = platform_.WindowCanvas();
    FillSolid(window, unit_.ImageRect, settings_.Baggrundsfarve);

    Canvas& backdrop = platform_.CreateBackdrop(width, height);
    unit_.BackdropBitmap = &backdrop;
    FillSolid(backdrop, unit_.ImageRect, settings_.Baggrundsfarve);

    unit_.LastTickTime = 0;
    engine_.BeginImageSequence();
    window.CopyRect(unit_.ImageRect, backdrop, unit_.ImageRect);
    unit_.SpeedCountdown = SpeedTableEntry(settings_.Hastighed);
}

void FullScreenController::AnimationTick() {
    const bool done = engine_.IsImageDone();
    if (PauseHolds(done, unit_.LastTickTime, platform_.Now(),
                   PauseInterval(settings_.PauseSek, settings_.PauseMin))) {
        return;
    }
    if (!platform_.IsForeground()) {
        platform_.SetForeground();
    }
    Canvas& window = platform_.WindowCanvas();
    const std::int32_t hastighed = ClampHastighed(settings_.Hastighed);
    if (done) {
        if (!settings_.BeholdForrige && unit_.BackdropBitmap != nullptr) {
            window.CopyRect(unit_.ImageRect, *unit_.BackdropBitmap, unit_.ImageRect);
        }
        engine_.BeginImage(window, platform_.ClientWidth(), platform_.ClientHeight());
    } else if (hastighed >= 0) {
        for (std::int32_t i = 1; i <= unit_.SpeedCountdown; ++i) {
            if (engine_.IsImageDone()) {
                break;  // the rest of this tick's rounds take no step
            }
            engine_.StepImage(window);
            if (i % 4 == 0) {
                platform_.Update();
            }
        }
    } else {
        --unit_.SpeedCountdown;
        if (unit_.SpeedCountdown <= 0) {
            unit_.SpeedCountdown = SpeedTableEntry(hastighed);
            engine_.StepImage(window);
        }
    }
    unit_.LastTickTime = platform_.Now();
}

void FullScreenController::AppIdle() {
    if (engine_.IsImageDone()) {
        platform_.Sleep(100);
    }
    AnimationTick();
    if (!platform_.IsForeground()) {
        platform_.SetForeground();
    }
    // Nothing handles this message; its arrival ends the loop's wait, so the next
    // idle pass, and with it the next tick, follows at once.
    platform_.PostToWindow(MsgTick);
}

void FullScreenController::FormMouseMove(std::int32_t x, std::int32_t y) {
    if (MouseMoveCloses(Anchor, unit_.Mouse, x, y, platform_.Now())) {
        AttemptClose();
    }
}

void FullScreenController::AttemptClose() {
    if (RunMode != rmSaver || TestRunning) {
        platform_.Close();
        return;
    }
    unit_.Mouse.MouseGraceCount = MouseGraceEvents;
    if (PasswordAllowsClose(platform_.Passwords())) {
        platform_.Close();
    }
}

bool FullScreenController::WindowMessage(std::uint32_t message, std::uintptr_t wParam) {
    if (message == MsgPowerBroadcast) {
        if (wParam == PowerSuspend) {
            AttemptClose();
        }
        return true;
    }
    if (message == MsgCloseRequest) {
        AttemptClose();
        return true;
    }
    return false;
}

bool FullScreenController::AppMessage(std::uint32_t message, std::uintptr_t wParam,
                                      std::intptr_t lParam) {
    const FilterDecision decision = FullScreenMessageFilter(
        message, wParam, lParam, settings_.MonitorTurnOffExit, settings_.MonitorTurnOffPrevent);
    if (decision.PostCloseRequest) {
        platform_.PostToWindow(MsgCloseRequest);
    }
    return decision.Handled;
}

void FullScreenController::FormClose() {
    platform_.SetScreenSaverRunning(false);
    platform_.SetMessageHook(false);
    platform_.SetIdleHook(false);
    platform_.ReleaseCapture();
    platform_.ShowCursor(true);
    platform_.FreeBackdrop();
    unit_.BackdropBitmap = nullptr;
    platform_.SetBounds(1, 1, platform_.ScreenWidth() - 2, platform_.ScreenHeight() - 2);
}

}  // namespace vg
