// Random drawing calls for the changed-area canvas's tests, shared by the native test
// over the raster canvas and the Windows test over the GDI canvas: every kind of call,
// the engine's drawings with walls of several pixels and corners in either order, boxes
// reaching past the surface's edges.
#pragma once

#include <random>
#include <string>

#include "platform/Canvas.h"

namespace vg::test {

// Draws one random call (with the pen and brush state before it) on `canvas`, a
// surface of width x height; returns what it drew, for messages.
inline std::string DrawRandomShape(Canvas& canvas, Canvas& copySource, std::mt19937& random,
                                   int width, int height) {
    const auto coordinate = [&](int extent) {
        return static_cast<int>(random() % static_cast<unsigned>(extent + 40)) - 20;
    };
    const int x1 = coordinate(width);
    const int y1 = coordinate(height);
    const int x2 = coordinate(width);
    const int y2 = coordinate(height);
    const int wall = static_cast<int>(random() % 5);
    const TColor colour = static_cast<TColor>(random() & 0xFFFFFF);
    const TColor other = static_cast<TColor>(random() & 0xFFFFFF);
    canvas.SetBrushColor(static_cast<TColor>(random() & 0xFFFFFF));
    const TRect box{x1, y1, x2, y2};
    const std::string at = std::to_string(x1) + "," + std::to_string(y1) + " " +
                           std::to_string(x2) + "," + std::to_string(y2) + " wall " +
                           std::to_string(wall);
    switch (random() % 7) {
        case 0:
            canvas.DrawClosedCell(box, wall, colour, other);
            return "closed cell " + at;
        case 1:
            canvas.DrawOpenedWall(box, random() % 2 == 0 ? TLineRun::Columns : TLineRun::Rows,
                                  colour);
            return "opened wall " + at;
        case 2:
            // Often a single pixel, as the smallest cells' interiors are.
            canvas.DrawInterior(random() % 2 == 0 ? TRect{x1, y1, x1 + 1, y1 + 1} : box, colour);
            return "interior " + at;
        case 3:
            canvas.SetPixel(x1, y1, colour);
            return "pixel " + at;
        case 4:
            canvas.FillRect(TRect{x1, y1, x2, y2});
            return "fill " + at;
        case 5: {
            TFontSpec font;
            font.Bold = random() % 2 == 0;
            font.Size = 6 + static_cast<int>(random() % 10);
            font.Color = static_cast<TColor>(random() & 0xFFFFFF);
            canvas.SetFont(font);
            canvas.SetTransparentText(random() % 2 == 0);
            canvas.TextOutAt(x1, y1, random() % 2 == 0 ? "Vindelgang" : " Made by ");
            return "text " + at;
        }
        default: {
            const int w = static_cast<int>(random() % 30);
            const int h = static_cast<int>(random() % 30);
            canvas.CopyRect(TRect{x1, y1, x1 + w, y1 + h}, copySource, TRect{0, 0, w, h});
            return "copy " + at;
        }
    }
}

}  // namespace vg::test
