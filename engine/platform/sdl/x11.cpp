// X11 queries through SDL's window-manager info: Xlib stays inside this file, where its
// macros (None, Bool, Status ...) cannot meet the rest of the layer.
#include "engine/platform/sdl/x11.h"

#include <SDL_syswm.h>
#include <langinfo.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace platform::sdl {

namespace {

#if defined(SDL_VIDEO_DRIVER_X11)
// Reads the X display and window behind an SDL window; false for a null window, a driver other
// than X11, or a missing display or window, so each caller below stops before any Xlib call.
// SDL_VERSION fills in the version SDL_GetWindowWMInfo requires.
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
    // The selection is named per screen: screen 0 gives "WM_S0", and 32 bytes hold any int's
    // digits.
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
    // Translating the window's own origin (0, 0) into root coordinates gives its place on the
    // screen, whatever frame windows the window manager put around it; the size comes from the
    // attributes.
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
    // XSync waits until the server has carried out the move, so a RealWindowRect right after sees
    // the new place.
    XSync(display, False);
    return true;
#else
    (void)window;
    (void)rect;
    return false;
#endif
}

std::string AsciiTitle(const std::string& utf8Title) {
    std::string ascii;
    // Walks the title one character at a time, e.g. "a–b" (61 E2 80 93 62) gives "a-b" and "é" (C3
    // A9) gives "?", each multi-byte character giving exactly one output character.
    for (size_t i = 0; i < utf8Title.size();) {
        const auto lead = static_cast<unsigned char>(utf8Title[i]);
        if (lead < 0x80) {
            ascii += static_cast<char>(lead);
            ++i;
            continue;
        }
        // One character of 2 to 4 bytes (a stray continuation byte counts as one).
        size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        // A sequence cut off by the end of the string is shortened to the bytes left, so substr
        // never reaches past the title.
        length = std::min(length, utf8Title.size() - i);
        const std::string character = utf8Title.substr(i, length);
        // U+2013 EN DASH and U+2014 EM DASH.
        ascii += character == "\xE2\x80\x93" || character == "\xE2\x80\x94" ? '-' : '?';
        i += length;
    }
    return ascii;
}

bool Utf8Locale() {
    const char* codeset = nl_langinfo(CODESET);
    // Only the two codeset spellings "UTF-8" and "utf8" count; any other name is treated as not
    // UTF-8.
    return codeset != nullptr && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

bool SetX11Title(SDL_Window* window, const char* utf8Title) {
#if defined(SDL_VIDEO_DRIVER_X11)
    Display* display = nullptr;
    ::Window xwindow = 0;
    if (!X11Of(window, &display, &xwindow)) return false;
    const Atom utf8String = XInternAtom(display, "UTF8_STRING", False);
    const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    const std::string title = utf8Title;
    const auto* bytes = reinterpret_cast<const unsigned char*>(title.data());
    const int length = static_cast<int>(title.size());
    // _NET_WM_NAME always gets the UTF-8 bytes; WM_NAME below gets them as UTF8_STRING only in a
    // UTF-8 locale, else as ASCII under the STRING type.
    XChangeProperty(display, xwindow, netName, utf8String, 8, PropModeReplace, bytes, length);
    if (Utf8Locale()) {
        XChangeProperty(display, xwindow, XA_WM_NAME, utf8String, 8, PropModeReplace, bytes, length);
    } else {
        const std::string ascii = AsciiTitle(title);
        XChangeProperty(display, xwindow, XA_WM_NAME, XA_STRING, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(ascii.data()), static_cast<int>(ascii.size()));
    }
    // XFlush sends the property changes without waiting for the server, unlike the XSync in
    // PlaceWindow.
    XFlush(display);
    return true;
#else
    (void)window;
    (void)utf8Title;
    return false;
#endif
}

}  // namespace platform::sdl
