#include "saver/FullScreen.h"

#include "config/Globals.h"
#include "platform/SystemMessages.h"
#include "saver/MessageFilter.h"
#include "mazerun/PauseGate.h"
#include "mazerun/SolidFill.h"
#include "mazerun/Speed.h"

namespace vg {

FullScreenUnitState FullScreenUnit;

namespace {

TRect Moved(const TRect& r, std::int32_t dx, std::int32_t dy) {
    return TRect{r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy};
}

std::int32_t WidthOf(const TRect& r) {
    return r.Right - r.Left;
}

std::int32_t HeightOf(const TRect& r) {
    return r.Bottom - r.Top;
}

}  // namespace

FullScreenController::FullScreenController(FullScreenPlatform& platform, MazeSource& mazes,
                                           TSettings& settings, FullScreenUnitState& unit)
    : platform_(platform), source_(mazes), settings_(settings), unit_(unit) {}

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
    // The virtual screen does not depend on the monitor mode, which the settings file
    // (read next) holds: every monitor is covered even when reading fails.
    const TRect screen = CurrentLayout().Window;
    platform_.SetBounds(screen.Left, screen.Top, WidthOf(screen), HeightOf(screen));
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

ScreenLayout FullScreenController::CurrentLayout() {
    return LayOutScreen(platform_.Monitors(), settings_.Skaerme,
                        TRect{0, 0, platform_.ScreenWidth(), platform_.ScreenHeight()});
}

void FullScreenController::InitFullScreen() {
    source_.Randomize();
    if (!TestRunning) {
        platform_.ReadSettings();  // a test run uses what the dialog just put in memory
    }
    platform_.SetColor(settings_.Baggrundsfarve);
    StartMazes();
}

// New mazes on the current monitors: each on a surface cleared to Baggrundsfarve, the
// first seeded as a single maze always was, the others from the seeds that follow.
void FullScreenController::StartMazes() {
    if (!mazes_.empty()) {
        mazes_.clear();
        platform_.FreeSurfaces();
    }
    layout_ = CurrentLayout();
    const TRect window{0, 0, WidthOf(layout_.Window), HeightOf(layout_.Window)};
    FillSolid(platform_.WindowCanvas(), window, settings_.Baggrundsfarve);

    for (const TRect& area : layout_.MazeAreas) {
        FullScreenMaze& maze = mazes_.emplace_back();
        maze.Engine = source_.NewMaze();
        maze.Area = area;
        maze.Surface = &platform_.CreateSurface(WidthOf(area), HeightOf(area));
        maze.Pen = std::make_unique<DamageCanvas>(*maze.Surface);
        FillSolid(*maze.Surface, TRect{0, 0, WidthOf(area), HeightOf(area)},
                  settings_.Baggrundsfarve);
    }
    for (std::size_t i = 0; i < mazes_.size(); ++i) {
        if (i == 0) {
            mazes_[i].Engine->BeginImageSequence();
        } else {
            mazes_[i].Engine->BeginNextImageSequence();
        }
    }
    PaintWindow();
    for (FullScreenMaze& maze : mazes_) {
        maze.SpeedCountdown = SpeedTableEntry(settings_.Hastighed);
    }
    running_ = true;
}

void FullScreenController::PaintWindow() {
    if (mazes_.empty()) {
        return;
    }
    Canvas& window = platform_.WindowCanvas();
    for (const TRect& r : layout_.BackgroundAreas) {
        FillSolid(window, r, settings_.Baggrundsfarve);
    }
    for (const MazeView& view : layout_.Views) {
        const FullScreenMaze& maze = mazes_[view.Maze];
        window.CopyRect(view.Dest, *maze.Surface,
                        Moved(view.Dest, -maze.Area.Left, -maze.Area.Top));
    }
}

void FullScreenController::ShowChanges(std::size_t index) {
    FullScreenMaze& maze = mazes_[index];
    if (!maze.Pen->HasDamage()) {
        return;
    }
    const TRect changed = Moved(maze.Pen->Damage(), maze.Area.Left, maze.Area.Top);
    maze.Pen->Reset();
    Canvas& window = platform_.WindowCanvas();
    for (const MazeView& view : layout_.Views) {
        if (view.Maze != index) {
            continue;
        }
        const TRect dest = Intersection(changed, view.Dest);
        if (!IsEmpty(dest)) {
            window.CopyRect(dest, *maze.Surface, Moved(dest, -maze.Area.Left, -maze.Area.Top));
        }
    }
}

void FullScreenController::AnimationTick() {
    for (FullScreenMaze& maze : mazes_) {
        TickMaze(maze);
    }
}

void FullScreenController::TickMaze(FullScreenMaze& maze) {
    ImageEngine& engine = *maze.Engine;
    const bool done = engine.IsImageDone();
    if (PauseHolds(done, maze.LastTickTime, platform_.Now(),
                   PauseInterval(settings_.PauseSek, settings_.PauseMin))) {
        return;
    }
    if (!platform_.IsForeground()) {
        platform_.SetForeground();
    }
    const std::size_t index = static_cast<std::size_t>(&maze - mazes_.data());
    Canvas& surface = *maze.Pen;
    const std::int32_t width = WidthOf(maze.Area);
    const std::int32_t height = HeightOf(maze.Area);
    const std::int32_t hastighed = ClampHastighed(settings_.Hastighed);
    if (done) {
        if (!settings_.BeholdForrige) {
            FillSolid(surface, TRect{0, 0, width, height}, settings_.Baggrundsfarve);
        }
        engine.BeginImage(surface, width, height);
    } else if (hastighed >= 0) {
        for (std::int32_t i = 1; i <= maze.SpeedCountdown; ++i) {
            if (engine.IsImageDone()) {
                break;  // the rest of this tick's rounds take no step
            }
            engine.StepImage(surface);
            if (i % 4 == 0) {
                ShowChanges(index);
                platform_.Update();
            }
        }
    } else {
        --maze.SpeedCountdown;
        if (maze.SpeedCountdown <= 0) {
            maze.SpeedCountdown = SpeedTableEntry(hastighed);
            engine.StepImage(surface);
        }
    }
    ShowChanges(index);
    maze.LastTickTime = platform_.Now();
}

bool FullScreenController::AllImagesDone() const {
    for (const FullScreenMaze& maze : mazes_) {
        if (!maze.Engine->IsImageDone()) {
            return false;
        }
    }
    return true;
}

void FullScreenController::AppIdle() {
    // While any maze is being built the loop runs at full pace; only when every maze
    // is finished (pausing) does a pass sleep.
    if (AllImagesDone()) {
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
    if (message == MsgDisplayChange) {
        if (running_) {
            const TRect screen = CurrentLayout().Window;
            platform_.SetBounds(screen.Left, screen.Top, WidthOf(screen), HeightOf(screen));
            StartMazes();
        }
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
    running_ = false;
    mazes_.clear();
    platform_.FreeSurfaces();
    platform_.SetBounds(1, 1, platform_.ScreenWidth() - 2, platform_.ScreenHeight() - 2);
}

}  // namespace vg
