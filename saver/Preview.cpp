/*
 * Runs the maze in another program's window, from set-up to clean-up, in one blocking call.
 * RunPreview loops over a tick, the message pump and a short sleep until the window is gone or
 * PreviewStop is set. The run draws into the work bitmap and calls back through Show to Present,
 * which copies it to the window. PreviewTick uses run_ unchecked, so InitPreview must have
 * succeeded first.
 */
#include "saver/Preview.h"

#include "mazerun/SolidFill.h"
#include "saver/PreviewCredit.h"

namespace vg {

namespace {
// How long the wait for a visible window sleeps between looks, so that it does
// not keep a processor busy.
constexpr std::uint32_t VisibilityPollMilliseconds = 10;
}  // namespace

bool PreviewBitmapFits(int width, int height) {
    if (width < 0 || height < 0) {
        return false;
    }
    // Rounds up to whole 4-byte groups: width 3 gives 9 bytes, padded to 12. In 64 bits, 32767 x
    // 32767 (over 3 billion bytes) cannot overflow.
    const std::int64_t rowBytes = (std::int64_t{width} * 3 + 3) / 4 * 4;
    return rowBytes * height <= MaxPreviewBitmapBytes;
}

PreviewController::PreviewController(PreviewPlatform& platform, ImageEngine& engine,
                                     TSettings& settings, std::optional<FixedCells> cells)
    : platform_(platform), engine_(engine), settings_(settings), cells_(cells) {}

void PreviewController::RunPreview() {
    if (InitPreview()) {
        while (platform_.WindowExists() && !PreviewStop) {
            PreviewTick();
            platform_.ProcessMessages();
            platform_.Sleep(5);
        }
    }
    // Also reached when InitPreview fails, possibly before any canvas exists.
    FreePreview();
}

bool PreviewController::InitPreview() {
    platform_.PrepareApplication();
    PreviewStop = false;
    platform_.ReadSettings();
    // The preview's own sizes, in memory only: the file keeps the user's.
    if (cells_) {
        // Must follow ReadSettings, which would overwrite these sizes.
        settings_.FeltSizeVandret = cells_->FeltSizeVandret;
        settings_.FeltSizeLodret = cells_->FeltSizeLodret;
        settings_.VaegTykkelse = cells_->VaegTykkelse;
    }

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
    if (!PreviewBitmapFits(width, height)) {
        return false;
    }
    PreviewRect = TRect{0, 0, width, height};

    window_ = &platform_.OpenWindowCanvas();
    FillSolid(*window_, PreviewRect, settings_.Baggrundsfarve);

    backdrop_ = &platform_.CreateBackdrop(width, height);
    FillSolid(*backdrop_, PreviewRect, settings_.Baggrundsfarve);
    // Drawn after the fill, which would otherwise cover it.
    DrawCreditBlock(*backdrop_, width, height);

    work_ = &platform_.CreateWork(width, height);
    run_ = std::make_unique<MazeRun>(engine_, *work_, width, height, settings_,
                                     WindowsPreviewOptions(*backdrop_));
    run_->BeginSequence();
    run_->Clear();
    return true;
}

void PreviewController::PreviewTick() {
    run_->Tick(*this);
}

void PreviewController::Present() {
    // A hidden window misses nothing: the next copy brings the whole picture.
    if (platform_.WindowVisible()) {
        window_->CopyRect(PreviewRect, *work_, PreviewRect);
    }
}

void PreviewController::FreePreview() {
    // The run goes first because it was built on the bitmaps that FreeAll releases.
    run_.reset();
    platform_.FreeAll();
    work_ = nullptr;
    backdrop_ = nullptr;
    window_ = nullptr;
}

}  // namespace vg
