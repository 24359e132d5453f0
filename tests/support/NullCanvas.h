// A canvas that draws nothing and measures every text as empty: the base of the tests'
// recording canvases, each of which overrides only the calls it records, so that the
// canvas contract is implemented once for all of them.
#pragma once

#include <string>

#include "platform/Canvas.h"

namespace vg::test {

class NullCanvas : public Canvas {
  public:
    void DrawClosedCell(const TRect&, int, TColor, TColor) override {}
    void DrawOpenedWall(const TRect&, TLineRun, TColor) override {}
    void DrawInterior(const TRect&, TColor) override {}
    void SetBrushColor(TColor) override {}
    void FillRect(const TRect&) override {}
    void CopyRect(const TRect&, Canvas&, const TRect&) override {}
    void SetPixel(int, int, TColor) override {}
    void SetFont(const TFontSpec&) override {}
    int TextWidth(const std::string&) override { return 0; }
    int TextHeight(const std::string&) override { return 0; }
    void TextOutAt(int, int, const std::string&) override {}
    bool SetTransparentText(bool) override { return false; }
};

}  // namespace vg::test
