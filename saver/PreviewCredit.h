// The credit on the preview's backdrop: two lines of lime text centred on the
// bottom edge, over a black checkered block.
#pragma once

#include <cstdint>

#include "platform/Canvas.h"

namespace vg {

inline constexpr const char* CreditLine1 = " Made by ";
inline constexpr const char* CreditLine2 = " Vindelgang developers ";

TFontSpec CreditFont();  // "Arial", 8 points, bold, lime

// Where the block and the lines go on a W x H bitmap, given the measured sizes of
// the lines. The block covers rows T..H-1 and columns L-1..L+M-1.
struct CreditGeometry {
    int L = 0;
    int T = 0;
    int M = 0;
    int Line1X = 0;
    int Line1Y = 0;
    int Line2X = 0;
    int Line2Y = 0;
};

CreditGeometry ComputeCreditGeometry(int width, int height, int w1, int h1, int w2, int h2);

// Black where x + y is even, so the pattern is fixed to the bitmap, not to the block.
constexpr bool CheckerIsBlack(int x, int y) {
    return ((x + y) & 1) == 0;
}

// Draws the block and both lines on a canvas of width x height already filled
// with the background colour.
void DrawCreditBlock(Canvas& canvas, int width, int height);

}  // namespace vg
