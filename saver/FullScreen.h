// The full-screen saver window's behaviour: start-up at the first activation, the
// animation ticks driven by the application's idle processing, the close rules and
// the clean-up. The window itself (saver/win32) turns its messages into calls
// of FullScreenController and lends it the platform operations below.
#pragma once

#include <cstdint>
#include <string>

#include "config/Settings.h"
#include "platform/Canvas.h"
#include "platform/Clock.h"
#include "saver/CloseDecision.h"
#include "saver/ImageEngine.h"
#include "saver/MouseMove.h"

namespace vg {

// What the full-screen window needs of its platform.
class FullScreenPlatform {
  public:
    virtual ~FullScreenPlatform() = default;

    // Application object.
    virtual void SetApplicationTitle(const std::string& title) = 0;
    virtual void MakeApplicationToolWindow() = 0;  // WS_EX_TOOLWINDOW on its hidden window
    virtual void SetIdleHook(bool installed) = 0;
    virtual void SetMessageHook(bool installed) = 0;

    // The window.
    virtual void SetCaption(const std::string& caption) = 0;
    virtual void SetColor(TColor colour) = 0;
    virtual void SetBounds(int left, int top, int width, int height) = 0;
    virtual int ScreenWidth() = 0;
    virtual int ScreenHeight() = 0;
    virtual int ClientWidth() = 0;
    virtual int ClientHeight() = 0;
    virtual Canvas& WindowCanvas() = 0;
    virtual void Update() = 0;  // process a pending repaint now
    virtual void Show() = 0;
    virtual void Close() = 0;
    virtual void MakeTopmost() = 0;
    virtual bool IsForeground() = 0;
    virtual void SetForeground() = 0;
    virtual void PostToWindow(std::uint32_t message) = 0;
    virtual void SetCapture() = 0;
    virtual void ReleaseCapture() = 0;

    // System state.
    virtual void SetScreenSaverRunning(bool running) = 0;
    virtual void ShowCursor(bool show) = 0;

    // A 24-bit bitmap of the given size; valid until FreeBackdrop.
    virtual Canvas& CreateBackdrop(int width, int height) = 0;
    virtual void FreeBackdrop() = 0;

    virtual void ReadSettings() = 0;
    virtual PasswordServices& Passwords() = 0;
    virtual TDateTime Now() = 0;
    virtual void Sleep(std::uint32_t milliseconds) = 0;
};

// State shared by every full-screen run of the process (a test run from the setup
// dialog is one run; the next test starts a new window but keeps this).
struct FullScreenUnitState {
    TRect ImageRect{};
    TDateTime LastTickTime = 0;
    std::int32_t SpeedCountdown = 0;
    MouseGrace Mouse;
    Canvas* BackdropBitmap = nullptr;
};

extern FullScreenUnitState FullScreenUnit;

class FullScreenController {
  public:
    FullScreenController(FullScreenPlatform& platform, ImageEngine& engine, TSettings& settings,
                         FullScreenUnitState& unit = FullScreenUnit);

    void FormCreate();
    // Does its work once; a failure (a colour in the settings file that is no
    // colour) propagates and leaves the rest of the start-up undone.
    void FormActivate();
    void FormKeyDown() { AttemptClose(); }
    void FormMouseDown() { AttemptClose(); }
    void FormMouseMove(std::int32_t x, std::int32_t y);
    void FormClose();

    // The window's own messages (MsgPowerBroadcast, MsgCloseRequest); true when
    // handled here and not to be passed to default processing.
    bool WindowMessage(std::uint32_t message, std::uintptr_t wParam);
    // The application-wide filter; true swallows the message.
    bool AppMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam);
    void AppIdle();

    void InitFullScreen();
    void AnimationTick();
    void AttemptClose();

    bool FirstActivation = true;
    MouseAnchor Anchor;

  private:
    FullScreenPlatform& platform_;
    ImageEngine& engine_;
    TSettings& settings_;
    FullScreenUnitState& unit_;
};

}  // namespace vg
