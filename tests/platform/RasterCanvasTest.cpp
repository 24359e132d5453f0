#include "platform/RasterCanvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/ClassicDrawing.h"
#include "platform/SystemColours.h"

namespace vg {
namespace {

constexpr TColor Black = 0x000000;
constexpr TColor Pen = MakeColour(200, 10, 20);
constexpr TColor Brush = MakeColour(30, 40, 250);

using PixelSet = std::set<std::pair<int, int>>;

// Every pixel of the canvas that is not black.
PixelSet Painted(RasterCanvas& c) {
    PixelSet s;
    for (int y = 0; y < c.Height(); ++y) {
        for (int x = 0; x < c.Width(); ++x) {
            if (c.GetPixel(x, y) != Black) {
                s.insert({x, y});
            }
        }
    }
    return s;
}

PixelSet Box(int x1, int y1, int x2, int y2) {
    PixelSet s;
    for (int y = y1; y < y2; ++y) {
        for (int x = x1; x < x2; ++x) {
            s.insert({x, y});
        }
    }
    return s;
}

class RasterCanvasTest : public ::testing::Test {
  protected:
    RasterCanvas canvas{24, 20};
    void SetUp() override {
        canvas.SetPenColor(Pen);
        canvas.SetBrushColor(Brush);
    }
};

TEST_F(RasterCanvasTest, RectangleBorderInPenInsideInBrushRightAndBottomExcluded) {
    struct Case {
        int x1, y1, x2, y2;
        PixelSet border;  // pixels in the pen colour
        PixelSet inside;  // pixels in the brush colour
    };
    auto ring = [](int x1, int y1, int x2, int y2) {
        PixelSet s = Box(x1, y1, x2, y2);
        for (auto p : Box(x1 + 1, y1 + 1, x2 - 1, y2 - 1)) {
            s.erase(p);
        }
        return s;
    };
    const Case cases[] = {
        {2, 3, 7, 8, ring(2, 3, 7, 8), Box(3, 4, 6, 7)},
        {7, 8, 2, 3, ring(2, 3, 7, 8), Box(3, 4, 6, 7)},        // corners in either order
        {4, 1, 5, 6, Box(4, 1, 5, 6), {}},                      // one pixel wide: all painted
        {1, 9, 8, 10, Box(1, 9, 8, 10), {}},                    // one pixel high
        {3, 3, 5, 5, Box(3, 3, 5, 5), {}},                      // 2 x 2: border only
        {5, 5, 5, 9, {}, {}},                                   // empty
        {-5, -5, 3, 2, ring(-5, -5, 3, 2), Box(-4, -4, 2, 1)},  // clipped at the origin
    };
    for (const Case& k : cases) {
        RasterCanvas c(24, 20);
        c.SetPenColor(Pen);
        c.SetBrushColor(Brush);
        c.Rectangle(k.x1, k.y1, k.x2, k.y2);
        PixelSet expected;
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 24; ++x) {
                const TColor want = k.border.count({x, y})   ? Pen
                                    : k.inside.count({x, y}) ? Brush
                                                             : Black;
                ASSERT_EQ(c.GetPixel(x, y), want)
                    << "Rectangle(" << k.x1 << "," << k.y1 << "," << k.x2 << "," << k.y2 << ") at "
                    << x << "," << y;
            }
        }
    }
}

