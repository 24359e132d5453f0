#include "saver/PreviewCredit.h"

#include <algorithm>

namespace vg {

TFontSpec CreditFont() {
    TFontSpec font;
    font.Name = "Arial";
    font.Size = 8;
    font.Bold = true;
    font.Color = 0x0000FF00;
    return font;
}

CreditGeometry ComputeCreditGeometry(int width, int height, int w1, int h1, int w2, int h2) {
    CreditGeometry g;
    g.M = std::max(w1, w2);
    g.L = (width - g.M) / 2;  // C++ division truncates toward zero, as the layout wants
    g.T = height - h1 - h2;
    g.Line1X = g.L + (g.M - w1) / 2;
    g.Line1Y = g.T;
    g.Line2X = g.L + (g.M - w2) / 2;
    g.Line2Y = height - h2;
    return g;
}

void DrawCreditBlock(Canvas& canvas, int width, int height) {
    canvas.SetFont(CreditFont());
    const int w1 = canvas.TextWidth(CreditLine1);
    const int h1 = canvas.TextHeight(CreditLine1);
    const int w2 = canvas.TextWidth(CreditLine2);
    const int h2 = canvas.TextHeight(CreditLine2);
    const CreditGeometry g = ComputeCreditGeometry(width, height, w1, h1, w2, h2);

    // Only the part inside the bitmap is visited; outside it nothing would change.
    const int firstX = std::max(g.L - 1, 0);
    const int lastX = std::min(g.L + g.M - 1, width - 1);
    const int firstY = std::max(g.T, 0);
    for (int y = firstY; y <= height - 1; ++y) {
        for (int x = firstX; x <= lastX; ++x) {
            if (CheckerIsBlack(x, y)) {
                canvas.SetPixel(x, y, 0x00000000);
            }
        }
    }

    // Transparent text lets the pattern show between the glyphs.
    const bool wasTransparent = canvas.SetTransparentText(true);
    canvas.TextOutAt(g.Line1X, g.Line1Y, CreditLine1);
    canvas.TextOutAt(g.Line2X, g.Line2Y, CreditLine2);
    canvas.SetTransparentText(wasTransparent);
}

}  // namespace vg
