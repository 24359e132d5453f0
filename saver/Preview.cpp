#include "saver/Preview.h"

#include "mazerun/PauseGate.h"
#include "saver/PreviewCredit.h"
#include "mazerun/SolidFill.h"

namespace vg {

namespace {
// How long the wait for a visible window sleeps between looks, so that it does
// not keep a processor busy.
constexpr std::uint32_t VisibilityPollMilliseconds = 10;
}  // namespace

PreviewController::PreviewController(PreviewPlatform& platform, ImageEngine& engine,
                                     TSettings& settings)
    : platform_(platform), engine_(engine), settings_(settings) {}

void PreviewController::RunPreview() {
    if (InitPreview()) {
        while (platform_.WindowExists() && !PreviewStop) {
            PreviewTick();
            platform_.ProcessMessages();
            platform_.Sleep(5);
        }
    }
    FreePreview();
}

bool PreviewController::InitPreview() {
    platform_.PrepareApplication();
    PreviewStop = false;
    platform_.ReadSettings();
    // The preview's own sizes, in memory only: the file keeps the user's.
    settings_.FeltSizeVandret = PreviewFeltSizeVandret;
    settings_.FeltSizeLodret = PreviewFeltSizeLodret;
    settings_.VaegTykkelse = PreviewVaegTykkelse;

    while (!platform_.WindowVisible()) {
        if (!platform_.WindowExists()) {
            return false;  // handle 0, no such window, or destroyed before it was shown
        }
        platform_.ProcessMessages();
        platform_.Sleep(VisibilityPollMilliseconds);
    }

    int width = 0;
    int height = 0;
    platform_.WindowSize(width, height);
    PreviewRect = TRect{0, 0, width, height};

    window_ = &platform_.OpenWindowCanvas();
    FillSolid(*window_, PreviewRect, settings_.Baggrundsfarve);

    backdrop_ = &platform_.CreateBackdrop(width, height);
    FillSolid(*backdrop_, PreviewRect, settings_.Baggrundsfarve);
    DrawCreditBlock(*backdrop_, width, height);

    work_ = &platform_.CreateWork(width, height);
    PreviewLastTickTime = 0;
    engine_.BeginImageSequence();
    work_->CopyRect(PreviewRect, *backdrop_, PreviewRect);
    return true;
}

void PreviewController::PreviewTick() {
    const bool done = engine_.IsImageDone();
    if (PauseHolds(done, PreviewLastTickTime, platform_.Now(),
                   Interval(PreviewPauseSek, PreviewPauseMin))) {
        Present();
        return;
    }
    if (done) {
        if (!settings_.BeholdForrige) {
            work_->CopyRect(PreviewRect, *backdrop_, PreviewRect);
        }
        engine_.BeginImage(*work_, PreviewRect.Right, PreviewRect.Bottom);
    } else {
        engine_.StepImage(*work_);
    }
    Present();
    PreviewLastTickTime = platform_.Now();
}

void PreviewController::Present() {
    if (platform_.WindowVisible()) {
        window_->CopyRect(PreviewRect, *work_, PreviewRect);
    }
}

void PreviewController::FreePreview() {
    platform_.FreeAll();
    work_ = nullptr;
    backdrop_ = nullptr;
    window_ = nullptr;
}

}  // namespace vg
