// The engine object: one global `Zorva` of class WinDX holds the window, the display
// surfaces, the input state, the drawing routines and the sound device. Its operations
// are implemented one subsystem per file: frame.cpp (start-up, main loop, window
// procedure), display.cpp, input.cpp, errors.cpp, blitters.cpp and sound.cpp.
#pragma once

#include <cstdint>

#include "engine/platform/platform.h"
#include "engine/status.h"

class Image;
class SoundX;
namespace platform {
class Mixer;
}

// The 16-bit drawing routines, installed by Initialize for the display's pixel format.
// Each reads the back-surface pointer, row table, row length and clip from Zorva.
struct DrawRoutines {
    void (*circle)(int centreX, int centreY, int radius, uint16_t colour) = nullptr;
    void (*line)(int x1, int y1, int x2, int y2, uint16_t colour) = nullptr;
    void (*pixel)(int x, int y, uint16_t colour) = nullptr;
    void (*plain)(int x, int y, const Image& image) = nullptr;
    void (*masked)(int x, int y, const Image& image) = nullptr;
    void (*alpha)(int x, int y, const Image& image) = nullptr;
    void (*additive)(int x, int y, const Image& image) = nullptr;
};

// Status of the sound layer and its table of playback buffers.
struct SoundGroup {
    bool deviceOpen = false;           // the platform's audio device is open
    platform::Mixer* mixer = nullptr;  // the sound device while open; not owned
    bool ready = false;                // every sound operation does nothing while false
    int32_t commonRate = 0;            // samples per second, fixed by the first buffered sound
    int32_t commonBits = 0;            // bits per sample, likewise
    int32_t commonChannels = 0;        // likewise
    bool formatFixed = false;          // a sound with frames has fixed the common format
    int32_t count = 0;                 // used slots
    int32_t capacity = 0;              // allocated slots; grows by 10
    SoundX** sounds = nullptr;         // slot i: the sound whose bufferIndex is i; null once it is gone
    int32_t* buffers = nullptr;        // slot i: its mixer buffer, or -1 when creation failed
    bool* silenced = nullptr;          // slot i: capabilities or lock failed; silent until loaded again
};

constexpr int ROW_TABLE_SIZE = 1024;
constexpr int CHAR_BUFFER_SIZE = 1000;

class WinDX {
public:
    WinDX();
    ~WinDX();

    // --- start-up, loop, shutdown (frame.cpp, display.cpp) ---------------------------
    bool Initialize(int fullscreen, int xres, int yres);
    bool CleanUp();
    void SetActive(int flag);
    // The engine's window procedure: handles the messages it knows, then passes every
    // message on to the platform's default handling.
    void WindowProcedure(const platform::Message& message);

    // --- display (display.cpp) ------------------------------------------------------
    bool LockBackBuffer();
    int UnlockBackBuffer();
    int ViewUpdate();

    // --- errors (errors.cpp) --------------------------------------------------------
    void ShowError();
    void ReportError(int code);

    // --- input (input.cpp) ----------------------------------------------------------
    uint8_t IsKeyDown(int virtualKey) const;
    uint8_t ReadChar();
    int GetMouseX() const;
    int GetMouseY() const;
    int GetMouseButtons() const;
    float GetMouseMoveX() const;
    float GetMouseMoveY() const;
    void OnKeyDown(uint32_t wparam);
    void OnKeyUp(uint32_t wparam);
    void OnChar(uint32_t wparam);
    void OnMouseMove(uint32_t lparam);
    void OnButtonDown(int button);
    void OnButtonUp();

    // --- drawing (blitters.cpp) -----------------------------------------------------
    int DrawPlain(int x, int y, const Image* image);
    int DrawMasked(int x, int y, const Image* image);
    int DrawAlpha(int x, int y, const Image* image);
    int DrawAdd(int x, int y, const Image* image);
    int DrawTiled(int offsetX, int offsetY, const Image* image);
    // Lines, circles, pixels and filled rectangles take their colour as 8-bit components
    // (0 … 255), packed for the display's format.
    int DrawLine(int x1, int y1, int x2, int y2, int r, int g, int b);
    int DrawCircle(int centreX, int centreY, int radius, int r, int g, int b);
    int DrawPixel(int x, int y, int r, int g, int b);
    void FillRectangle(int x1, int y1, int x2, int y2, int r, int g, int b);
    int ClearScreen();
    void SetClip(int left, int top, int right, int bottom);
    void SetTextRGB(int r, int g, int b);
    int DrawText(int x, int y, const char* text);
    // How wide DrawText shows the text on the back surface in white over black: the column
    // after the rightmost pixel it changes when drawn at x = 0. 0 for an empty text, or when
    // it cannot be measured (no surface, no font).
    int TextWidth(const char* text);

