// The browser page's WebAssembly side: the setup dialog's behaviour behind a view
// made of the page's controls, the mazes the page animates, and the pictures drawn
// by link. The page (vindelgang.js) calls the functions exported below; the dialog
// calls back into the page through the view functions at the top.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "config/Errors.h"
#include "config/Globals.h"
#include "config/IniFile.h"
#include "config/SettingsFile.h"
#include "config/ShownText.h"
#include "engine/Labyrint.h"
#include "mazerun/MonitorLayout.h"
#include "mazerun/MouseMove.h"
#include "mazerun/ChangedParts.h"
#include "mazerun/PacedDriver.h"
#include "mazerun/RenderSequence.h"
#include "platform/Clock.h"
#include "platform/RasterCanvas.h"
#include "platform/Rect.h"
#include "platform/SystemColours.h"
#include "setup/CaptionTable.h"
#include "setup/SetupDialog.h"
#include "web/LinkOptions.h"
#include "web/PageTables.h"

// clang-format off
EM_JS(void, js_set_form_caption, (const char* text), {
    Module.vgView.setFormCaption(UTF8ToString(text));
});
EM_JS(void, js_set_caption, (int id, const char* text), {
    Module.vgView.setCaption(id, UTF8ToString(text));
});
EM_JS(void, js_set_checked, (int id, int checked), { Module.vgView.setChecked(id, checked != 0); });
EM_JS(int, js_checked, (int id), { return Module.vgView.checked(id) ? 1 : 0; });
EM_JS(void, js_set_position, (int id, int value), { Module.vgView.setPosition(id, value); });
EM_JS(int, js_position, (int id), { return Module.vgView.position(id) | 0; });
EM_JS(char*, js_text, (int id), {
    const text = Module.vgView.text(id);
    const size = lengthBytesUTF8(text) + 1;
    const pointer = _malloc(size);
    stringToUTF8(text, pointer, size);
    return pointer;
});
EM_JS(void, js_set_swatch, (int id, int rgb), { Module.vgView.setSwatch(id, rgb); });
EM_JS(void, js_select_item, (int id, int index), { Module.vgView.selectItem(id, index); });
EM_JS(int, js_selected_item, (int id), { return Module.vgView.selectedItem(id) | 0; });
EM_JS(void, js_set_items, (int id, const char* lines), {
    Module.vgView.setItems(id, UTF8ToString(lines).split("\n"));
});
EM_JS(void, js_close_form, (), { Module.vgView.closeForm(); });
EM_JS(void, js_focus_form, (), { Module.vgView.focusForm(); });
// Settings texts are bytes (the file's code page), handed over one character a byte.
EM_JS(int, js_store_settings, (const char* text, int length), {
    return Module.vgView.storeSettings(Module.vgBytes(text, length)) ? 1 : 0;
});
EM_JS(void, js_run_test, (const char* text, int length), {
    Module.vgView.runTest(Module.vgBytes(text, length));
});
// clang-format on

