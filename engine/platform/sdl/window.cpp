// Windows on SDL: the "class" is SDL's video subsystem, the desktop reports itself as 16
// bits deep, a temporary window is only measured, and the main window's client area is the
// size the engine asked for. Also the cursor, the clock and message boxes.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/platform/sdl/sdl_platform.h"
#include "engine/platform/sdl/x11.h"

namespace platform::sdl {

namespace {

// The game draws 16-bit pixels and the layer converts them on the way to the screen, so to
// the engine every desktop is a 16-bit desktop.
constexpr int PRESENTED_DEPTH = 16;
// Smallest window the player can shrink the game to.
constexpr int MINIMUM_WIDTH = 256;
constexpr int MINIMUM_HEIGHT = 192;
constexpr const char* WINDOW_TITLE = "Zorva";

}  // namespace

SdlPlatform::SdlPlatform() : start(std::chrono::steady_clock::now()) {}

bool SdlPlatform::RegisterWindowClass(const char* className) {
    if (videoReady) return true;
    SDL_SetHint(SDL_HINT_APP_NAME, className);
    // The window's class (WM_CLASS on X11, the app id on Wayland) is the id the desktop entry
    // names, whatever the program's file is called, so that the desktop matches the window to
    // its entry and icon. SDL reads these when its video starts; a class the player set stays.
    setenv("SDL_VIDEO_X11_WMCLASS", ZORVA_WINDOW_CLASS, 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", ZORVA_WINDOW_CLASS, 0);
    // A click on the inactive window both activates it and reaches the game.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    videoReady = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (videoReady) pads.Start();  // a game without pads plays on
    return videoReady;
}

int SdlPlatform::DesktopDepth() { return PRESENTED_DEPTH; }

int SdlPlatform::DesktopWidth() {
    SDL_DisplayMode mode;
    if (!videoReady || SDL_GetDesktopDisplayMode(0, &mode) != 0) return 0;
    return mode.w;
}

int SdlPlatform::DesktopHeight() {
    SDL_DisplayMode mode;
    if (!videoReady || SDL_GetDesktopDisplayMode(0, &mode) != 0) return 0;
    return mode.h;
}

// SDL sizes and places windows by their client area and lets the window manager add the
// frame, so a window's outer size as the engine counts it is its client size: the engine's
// measurement (frame = 2 × size − client) then asks for exactly the client size it wants.
WindowHandle SdlPlatform::CreateAppWindow(bool popup, bool temporary, int x, int y, int outerWidth,
                                          int outerHeight) {
    if (!videoReady || outerWidth < 1 || outerHeight < 1) return 0;
    AppWindow record;
    record.x = x;
    record.y = y;
    record.clientWidth = outerWidth;
    record.clientHeight = outerHeight;
    if (!temporary) {
        if (mainWindow != 0) return 0;  // one window per program
        Uint32 flags = SDL_WINDOW_HIDDEN | (popup ? SDL_WINDOW_BORDERLESS : SDL_WINDOW_RESIZABLE);
        // The window takes the size the player left it at, centred where the engine centred
        // its own size; the game still sees its client size.
        int width = outerWidth, height = outerHeight;
        if (!popup && wanted.width > 0 && wanted.height > 0) {
            width = std::clamp(wanted.width, MINIMUM_WIDTH, std::max(MINIMUM_WIDTH, DesktopWidth()));
            height = std::clamp(wanted.height, MINIMUM_HEIGHT, std::max(MINIMUM_HEIGHT, DesktopHeight()));
            x = std::max(0, x + (outerWidth - width) / 2);
            y = std::max(0, y + (outerHeight - height) / 2);
        }
        // Window lists, task bars and tools that find windows by name show it by its title.
        record.sdl = SDL_CreateWindow(WINDOW_TITLE, x, y, width, height, flags);
        if (record.sdl == nullptr) return 0;
        windowedPlace = SDL_Rect{x, y, width, height};
        whole = false;
        SDL_SetWindowMinimumSize(record.sdl, MINIMUM_WIDTH, MINIMUM_HEIGHT);
    }
    WindowHandle handle = nextHandle++;
    windows[handle] = record;
    if (!temporary) {
        mainWindow = handle;
        focusReported = false;
        hasFocus = false;
        closePosted = false;
    }
    return handle;
}

void SdlPlatform::DestroyAppWindow(WindowHandle window) {
    auto found = windows.find(window);
    if (found == windows.end()) return;
    if (found->second.sdl != nullptr) {
        // The renderer and its texture belong to the window and go first.
        DestroyDisplayObjects();
        SDL_DestroyWindow(found->second.sdl);
    }
    if (window == mainWindow) mainWindow = 0;
    windows.erase(found);
}

Rect SdlPlatform::ClientRect(WindowHandle window) {
    auto found = windows.find(window);
    if (found == windows.end()) return Rect{};
    return Rect{0, 0, found->second.clientWidth, found->second.clientHeight};
}

bool SdlPlatform::ShowAppWindow(WindowHandle window, int showCommand) {
    (void)showCommand;  // this platform's entry point always starts the window normal
    auto found = windows.find(window);
    if (found == windows.end() || found->second.sdl == nullptr) return false;
    SDL_ShowWindow(found->second.sdl);
    SDL_RaiseWindow(found->second.sdl);
    found->second.shown = true;
    // The whole screen comes with the first picture: by then the window system has settled
    // the freshly shown window, which would otherwise undo the change.
    if (window == mainWindow && wanted.fullscreen && !whole) wholeOnFirstPresent = true;
    Repaint();
    return true;
}

void SdlPlatform::ClientOrigin(WindowHandle window, int* x, int* y) {
    *x = *y = 0;
    auto found = windows.find(window);
    if (found == windows.end()) return;
    if (found->second.sdl == nullptr) {
        *x = found->second.x;
        *y = found->second.y;
        return;
    }
    SDL_GetWindowPosition(found->second.sdl, x, y);
}

// The main window is in front while it has the keyboard. Until the window system first
// says anything about focus (a bare X server without a window manager never does), a shown
// window counts as in front, as a freshly shown program window is.
WindowHandle SdlPlatform::ForegroundWindow() {
    AppWindow* record = MainRecord();
    if (record == nullptr || !record->shown) return 0;
    if (SDL_GetWindowFlags(record->sdl) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) return 0;
    if (focusReported && !hasFocus) return 0;
    return mainWindow;
}

bool SdlPlatform::HasFocus() { return ForegroundWindow() != 0; }

// SDL converts the title for X11's WM_NAME through the C library's locale, which garbles
// anything beyond ASCII in a program that never set one; the X11 names are then set here
// (x11.cpp): the UTF-8 title in _NET_WM_NAME, and WM_NAME in the locale's terms.
void SdlPlatform::SetWindowTitle(WindowHandle window, const char* title) {
    auto found = windows.find(window);
    if (found == windows.end() || found->second.sdl == nullptr) return;
    const char* text = title != nullptr ? title : "";
    SDL_SetWindowTitle(found->second.sdl, text);
    SetX11Title(found->second.sdl, text);
}

// Showing and hiding count, as the classic cursor display counter does: the cursor shows
// while shows minus hides is 0 or more.
void SdlPlatform::ShowSystemCursor(bool show) {
    cursorCount += show ? 1 : -1;
    if (videoReady) SDL_ShowCursor(cursorCount >= 0 ? SDL_ENABLE : SDL_DISABLE);
}

// SDL shows a box even before it is initialised (static construction may need one). Without
// a display the box goes to the error stream instead, so its words are never lost.
void SdlPlatform::ShowMessageBox(const char* text, const char* caption) {
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption, text, MainSdlWindow()) == 0) return;
    std::fprintf(stderr, "%s%s%s\n", caption, caption[0] != '\0' ? ": " : "", text);
    std::fflush(stderr);
}

uint32_t SdlPlatform::Milliseconds() {
    auto elapsed = std::chrono::steady_clock::now() - start;
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

SDL_Window* SdlPlatform::MainSdlWindow() {
    AppWindow* record = MainRecord();
    return record == nullptr ? nullptr : record->sdl;
}

SdlPlatform::AppWindow* SdlPlatform::MainRecord() {
    auto found = windows.find(mainWindow);
    return found == windows.end() ? nullptr : &found->second;
}

void SdlPlatform::Shutdown() {
    CloseAudio();
    pads.Stop();
    while (!windows.empty()) DestroyAppWindow(windows.begin()->first);
    for (SdlSurface* surface : surfaces) delete surface;  // the engine has released its own already
    surfaces.clear();
    front = attachedBack = nullptr;
    SDL_Quit();
    videoReady = false;
}

}  // namespace platform::sdl
