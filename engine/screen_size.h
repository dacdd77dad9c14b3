// The size of the picture the game draws, in pixels. The engine's display is made this size
// whatever the window's (the SDL backend scales it into the window), and a new window opens
// at it.
#pragma once

constexpr int SCREEN_WIDTH = 1024, SCREEN_HEIGHT = 768;