namespace vg::web {

namespace {

std::string lastError;
std::string lastText;

// A string handed to the page; valid until the next call that returns one. Settings
// texts may hold NUL bytes: the page takes their length from vg_last_text_length().
const char* Hand(std::string text) {
    lastText = std::move(text);
    return lastText.c_str();
}

// The bytes of a settings text the page hands over, with their length.
std::string_view BytesOf(const char* bytes, int length) {
    return {bytes, length > 0 ? static_cast<std::size_t>(length) : 0};
}

// Mouse moves come with milliseconds of the page's clock; the saver's rule compares
// TDateTime days, in which a time of 0 means "none yet".
TDateTime DaysOf(double milliseconds) {
    return 1.0 + milliseconds / 86'400'000.0;
}

std::string SettingsText(const TSettings& settings, std::string_view startFrom = {}) {
    IniFile file(startFrom);
    WriteSettingsInto(file, settings);
    return file.Bytes();
}

// Settings from a settings file's text, starting from the defaults. Throws EConvertError.
TSettings SettingsFromText(std::string_view text) {
    TSettings settings;
    ReadSettingsFrom(IniFile(text), settings);
    return settings;
}

// ---------------------------------------------------------------------------------
// The dialog.

class PageView final : public SetupView {
  public:
    void SetFormCaption(std::string_view text) override {
        js_set_form_caption(std::string(text).c_str());
    }
    void SetCaption(TControlId control, std::string_view text) override {
        js_set_caption(control, std::string(text).c_str());
    }
    void SetChecked(TControlId control, bool checked) override { js_set_checked(control, checked); }
    bool Checked(TControlId control) override { return js_checked(control) != 0; }
    void SetPosition(TControlId control, std::int32_t value) override {
        js_set_position(control, value);
    }
    std::int32_t Position(TControlId control) override { return js_position(control); }
    std::string Text(TControlId control) override {
        char* text = js_text(control);
        std::string result(text);
        std::free(text);
        return result;
    }
    void SetSwatchColour(TControlId control, TColor colour) override {
        swatches_[control] = colour;
        js_set_swatch(control, ResolveColour(colour));
    }
    TColor SwatchColour(TControlId control) override {
        const auto found = swatches_.find(control);
        return found != swatches_.end() ? found->second : ControlOf(control).Value;
    }
    void SelectItem(TControlId control, int index) override { js_select_item(control, index); }
    int SelectedItem(TControlId control) override { return js_selected_item(control); }
    void SetItems(TControlId control, const std::vector<std::string_view>& items) override {
        std::string lines;
        for (std::size_t i = 0; i < items.size(); ++i) {
            lines += (i ? "\n" : "") + std::string(items[i]);
        }
        js_set_items(control, lines.c_str());
    }
    void CloseForm() override { js_close_form(); }
    void FocusForm() override { js_focus_form(); }

    // The page shows every swatch with its designed fill again.
    void Reset() { swatches_.clear(); }

  private:
    std::map<TControlId, TColor> swatches_;
};

// The settings file of the page is a text in the browser's storage; the colour dialog
// is the browser's colour picker, which answers after the click that opened it: the page
// runs the button's handler again with the colour chosen.
class PageServices final : public SetupServices {
  public:
    explicit PageServices(TSettings& record) : record_(record) {}

    void ReadSettings() override { ReadSettingsFrom(IniFile(fileText), record_); }
    void WriteSettings() override {
        std::string written = SettingsText(record_, fileText);
        if (js_store_settings(written.data(), static_cast<int>(written.size())) == 0) {
            throw EWriteError();
        }
        fileText = std::move(written);
    }
    void InstallMessageFilter() override {}
    void RemoveMessageFilter() override {}
    void EnableWindow(std::intptr_t, bool) override {}
    void RunFullScreenTest() override {
        const std::string text = SettingsText(record_);
        js_run_test(text.data(), static_cast<int>(text.size()));
    }
    std::optional<TColor> ChooseColour(TColor presetRgb) override {
        preset = presetRgb;
        return std::exchange(chosen, std::nullopt);
    }
    TColor ResolveColour(TColor colour) override { return vg::ResolveColour(colour); }

    std::string fileText;
    std::optional<TColor> chosen;  // the colour the picker gave, for the next ChooseColour
    TColor preset = 0;             // what the last ChooseColour opened with

  private:
    TSettings& record_;
};

struct Dialog {
    TSettings record;
    PageView view;
    PageServices services{record};
    std::unique_ptr<TSetupDialog> dialog;

    // The values as Test copies them, taken into a scratch record.
    TSettings Values() {
        TSettings values = record;
        TSetupDialog reader(view, services, values);
        reader.DialogToSettings();
        return values;
    }
};

Dialog& TheDialog() {
    static Dialog dialog;
    return dialog;
}

// Runs a handler; an error reaches the page as its message, as the application's error
// report would show it.
template <typename F>
const char* Guarded(F&& handler) {
    try {
        handler();
        return Hand("");
    } catch (const std::exception& error) {
        return Hand(ShownAsUtf8(error.what()));
    }
}

// ---------------------------------------------------------------------------------
// Surfaces the page shows: an off-screen raster canvas and the parts of it that changed,
// with a copy of a box as RGBA for the page's canvas.

class Surface {
  public:
    virtual ~Surface() = default;
    virtual const RasterCanvas& Raster() = 0;
    // The parts drawn on since the last call (of this or TakeChanged); none when nothing was.
    virtual std::vector<TRect> TakeParts() = 0;
    // The box around those parts; Right <= Left when nothing was drawn.
    TRect TakeChanged() {
        TRect box{};
        for (const TRect& part : TakeParts()) {
            box = Union(box, part);
        }
        return box;
    }

