// The window and display stages of start-up, and the per-frame lock, unlock and present of
// the back surface.
#include <cstdint>

#include "engine/blitters.h"
#include "engine/debuglog.h"
#include "engine/pixelformat.h"
#include "engine/winDX.h"

namespace {

// Pairs a display result code with its ready-made log line; the code is unsigned so that the int
// result, cast in LogSurfaceFailure, matches by bit pattern even when its high bit is set.
struct SurfaceFailure {
    uint32_t code;
    const char* line;
};

// Log lines for a refused fullscreen primary surface, by the display's result code.
const SurfaceFailure SURFACE_FAILURES[] = {
    {0x8007000E, "<WinDX::CreateSurface> Out of Memory\n"},
    {0x80070057, "<WinDX::CreateSurface> Invalid Params\n"},
    {0x8876005F, "<WinDX::CreateSurface> Incompatible Primary\n"},
    {0x88760064, "<WinDX::CreateSurface> Invalid Caps\n"},
    {0x88760082, "<WinDX::CreateSurface> Invalid Object\n"},
    {0x88760091, "<WinDX::CreateSurface> Invalid Pixel Format\n"},
    {0x887600B4, "<WinDX::CreateSurface> No Alpha HW\n"},
    {0x887600D4, "<WinDX::CreateSurface> No Cooperate Level Set\n"},
    {0x887600E1, "<WinDX::CreateSurface> No Exclusive Mode\n"},
    {0x887600E6, "<WinDX::CreateSurface> No Flip HW\n"},
    {0x88760154, "<WinDX::CreateSurface> No Z-Buffer HW\n"},
    {0x8876017C, "<WinDX::CreateSurface> Out Of Video Memory\n"},
    {0x88760233, "<WinDX::CreateSurface> No Direct Draw HW\n"},
    {0x88760234, "<WinDX::CreateSurface> Primary Surface Already Exists\n"},
    {0x88760235, "<WinDX::CreateSurface> No Emulation\n"},
};

// Scans the whole table and writes the line of each entry whose code matches; a result code that
// is not in the table logs nothing.
void LogSurfaceFailure(int result) {
    for (const SurfaceFailure& failure : SURFACE_FAILURES)
        if (failure.code == static_cast<uint32_t>(result)) debugLog.Write(failure.line, "");
}

}  // namespace

// Registers the window class, insists on a 16-bit desktop, sizes the window, measures the frame
// with a temporary window and then creates and shows the real one; each outcome goes through
// SetStatus, whose result decides whether to go on.
bool WinDX::WindowStage() {
    platform::Platform& system = platform::Current();
    if (!SetStatus(system.RegisterWindowClass("Zorva") ? INITCLASS_DONE : INITCLASS_FAILED)) return false;
    desktopDepth = system.DesktopDepth();
    if (desktopDepth != 16) return SetStatus(BPP_FAILED);
    screenWidth = system.DesktopWidth();
    screenHeight = system.DesktopHeight();
    fullscreen = requestedFullscreen;

    // A popup (fullscreen) window keeps the requested size unchecked, because CreateSurfaces later
    // sets the display mode to exactly windowWidth by windowHeight.
    bool popup = fullscreen == 1;
    int width = requestedWidth;
    int height = requestedHeight;
    if (!popup) {
        // A windowed request larger than the desktop fails outright; a size below 1 then means the
        // whole desktop, e.g. requesting 0 by 0 on a 1024 by 768 desktop gives a 1024 by 768
        // window.
        if (screenWidth < requestedWidth || screenHeight < requestedHeight) return SetStatus(REQSIZE_FAILED);
        if (width < 1 || width > screenWidth) width = screenWidth;
        if (height < 1 || height > screenHeight) height = screenHeight;
    }
    windowWidth = width;
    windowHeight = height;
    // The clip rectangle is inclusive, so its right edge is width - 1; rowLength is provisional
    // here and becomes pitch / 2 in DisplayStage.
    clipLeft = 0;
    clipTop = 0;
    clipRight = width - 1;
    clipBottom = height - 1;
    rowLength = width;

    // The temporary window is made with the client size as its outer size, so its measured client
    // area is smaller by the frame. Example: width 640 measured as 632 gives frameWidth 648, and
    // the real window's client area then comes out at 640.
    platform::WindowHandle measuring = system.CreateAppWindow(popup, true, 0, 0, width, height);
    if (!SetStatus(measuring != 0 ? INITWINTEMP_DONE : INITWINTEMP_FAILED)) return false;
    platform::Rect measured = system.ClientRect(measuring);
    system.DestroyAppWindow(measuring);
    int frameWidth = 2 * width - (measured.right - measured.left);
    int frameHeight = 2 * height - (measured.bottom - measured.top);

    // Centres a windowed frame on the desktop, e.g. 1024 / 2 - 648 / 2 = 188; a popup stays at 0,
    // 0.
    int left = 0, top = 0;
    if (!popup) {
        left = screenWidth / 2 - frameWidth / 2;
        top = screenHeight / 2 - frameHeight / 2;
    }
    window = system.CreateAppWindow(popup, false, left, top, frameWidth, frameHeight);
    if (!SetStatus(window != 0 ? INITWINREAL_DONE : INITWINREAL_FAILED)) return false;
    // Set here from the window; DisplayStage recomputes it in screen coordinates once the client
    // origin is known.
    clientRect = system.ClientRect(window);

    // A window that cannot be shown is destroyed before the failure is reported, so no hidden
    // window is left behind.
    if (!system.ShowAppWindow(window, showCommand)) {
        AbandonWindow();
        return SetStatus(SHOWWIN_FAILED);
    }
    return SetStatus(SHOWWIN_DONE);
}

