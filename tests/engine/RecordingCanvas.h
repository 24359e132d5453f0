// A canvas that logs every call, for tests where the order of calls matters. The
// engine's drawings are logged as the classic calls the GDI canvas makes of them.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "platform/ClassicDrawing.h"
#include "tests/support/NullCanvas.h"

namespace vg::test {

class RecordingCanvas : public NullCanvas {
  public:
    std::vector<std::string> Calls;

    void DrawClosedCell(const TRect& box, int wall, TColor wallColour,
                        TColor fieldColour) override {
        classic::ClosedCell(*this, box, wall, wallColour, fieldColour);
    }
    void DrawOpenedWall(const TRect& box, TLineRun run, TColor colour) override {
        classic::OpenedWall(*this, box, run, colour);
    }
    void DrawInterior(const TRect& box, TColor colour) override {
        classic::Interior(*this, box, colour);
    }

    // The classic calls.
    void SetPenColor(TColor c) { Log("PenColor " + std::to_string(c)); }
    void Rectangle(int x1, int y1, int x2, int y2) { Log("Rectangle " + Join({x1, y1, x2, y2})); }
    void MoveTo(int x, int y) { Log("MoveTo " + Join({x, y})); }
    void LineTo(int x, int y) { Log("LineTo " + Join({x, y})); }

    void SetBrushColor(TColor c) override { Log("BrushColor " + std::to_string(c)); }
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
