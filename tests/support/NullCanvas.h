// A canvas that draws nothing and measures every text as empty: the base of the tests'
// recording canvases, each of which overrides only the calls it records, so that the
// canvas contract is implemented once for all of them.
#pragma once

#include <string>

#include "platform/Canvas.h"

namespace vg::test {

class NullCanvas : public Canvas {
  public:
    void SetPenMode(TPenMode) override {}
    void SetPenStyle(TPenStyle) override {}
    void SetPenWidth(int) override {}
    void SetPenColor(TColor) override {}
    void SetBrushStyle(TBrushStyle) override {}
    void SetBrushColor(TColor) override {}
    void Rectangle(int, int, int, int) override {}
    void MoveTo(int, int) override {}
    void LineTo(int, int) override {}
    void SetPixel(int, int, TColor) override {}
    void FillRect(const TRect&) override {}
    void CopyRect(const TRect&, Canvas&, const TRect&) override {}
    void SetFont(const TFontSpec&) override {}
    int TextWidth(const std::string&) override { return 0; }
    int TextHeight(const std::string&) override { return 0; }
    void TextOutAt(int, int, const std::string&) override {}
    bool SetTransparentText(bool) override { return false; }
};

}  // namespace vg::test
