// The test backend: no window, a virtual clock, a scripted queue of window messages,
// presented frames kept for inspection, message boxes recorded instead of shown, and the
// mixer's output pulled on demand. Every start-up stage can be made to fail.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "engine/platform/platform.h"

namespace platform {

struct HeadlessConfig {
    int desktopDepth = 16;
    int desktopWidth = 1920;
    int desktopHeight = 1080;
    bool format555 = false;  // 5-5-5 instead of 5-6-5
    int backPitch = 0;       // bytes per back-surface row; 0 = width × 2
    int failStatus = 0;      // the failure status of the start-up stage to fail; 0 none
    bool noSound = false;    // no audio device
    bool uncapped = false;   // the clock jumps a whole frame on every idle poll
    int frameLimit = 0;      // post the quit message after this many frames; 0 = never
    bool printMessageBoxes = true;
    int decorationWidth = 8;  // outer minus client size of a captioned window
    int decorationHeight = 31;
    int audioRate = 48000;
};

// What a script line does when its frame comes: most hand a window message to the engine;
// the others act on the backend itself (its clock, its surfaces).
enum class ScriptAction {
    DELIVER,        // queue `message`
    CLOCK_HOLD,     // the clock stands still for the next `amount` idle polls
    CLOCK_JUMP,     // the clock jumps ahead by `amount` milliseconds
    LOSE_SURFACES,  // every surface is lost, as when another program takes the display
};

// One scripted event, delivered after `frame` frames have been presented.
struct ScriptEvent {
    int frame = 0;
    Message message;
    ScriptAction action = ScriptAction::DELIVER;
    uint32_t amount = 0;  // polls (CLOCK_HOLD) or milliseconds (CLOCK_JUMP)
};

struct RecordedBox {
    std::string caption;
    std::string text;
};

class HeadlessSurface;

class HeadlessPlatform : public Platform {
public:
    HeadlessPlatform();
    ~HeadlessPlatform() override;

    // Starts afresh with new knobs: no windows, surfaces, messages or records.
    void Reset(const HeadlessConfig& config);
    const HeadlessConfig& Config() const { return config; }

    // Parses script text ("FRAME EVENT ARGS" per line); false with a reason on a bad line.
    bool LoadScript(const std::string& text, std::string* error);
    void AddEvent(const ScriptEvent& event) { script.push_back(event); }
    void Inject(const Message& message) { queue.push_back(message); }
    void RequestDump(int frame, const std::string& path) { dumps[frame] = path; }

    int FramesPresented() const { return framesDone; }
    const std::vector<RecordedBox>& MessageBoxes() const { return boxes; }
    void ClearMessageBoxes() { boxes.clear(); }
    void AdvanceClock(uint32_t ms) { clock += ms; }
    void SetClock(uint32_t ms) { clock = ms; }
    void LoseSurfaces();  // the next present finds the surfaces lost
    void FailNextLocks(int count) { lockFailures = count; }
    // The last presented frame as 16-bit words, row length = width.
    const std::vector<uint16_t>& LastFrame() const { return lastFrame; }
    int FrameWidth() const { return lastFrameWidth; }
    int FrameHeight() const { return lastFrameHeight; }
    bool WriteFramePpm(const std::string& path) const;
    // Runs the audio callback for `frames` stereo frames, as the device would.
    bool PullAudio(int16_t* stereoOut, int frames);
    int AudioRate() const { return audioOpen ? config.audioRate : 0; }
    int CursorShown() const { return cursorShown; }
    // The caption last set on a window; empty for an unknown window.
    std::string WindowTitle(WindowHandle window) const;
    int Presents() const { return presents; }
    // Rumbles asked of the pad since the reset, and the length of the last one.
    int Rumbles() const { return rumbles; }
    uint32_t LastRumbleMilliseconds() const { return lastRumbleMs; }

    // Platform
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
    bool PeekNextMessage(Message* message) override;
    void PostQuit(int exitCode) override;
    void DefaultWindowProcedure(WindowHandle window, const Message& message) override;
    void ShowMessageBox(const char* text, const char* caption) override;
    uint32_t Milliseconds() override;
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
    int OpenAudio(AudioCallback callback, void* user, int* deviceRate) override;
    int SetAudioCooperativeLevel() override;
    void CloseAudio() override;
    void LockAudio() override {}
    void UnlockAudio() override {}
    void RumblePad(uint16_t strength, uint32_t milliseconds) override;

    int lockFailures = 0;  // read by surfaces

private:
    struct Window {
        bool popup = false;
        int x = 0, y = 0, outerWidth = 0, outerHeight = 0;
        bool shown = false;
        std::string title;  // the caption, as set by SetWindowTitle
    };
    bool Fails(int status) const { return config.failStatus == status; }
    void QueueDueEvents();
    void Apply(const ScriptEvent& event);
    HeadlessSurface* NewSurface(int width, int height, int pitch, bool backBuffer);

    HeadlessConfig config;
    uint32_t clock = 0;
    uint32_t heldPolls = 0;  // idle polls left during which the clock stands still
    std::deque<Message> queue;
    std::vector<ScriptEvent> script;
    size_t nextEvent = 0;
    std::map<int, std::string> dumps;
    std::map<WindowHandle, Window> windows;
    WindowHandle nextWindow = 1;
    WindowHandle foreground = 0;
    bool displayCreated = false;
    HeadlessSurface* primary = nullptr;
    std::vector<HeadlessSurface*> surfaces;
    int framesDone = 0;
    int presents = 0;
    int rumbles = 0;
    uint32_t lastRumbleMs = 0;
    std::vector<RecordedBox> boxes;
    std::vector<uint16_t> lastFrame;
    int lastFrameWidth = 0, lastFrameHeight = 0;
    int cursorShown = 1;
    bool audioOpen = false;
    AudioCallback audioCallback = nullptr;
    void* audioUser = nullptr;
};

// The single headless backend of this process.
HeadlessPlatform& HeadlessBackend();

// Converts a 16-bit frame to 8-bit RGB using the channel masks.
void ExpandPixel(uint16_t word, uint32_t redMask, uint32_t greenMask, uint32_t blueMask, uint8_t rgb[3]);

}  // namespace platform
