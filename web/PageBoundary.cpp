/*
 * Keeps the last text and the last error message in two strings that outlive the call, so the page
 * can read a text through its pointer afterwards, and converts settings to and from file text.
 */
#include "web/PageBoundary.h"

#include <utility>

#include "config/IniFile.h"
#include "config/SettingsFile.h"

namespace vg::web {

namespace {

std::string lastError;
std::string lastText;

}  // namespace

const char* Hand(std::string text) {
    lastText = std::move(text);
    return lastText.c_str();
}

std::size_t HandedLength() {
    return lastText.size();
}

std::string_view BytesOf(const char* bytes, int length) {
    // A negative length gives an empty view; cast directly, it would become a huge size.
    return {bytes, length > 0 ? static_cast<std::size_t>(length) : 0};
}

void SetLastError(std::string message) {
    lastError = std::move(message);
}

const std::string& LastError() {
    return lastError;
}

std::string SettingsText(const TSettings& settings, std::string_view startFrom) {
    IniFile file(startFrom);
    WriteSettingsInto(file, settings);
    return file.Bytes();
}

TSettings SettingsFromText(std::string_view text) {
    TSettings settings;
    ReadSettingsFrom(IniFile(text), settings);
    return settings;
}

}  // namespace vg::web