    // --- sound (sound.cpp) ----------------------------------------------------------
    bool StartSound();
    void PlaySound(SoundX* sound, bool keepPosition);
    void PlaySound(SoundX* sound, bool keepPosition, float volume, float pan);
    void RewindSound(SoundX* sound);
    void StopSound(SoundX* sound);
    int RegisterSound(SoundX* sound);
    void UploadSound(SoundX* sound);
    // Called as a sound is destroyed: frees its mixer buffer and empties its slot, so that
    // sounds made and dropped during play (each agent has its own) do not pile up.
    void ForgetSound(SoundX* sound);

    // --- fields, in the order of the engine's record ---------------------------------
    uint16_t* pixels = nullptr;             // first pixel of the locked back surface
    int32_t rowStart[ROW_TABLE_SIZE] = {};  // pixel offset of each screen row
    int32_t height = 0;                     // display height in pixels
    int32_t rowLength = 0;                  // pixels per back-surface row (pitch / 2)
    int32_t pitch = 0;                      // bytes per back-surface row
    DrawRoutines routines;
    uintptr_t instance = 0;  // program instance given to the entry point
    int32_t showCommand = 0;
    int32_t status = NO_INIT;
    int32_t requestedFullscreen = 0;
    int32_t requestedWidth = -1;
    int32_t requestedHeight = -1;
    int32_t fullscreen = 0;   // 1 fullscreen, anything else windowed
    int32_t screenWidth = 0;  // desktop size in pixels
    int32_t screenHeight = 0;
    int32_t desktopDepth = 0;                                          // desktop bits per pixel
    int32_t clipLeft = 0, clipTop = 0, clipRight = 0, clipBottom = 0;  // inclusive
    int32_t backSurfaceBytes = 0;                                      // row length × height × 2
    int32_t clientOriginX = 0, clientOriginY = 0;                      // desktop position of the client area
    platform::Rect clientRect;                                         // client area on the desktop
    int32_t active = 0;                                                // 1 while frames may be presented
    platform::WindowHandle window = 0;
    int32_t textRed = 0, textGreen = 0, textBlue = 0;
    int32_t textColour = 0;  // red + green·256 + blue·65536
    int32_t charCount = 0;
    uint8_t charBuffer[CHAR_BUFFER_SIZE] = {};
    uint8_t keyStates[256] = {};
    int32_t mouseX = 0, mouseY = 0;
    int32_t previousMouseX = 0, previousMouseY = 0;
    int32_t buttonDown = 0;       // 1 from a button press until any release
    int32_t buttons = 0;          // 1 left, 2 right, 16 middle; 0 after any release
    int32_t moved = 0;            // set by every mouse move
    bool displayCreated = false;  // the display device exists
    platform::Surface* frontSurface = nullptr;
    platform::Surface* backSurface = nullptr;
    SoundGroup sound;

private:
    bool WindowStage();
    bool DisplayStage();
    bool CreateSurfaces();
    void ReleaseSurfaces();
    bool SetStatus(int code);  // stores code, returns false when it is a failure
    void AbandonWindow();      // undoes the window stage after a later failure

    int32_t windowWidth = 0;  // client size chosen by the window stage
    int32_t windowHeight = 0;
};

extern WinDX Zorva;

// The program's entry point on any backend: stores the instance, runs the game's
// initialize(), then the message loop until the quit message, then CleanUp.
// Returns the quit message's exit code.
int RunProgram(uintptr_t instance, int showCommand);

// Supplied by the game.
void initialize();
void run_frame();
// Set by the game, or null: called once when the window loses the focus, before the frames
// stop, to draw on the back buffer what shows while they are stopped (a "Paused" sign). The
// engine then shows that picture at once, though the window is no longer in front.
extern void (*focus_lost_frame)();