// Zeroing the handle makes repeated calls harmless and makes ViewUpdate skip presenting.
void WinDX::AbandonWindow() {
    if (window != 0) platform::Current().DestroyAppWindow(window);
    window = 0;
}

// Creates the display, sets its cooperative level for the window and makes the surfaces; every
// failure after the display exists goes through CleanUp so the display and any surfaces are
// released.
bool WinDX::DisplayStage() {
    platform::Platform& system = platform::Current();
    displayCreated = system.CreateDisplay() == platform::DISPLAY_OK;
    if (!SetStatus(displayCreated ? DDSTART_DONE : DDSTART_FAILED)) return false;
    bool cooperative = system.SetCooperativeLevel(window, fullscreen == 1) == platform::DISPLAY_OK;
    if (!SetStatus(cooperative ? DDSETLEVEL_DONE : DDSETLEVEL_FAILED)) {
        CleanUp();
        return false;
    }
    if (!CreateSurfaces()) {
        CleanUp();
        return false;
    }

    // The video-memory and flip-buffer findings are only logged; nothing below depends on them.
    platform::SurfaceDescription front = frontSurface->Describe();
    platform::SurfaceDescription back = backSurface->Describe();
    debugLog.Write(front.inVideoMemory ? "WinDX:: Front Buffer is in video memory.\n"
                                       : "WinDX:: Front Buffer NOT IN VIDEO MEMORY.\n", "");
    debugLog.Write(back.inVideoMemory ? "WinDX:: Back Buffer is in video memory.\n"
                                      : "WinDX:: Back Buffer NOT IN VIDEO MEMORY.\n", "");
    debugLog.Write(back.isBackBuffer ? "WinDX:: Back Buffer is a valid flip (back) buffer.\n"
                                     : "WinDX:: Back Buffer NOT A FLIP (BACK) BUFFER.\n", "");

    // The row table holds rows 0 to height inclusive.
    if (back.height < 1 || back.height >= ROW_TABLE_SIZE || back.pitch < 2 * windowWidth) {
        CleanUp();
        return SetStatus(BACKSURFACE_FAILED);
    }
    // The pitch is in bytes and the drawing works in 16-bit pixels, so a 1280-byte pitch gives a
    // rowLength of 640 pixels, which may exceed windowWidth.
    pitch = back.pitch;
    rowLength = pitch / 2;
    height = back.height;
    // The pixel format must be set first, because InstallDrawRoutines picks the 5-6-5, 5-5-5 or
    // general routines from it.
    SetPixelFormat(back.redMask, back.greenMask, back.blueMask);
    InstallDrawRoutines(&routines);
    // Holds each row's start as a pixel offset, one entry per row from 0 to height inclusive,
    // which the size check above keeps inside the table.
    for (int y = 0; y <= height; ++y) rowStart[y] = y * rowLength;
    backSurfaceBytes = rowLength * height * 2;

    // Converts the client rectangle to screen coordinates; the same origin is where ViewUpdate
    // copies the back surface in windowed mode.
    platform::Rect client = system.ClientRect(window);
    system.ClientOrigin(window, &clientOriginX, &clientOriginY);
    clientRect = {client.left + clientOriginX, client.top + clientOriginY, client.right + clientOriginX,
                  client.bottom + clientOriginY};
    // ViewUpdate presents frames only while active is 1.
    active = 1;
    return SetStatus(INIT_DONE);
}

