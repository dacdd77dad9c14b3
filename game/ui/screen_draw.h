// Drawing on the screen for the HUD and the menus alike: rectangles of screen pixels, filled
// and framed boxes in the display's pixel format, text in one colour and its width, and a
// saved copy of the whole picture (the frozen level behind the pause menu). No game state.
// The back buffer must be locked.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/pixelformat.h"
#include "game/screen_layout.h"

// A colour of text, lines and boxes, 8 bits a channel.
using TextColour = Rgb8;

// An inclusive rectangle of screen pixels; empty when right < left.
struct ScreenBox {
    int left, top, right, bottom;
    bool Contains(int x, int y) const { return left <= x && x <= right && top <= y && y <= bottom; }
};

// Width in pixels of the text as the engine draws it (0 when it draws nothing, or when no
// back buffer is locked). Each text's width is kept once measured: the font never changes.
int ScreenTextWidth(const char* text);

// Fills the box (clipped to the screen) with the colour.
void FillScreenBox(const ScreenBox& box, TextColour colour);
// Fills the box with the colour of the pixel now at (sampleX, sampleY): covers text printed
// on a plain ground; nothing when the point is off the screen.
void FillScreenBoxLike(const ScreenBox& box, int sampleX, int sampleY);
// A one-pixel frame `thickness` pixels wide just inside the box.
void FrameScreenBox(const ScreenBox& box, TextColour colour, int thickness = 1);
// Draws text with its top-left at (x, y).
void DrawScreenText(int x, int y, const char* text, TextColour colour);
// Draws text centred on x = centreX, its top at `top`. Bold text is drawn twice, one pixel
// apart, which thickens its strokes.
void DrawCentredText(const char* text, int centreX, int top, TextColour colour, bool bold = false);

// The whole picture now in the back buffer, darkened to half its brightness; empty when no
// back buffer is locked.
std::vector<uint16_t> CaptureDimmedScreen();
// Puts a captured picture back; nothing when it is empty or the buffer changed size.
void RestoreScreen(const std::vector<uint16_t>& picture);