    std::vector<std::uint8_t> rgba;
};

// The maze of one canvas of the page (the preview, the saver's screen), run by the paced
// driver as every host that keeps its own time runs its mazes: 1000 ticks a second, each
// frame's ticks within its share of time, the pause, the speed and BeholdForrige. A
// browser window shows one screen, so the canvas holds one maze.
class PageRun final : public Surface {
  public:
    PageRun(const TSettings& values, std::int32_t width, std::int32_t height, std::uint32_t seed,
            std::int32_t depth)
        : seed_(seed),
          pending_(width, height),
          driver_(clock_, values,
                  PacedDriver::Options{
                      [seed](std::size_t count) {
                          return std::vector<std::uint32_t>(count, seed);
                      },
                      depth, std::nullopt, BrowserFrameEarlyMicroseconds}) {
        driver_.Start(SingleAreaLayout(width, height));
    }

    const RasterCanvas& Raster() override { return driver_.Surface(0); }
    std::vector<TRect> TakeParts() override { return pending_.Take(); }

    // One frame of the page now: the ticks due since the last, within the frame's share
    // of time. The page decides when a frame is due.
    const PacedFrame& Frame() { return Took(driver_.RunFrame()); }
    // One frame if one is due (at most 60 a second; the browser's animation frames may
    // come a little early), and when the next can change the picture.
    const PacedFrame& FrameIfDue() { return Took(driver_.Frame()); }

    // New values: true when they draw another picture (the page then starts a new run);
    // otherwise they apply from the next tick on, a new speed at once.
    bool Follow(const TSettings& values) {
        if (ChangesPicture(driver_.Settings(), values)) {
            return true;
        }
        driver_.Follow(values);
        return false;
    }
    std::uint32_t Seed() const { return seed_; }
    // The images begun so far: the one drawn now is the last of a link's images.
    std::int64_t Images() { return driver_.Mazes().Run(0).Images(); }
    bool ImageDone() { return driver_.Mazes().Run(0).ImageDone(); }

  private:
    // A browser's animation frames come at the display's rate, a little before or after
    // the 60-a-second grid.
    static constexpr std::int64_t BrowserFrameEarlyMicroseconds = 2000;

    const PacedFrame& Took(PacedFrame frame) {
        last_ = std::move(frame);
        for (const ChangedPart& part : last_.Parts) {
            pending_.Add(part.Surface);
        }
        return last_;
    }

    std::uint32_t seed_;
    ChangedParts pending_;  // what the frames changed until the page takes it
    SteadyClock clock_;
    PacedDriver driver_;
    PacedFrame last_;
};

// The pictures of a link, drawn by the render tool's sequence.
class LinkPicture final : public Surface {
  public:
    LinkPicture(const LinkOptions& options, std::int32_t width, std::int32_t height,
                std::uint32_t seed)
        : settings_(LinkSettings(options)),
          raster_(width, height),
          sequence_(settings_, raster_, width, height, options.Images, options.Steps,
                    MazeRunOptions::Changes::Parts),
          seed_(seed) {
        sequence_.Start(seed, options.Depth);
    }

    const RasterCanvas& Raster() override { return raster_; }
    std::vector<TRect> TakeParts() override { return sequence_.TakeChanged(); }
    bool Advance(std::int64_t steps) { return sequence_.Advance(steps); }
    std::uint32_t Seed() const { return seed_; }

