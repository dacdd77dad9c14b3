// X11 queries through SDL's window-manager info: Xlib stays inside this file, where its
// macros (None, Bool, Status ...) cannot meet the rest of the layer.
#include "engine/platform/sdl/x11.h"

#include <SDL_syswm.h>

#include <cstdio>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>
#endif

namespace platform::sdl {

namespace {

#if defined(SDL_VIDEO_DRIVER_X11)
bool X11Of(SDL_Window* window, Display** display, ::Window* xwindow) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return false;
    *display = info.info.x11.display;
    *xwindow = info.info.x11.window;
    return *display != nullptr && *xwindow != 0;
}
#endif

}  // namespace

bool WithoutWindowManager(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    Display* display = nullptr;
    ::Window xwindow = 0;
    if (!X11Of(window, &display, &xwindow)) return false;
    // Every window manager owns the selection WM_S<screen> while it runs.
    char name[32];
    std::snprintf(name, sizeof name, "WM_S%d", DefaultScreen(display));
    Atom selection = XInternAtom(display, name, False);
    return XGetSelectionOwner(display, selection) == None;
#else
    (void)window;
    return false;
#endif
}

bool RealWindowRect(SDL_Window* window, SDL_Rect* rect) {
#if defined(SDL_VIDEO_DRIVER_X11)
    Display* display = nullptr;
    ::Window xwindow = 0;
    if (!X11Of(window, &display, &xwindow)) return false;
    XWindowAttributes attributes;
    ::Window child = 0;
    int x = 0, y = 0;
    if (XGetWindowAttributes(display, xwindow, &attributes) == 0) return false;
    if (!XTranslateCoordinates(display, xwindow, attributes.root, 0, 0, &x, &y, &child)) return false;
    *rect = SDL_Rect{x, y, attributes.width, attributes.height};
    return true;
#else
    (void)window;
    (void)rect;
    return false;
#endif
}

bool PlaceWindow(SDL_Window* window, const SDL_Rect& rect) {
#if defined(SDL_VIDEO_DRIVER_X11)
    Display* display = nullptr;
    ::Window xwindow = 0;
    if (!X11Of(window, &display, &xwindow) || rect.w < 1 || rect.h < 1) return false;
    XMoveResizeWindow(display, xwindow, rect.x, rect.y, static_cast<unsigned>(rect.w),
                      static_cast<unsigned>(rect.h));
    XSync(display, False);
    return true;
#else
    (void)window;
    (void)rect;
    return false;
#endif
}

}  // namespace platform::sdl
