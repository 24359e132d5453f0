// The preview host: the maze engine at a small scale in the window that the
// display settings hand over, with a loop of its own (tick, pump messages, 5 ms).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "config/Settings.h"
#include "mazerun/ImageEngine.h"
#include "mazerun/MazeRun.h"
#include "platform/Canvas.h"
#include "platform/Clock.h"

namespace vg {

constexpr std::int32_t PreviewPauseSek = WindowsPreviewPause.Sek;
constexpr std::int32_t PreviewPauseMin = WindowsPreviewPause.Min;

// Cell sizes that take the place of the settings' for a small picture.
struct FixedCells {
    std::int32_t FeltSizeVandret;
    std::int32_t FeltSizeLodret;
    std::int32_t VaegTykkelse;
};

// The Windows preview's own cells: the monitor in the display settings is small.
constexpr FixedCells WindowsPreviewCells{3, 3, 1};

// The largest work bitmap (and backdrop) the preview makes: 256 MiB of 24-bit pixels, far
// more than any monitor (7680 x 4320 takes 95 MiB) but little enough that both fit a 32-bit
// process. A preview window larger than that (the system hands over any size a window can
// have, up to 32767 x 32767) is not drawn: the preview ends as it does without a window.
constexpr std::int64_t MaxPreviewBitmapBytes = std::int64_t{256} << 20;
// Whether a 24-bit bitmap of that size (rows padded to 4 bytes) stays within the limit.
bool PreviewBitmapFits(int width, int height);

// What the preview needs of its platform. The preview window belongs to another
// program: it is only asked about and drawn into through its device context.
class PreviewPlatform {
  public:
    virtual ~PreviewPlatform() = default;
    virtual void PrepareApplication() = 0;  // title "Vindelgang", tool-window style
    // Reads the settings file into the record the preview was given.
    virtual void ReadSettings() = 0;
    virtual bool WindowExists() = 0;
    virtual bool WindowVisible() = 0;
    virtual void WindowSize(int& width, int& height) = 0;
    virtual Canvas& OpenWindowCanvas() = 0;
    virtual Canvas& CreateBackdrop(int width, int height) = 0;  // 24-bit bitmaps
    virtual Canvas& CreateWork(int width, int height) = 0;
    virtual void FreeAll() = 0;  // work, backdrop, then the window canvas
    virtual void ProcessMessages() = 0;
    virtual void Sleep(std::uint32_t milliseconds) = 0;
    virtual TDateTime Now() = 0;
};

// The maze runs with the preview's options (MazeRun): one step a tick, the fixed pause,
// each image begun on the backdrop, the work bitmap shown after every tick. `settings` is
// the preview's own record, which the engine draws with: once the file is read into it,
// its cell sizes become `cells` (none: the file's), in memory only.
class PreviewController : private MazeRunHost {
  public:
    PreviewController(PreviewPlatform& platform, ImageEngine& engine, TSettings& settings,
                      std::optional<FixedCells> cells = WindowsPreviewCells);

    // The whole run; returns when the window is gone or a close was asked for.
    void RunPreview();
    // False when the window vanished (or never existed) before it became visible, or is
    // too large for the preview's bitmaps; then nothing was drawn and the run ends at once.
    bool InitPreview();
    void PreviewTick();
    void FreePreview();
    void FormCloseQuery() { PreviewStop = true; }

    // The end of the last tick that passed the pause gate; 0 = no tick yet.
    TDateTime PreviewLastTickTime() const { return run_ ? run_->LastTickTime() : 0; }

    bool PreviewStop = false;
    TRect PreviewRect{};

  private:
    void Present();
    // MazeRunHost: the local time; every tick, pausing or not, presents.
    TDateTime Now() override { return platform_.Now(); }
    void Show(std::size_t, ShowMoment) override { Present(); }

    PreviewPlatform& platform_;
    ImageEngine& engine_;
    TSettings& settings_;
    std::optional<FixedCells> cells_;
    Canvas* window_ = nullptr;
    Canvas* backdrop_ = nullptr;
    Canvas* work_ = nullptr;
    std::unique_ptr<MazeRun> run_;
};

}  // namespace vg