  private:
    TSettings settings_;
    RasterCanvas raster_;
    RenderSequence sequence_;
    std::uint32_t seed_;
};

MouseGrace mouseGrace;
MouseAnchor mouseAnchor;
std::int32_t changedBox[4];
std::vector<std::int32_t> framePartsWords;

// A frame for the page: whether it ran, how many parts, the milliseconds until the next
// call is worth making (-1: never), then left, top, right, bottom of each part.
std::int32_t* FrameWords(const PacedFrame& frame) {
    framePartsWords.assign({frame.Ran ? 1 : 0, static_cast<std::int32_t>(frame.Parts.size()),
                            frame.SleepMilliseconds
                                ? static_cast<std::int32_t>(
                                      std::min<std::int64_t>(*frame.SleepMilliseconds, 1 << 30))
                                : -1});
    for (const ChangedPart& part : frame.Parts) {
        framePartsWords.insert(framePartsWords.end(), {part.Surface.Left, part.Surface.Top,
                                                       part.Surface.Right, part.Surface.Bottom});
    }
    return framePartsWords.data();
}

// The page holds surfaces by their address in the module's memory.
int Handle(Surface* surface) {
    return static_cast<int>(reinterpret_cast<std::intptr_t>(surface));
}

Surface* SurfaceOf(int handle) {
    return reinterpret_cast<Surface*>(static_cast<std::intptr_t>(handle));
}

template <typename T>
T* As(int handle) {
    return static_cast<T*>(SurfaceOf(handle));
}

}  // namespace

}  // namespace vg::web

