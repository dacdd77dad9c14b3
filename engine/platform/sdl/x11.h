// What SDL does not tell about an X11 display: whether a window manager runs, and where the
// X server really shows a window. Without a window manager nobody carries out SDL's request
// for the whole screen, so the layer places the window itself. Other video drivers: the
// queries answer "unknown" and nothing is placed.
#pragma once

#include <SDL.h>

namespace platform::sdl {

// True only on X11 when no window manager holds the screen's WM_Sn selection.
bool WithoutWindowManager(SDL_Window* window);
// The window's rectangle on the screen as the X server has it; false when unknown.
bool RealWindowRect(SDL_Window* window, SDL_Rect* rect);
// Moves and sizes the X window and waits until the server has done it.
bool PlaceWindow(SDL_Window* window, const SDL_Rect& rect);

}  // namespace platform::sdl
