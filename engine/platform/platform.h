// The operating-system layer under the engine: window and messages, a 16-bit display with
// lockable surfaces, text output, the audio device and a millisecond clock.
// One abstract interface with two backends (sdl/ for play, headless/ for tests); each
// executable picks its backend by defining platform::Current().
#pragma once

#include <cstdint>

namespace platform {

// Window messages, delivered in the order they happened. Parameters follow the classic
// packing the engine's window procedure expects: key codes in the low 8 bits of wparam,
// positions as (x | y << 16) in lparam.
enum MessageType : uint32_t {
    MSG_NONE = 0,
    MSG_QUIT,         // wparam: exit code; never dispatched
    MSG_DESTROY,
    MSG_CLOSE,
    MSG_MOVE,         // lparam: client origin on the desktop
    MSG_SETFOCUS,
    MSG_KILLFOCUS,
    MSG_ACTIVATEAPP,  // wparam: 1 when activated, 0 when deactivated
    MSG_KEYDOWN,      // wparam: virtual-key code
    MSG_KEYUP,
    MSG_CHAR,         // wparam: character code
    MSG_MOUSEMOVE,    // lparam: client position
    MSG_LBUTTONDOWN,
    MSG_LBUTTONUP,
    MSG_RBUTTONDOWN,
    MSG_RBUTTONUP,
    MSG_MBUTTONDOWN,
    MSG_MBUTTONUP,
    MSG_PAINT,
    // The game controller (pad.h): the first connected pad plays; another is ignored
    // until it is the only one left.
    MSG_PAD_CONNECT,
    MSG_PAD_DISCONNECT,  // every button of the pad that played counts as released
    MSG_PAD_BUTTON,      // wparam: PadButton; lparam: 1 pressed, 0 released
    MSG_PAD_AXIS,        // wparam: PadAxis; lparam: the value's 16 bits (PackAxis)
};

struct Message {
    MessageType type = MSG_NONE;
    uint32_t wparam = 0;
    uint32_t lparam = 0;
};

inline uint32_t PackPoint(int x, int y) {
    return (static_cast<uint32_t>(x) & 0xFFFF) | ((static_cast<uint32_t>(y) & 0xFFFF) << 16);
}

struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
};

using WindowHandle = uintptr_t;  // 0 = no window

// Result codes of display calls: 0 is success, others name the failure.
enum DisplayResult : int32_t {
    DISPLAY_OK = 0,
    DISPLAY_FAILED = -1,
    DISPLAY_STILL_DRAWING = -2,
    DISPLAY_SURFACE_LOST = -3,
};

// What a surface reports about itself.
struct SurfaceDescription {
    int width = 0;
    int height = 0;
    int pitch = 0;            // bytes per row
    uint32_t redMask = 0, greenMask = 0, blueMask = 0;
    bool inVideoMemory = false;
    bool isBackBuffer = false;  // part of a flipping chain
};

class Surface {
public:
    virtual ~Surface() = default;
    virtual SurfaceDescription Describe() const = 0;
    // Locks the whole surface for direct writes; fills pixels and pitch (bytes).
    virtual int Lock(uint16_t** pixels, int* pitch) = 0;
    virtual void Unlock() = 0;
    virtual bool IsLost() const = 0;
    virtual int Restore() = 0;
};

// The audio device calls this from its own thread to fill `frames` stereo frames of
// signed 16-bit samples at the device rate.
using AudioCallback = void (*)(void* user, int16_t* stereoOut, int frames);

class Platform {
public:
    virtual ~Platform() = default;

