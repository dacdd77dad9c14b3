// What SDL does not tell about an X11 display: whether a window manager runs, and where the
// X server really shows a window. Without a window manager nobody carries out SDL's request
// for the whole screen, so the layer places the window itself. Other video drivers: the
// queries answer "unknown" and nothing is placed.
#pragma once

#include <SDL.h>

#include <string>

namespace platform::sdl {

// True only on X11 when no window manager holds the screen's WM_Sn selection.
bool WithoutWindowManager(SDL_Window* window);
// The window's rectangle on the screen as the X server has it; false when unknown.
bool RealWindowRect(SDL_Window* window, SDL_Rect* rect);
// Moves and sizes the X window and waits until the server has done it.
bool PlaceWindow(SDL_Window* window, const SDL_Rect& rect);
// Names the X window: _NET_WM_NAME gets the UTF-8 title; WM_NAME gets it too in a UTF-8
// locale, else its ASCII form (AsciiTitle). False when the window is not an X11 one.
bool SetX11Title(SDL_Window* window, const char* utf8Title);
// The title in ASCII: a dash (en or em) becomes '-', any other character beyond ASCII '?'.
std::string AsciiTitle(const std::string& utf8Title);
// Whether the C library's character locale is UTF-8 (the program sets it from the
// environment at start).
bool Utf8Locale();

}  // namespace platform::sdl
