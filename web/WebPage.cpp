// The browser page's WebAssembly side, its general part: the tables the page builds its
// settings from, settings texts checked as the saver reads them, and the saver's rule for
// mouse moves. The dialog is in PageDialog.cpp, the mazes and pictures in PageSurfaces.cpp.
#include <emscripten/emscripten.h>

#include <cstdint>
#include <string>

#include "config/Globals.h"
#include "config/IniFile.h"
#include "config/SettingsFile.h"
#include "mazerun/MouseMove.h"
#include "platform/Clock.h"
#include "platform/SystemColours.h"
#include "web/PageBoundary.h"
#include "web/PageTables.h"

namespace vg::web {

namespace {

// Mouse moves come with milliseconds of the page's clock; the saver's rule compares
// TDateTime days, in which a time of 0 means "none yet".
TDateTime DaysOf(double milliseconds) {
    return 1.0 + milliseconds / 86'400'000.0;
}

MouseGrace mouseGrace;
MouseAnchor mouseAnchor;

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
    return LastError().c_str();
}

// The length of the last text handed to the page, NUL bytes included.
EMSCRIPTEN_KEEPALIVE int vg_last_text_length() {
    return static_cast<int>(HandedLength());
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
