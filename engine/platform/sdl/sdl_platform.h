// The real backend, on SDL2: one window whose client area the game sees at the size it
// asked for, a back surface of plain 16-bit memory shown through a streaming texture, the
// window's events as the engine's messages, the audio device and message boxes.
// Beyond what the game sees, the window can be resized and switched to the whole screen
// (F11, Alt+Enter); the picture is scaled with its aspect kept and the mouse mapped back.
// The window starts at the size and mode the player last left it in (WindowPreferences),
// and tells a listener when either changes. While it is unfocused or minimised the sound
// pauses and HasFocus() is false, so the engine runs no frames.
// window.cpp: windows, cursor, clock, boxes. messages.cpp: events. display.cpp: surfaces
// and presenting. audio.cpp: the audio device.
#pragma once

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <vector>

#include "engine/platform/platform.h"
#include "engine/platform/sdl/gamepad.h"
#include "engine/platform/sdl/keymap.h"
#include "engine/platform/sdl/recorder.h"
#include "engine/platform/sdl/synthetic_input.h"
#include "engine/platform/sdl/taps.h"

namespace platform::sdl {

// How the main window shows: on the whole screen or in a window of a client size.
struct WindowPreferences {
    bool fullscreen = false;
    int width = 0;  // the window's client size when windowed; 0: the game's own size
    int height = 0;
};

// What changed about the window: its mode (F11, Alt+Enter) or its windowed size.
enum class WindowChange { MODE, SIZE };
// How long the windowed size must stay the same before the listener hears of it.
constexpr uint32_t WINDOW_SIZE_SETTLE_MS = 500;
using WindowListener = void (*)(WindowChange change, const WindowPreferences& now, void* user);

// A 16-bit RGB565 surface in ordinary memory. The front surface stands for the window's
// picture and has no memory of its own: it cannot be locked.
class SdlSurface : public Surface {
public:
    SdlSurface(int width, int height, bool withMemory, bool inVideoMemory, bool backBuffer);

    SurfaceDescription Describe() const override;
    int Lock(uint16_t** pixels, int* pitch) override;
    void Unlock() override {}
    // Memory surfaces are never taken away.
    bool IsLost() const override { return false; }
    int Restore() override { return DISPLAY_OK; }

    uint16_t* Pixels() { return words.empty() ? nullptr : words.data(); }
    int Pitch() const { return width * 2; }

private:
    int width, height;
    bool inVideoMemory;  // what the surface reports about its placement
    bool backBuffer;     // part of a flipping chain
    std::vector<uint16_t> words;
};

class SdlPlatform : public Platform {
public:
    SdlPlatform();

    // Closes the audio device and the window and shuts SDL down; called once the main loop
    // has ended and the engine has cleaned up.
    void Shutdown();

    // Platform: windowing (window.cpp)
    bool RegisterWindowClass(const char* className) override;
    int DesktopDepth() override;
    int DesktopWidth() override;
    int DesktopHeight() override;
    WindowHandle CreateAppWindow(bool popup, bool temporary, int x, int y, int outerWidth,
                                 int outerHeight) override;
    void DestroyAppWindow(WindowHandle window) override;
    Rect ClientRect(WindowHandle window) override;
    bool ShowAppWindow(WindowHandle window, int showCommand) override;
    void ClientOrigin(WindowHandle window, int* x, int* y) override;
    WindowHandle ForegroundWindow() override;
    void ShowSystemCursor(bool show) override;
    void SetWindowTitle(WindowHandle window, const char* title) override;
    void ToggleWholeScreen() override { ToggleFullscreen(); }
    void SetWholeScreenKey(uint32_t virtualKey) override { keys.SetWholeScreenKey(virtualKey); }
    void ShowMessageBox(const char* text, const char* caption) override;
    uint32_t Milliseconds() override;

    // Platform: messages (messages.cpp)
    bool PeekNextMessage(Message* message) override;
    void PostQuit(int exitCode) override;
    void DefaultWindowProcedure(WindowHandle window, const Message& message) override;

    // Platform: display and text (display.cpp)
    int CreateDisplay() override;
    int SetCooperativeLevel(WindowHandle window, bool fullscreen) override;
    int SetDisplayMode(int width, int height, int depth) override;
    int CreatePrimarySurface(bool flipChain, bool videoMemory, Surface** surface) override;
    int GetAttachedBackBuffer(Surface* primary, Surface** back) override;
    int CreateOffscreenSurface(int width, int height, Surface** surface) override;
    void ReleaseSurface(Surface* surface) override;
    void ReleaseDisplay() override;
    int Flip() override;
    int CopyToFront(Surface* back, int x, int y) override;
    void FrameDone(Surface* back) override;
    bool DrawSurfaceText(Surface* surface, int x, int y, const char* text, uint32_t colour) override;
    int MeasureSurfaceText(Surface* surface, const char* text) override;

    // Platform: audio (audio.cpp)
    int OpenAudio(AudioCallback callback, void* user, int* deviceRate) override;
    int SetAudioCooperativeLevel() override;
    void CloseAudio() override;
    void LockAudio() override;
    void UnlockAudio() override;

