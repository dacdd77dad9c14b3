// The drawing routines for 16-bit pixels: image blitters for the four draw purposes with
// their shared clipping, tiles, lines, circles, pixels, rectangles and text.
#pragma once

#include "engine/winDX.h"

// Puts the routines for the current pixelFormat into the table.
void InstallDrawRoutines(DrawRoutines* routines);
