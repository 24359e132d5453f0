// What every part of the page's WebAssembly side shares at its boundary with the page's
// script: texts handed to the page, settings texts as bytes with their length, errors
// reported as their messages, and a settings file's text read and written.
#pragma once

#include <exception>
#include <string>
#include <string_view>

#include "config/Settings.h"
#include "config/ShownText.h"

namespace vg::web {

// A string handed to the page; valid until the next call that returns one. Settings
// texts may hold NUL bytes: the page takes their length from vg_last_text_length().
const char* Hand(std::string text);
// The length of the last string handed to the page.
std::size_t HandedLength();

// The bytes of a settings text the page hands over, with their length.
std::string_view BytesOf(const char* bytes, int length);

// The message of the last failure that a call could not report itself (vg_last_error).
void SetLastError(std::string message);
const std::string& LastError();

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

// A settings file's text as WriteSettings writes `settings` into `startFrom`.
std::string SettingsText(const TSettings& settings, std::string_view startFrom = {});
// Settings from a settings file's text, starting from the defaults. Throws EConvertError.
TSettings SettingsFromText(std::string_view text);

}  // namespace vg::web
