// Any bytes as the fragment of a link to the page, which anyone can write and send: it is
// read or refused with a LinkError, never more; what it asks for stays within the page's
// limits; its settings read like a settings file; and the link the page makes of what it
// read draws the same: the same seed, size, depth, images and written settings.
#include <cstdint>
#include <string>
#include <string_view>

#include "config/Errors.h"
#include "tests/config/fuzz/SettingsRecords.h"
#include "web/LinkOptions.h"

using vg::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view fragment(reinterpret_cast<const char*>(data), size);
    vg::LinkOptions options;
    try {
        options = vg::ParseLink(fragment);
    } catch (const vg::LinkError& error) {
        Check(std::string_view(error.what()).find('\n') == std::string_view::npos ||
              fragment.find('\n') != std::string_view::npos);
        return 0;
    }
    Check(options.Width.has_value() == options.Height.has_value());
    if (options.Width) {
        Check(*options.Width >= 1 && *options.Width <= vg::MaxLinkSide);
        Check(*options.Height >= 1 && *options.Height <= vg::MaxLinkSide);
        Check(std::int64_t{*options.Width} * *options.Height <= vg::MaxLinkPixels);
    }
    Check(options.Depth >= 0 && options.Depth <= 32 && options.Images >= 1);
    Check(vg::IsPictureLink(fragment) == options.Seed.has_value());

    vg::TSettings settings;
    try {
        settings = vg::LinkSettings(options);
    } catch (const vg::EConvertError&) {
        return 0;  // a colour that is no colour: the page reports it as the saver does
    }

    const std::uint32_t seed = options.Seed.value_or(1);
    const std::int32_t width = options.Width.value_or(64);
    const std::int32_t height = options.Height.value_or(48);
    const vg::LinkOptions again = vg::ParseLink(
        vg::MakeLinkFragment(seed, width, height, options.Depth, options.Images, settings));
    Check(again.Seed == seed && again.Width == width && again.Height == height);
    Check(again.Depth == options.Depth && again.Images == options.Images && !again.Steps);
    Check(vg::fuzz::SameRecord(vg::LinkSettings(again), settings, false));
    return 0;
}
