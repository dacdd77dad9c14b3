// The display's 16-bit pixel format, read from the back surface once at start-up, and the
// helpers that build and take apart pixel words with it.
#pragma once

#include <cstdint>

struct PixelFormat {
    int32_t redMask, greenMask, blueMask;     // channel bits in place within a word
    int32_t redShift, greenShift, blueShift;  // zero bits below each channel
    int32_t redWidth, greenWidth, blueWidth;  // bits from lowest to highest set bit
};

extern PixelFormat pixelFormat;

// Fills pixelFormat from the three channel masks.
void SetPixelFormat(uint32_t redMask, uint32_t greenMask, uint32_t blueMask);

// A colour as 8-bit components, as the engine's colour operations take it (lines, circles,
// pixels, filled rectangles and text), whatever the display's format.
struct Rgb8 {
    int red, green, blue;  // 0 … 255
};

// A word from channel values already in their channels' widths.
inline uint16_t MakePixel(int r, int g, int b) {
    return static_cast<uint16_t>((r << pixelFormat.redShift) + (g << pixelFormat.greenShift) +
                                 (b << pixelFormat.blueShift));
}

// The display word of a colour given as 8-bit components (each taken modulo 256), every
// component cut to its channel's width in the display's format (5-6-5 or 5-5-5).
inline uint16_t DisplayColour(int r, int g, int b) {
    return MakePixel((r & 0xFF) >> (8 - pixelFormat.redWidth), (g & 0xFF) >> (8 - pixelFormat.greenWidth),
                     (b & 0xFF) >> (8 - pixelFormat.blueWidth));
}
inline uint16_t DisplayColour(Rgb8 colour) { return DisplayColour(colour.red, colour.green, colour.blue); }
