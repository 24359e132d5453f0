// The full-screen saver window's behaviour: start-up at the first activation, the
// animation ticks driven by the application's idle processing, the close rules and
// the clean-up. The window itself (saver/win32) turns its messages into calls
// of FullScreenController and lends it the platform operations below.
//
// The window covers every monitor. Each maze (one per monitor, one over all, or one
// on the primary monitor: Skaerme) draws into an off-screen surface of its own, and
// the window shows the surfaces: the parts that changed, after every fourth step of a
// tick and after each tick, and everything whenever the system asks for a repaint, so
// nothing drawn is lost.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "config/Globals.h"
#include "config/Settings.h"
#include "mazerun/ImageEngine.h"
#include "mazerun/MazeRunSet.h"
#include "mazerun/MonitorLayout.h"
#include "mazerun/MouseMove.h"
#include "platform/Canvas.h"
#include "platform/Clock.h"
#include "saver/CloseDecision.h"
#include "mazerun/FullScreenPace.h"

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
    // The primary screen's size, and every monitor in screen coordinates.
    virtual int ScreenWidth() = 0;
    virtual int ScreenHeight() = 0;
    virtual std::vector<MonitorInfo> Monitors() = 0;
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

    // A 24-bit off-screen bitmap of the given size; valid until FreeSurfaces.
    virtual Canvas& CreateSurface(int width, int height) = 0;
    virtual void FreeSurfaces() = 0;

    virtual void ReadSettings() = 0;
    virtual PasswordServices& Passwords() = 0;
    virtual TDateTime Now() = 0;
    virtual void Sleep(std::uint32_t milliseconds) = 0;
    // The clock that paces the ticks (it never goes back, unlike the local time of Now).
    virtual MonotonicClock& PaceClock() = 0;
    // Waits up to that long; returns early when input or another message arrives.
    virtual void WaitForMessage(std::uint32_t milliseconds) = 0;
};

// Where the window's mazes come from.
class MazeSource {
  public:
    virtual ~MazeSource() = default;
    // Seeds the program's generator from the clock, once as the window starts.
    virtual void Randomize() = 0;
    virtual std::unique_ptr<ImageEngine> NewMaze() = 0;
};

// The saver's own mazes: the engine, each maze seeded with the next seed of the program's
// generator, so the first maze draws what a single maze seeded from the clock always drew.
class EngineMazes final : public MazeSource {
  public:
    // `settings` is the record the mazes draw with; it must outlive them.
    explicit EngineMazes(const TSettings& settings) : settings_(settings) {}
    void Randomize() override;
    std::unique_ptr<ImageEngine> NewMaze() override;

  private:
    const TSettings& settings_;
};

// State shared by every full-screen run of the process (a test run from the setup
// dialog is one run; the next test starts a new window but keeps this).
struct FullScreenUnitState {
    MouseGrace Mouse;
};

extern FullScreenUnitState FullScreenUnit;

// How the window was started. Only the screen saver proper (run mode rmSaver) asks for
// the password before it closes. The setup dialog's Test draws with the record as the
// dialog left it, without reading the file, and closes on the first request.
struct FullScreenStart {
    TRunMode Mode = rmSaver;
    bool Test = false;
};

// Each maze of the window runs on its own (MazeRun with the full-screen options: its own
// image cycle, pause and speed countdown).
class FullScreenController : private MazeRunHost {
  public:
    FullScreenController(FullScreenPlatform& platform, MazeSource& mazes, TSettings& settings,
                         FullScreenUnitState& unit = FullScreenUnit, FullScreenStart start = {});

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
    // MsgDisplayChange: the monitors changed; new mazes on the new virtual screen.
    bool WindowMessage(std::uint32_t message, std::uintptr_t wParam);
    // The application-wide filter; true swallows the message.
    bool AppMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam);
    void AppIdle();

    void InitFullScreen();
    void AnimationTick();
    void AttemptClose();
    // Draws the whole window from the surfaces; the platform clips it to what needs it.
    void PaintWindow();
    // True once the window has mazes to paint from (and so needs no erasing).
    bool Painting() const { return runs_ != nullptr; }

    const ScreenLayout& Layout() const { return layout_; }
    std::size_t MazeCount() const { return runs_ ? runs_->Size() : 0; }
    MazeRun& Maze(std::size_t maze) { return runs_->Run(maze); }

    bool FirstActivation = true;
    MouseAnchor Anchor;

  private:
    ScreenLayout CurrentLayout();
    void StartMazes();

    // MazeRunHost: the mazes' clock is the local time; a tick that works takes the
    // foreground back; what a maze drew goes to the window at once, and within a tick the
    // window also processes its pending repaint.
    TDateTime Now() override { return platform_.Now(); }
    void BeforeWork(std::size_t maze) override;
    bool MayStep() override { return pace_ == nullptr || pace_->MayStep(); }
    void Show(std::size_t maze, ShowMoment moment) override;

    FullScreenPlatform& platform_;
    MazeSource& source_;
    TSettings& settings_;
    FullScreenUnitState& unit_;
    FullScreenStart start_;
    ScreenLayout layout_;
    std::unique_ptr<MazeRunSet> runs_;
    std::unique_ptr<FullScreenPace> pace_;
    bool running_ = false;  // from the start of the mazes until the window closes
};

}  // namespace vg
