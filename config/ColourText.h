// The text form of colours in the settings file: a colour name or "$" and eight
// hex digits.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/Colour.h"

namespace vg {

struct TColourName {
    std::string_view Name;
    TColor Value;
};

// Searched in this order; no two entries share a value, so the text forms are
// exact inverses for every 32-bit value.
extern const std::array<TColourName, 42> ColourNames;

// The name of the colour, or "$" and eight upper-case hex digits.
std::string ColourToText(TColor colour);

// A colour name (ASCII letters in either case) or an integer text; anything else
// raises EConvertError naming the text.
TColor TextToColour(std::string_view text);

}  // namespace vg
