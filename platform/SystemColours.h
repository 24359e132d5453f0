// System colours ($80000000 + n) where no window system provides them: the
// classic Windows default scheme.
#pragma once

#include "platform/Colour.h"

namespace vg {

// The RGB colour that c stands for: system colours looked up in the table
// (unknown indices give black, as GetSysColor does), RGB colours with the top
// byte cleared.
TColor ResolveColour(TColor c);

// The classic default of system colour n; black for an unknown index.
TColor SystemColour(int index);

}  // namespace vg