// Releases any old surfaces first so a repeated call starts clean. Fullscreen sets the display
// mode and takes the back buffer attached to the primary, retrying a refused primary once after
// logging why; windowed mode tries the primary with its second flag set and then cleared, and
// retries the offscreen back surface once with the same arguments.
bool WinDX::CreateSurfaces() {
    platform::Platform& system = platform::Current();
    ReleaseSurfaces();
    if (fullscreen == 1) {
        if (!SetStatus(system.SetDisplayMode(windowWidth, windowHeight, desktopDepth) == platform::DISPLAY_OK
                           ? SETMODE_DONE : SETMODE_FAILED))
            return false;
        int result = system.CreatePrimarySurface(true, true, &frontSurface);
        if (result != platform::DISPLAY_OK) {
            LogSurfaceFailure(result);
            result = system.CreatePrimarySurface(true, true, &frontSurface);
        }
        if (!SetStatus(result == platform::DISPLAY_OK ? FRONTSURFACE_DONE : FRONTSURFACE_FAILED)) return false;
        result = system.GetAttachedBackBuffer(frontSurface, &backSurface);
        return SetStatus(result == platform::DISPLAY_OK ? BACKSURFACE_DONE : BACKSURFACE_FAILED);
    }
    int result = system.CreatePrimarySurface(false, true, &frontSurface);
    if (result != platform::DISPLAY_OK) result = system.CreatePrimarySurface(false, false, &frontSurface);
    if (!SetStatus(result == platform::DISPLAY_OK ? FRONTSURFACE_DONE : FRONTSURFACE_FAILED)) return false;
    result = system.CreateOffscreenSurface(windowWidth, windowHeight, &backSurface);
    if (result != platform::DISPLAY_OK) result = system.CreateOffscreenSurface(windowWidth, windowHeight, &backSurface);
    return SetStatus(result == platform::DISPLAY_OK ? BACKSURFACE_DONE : BACKSURFACE_FAILED);
}

// Releases the back surface before the front one and nulls both, so a second call does nothing.
void WinDX::ReleaseSurfaces() {
    platform::Platform& system = platform::Current();
    if (backSurface != nullptr) system.ReleaseSurface(backSurface);
    backSurface = nullptr;
    if (frontSurface != nullptr) system.ReleaseSurface(frontSurface);
    frontSurface = nullptr;
}

// Also nulls pixels so no pointer into a released surface survives; the result is always true.
bool WinDX::CleanUp() {
    ReleaseSurfaces();
    if (displayCreated) platform::Current().ReleaseDisplay();
    displayCreated = false;
    pixels = nullptr;
    return true;
}

// The pitch the lock reports is not kept; drawing uses the pitch and row table from DisplayStage.
// A failed lock leaves pixels null and shows the error box.
bool WinDX::LockBackBuffer() {
    int lockedPitch = 0;
    if (backSurface == nullptr || backSurface->Lock(&pixels, &lockedPitch) != platform::DISPLAY_OK) {
        pixels = nullptr;
        ReportError(LOCK_FAILED);
        return false;
    }
    return true;
}

// Always returns 1, whether or not a surface exists.
int WinDX::UnlockBackBuffer() {
    if (backSurface != nullptr) backSurface->Unlock();
    return 1;
}

// FrameDone runs every frame; the frame is presented only while active with a window that is in
// the foreground, and otherwise the call still returns 1. It returns 0 only when the windowed copy
// is still drawing or a restore fails.
int WinDX::ViewUpdate() {
    platform::Platform& system = platform::Current();
    system.FrameDone(backSurface);
    if (active != 1 || window == 0 || system.ForegroundWindow() != window) return 1;
    if (fullscreen == 1) {
        system.Flip();
        if (frontSurface->IsLost()) frontSurface->Restore();
        return 1;
    }
    int result = system.CopyToFront(backSurface, clientOriginX, clientOriginY);
    if (result == platform::DISPLAY_OK) return 1;
    if (result == platform::DISPLAY_STILL_DRAWING) return 0;
    // A lost surface shows a box and restores both surfaces, but the frame is not copied again;
    // any other error code falls through to 1.
    if (result == platform::DISPLAY_SURFACE_LOST) {
        system.ShowMessageBox("<WinDX::ViewUpdate> Error: Surface Lost", "");
        if (frontSurface->Restore() != platform::DISPLAY_OK) return 0;
        if (backSurface->Restore() != platform::DISPLAY_OK) return 0;
    }
    return 1;
}
