#include "web/LinkOptions.h"

#include <charconv>
#include <limits>

#include "config/IniFile.h"
#include "config/IntegerText.h"
#include "config/SettingsFile.h"

namespace vg {

namespace {

constexpr std::string_view kSection = "Vindelgang";

std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) {
            return parts;
        }
        start = end + 1;
    }
}

// The text with every byte for which `encode` is true written as "%XX".
template <typename Predicate>
std::string EncodeWhere(std::string_view text, Predicate encode) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (encode(u)) {
            out.push_back('%');
            out.push_back(hex[u >> 4]);
            out.push_back(hex[u & 15]);
        } else {
            out.push_back(c);
        }
    }
    return out;
}

// A decoded value as a message quotes it: control characters (a line end among them)
// encoded again, so that the message stays one line.
std::string Quoted(std::string_view text) {
    return EncodeWhere(text, [](unsigned char u) { return u < 0x20 || u == 0x7F; });
}

// Decimal digits only, within min..max.
std::int64_t Number(std::string_view name, std::string_view text, std::int64_t min,
                    std::int64_t max) {
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    const bool digits = !text.empty() && text.front() >= '0' && text.front() <= '9';
    if (!digits || error != std::errc() || stop != end || value < min || value > max) {
        throw LinkError(std::string(name) + ": '" + Quoted(text) +
                        "' is not a whole number between " + std::to_string(min) + " and " +
                        std::to_string(max));
    }
    return value;
}

// Lines of a settings file cannot hold a line end, and a name cannot open a section.
void CheckKey(const std::string& name, const std::string& value) {
    const auto hasLineEnd = [](const std::string& s) {
        return s.find_first_of("\r\n") != std::string::npos;
    };
    if (hasLineEnd(name) || name.front() == '[' || name.find('=') != std::string::npos) {
        throw LinkError("'" + PercentEncode(name) + "' is not a settings key");
    }
    // The key is sound; the message names the value that is not.
    if (hasLineEnd(value)) {
        throw LinkError(name + ": '" + Quoted(value) + "' holds a line end");
    }
}

}  // namespace

std::string PercentDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && HexDigitValue(text[i + 1]) >= 0 &&
            HexDigitValue(text[i + 2]) >= 0) {
            out.push_back(
                static_cast<char>(HexDigitValue(text[i + 1]) * 16 + HexDigitValue(text[i + 2])));
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

std::string PercentEncode(std::string_view text) {
    return EncodeWhere(text, [](unsigned char u) {
        const bool plain = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') ||
                           (u >= '0' && u <= '9') || u == '-' || u == '.' || u == '_' || u == '~' ||
                           u == '$';
        return !plain;
    });
}

LinkOptions ParseLink(std::string_view fragment) {
    if (!fragment.empty() && fragment.front() == '#') {
        fragment.remove_prefix(1);
    }
    LinkOptions options;
    for (const std::string_view part : Split(fragment, '&')) {
        if (part.empty()) {
            continue;
        }
        const std::size_t equals = part.find('=');
        const std::string name = PercentDecode(part.substr(0, equals));
        const std::string value = equals == std::string_view::npos
                                      ? std::string()
                                      : PercentDecode(part.substr(equals + 1));
        if (name.empty()) {
            throw LinkError("'" + std::string(part) + "' names nothing");
        }
        if (name == "seed") {
            options.Seed = static_cast<std::uint32_t>(
                Number(name, value, 0, std::numeric_limits<std::uint32_t>::max()));
        } else if (name == "size") {
            const std::size_t x = value.find_first_of("xX");
            if (x == std::string::npos) {
                throw LinkError("size: '" + Quoted(value) + "' is not WIDTHxHEIGHT, e.g. 1024x768");
            }
            const auto width = static_cast<std::int32_t>(
                Number(name, std::string_view(value).substr(0, x), 1, MaxLinkSide));
            const auto height = static_cast<std::int32_t>(
                Number(name, std::string_view(value).substr(x + 1), 1, MaxLinkSide));
            if (static_cast<std::int64_t>(width) * height > MaxLinkPixels) {
                throw LinkError("size: '" + Quoted(value) + "' has more than " +
                                std::to_string(MaxLinkPixels) + " pixels");
            }
            options.Width = width;
            options.Height = height;
        } else if (name == "steps") {
            options.Steps = Number(name, value, 0, std::numeric_limits<std::int64_t>::max());
        } else if (name == "depth") {
            options.Depth = static_cast<std::int32_t>(Number(name, value, 0, 32));
        } else if (name == "images") {
            options.Images = static_cast<std::int32_t>(Number(name, value, 1, 1000000));
        } else {
            CheckKey(name, value);
            options.Keys.emplace_back(name, value);
        }
    }
    return options;
}

bool IsPictureLink(std::string_view fragment) {
    if (!fragment.empty() && fragment.front() == '#') {
        fragment.remove_prefix(1);
    }
    for (const std::string_view part : Split(fragment, '&')) {
        if (PercentDecode(part.substr(0, part.find('='))) == "seed") {
            return true;
        }
    }
    return false;
}

std::string LinkSettingsText(const LinkOptions& options) {
    std::string text = "[" + std::string(kSection) + "]\r\n";
    for (const auto& [name, value] : options.Keys) {
        text += name + "=" + value + "\r\n";
    }
    return text;
}

TSettings LinkSettings(const LinkOptions& options) {
    TSettings settings;
    ReadSettingsFrom(IniFile(LinkSettingsText(options)), settings);
    return settings;
}

std::string MakeLinkFragment(std::uint32_t seed, std::int32_t width, std::int32_t height,
                             std::int32_t depth, std::int32_t images, const TSettings& settings) {
    std::string fragment = "seed=" + std::to_string(seed) + "&size=" + std::to_string(width) + "x" +
                           std::to_string(height);
    if (depth != LinkOptions{}.Depth) {
        fragment += "&depth=" + std::to_string(depth);
    }
    if (images != LinkOptions{}.Images) {
        fragment += "&images=" + std::to_string(images);
    }
    // The keys a write stores, in its order, where their text differs from the defaults'.
    const TSettings defaults;
    for (const TSettingRow& row : SettingsTable) {
        if (row.Written == TWritten::Never)
            continue;
        const std::string text = SettingText(row, settings);
        const std::string_view written = WritableValue(text);
        if (written != WritableValue(SettingText(row, defaults)))
            fragment += "&" + std::string(row.Key) + "=" + PercentEncode(written);
    }
    return fragment;
}

}  // namespace vg
