// The page's link form, which anyone can also write by hand:
//
//   page#seed=N&size=WxH&steps=K&depth=BITS&images=K&Key=Value&...
//
// seed, size, steps, depth and images mean what vindelgang-render's options of the same
// names mean; every other name is a key of Vindelgang.ini whose value is read by the
// saver's reading rules (FeltSizeVandret=3, Baggrundsfarve=clNavy, ...). Names and
// values may be percent-encoded.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "config/Settings.h"

namespace vg {

// A link that cannot be drawn; the message is one line naming the problem.
class LinkError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The largest canvas side a link may ask for; browsers draw no larger canvases.
constexpr std::int32_t MaxLinkSide = 16384;
// The largest canvas area, so that the picture and its copy fit in the page's memory.
constexpr std::int64_t MaxLinkPixels = 8192LL * 8192LL;

struct LinkOptions {
    std::optional<std::uint32_t> Seed;  // none: the page picks one
    std::optional<std::int32_t> Width;  // none: the screen's, in device pixels
    std::optional<std::int32_t> Height;
    std::optional<std::int64_t> Steps;  // StepImage calls for the last image
    std::int32_t Depth = 32;
    std::int32_t Images = 1;
    // The settings keys in the order given, values decoded.
    std::vector<std::pair<std::string, std::string>> Keys;
};

// Reads a fragment (with or without its leading "#"). Empty parts are skipped; a later
// name wins over an earlier one. Throws LinkError.
LinkOptions ParseLink(std::string_view fragment);

// True when the fragment asks for a picture: it names a seed.
bool IsPictureLink(std::string_view fragment);

// The settings the link gives: the defaults, then its keys read as a settings file.
// Throws EConvertError for a colour that is no colour, as the file would.
TSettings LinkSettings(const LinkOptions& options);

// The keys as the text of a settings file.
std::string LinkSettingsText(const LinkOptions& options);

// "%XX" sequences decoded; anything else kept as it is.
std::string PercentDecode(std::string_view text);
// Everything but letters, digits and "-._~$" encoded, so a value survives any address bar.
std::string PercentEncode(std::string_view text);

// The fragment (without "#") of a link that draws `images` images of `seed` on a width x
// height canvas at colour depth `depth` with `settings`: depth and images only when not
// the defaults, and the keys whose written text differs from the defaults', in the order
// WriteSettings writes them.
std::string MakeLinkFragment(std::uint32_t seed, std::int32_t width, std::int32_t height,
                             std::int32_t depth, std::int32_t images, const TSettings& settings);

}  // namespace vg