    // Platform: game controller (gamepad.h)
    void RumblePad(uint16_t strength, uint32_t milliseconds) override { pads.Rumble(strength, milliseconds); }

    // Recording (messages.cpp): frames presented so far, counted as the headless backend
    // counts them, and the recorder that writes each input message handed to the engine.
    int FramesPresented() const { return framesPresented; }
    void SetRecorder(InputRecorder* newRecorder) { recorder = newRecorder; }
    // Tests drive the game with synthetic input, pushed as SDL events when their frame comes.
    void SetSyntheticInput(SyntheticInput* input) { synthetic = input; }

    // Set before the engine starts: how the main window shows when it is made.
    void SetWindowPreferences(const WindowPreferences& preferences) { wanted = preferences; }
    // Told of every change the player makes to the window's mode at once, and of its
    // windowed size once that has stood still for WINDOW_SIZE_SETTLE_MS: dragging the edge
    // reports many sizes, and only the last one is worth keeping.
    void SetWindowListener(WindowListener listener, void* user) {
        windowListener = listener;
        windowListenerUser = user;
    }
    // Tells a size change still settling now (the program is about to end).
    void SettleWindowSize();
    bool HasFocus() override;

private:
    struct AppWindow {
        SDL_Window* sdl = nullptr;  // null for a temporary window, which is only measured
        int x = 0, y = 0;           // where it was asked to be
        int clientWidth = 0;        // the client size the engine sees, whatever the real size
        int clientHeight = 0;
        bool shown = false;
    };

    // messages.cpp
    void TranslateEvent(const SDL_Event& event);
    void TranslateWindowEvent(const SDL_WindowEvent& event);
    void TranslateKey(const SDL_KeyboardEvent& event);
    void Post(MessageType type, uint32_t wparam = 0, uint32_t lparam = 0);
    void PostInput(const Message& message);  // presses and releases, through the tap hold
    uint32_t GamePoint(int windowX, int windowY);
    void ToggleFullscreen();
    void SetWholeScreen(SDL_Window* window, bool whole);
    void RememberWindowedPlace(SDL_Window* window);
    void WindowResized(int width, int height);
    void Tell(WindowChange change);
    void TellSettledSize();
    void UpdateAudioPause();
    void PlaceIfUnmanaged(SDL_Window* window, bool whole);

    // display.cpp
    int Present(Surface* surface);
    int ShowPicture(Surface* surface);
    void Repaint();
    void DestroyDisplayObjects();

    SDL_Window* MainSdlWindow();
    AppWindow* MainRecord();

    std::chrono::steady_clock::time_point start;
    bool videoReady = false;

    // Windows, by handle; at most one real (main) window.
    std::map<WindowHandle, AppWindow> windows;
    WindowHandle nextHandle = 1;
    WindowHandle mainWindow = 0;
    bool focusReported = false;  // a focus event came: from then on it decides the foreground
    bool hasFocus = false;
    int cursorCount = 0;  // the cursor shows while the count is 0 or more

    // Messages waiting for the engine, oldest first.
    std::deque<Message> queue;
    uint32_t lastPump = 0;     // when the window system was last asked for events (ms)
    bool closePosted = false;  // one close per window, however it is asked for
    KeyTranslator keys;
    int framesPresented = 0;              // FrameDone calls: the frames the game has run
    InputRecorder* recorder = nullptr;    // not owned; null when not recording
    SyntheticInput* synthetic = nullptr;  // not owned; null but in tests
    TapHold taps;                         // releases of quick taps, held until a frame has been presented
    PadReader pads;                       // the game controller that plays

    // Display.
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    int textureWidth = 0, textureHeight = 0;
    uint32_t textureFormat = 0;
    bool exclusive = false;            // the engine asked for the whole screen
    SDL_Rect windowedPlace{};          // the window's place before it took the whole screen
    bool whole = false;                // the window covers the whole screen, as last asked
    WindowPreferences wanted;          // how the window starts
    bool wholeOnFirstPresent = false;  // the whole screen is still to be taken at start
    WindowListener windowListener = nullptr;
    void* windowListenerUser = nullptr;
    bool sizeSettling = false;   // a windowed size not yet told to the listener
    uint32_t sizeChangedAt = 0;  // when it last changed (ms)
    std::vector<SdlSurface*> surfaces;
    SdlSurface* front = nullptr;
    SdlSurface* attachedBack = nullptr;  // back buffer of the fullscreen chain
    bool shownOnce = false;              // the texture holds a presented picture
    std::vector<uint16_t> shownPicture;  // a copy of it, to notice a frame that did not change

    // Audio.
    SDL_AudioDeviceID audioDevice = 0;
    bool audioPaused = false;  // paused because the window has no focus
    AudioCallback audioCallback = nullptr;
    void* audioUser = nullptr;
    static void AudioTrampoline(void* self, Uint8* stream, int length);
};

}  // namespace platform::sdl