// Random boxes and lines painted over each other, on the surface, across its
// edges and off it, narrow and wide, against the rules painted pixel by pixel.
TEST_F(RasterCanvasTest, PaintingMatchesThePixelRulesOverRandomShapes) {
    constexpr int W = 70;
    constexpr int H = 45;
    RasterCanvas c(W, H);
    std::vector<TColor> model(W * H, Black);
    auto paint = [&](std::int64_t x, std::int64_t y, TColor colour) {
        if (x >= 0 && y >= 0 && x < W && y < H) {
            model[static_cast<std::size_t>(y * W + x)] = colour;
        }
    };
    std::uint32_t state = 7;
    auto next = [&](int n) {
        state = state * 1103515245u + 12345u;
        return static_cast<int>((state >> 8) % static_cast<std::uint32_t>(n));
    };
    for (int n = 0; n < 3000; ++n) {
        const TColor pen = MakeColour(static_cast<std::uint8_t>(next(256)), 1, 2);
        const TColor brush = MakeColour(3, static_cast<std::uint8_t>(next(256)), 4);
        c.SetPenColor(pen);
        c.SetBrushColor(brush);
        // Mostly small shapes near the surface, some up to wider than it.
        const int x1 = next(W + 20) - 10;
        const int y1 = next(H + 20) - 10;
        const int size = n % 5 == 0 ? 80 : 20;
        const int x2 = x1 + next(size) - (n % 3 == 0 ? size / 2 : 0);
        const int y2 = y1 + next(size) - (n % 3 == 0 ? size / 2 : 0);
        switch (n % 4) {
            case 0:
            case 1: {
                c.Rectangle(x1, y1, x2, y2);
                const int l = std::min(x1, x2), r = std::max(x1, x2);
                const int t = std::min(y1, y2), b = std::max(y1, y2);
                for (int y = t; y < b; ++y) {
                    for (int x = l; x < r; ++x) {
                        const bool border = x == l || x == r - 1 || y == t || y == b - 1;
                        paint(x, y, border ? pen : brush);
                    }
                }
                break;
            }
            case 2: {
                // Horizontal or vertical, the end point left out.
                const bool across = next(2) == 0;
                const int ex = across ? x2 : x1;
                const int ey = across ? y1 : y2;
                c.MoveTo(x1, y1);
                c.LineTo(ex, ey);
                const int from = across ? x1 : y1;
                const int to = across ? ex : ey;
                for (int v = from; v != to; v += to > from ? 1 : -1) {
                    paint(across ? v : x1, across ? y1 : v, pen);
                }
                break;
            }
            default: {
                c.FillRect(TRect{x1, y1, x2, y2});
                for (int y = y1; y < y2; ++y) {
                    for (int x = x1; x < x2; ++x) {
                        paint(x, y, brush);
                    }
                }
                break;
            }
        }
        if (n % 100 == 99) {
            for (int y = 0; y < H; ++y) {
                for (int x = 0; x < W; ++x) {
                    ASSERT_EQ(c.GetPixel(x, y), model[static_cast<std::size_t>(y * W + x)])
                        << "after shape " << n << " at " << x << "," << y;
                }
            }
        }
    }
}

// The engine's drawings, written straight into the pixels, against the classic calls
// they are made of (which the GDI canvas makes) on another surface: random boxes on
// the surface, across its edges and off it, corners in either order, walls of 0 to 5
// pixels, boxes too small for their rings, one-pixel interiors.
TEST_F(RasterCanvasTest, EngineDrawingsPaintWhatTheirClassicCallsPaint) {
    constexpr int W = 50;
    constexpr int H = 40;
    RasterCanvas direct(W, H);
    RasterCanvas calls(W, H);
    std::uint32_t state = 11;
    auto next = [&](int n) {
        state = state * 1103515245u + 12345u;
        return static_cast<int>((state >> 8) % static_cast<std::uint32_t>(n));
    };
    for (int n = 0; n < 6000; ++n) {
        const TColor a = MakeColour(static_cast<std::uint8_t>(next(256)), 7, 9);
        const TColor b = n % 50 == 0 ? static_cast<TColor>(0x80000001u)  // a system colour
                                     : MakeColour(5, static_cast<std::uint8_t>(next(256)), 3);
        const int x1 = next(W + 16) - 8;
        const int y1 = next(H + 16) - 8;
        const int size = n % 7 == 0 ? 60 : 14;
        const bool reversed = n % 11 == 0;
        // Every fifth a box of three pixels with a wall of one: a cell of one pixel.
        const bool tiny = n % 5 == 0;
        const int x2 = tiny ? x1 + 3 : reversed ? x1 - next(size) : x1 + next(size);
        const int y2 = tiny ? y1 + 3 : reversed ? y1 - next(size) : y1 + next(size);
        const TRect box{x1, y1, x2, y2};
        const int wall = tiny ? 1 : next(6);
        std::string what;
        switch (n % 4) {
            case 0:
                what = "closed cell";
                direct.DrawClosedCell(box, wall, a, b);
                classic::ClosedCell(calls, box, wall, a, b);
                break;
            case 1: {
                what = "opened wall";
                const TLineRun run = next(2) == 0 ? TLineRun::Columns : TLineRun::Rows;
                direct.DrawOpenedWall(box, run, a);
                classic::OpenedWall(calls, box, run, a);
                break;
            }
            case 2:
                what = "interior";
                direct.DrawInterior(box, b);
                classic::Interior(calls, box, b);
                break;
            default: {
                what = "one-pixel interior";
                const TRect pixel{x1, y1, x1 + 1, y1 + 1};
                direct.DrawInterior(pixel, a);
                classic::Interior(calls, pixel, a);
                break;
            }
        }
        for (int y = 0; y < H; ++y) {
            for (int x = 0; x < W; ++x) {
                ASSERT_EQ(direct.GetPixel(x, y), calls.GetPixel(x, y))
                    << what << " " << n << " (" << x1 << "," << y1 << "-" << x2 << "," << y2
                    << " wall " << wall << ") at " << x << "," << y;
            }
        }
    }
}

