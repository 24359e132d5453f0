// The setup dialog of the page. The page calls the vg_dialog_* functions below; the
// dialog calls back into the page through the view functions at the top.
#include <emscripten/emscripten.h>

#include <cstdint>
#include <cstdlib>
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
#include "platform/SystemColours.h"
#include "setup/CaptionTable.h"
#include "setup/SetupDialog.h"
#include "web/LinkOptions.h"
#include "web/PageBoundary.h"
#include "web/PageDialog.h"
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

}  // namespace

TSettings DialogValues() {
    return TheDialog().Values();
}

}  // namespace vg::web

using namespace vg;
using namespace vg::web;

extern "C" {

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

}  // extern "C"
