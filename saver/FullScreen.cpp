#include "saver/FullScreen.h"

#include "engine/Random.h"
#include "mazerun/SolidFill.h"
#include "mazerun/TMazeEngine.h"
#include "platform/SystemMessages.h"
#include "saver/MessageFilter.h"

namespace vg {

FullScreenUnitState FullScreenUnit;

void EngineMazes::Randomize() {
    vg::Randomize();
}

std::unique_ptr<ImageEngine> EngineMazes::NewMaze() {
    return std::make_unique<TMazeEngine>(settings_, MazeSeed::FromProgramGenerator());
}

FullScreenController::FullScreenController(FullScreenPlatform& platform, MazeSource& mazes,
                                           TSettings& settings, FullScreenUnitState& unit,
                                           FullScreenStart start)
    : platform_(platform), source_(mazes), settings_(settings), unit_(unit), start_(start) {}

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
    if (!start_.Test) {
        platform_.ReadSettings();  // a test run uses what the dialog just put in memory
    }
    platform_.SetColor(settings_.Baggrundsfarve);
    StartMazes();
}

// New mazes on the current monitors: each on a surface cleared to Baggrundsfarve, seeded in
// turn from the program's generator (the first as a single maze always was).
void FullScreenController::StartMazes() {
    if (runs_ != nullptr) {
        runs_.reset();
        platform_.FreeSurfaces();
    }
    layout_ = CurrentLayout();
    const TRect window{0, 0, WidthOf(layout_.Window), HeightOf(layout_.Window)};
    FillSolid(platform_.WindowCanvas(), window, settings_.Baggrundsfarve);
    runs_ = std::make_unique<MazeRunSet>(
        layout_, settings_, WindowsFullScreenOptions(),
        [this](std::size_t) { return source_.NewMaze(); },
        [this](std::int32_t width, std::int32_t height) -> Canvas& {
            return platform_.CreateSurface(width, height);
        });
    runs_->BeginSequences();
    pace_ = std::make_unique<FullScreenPace>(platform_.PaceClock());
    PaintWindow();
    running_ = true;
}

void FullScreenController::PaintWindow() {
    if (runs_ == nullptr) {
        return;
    }
    runs_->PaintWindow(platform_.WindowCanvas());
    runs_->ForgetChanges();
}

void FullScreenController::AnimationTick() {
    if (runs_ != nullptr) {
        runs_->Tick(*this);
    }
}

void FullScreenController::BeforeWork(std::size_t) {
    if (!platform_.IsForeground()) {
        platform_.SetForeground();
    }
}

void FullScreenController::Show(std::size_t maze, ShowMoment moment) {
    runs_->ShowChanges(maze, platform_.WindowCanvas());
    if (moment == ShowMoment::WithinTick) {
        platform_.Update();
    }
}

void FullScreenController::AppIdle() {
    // While any maze is being built a pass runs the ticks that are due or waits for them;
    // only when every maze is finished (pausing) does a pass also sleep.
    if (runs_ == nullptr || runs_->AllImagesDone()) {
        platform_.Sleep(100);
    }
    if (pace_ != nullptr) {
        const IdlePass pass = pace_->Next();
        if (pass.FrameDue) {
            pace_->RunFrame([this] { AnimationTick(); });
        } else {
            platform_.WaitForMessage(pass.WaitMilliseconds);
        }
    }
    if (!platform_.IsForeground()) {
        platform_.SetForeground();
    }
    // Nothing handles this message; its arrival ends the loop's wait, so the next
    // idle pass follows at once.
    platform_.PostToWindow(MsgTick);
}

void FullScreenController::FormMouseMove(std::int32_t x, std::int32_t y) {
    if (MouseMoveCloses(Anchor, unit_.Mouse, x, y, platform_.Now())) {
        AttemptClose();
    }
}

void FullScreenController::AttemptClose() {
    if (start_.Mode != rmSaver || start_.Test) {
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
    runs_.reset();
    pace_.reset();
    platform_.FreeSurfaces();
    platform_.SetBounds(1, 1, platform_.ScreenWidth() - 2, platform_.ScreenHeight() - 2);
}

}  // namespace vg
