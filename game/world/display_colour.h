// Colours for the engine's lines, circles and points in the display's own pixel format. Those
// routines take a colour as r·1024 + g·32 + b, unmasked: the packing of a 5-5-5 display. On
// any other display, components cut from the display word at those places pack back into
// exactly that word.
#pragma once

#include <cstdint>

#include "engine/pixelformat.h"

struct LineColour {
    int r, g, b;  // arguments for DrawLine, DrawCircle and DrawPixel
};

struct Rgb8 {
    int red, green, blue;  // 0 … 255
};
// The ring on the ground under the player's unit: green while it is of the squad's team,
// red while the player drives another team.
constexpr Rgb8 CONTROL_RING_SQUAD = {64, 232, 88};
constexpr Rgb8 CONTROL_RING_OTHER = {255, 72, 64};
// The dark circles inside and outside it, which keep it visible on any ground. Not black:
// black on the play area means a sight shadow.
constexpr Rgb8 CONTROL_RING_EDGE = {24, 28, 24};
constexpr int CONTROL_RING_RADIUS = 20;  // pixels: a little wider than a unit's body

// The display word nearest an 8-bit colour, cut for the line routines.
inline LineColour ForLines(int red, int green, int blue) {
    const uint16_t word = MakePixel(red >> (8 - pixelFormat.redWidth), green >> (8 - pixelFormat.greenWidth),
                                    blue >> (8 - pixelFormat.blueWidth));
    return LineColour{word >> 10, (word >> 5) & 31, word & 31};
}

inline LineColour ForLines(Rgb8 colour) { return ForLines(colour.red, colour.green, colour.blue); }
