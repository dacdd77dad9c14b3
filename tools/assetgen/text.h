// Text on canvases, rendered with the DejaVu fonts through SDL2_ttf (no video subsystem
// needed). Coordinates are raw canvas pixels; text is blended with its coverage.
#pragma once

#include <string>

#include "tools/assetgen/canvas.h"

namespace assetgen {

enum class Align { Left, Centre, Right };

struct TextStyle {
    int size = 16;
    bool bold = false;
    Colour colour = Opaque(255, 255, 255);
    Colour shadow = CLEAR;  // a drop shadow one pixel (two from size 40) down and right
    Align align = Align::Left;
};

// Draws text with its top at y and its left edge, centre or right edge at x.
void DrawText(Canvas& canvas, int x, int y, const std::string& text, const TextStyle& style);
int TextWidth(const std::string& text, const TextStyle& style);
// False when the fonts cannot be opened (the generator then stops with a message).
bool FontsReady();
// Closes the fonts opened so far (they are opened on first use and kept).
void ReleaseFonts();

}  // namespace assetgen