// A drawing leaves the brush that FillRect uses as it was.
TEST_F(RasterCanvasTest, EngineDrawingsLeaveTheBrushAlone) {
    canvas.DrawClosedCell(TRect{-3, -3, 5, 5}, 2, Pen, MakeColour(1, 1, 1));
    canvas.DrawInterior(TRect{6, 6, 9, 9}, MakeColour(2, 2, 2));
    canvas.DrawOpenedWall(TRect{12, 2, 10, 3}, TLineRun::Rows, MakeColour(3, 3, 3));
    canvas.FillRect(TRect{20, 10, 22, 12});
    EXPECT_EQ(canvas.GetPixel(21, 11), Brush);
}

TEST_F(RasterCanvasTest, NestedRectanglesGiveTheCellOfTheWorkedExample) {
    RasterCanvas c(20, 20);
    c.SetPenColor(Pen);
    c.SetBrushColor(Brush);
    c.Rectangle(0, 0, 19, 19);
    c.Rectangle(1, 1, 18, 18);
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 20; ++x) {
            const bool outside = x == 19 || y == 19;
            const bool interior = x >= 2 && x <= 16 && y >= 2 && y <= 16;
            ASSERT_EQ(c.GetPixel(x, y), outside ? Black : interior ? Brush : Pen) << x << "," << y;
        }
    }
}

TEST_F(RasterCanvasTest, LineToLeavesOutItsEndPoint) {
    struct Case {
        int x0, y0, x1, y1;
        PixelSet expected;
    };
    const Case cases[] = {
        {17, 2, 17, 17, Box(17, 2, 18, 17)},  // down
        {17, 16, 17, 1, Box(17, 2, 18, 17)},  // up
        {2, 5, 17, 5, Box(2, 5, 17, 6)},      // right
        {16, 5, 1, 5, Box(2, 5, 17, 6)},      // left
        {4, 4, 4, 4, {}},                     // a point: nothing
        {-100, 3, 5, 3, Box(0, 3, 5, 4)},     // clipped start
        {INT_MIN, 7, INT_MAX, 7, Box(0, 7, 24, 8)},
        {9, INT_MAX, 9, INT_MIN, Box(9, 0, 10, 20)},
        {30, 3, 40, 3, {}},  // entirely outside
    };
    for (const Case& k : cases) {
        RasterCanvas c(24, 20);
        c.SetPenColor(Pen);
        c.MoveTo(k.x0, k.y0);
        c.LineTo(k.x1, k.y1);
        EXPECT_EQ(Painted(c), k.expected)
            << "(" << k.x0 << "," << k.y0 << ")-(" << k.x1 << "," << k.y1 << ")";
    }
}

TEST_F(RasterCanvasTest, LineToContinuesFromItsEndPoint) {
    canvas.MoveTo(1, 1);
    canvas.LineTo(5, 1);
    canvas.LineTo(5, 4);
    PixelSet expected = Box(1, 1, 5, 2);
    for (auto p : Box(5, 1, 6, 4)) {
        expected.insert(p);
    }
    EXPECT_EQ(Painted(canvas), expected);
}

TEST_F(RasterCanvasTest, DiagonalLinesPaintOnePixelPerStepWithoutTheEndPoint) {
    struct Case {
        int x0, y0, x1, y1;
    };
    const Case cases[] = {{0, 0, 8, 3}, {8, 3, 0, 0}, {2, 1, 5, 12}, {10, 10, 3, 2}, {0, 0, 6, 6}};
    for (const Case& k : cases) {
        RasterCanvas c(24, 20);
        c.SetPenColor(Pen);
        c.MoveTo(k.x0, k.y0);
        c.LineTo(k.x1, k.y1);
        const int steps = std::max(std::abs(k.x1 - k.x0), std::abs(k.y1 - k.y0));
        const PixelSet painted = Painted(c);
        EXPECT_EQ(static_cast<int>(painted.size()), steps);
        EXPECT_TRUE(painted.count({k.x0, k.y0}));
        EXPECT_FALSE(painted.count({k.x1, k.y1}));
    }
}

