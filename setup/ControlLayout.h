// How a view whose toolkit lays controls out by rows and columns (rather than at
// fixed pixel places) arranges the controls of ControlTable: the designed places
// decide which controls share a row or a column, the toolkit decides the sizes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "setup/SetupControls.h"

namespace vg {

struct TGridPlace {
    TControlId Id;
    int Column = 0;
    int Row = 0;
    int ColumnSpan = 1;
};

struct TGridLayout {
    std::vector<TGridPlace> Places;  // in tab order
    int Columns = 0;
    int Rows = 0;
    // Columns and rows that follow a wide empty stretch of the design; a view puts
    // a stretchable gap before them (OK and Annuller stay at the right edge, the
    // About page's language box at the bottom).
    std::vector<int> GapBeforeColumn;
    std::vector<int> GapBeforeRow;
};

// The controls directly inside `container` (TheForm, a tab sheet or a group box;
// a page control's tab sheets are its pages, not a grid). Places whose left edges
// lie within a few pixels form one column, top edges likewise one row; a control
// spans every column that starts before its right edge.
TGridLayout GridLayoutOf(TControlId container);

// A caption with its "&" accelerator mark as toolkits that mark it with "_" want
// it: "&Annuller" -> "_Annuller", "&&" -> "&", a literal "_" doubled.
std::string UnderlineMnemonic(std::string_view caption);

// A caption without its accelerator mark, for places that show none (frames).
std::string WithoutMnemonic(std::string_view caption);

}  // namespace vg
