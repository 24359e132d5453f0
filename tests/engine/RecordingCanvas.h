// A canvas that logs every call, for tests where the order of calls matters.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/NullCanvas.h"

namespace vg::test {

class RecordingCanvas : public NullCanvas {
  public:
    std::vector<std::string> Calls;

    void SetPenMode(TPenMode) override { Log("PenMode"); }
    void SetPenStyle(TPenStyle) override { Log("PenStyle"); }
    void SetPenWidth(int w) override { Log("PenWidth " + std::to_string(w)); }
    void SetPenColor(TColor c) override { Log("PenColor " + std::to_string(c)); }
    void SetBrushStyle(TBrushStyle) override { Log("BrushStyle"); }
    void SetBrushColor(TColor c) override { Log("BrushColor " + std::to_string(c)); }
    void Rectangle(int x1, int y1, int x2, int y2) override {
        Log("Rectangle " + Join({x1, y1, x2, y2}));
    }
    void MoveTo(int x, int y) override { Log("MoveTo " + Join({x, y})); }
    void LineTo(int x, int y) override { Log("LineTo " + Join({x, y})); }
    void SetPixel(int x, int y, TColor c) override { Log("SetPixel " + Join({x, y, c})); }
    void FillRect(const TRect&) override { Log("FillRect"); }
    void CopyRect(const TRect&, Canvas&, const TRect&) override { Log("CopyRect"); }
    void TextOutAt(int, int, const std::string&) override { Log("TextOut"); }

    // The calls that paint pixels (everything but pen, brush and position set-up).
    std::vector<std::string> Drawing() const {
        std::vector<std::string> d;
        for (const std::string& c : Calls) {
            if (c.rfind("Rectangle", 0) == 0 || c.rfind("LineTo", 0) == 0 ||
                c.rfind("SetPixel", 0) == 0) {
                d.push_back(c);
            }
        }
        return d;
    }

  private:
    void Log(std::string s) { Calls.push_back(std::move(s)); }
    static std::string Join(std::initializer_list<int> v) {
        std::string s;
        for (int i : v) {
            s += (s.empty() ? "" : " ") + std::to_string(i);
        }
        return s;
    }
};

}  // namespace vg::test
