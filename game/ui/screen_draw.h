// Drawing for the game's own screens (pause menu, options, the level select's marks): filled
// and framed boxes in the display's pixel format, text in one colour, and a saved copy of
// the whole picture (the frozen level behind the pause menu). The back buffer must be locked.
#pragma once

#include <cstdint>
#include <vector>

#include "game/level/hud.h"
#include "game/screen_layout.h"

// An inclusive rectangle of screen pixels.
struct ScreenBox {
    int left, top, right, bottom;
    bool Contains(int x, int y) const { return left <= x && x <= right && top <= y && y <= bottom; }
};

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