TEST_F(RasterCanvasTest, HugeDiagonalIsClippedAndQuick) {
    canvas.MoveTo(INT_MIN, INT_MIN);
    canvas.LineTo(INT_MAX, INT_MAX);
    PixelSet expected;
    for (int i = 0; i < 20; ++i) {
        expected.insert({i, i});
    }
    EXPECT_EQ(Painted(canvas), expected);
}

TEST_F(RasterCanvasTest, HugeRectangleFillsTheSurfaceWithTheBrush) {
    canvas.Rectangle(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    EXPECT_EQ(canvas.GetPixel(0, 0), Brush);
    EXPECT_EQ(canvas.GetPixel(23, 19), Brush);
}

TEST_F(RasterCanvasTest, PixelsAndSystemColours) {
    canvas.SetPixel(3, 4, MakeColour(1, 2, 3));
    canvas.SetPixel(-1, 0, Pen);
    canvas.SetPixel(24, 0, Pen);
    canvas.SetPixel(5, 5, static_cast<TColor>(0x80000001u));
    EXPECT_EQ(canvas.GetPixel(3, 4), MakeColour(1, 2, 3));
    EXPECT_EQ(canvas.GetPixel(5, 5), MakeColour(58, 110, 165));
    EXPECT_EQ(canvas.GetPixel(-1, 0), -1);
    EXPECT_EQ(canvas.GetPixel(0, 20), -1);
    EXPECT_EQ(Painted(canvas).size(), 2u);
}

TEST(SystemColours, ResolveColour) {
    struct Case {
        TColor in, out;
    };
    const Case cases[] = {
        {static_cast<TColor>(0x80000001u), MakeColour(58, 110, 165)},   // desktop
        {static_cast<TColor>(0x80000005u), MakeColour(255, 255, 255)},  // window
        {static_cast<TColor>(0x8000000Fu), MakeColour(212, 208, 200)},  // button face
        {static_cast<TColor>(0x80000008u), MakeColour(0, 0, 0)},        // window text
        {static_cast<TColor>(0x800000C8u), 0},                          // no such colour
        {0x00123456, 0x00123456},
        {0x02123456, 0x00123456},  // the top byte is no part of an RGB colour
    };
    for (const Case& k : cases) {
        EXPECT_EQ(ResolveColour(k.in), k.out) << std::hex << k.in;
    }
}

TEST_F(RasterCanvasTest, FillRectUsesTheBrushAndExcludesRightAndBottom) {
    canvas.FillRect(TRect{2, 3, 6, 5});
    EXPECT_EQ(Painted(canvas), Box(2, 3, 6, 5));
    EXPECT_EQ(canvas.GetPixel(2, 3), Brush);
    canvas.FillRect(TRect{10, 10, 10, 15});  // empty
    canvas.FillRect(TRect{12, 12, 11, 15});  // inverted: empty
    EXPECT_EQ(Painted(canvas), Box(2, 3, 6, 5));
    canvas.FillRect(TRect{INT_MIN, INT_MIN, INT_MAX, INT_MAX});
    EXPECT_EQ(Painted(canvas), Box(0, 0, 24, 20));
}

TEST_F(RasterCanvasTest, CopyRectFromAnotherCanvasClipped) {
    RasterCanvas source(10, 10);
    source.SetPixel(0, 0, Pen);
    source.SetPixel(9, 9, Brush);
    source.SetPixel(4, 5, Pen);
    canvas.CopyRect(TRect{20, 15, 30, 25}, source, TRect{0, 0, 10, 10});
    EXPECT_EQ(canvas.GetPixel(20, 15), Pen);
    EXPECT_EQ(canvas.GetPixel(24, 20), -1);
    EXPECT_EQ(Painted(canvas), (PixelSet{{20, 15}}));

    RasterCanvas whole(24, 20);
    whole.CopyRect(TRect{-4, -5, 6, 5}, source, TRect{0, 0, 10, 10});
    EXPECT_EQ(Painted(whole), (PixelSet{{0, 0}, {5, 4}}));
    EXPECT_EQ(whole.GetPixel(5, 4), Brush);

    RasterCanvas unchanged(24, 20);
    unchanged.CopyRect(TRect{0, 0, 5, 5}, source, TRect{0, 0, 10, 10});  // sizes differ
    EXPECT_TRUE(Painted(unchanged).empty());
}

TEST_F(RasterCanvasTest, CopyRectWithinOneCanvasOverlapping) {
    for (int y = 0; y < 20; ++y) {
        canvas.SetPixel(1, y, MakeColour(static_cast<std::uint8_t>(y + 1), 0, 0));
    }
    canvas.CopyRect(TRect{1, 3, 2, 20}, canvas, TRect{1, 0, 2, 17});  // down by 3
    for (int y = 3; y < 20; ++y) {
        EXPECT_EQ(canvas.GetPixel(1, y), MakeColour(static_cast<std::uint8_t>(y - 2), 0, 0));
    }
    canvas.CopyRect(TRect{1, 0, 2, 17}, canvas, TRect{1, 3, 2, 20});  // and back up
    for (int y = 0; y < 17; ++y) {
        EXPECT_EQ(canvas.GetPixel(1, y), MakeColour(static_cast<std::uint8_t>(y + 1), 0, 0));
    }
}

TEST_F(RasterCanvasTest, TextMeasuresAndPaintsGlyphs) {
    TFontSpec font;
    font.Color = MakeColour(255, 255, 0);
    canvas.SetFont(font);
    const int w = canvas.TextWidth("a");
    EXPECT_GT(w, 0);
    EXPECT_EQ(canvas.TextWidth("abc"), 3 * w);
    EXPECT_EQ(canvas.TextWidth("æøå"), 3 * w);  // one glyph per character, not per byte
    EXPECT_EQ(canvas.TextWidth(""), 0);
    const int h = canvas.TextHeight("Ag");
    EXPECT_GT(h, 0);

    // Opaque text fills its box with the brush; transparent text paints only the glyphs.
    canvas.TextOutAt(0, 0, "H");
    int ink = 0;
    int background = 0;
    for (auto [x, y] : Box(0, 0, w, h)) {
        const TColor c = canvas.GetPixel(x, y);
        ink += c == font.Color;
        background += c == Brush;
    }
    EXPECT_GT(ink, 0);
    EXPECT_EQ(ink + background, w * h);

    EXPECT_FALSE(canvas.SetTransparentText(true));
    canvas.TextOutAt(12, 0, "H");
    int inkT = 0;
    for (auto [x, y] : Box(12, 0, 12 + w, h)) {
        const TColor c = canvas.GetPixel(x, y);
        EXPECT_TRUE(c == font.Color || c == Black);
        inkT += c == font.Color;
    }
    EXPECT_EQ(inkT, ink);
    EXPECT_TRUE(canvas.SetTransparentText(false));

    // Bigger points give bigger glyphs; text off the surface is clipped.
    font.Size = 24;
    canvas.SetFont(font);
    EXPECT_GT(canvas.TextHeight("A"), h);
    canvas.TextOutAt(INT_MAX - 3, INT_MIN, "clipped");
}

TEST(RasterCanvasConstruction, SizesAndFailures) {
    RasterCanvas empty(0, 0);
    EXPECT_EQ(empty.GetPixel(0, 0), -1);
    empty.Rectangle(-5, -5, 5, 5);
    RasterCanvas c(3, 2);
    EXPECT_EQ(c.Width(), 3);
    EXPECT_EQ(c.Height(), 2);
    c.SetPixel(2, 1, MakeColour(7, 8, 9));
    const std::uint8_t* d = c.Data();
    EXPECT_EQ(d[(1 * 3 + 2) * 3 + 0], 7);
    EXPECT_EQ(d[(1 * 3 + 2) * 3 + 1], 8);
    EXPECT_EQ(d[(1 * 3 + 2) * 3 + 2], 9);

    EXPECT_THROW(RasterCanvas(-1, 5), std::invalid_argument);
    try {
        RasterCanvas huge(INT_MAX, INT_MAX);
        FAIL() << "a surface of INT_MAX x INT_MAX pixels was made";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("memory"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace vg