    // --- windowing ------------------------------------------------------------------
    virtual bool RegisterWindowClass(const char* className) = 0;
    virtual int DesktopDepth() = 0;   // bits per pixel
    virtual int DesktopWidth() = 0;
    virtual int DesktopHeight() = 0;
    // Creates a window with the given outer size; popup = no border or caption.
    // A temporary window is never shown. Returns 0 on failure.
    virtual WindowHandle CreateAppWindow(bool popup, bool temporary, int x, int y, int outerWidth,
                                         int outerHeight) = 0;
    virtual void DestroyAppWindow(WindowHandle window) = 0;
    virtual Rect ClientRect(WindowHandle window) = 0;  // (0, 0, width, height)
    virtual bool ShowAppWindow(WindowHandle window, int showCommand) = 0;  // false: painting failed
    virtual void ClientOrigin(WindowHandle window, int* x, int* y) = 0;   // on the desktop
    virtual WindowHandle ForegroundWindow() = 0;
    virtual void ShowSystemCursor(bool show) = 0;
    // True while the main window has the keyboard focus and is not minimised; the engine
    // runs no frames otherwise. A backend without real windows is always focused.
    virtual bool HasFocus() { return true; }
    // Sets the window's caption (UTF-8); the game names the level being played there.
    virtual void SetWindowTitle(WindowHandle window, const char* title) {
        (void)window;
        (void)title;
    }
    // Switches the main window between the whole screen and a window, as its own key does;
    // nothing where there is no real window.
    virtual void ToggleWholeScreen() {}
    // The virtual-key code of the key that switches it (F11 at start); Alt+Enter always does.
    virtual void SetWholeScreenKey(uint32_t virtualKey) { (void)virtualKey; }

    // --- messages -------------------------------------------------------------------
    // Takes the next message without waiting for one; may yield the processor for at
    // most 1 ms when none waits. Returns false when the queue is empty.
    virtual bool PeekNextMessage(Message* message) = 0;
    virtual void PostQuit(int exitCode) = 0;
    // What the system does with a message after the engine has seen it.
    virtual void DefaultWindowProcedure(WindowHandle window, const Message& message) = 0;
    // Blocks until the user presses OK; the engine's own window procedure keeps running.
    virtual void ShowMessageBox(const char* text, const char* caption) = 0;
    virtual uint32_t Milliseconds() = 0;  // since program start

    // --- display --------------------------------------------------------------------
    virtual int CreateDisplay() = 0;
    virtual int SetCooperativeLevel(WindowHandle window, bool fullscreen) = 0;
    virtual int SetDisplayMode(int width, int height, int depth) = 0;
    virtual int CreatePrimarySurface(bool flipChain, bool videoMemory, Surface** surface) = 0;
    virtual int GetAttachedBackBuffer(Surface* primary, Surface** back) = 0;
    virtual int CreateOffscreenSurface(int width, int height, Surface** surface) = 0;
    virtual void ReleaseSurface(Surface* surface) = 0;
    virtual void ReleaseDisplay() = 0;
    // Shows the back surface: fullscreen by flipping the chain, windowed by copying it to
    // the client area at (x, y) of the desktop.
    virtual int Flip() = 0;
    virtual int CopyToFront(Surface* back, int x, int y) = 0;
    // Called once per presented frame, before presenting; lets the headless backend count
    // frames, dump pictures and feed its script. The SDL backend does nothing here.
    virtual void FrameDone(Surface* back) { (void)back; }

    // --- text -----------------------------------------------------------------------
    // Draws text with its top-left at (x, y) onto a 16-bit surface, transparent
    // background, colour packed as r + 256·g + 65536·b. Returns false when the surface
    // cannot take text (the caller logs it).
    virtual bool DrawSurfaceText(Surface* surface, int x, int y, const char* text,
                                 uint32_t colour) = 0;
    // How wide the text shows when drawn in white over black on the surface: the column
    // after the rightmost pixel it changes when drawn at x = 0. -1 when it cannot be measured.
    virtual int MeasureSurfaceText(Surface* surface, const char* text) = 0;

    // --- audio ----------------------------------------------------------------------
    // Opens the default output device (stereo, signed 16 bits) and starts calling
    // callback. Returns 0 and the device rate, or non-zero when there is no device.
    virtual int OpenAudio(AudioCallback callback, void* user, int* deviceRate) = 0;
    virtual int SetAudioCooperativeLevel() = 0;  // 0 on success
    virtual void CloseAudio() = 0;
    // Held while the game thread changes what the callback reads.
    virtual void LockAudio() = 0;
    virtual void UnlockAudio() = 0;

    // --- game controller ------------------------------------------------------------
    // Shakes the pad that plays for `milliseconds` at a strength of 0 … 65535; nothing
    // where there is no pad or it cannot rumble.
    virtual void RumblePad(uint16_t strength, uint32_t milliseconds) {
        (void)strength;
        (void)milliseconds;
    }
};

// The backend of this executable.
Platform& Current();

}  // namespace platform
