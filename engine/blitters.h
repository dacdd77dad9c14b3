// The drawing routines for 16-bit pixels: image blitters for the four draw purposes with
// their shared clipping, tiles, lines, circles, pixels, rectangles, clearing and text.
// InstallDrawRoutines picks the 5-6-5, 5-5-5 or any-format variant once, when the display's
// pixel format is known; the WinDX drawing operations check purpose and state and call the
// table.
#pragma once

#include "engine/winDX.h"

// Puts the routines for the current pixelFormat into the table.
void InstallDrawRoutines(DrawRoutines* routines);

// The two ways of drawing a masked picture at (x, y) inside the clip rectangle, which give
// the same screen: pixel by pixel, testing each word (the reference, and what DrawMasked
// does for a picture without runs), and from the picture's runs (nothing without them).
void DrawMaskedByPixels(int x, int y, const Image& image);
void DrawMaskedByRuns(int x, int y, const Image& image);