using namespace vg;
using namespace vg::web;

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* vg_tables() {
    static const std::string json = PageTablesJson();
    return json.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* vg_last_error() {
    return lastError.c_str();
}

// The length of the last text handed to the page, NUL bytes included.
EMSCRIPTEN_KEEPALIVE int vg_last_text_length() {
    return static_cast<int>(lastText.size());
}

// 1 when a settings file's text has the section the settings are read from.
EMSCRIPTEN_KEEPALIVE int vg_holds_settings(const char* bytes, int length) {
    return HoldsSettings(IniFile(BytesOf(bytes, length))) ? 1 : 0;
}

// The default settings as WriteSettings writes them into an empty file.
EMSCRIPTEN_KEEPALIVE const char* vg_default_settings_text() {
    return Hand(SettingsText(TSettings{}));
}

// Reads a settings file's text as the saver reads its file: "" or the error's message.
EMSCRIPTEN_KEEPALIVE const char* vg_check_settings(const char* text, int length) {
    return Guarded([&] { (void)SettingsFromText(BytesOf(text, length)); });
}

// The RGB value ($00BBGGRR) a colour is drawn with.
EMSCRIPTEN_KEEPALIVE int vg_resolve_colour(int colour) {
    return ResolveColour(static_cast<TColor>(colour));
}

// ---- The dialog. The page has put every control back to its designed value.

EMSCRIPTEN_KEEPALIVE const char* vg_dialog_open(const char* fileText, int length) {
    Dialog& d = TheDialog();
    d.record = TSettings{};
    d.view.Reset();
    d.services.fileText = BytesOf(fileText, length);
    d.dialog = std::make_unique<TSetupDialog>(d.view, d.services, d.record);
    return Guarded([&] {
        d.dialog->FormCreate();
        d.dialog->FormActivate();
    });
}

EMSCRIPTEN_KEEPALIVE const char* vg_dialog_click(int control) {
    Dialog& d = TheDialog();
    d.services.chosen.reset();
    return Guarded([&] { d.dialog->Click(static_cast<TControlId>(control)); });
}

EMSCRIPTEN_KEEPALIVE void vg_dialog_spin_exit(int control) {
    TheDialog().dialog->SpinEditExit(static_cast<TControlId>(control));
}

EMSCRIPTEN_KEEPALIVE void vg_dialog_language_changed() {
    TheDialog().dialog->SprogComboBoxChange();
}

// The language the dialog shows: 0 English, 1 Danish.
EMSCRIPTEN_KEEPALIVE int vg_dialog_language() {
    return LanguageIndex(TheDialog().view.Text(SprogComboBox));
}

// The colour a colour button's picker opens with: its handler runs with the picker
// cancelled, which changes nothing, and tells what it would preset.
EMSCRIPTEN_KEEPALIVE int vg_dialog_colour_preset(int control) {
    Dialog& d = TheDialog();
    if (!SwatchOfButton(static_cast<TControlId>(control))) {
        return 0;
    }
    d.services.chosen.reset();
    d.services.preset = 0;
    d.dialog->Click(static_cast<TControlId>(control));
    return d.services.preset;
}

// The picker of a colour button gave `rgb` ($00BBGGRR): the button's handler runs with it.
EMSCRIPTEN_KEEPALIVE const char* vg_dialog_colour_chosen(int control, int rgb) {
    Dialog& d = TheDialog();
    if (!SwatchOfButton(static_cast<TControlId>(control))) {
        return Hand("");
    }
    return Guarded([&] {
        d.services.chosen = static_cast<TColor>(rgb) & 0x00FFFFFF;
        d.dialog->Click(static_cast<TControlId>(control));
        d.services.chosen.reset();
    });
}

// 1 when the dialog's values differ from the settings of a settings file's text (what
// the start button runs); a text that cannot be read differs.
EMSCRIPTEN_KEEPALIVE int vg_dialog_differs(const char* text, int length) {
    try {
        const TSettings stored = SettingsFromText(BytesOf(text, length));
        return SettingsText(TheDialog().Values()) != SettingsText(stored) ? 1 : 0;
    } catch (const std::exception&) {
        return 1;
    }
}

// What OK would write into the settings file: the file's own lines kept, the keys replaced.
EMSCRIPTEN_KEEPALIVE const char* vg_dialog_save_text() {
    Dialog& d = TheDialog();
    return Hand(SettingsText(d.Values(), d.services.fileText));
}

// The fragment of a link to the pictures of a run: `images` images of `seed` on a width
// x height canvas at colour depth `depth`, with the dialog's values.
EMSCRIPTEN_KEEPALIVE const char* vg_dialog_link(std::uint32_t seed, int width, int height,
                                                int depth, int images) {
    return Hand(MakeLinkFragment(seed, width, height, depth, images, TheDialog().Values()));
}

// ---- Mazes the page animates.

// A maze on width x height pixels with the settings of a settings file's text (read from
// the defaults); 0 with vg_last_error() when the text holds a colour that is none.
EMSCRIPTEN_KEEPALIVE int vg_run_create(int width, int height, std::uint32_t seed, int depth,
                                       const char* settingsText, int length) {
    try {
        if (width < 1 || height < 1) {
            throw std::invalid_argument("The area has no pixels");
        }
        auto* run = new PageRun(SettingsFromText(BytesOf(settingsText, length)), width, height,
                                seed, depth);
        return Handle(run);
    } catch (const std::exception& error) {
        lastError = ShownAsUtf8(error.what());
        return 0;
    }
}

// The live preview: a maze with the dialog's values as Test would run them; 0 for an
// area with no pixels.
EMSCRIPTEN_KEEPALIVE int vg_preview_create(int width, int height, std::uint32_t seed, int depth) {
    if (width < 1 || height < 1) {
        return 0;
    }
    return Handle(new PageRun(TheDialog().Values(), width, height, seed, depth));
}

// The dialog's values changed: 1 when they need a new preview; otherwise the preview
// takes them from its next tick on.
EMSCRIPTEN_KEEPALIVE int vg_preview_follow(int handle) {
    return As<PageRun>(handle)->Follow(TheDialog().Values()) ? 1 : 0;
}

// One frame of the run now: the ticks due since the last frame. Returns the frame's words
// (valid until the next frame of any run): 1, the number of parts that changed, the
// milliseconds until the picture can next change (-1: never), then each part's left, top,
// right and bottom.
EMSCRIPTEN_KEEPALIVE std::int32_t* vg_run_frame(int handle) {
    return FrameWords(As<PageRun>(handle)->Frame());
}

// As vg_run_frame, but only when a frame is due (at most 60 a second, taking animation
// frames that come a little early); the first word says whether one ran.
EMSCRIPTEN_KEEPALIVE std::int32_t* vg_run_frame_if_due(int handle) {
    return FrameWords(As<PageRun>(handle)->FrameIfDue());
}

EMSCRIPTEN_KEEPALIVE std::uint32_t vg_run_seed(int handle) {
    return As<PageRun>(handle)->Seed();
}

EMSCRIPTEN_KEEPALIVE int vg_run_images(int handle) {
    return static_cast<int>(As<PageRun>(handle)->Images());
}

// 1 while the last image begun is finished (the run pauses or has stopped).
EMSCRIPTEN_KEEPALIVE int vg_run_image_done(int handle) {
    return As<PageRun>(handle)->ImageDone() ? 1 : 0;
}

// ---- Pictures of a link.

// Starts drawing the link's pictures: on the link's size or the screen's, with the link's
// seed or `seedIfNone`. 0 with vg_last_error() when the link is bad.
EMSCRIPTEN_KEEPALIVE int vg_link_start(const char* fragment, int screenWidth, int screenHeight,
                                       std::uint32_t seedIfNone) {
    try {
        const LinkOptions options = ParseLink(fragment);
        const std::int32_t width = options.Width.value_or(screenWidth);
        const std::int32_t height = options.Height.value_or(screenHeight);
        auto* picture = new LinkPicture(options, width, height, options.Seed.value_or(seedIfNone));
        return Handle(picture);
    } catch (const std::exception& error) {
        lastError = ShownAsUtf8(error.what());
        return 0;
    }
}

EMSCRIPTEN_KEEPALIVE int vg_is_picture_link(const char* fragment) {
    return IsPictureLink(fragment) ? 1 : 0;
}

// Up to maxSteps steps; 1 when every picture is done.
EMSCRIPTEN_KEEPALIVE int vg_link_advance(int handle, int maxSteps) {
    return As<LinkPicture>(handle)->Advance(maxSteps) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE std::uint32_t vg_link_seed(int handle) {
    return As<LinkPicture>(handle)->Seed();
}

// ---- Both kinds of surface.

EMSCRIPTEN_KEEPALIVE int vg_surface_width(int handle) {
    return SurfaceOf(handle)->Raster().Width();
}

EMSCRIPTEN_KEEPALIVE int vg_surface_height(int handle) {
    return SurfaceOf(handle)->Raster().Height();
}

// The box drawn on since the last call: left, top, right, bottom (right <= left: none).
EMSCRIPTEN_KEEPALIVE std::int32_t* vg_surface_take_changed(int handle) {
    const TRect box = SurfaceOf(handle)->TakeChanged();
    changedBox[0] = box.Left;
    changedBox[1] = box.Top;
    changedBox[2] = box.Right;
    changedBox[3] = box.Bottom;
    return changedBox;
}

// The parts drawn on since the last call (of this or vg_surface_take_changed): their
// number, then left, top, right, bottom of each; valid until the next call.
EMSCRIPTEN_KEEPALIVE std::int32_t* vg_surface_take_parts(int handle) {
    const std::vector<TRect> parts = SurfaceOf(handle)->TakeParts();
    framePartsWords.assign({static_cast<std::int32_t>(parts.size())});
    for (const TRect& part : parts) {
        framePartsWords.insert(framePartsWords.end(),
                               {part.Left, part.Top, part.Right, part.Bottom});
    }
    return framePartsWords.data();
}

// The pixels of a box of the surface as RGBA, rows top to bottom; valid until the next call.
EMSCRIPTEN_KEEPALIVE std::uint8_t* vg_surface_rgba(int handle, int left, int top, int width,
                                                   int height) {
    Surface& surface = *SurfaceOf(handle);
    const RasterCanvas& raster = surface.Raster();
    surface.rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    std::uint8_t* out = surface.rgba.data();
    for (int y = top; y < top + height; ++y) {
        const std::size_t first =
            static_cast<std::size_t>(y) * static_cast<std::size_t>(raster.Width()) +
            static_cast<std::size_t>(left);
        const std::uint8_t* in = raster.Data() + first * 3;
        for (int x = 0; x < width; ++x) {
            *out++ = *in++;
            *out++ = *in++;
            *out++ = *in++;
            *out++ = 255;
        }
    }
    return surface.rgba.data();
}

EMSCRIPTEN_KEEPALIVE void vg_surface_free(int handle) {
    delete SurfaceOf(handle);
}

// ---- Closing the saver by moving the mouse.

// A new full-screen run: no anchor recorded yet. The grace count goes on from the run before.
EMSCRIPTEN_KEEPALIVE void vg_mouse_reset_anchor() {
    mouseAnchor = MouseAnchor{};
}

// A close request in saver mode ignores the next mouse moves.
EMSCRIPTEN_KEEPALIVE void vg_mouse_arm_grace() {
    mouseGrace.MouseGraceCount = MouseGraceEvents;
}

// 1 when the move at (x, y) ends the run.
EMSCRIPTEN_KEEPALIVE int vg_mouse_move(int x, int y, double nowMs) {
    return MouseMoveCloses(mouseAnchor, mouseGrace, x, y, DaysOf(nowMs)) ? 1 : 0;
}

}  // extern "C"
