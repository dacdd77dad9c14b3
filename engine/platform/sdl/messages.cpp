// SDL's events as the engine's window messages, in the order they happened: closing, focus,
// moves, keys with the characters they type, the mouse in game pixels. F11 and Alt+Enter
// belong to this layer (window or whole screen) and never reach the game.
#include <thread>

#include "engine/platform/sdl/keymap.h"
#include "engine/platform/sdl/letterbox.h"
#include "engine/platform/sdl/sdl_platform.h"
#include "engine/platform/sdl/x11.h"

namespace platform::sdl {

namespace {

// The longest the loop may sleep when nothing waits: short enough for the frame gate, long
// enough that an idle game does not keep a core busy.
constexpr int IDLE_WAIT_MS = 1;
// How often the window system is asked for new events. An event waits at most this long
// (and the sleep) before the engine sees it, far below the game's 34 ms frame.
constexpr uint32_t PUMP_INTERVAL_MS = 8;

}  // namespace

bool SdlPlatform::PeekNextMessage(Message* message) {
    if (queue.empty()) {
        // Asking the window system costs a dozen system calls, so it is asked at most every
        // PUMP_INTERVAL_MS; in between, and when it had nothing, the loop sleeps IDLE_WAIT_MS.
        uint32_t now = Milliseconds();
        if (videoReady && now - lastPump >= PUMP_INTERVAL_MS) {
            lastPump = now;
            SDL_Window* window = MainSdlWindow();
            if (synthetic != nullptr && window != nullptr)
                synthetic->PushDue(framesPresented, SDL_GetWindowID(window));
            SDL_Event event;
            while (SDL_PollEvent(&event) != 0) TranslateEvent(event);
            TellSettledSize();
        }
        if (queue.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(IDLE_WAIT_MS));
    }
    if (queue.empty()) return false;
    *message = queue.front();
    queue.pop_front();
    // Recorded as handed over: after the frames presented so far, as a replay delivers it.
    if (recorder != nullptr) recorder->Record(framesPresented, *message);
    return true;
}

void SdlPlatform::FrameDone(Surface*) { ++framesPresented; }

void SdlPlatform::PostQuit(int exitCode) { Post(MSG_QUIT, static_cast<uint32_t>(exitCode)); }

// Nothing is left to do after the engine: the window is drawn by presenting, and closing
// and destroying are the engine's own decisions.
void SdlPlatform::DefaultWindowProcedure(WindowHandle, const Message&) {}

void SdlPlatform::Post(MessageType type, uint32_t wparam, uint32_t lparam) {
    queue.push_back(Message{type, wparam, lparam});
}

void SdlPlatform::PostInput(const Message& message) {
    switch (message.type) {
        case MSG_KEYDOWN:
        case MSG_LBUTTONDOWN:
        case MSG_RBUTTONDOWN:
        case MSG_MBUTTONDOWN:
            taps.Press(message);
            break;
        case MSG_KEYUP:
        case MSG_LBUTTONUP:
        case MSG_RBUTTONUP:
        case MSG_MBUTTONUP:
            if (taps.HoldRelease(message)) return;
            break;
        default:
            break;
    }
    queue.push_back(message);
}

void SdlPlatform::TranslateEvent(const SDL_Event& event) {
    SDL_Window* window = MainSdlWindow();
    Uint32 mainId = window != nullptr ? SDL_GetWindowID(window) : 0;
    switch (event.type) {
        case SDL_QUIT:
            // The window's own close request usually comes first; ask to close once.
            if (window != nullptr && !closePosted) {
                closePosted = true;
                Post(MSG_CLOSE);
            }
            break;
        case SDL_WINDOWEVENT:
            if (event.window.windowID == mainId) TranslateWindowEvent(event.window);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (event.key.windowID == mainId) TranslateKey(event.key);
            break;
        case SDL_TEXTINPUT:
            if (event.text.windowID != mainId) break;
            for (uint8_t character : TypedCharacters(event.text.text)) Post(MSG_CHAR, character);
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.windowID == mainId)
                Post(MSG_MOUSEMOVE, 0, GamePoint(event.motion.x, event.motion.y));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (event.button.windowID != mainId) break;
            bool down = event.type == SDL_MOUSEBUTTONDOWN;
            uint32_t point = GamePoint(event.button.x, event.button.y);
            if (event.button.button == SDL_BUTTON_LEFT)
                PostInput({down ? MSG_LBUTTONDOWN : MSG_LBUTTONUP, 0, point});
            if (event.button.button == SDL_BUTTON_RIGHT)
                PostInput({down ? MSG_RBUTTONDOWN : MSG_RBUTTONUP, 0, point});
            if (event.button.button == SDL_BUTTON_MIDDLE)
                PostInput({down ? MSG_MBUTTONDOWN : MSG_MBUTTONUP, 0, point});
            break;
        }
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            // The texture's contents (or the texture) are gone; the next present makes it anew.
            if (texture != nullptr) SDL_DestroyTexture(texture);
            texture = nullptr;
            shownOnce = false;
            break;
        default: {
            // The game controller's events (gamepad.h) are input of their own kind.
            std::vector<Message> padMessages;
            if (pads.Translate(event, &padMessages))
                for (const Message& pad : padMessages) Post(pad.type, pad.wparam, pad.lparam);
            break;
        }
    }
}

void SdlPlatform::TranslateWindowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_CLOSE:
            if (!closePosted) {
                closePosted = true;
                Post(MSG_CLOSE);
            }
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            focusReported = true;
            hasFocus = true;
            Post(MSG_ACTIVATEAPP, 1);
            Post(MSG_SETFOCUS);
            UpdateAudioPause();
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            focusReported = true;
            hasFocus = false;
            Post(MSG_KILLFOCUS);
            Post(MSG_ACTIVATEAPP, 0);
            UpdateAudioPause();
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_HIDDEN:
            UpdateAudioPause();
            break;
        case SDL_WINDOWEVENT_MOVED:
            Post(MSG_MOVE, 0, PackPoint(event.data1, event.data2));
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            WindowResized(event.data1, event.data2);
            Repaint();
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            // The window system wants the picture again (uncovered, resized): show the last
            // one at once rather than wait for the game's next frame.
            Repaint();
            break;
        default:
            break;
    }
}

void SdlPlatform::TranslateKey(const SDL_KeyboardEvent& event) {
    KeyEvent key;
    key.code = event.keysym.scancode;
    key.key = event.keysym.sym;
    key.modifiers = event.keysym.mod;
    key.down = event.type == SDL_KEYDOWN;
    key.repeat = event.repeat != 0;
    KeyResult result = keys.Translate(key);
    for (int i = 0; i < result.count; ++i) PostInput(result.messages[i]);
    if (result.toggleFullscreen) ToggleFullscreen();
}

// A window position as the game's client position: the picture may be scaled and framed by
// bars, but the game always sees its own client size.
uint32_t SdlPlatform::GamePoint(int windowX, int windowY) {
    AppWindow* record = MainRecord();
    if (record == nullptr) return 0;
    int width = 0, height = 0;
    SDL_GetWindowSize(record->sdl, &width, &height);
    PictureRect picture = FitPicture(width, height, record->clientWidth, record->clientHeight);
    int x = 0, y = 0;
    WindowToGame(picture, record->clientWidth, record->clientHeight, windowX, windowY, &x, &y);
    return PackPoint(x, y);
}

void SdlPlatform::ToggleFullscreen() {
    SDL_Window* window = MainSdlWindow();
    if (window == nullptr) return;
    bool now = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
    SetWholeScreen(window, !now);
    Tell(WindowChange::MODE);
}

void SdlPlatform::SetWholeScreen(SDL_Window* window, bool wholeScreen) {
    if (wholeScreen) RememberWindowedPlace(window);
    whole = wholeScreen;
    SDL_SetWindowFullscreen(window, wholeScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    PlaceIfUnmanaged(window, wholeScreen);
    Repaint();
}

// A new size in a window is the player's choice and is kept; sizes while the window covers
// the whole screen (or a late report of that size just after leaving it) are the screen's.
void SdlPlatform::WindowResized(int width, int height) {
    SDL_Window* window = MainSdlWindow();
    if (window == nullptr || whole || width < 1 || height < 1) return;
    if (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) return;
    SDL_Rect display{};
    if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &display) == 0 && display.w == width &&
        display.h == height)
        return;
    if (windowedPlace.w == width && windowedPlace.h == height) return;
    windowedPlace.w = width;
    windowedPlace.h = height;
    sizeSettling = true;
    sizeChangedAt = Milliseconds();
}

// The clock is read now, after the events: a size that changed during this pump is younger
// than the pump's own start, and the difference must not wrap around.
void SdlPlatform::TellSettledSize() {
    if (sizeSettling && Milliseconds() - sizeChangedAt >= WINDOW_SIZE_SETTLE_MS) SettleWindowSize();
}

void SdlPlatform::SettleWindowSize() {
    if (!sizeSettling) return;
    sizeSettling = false;
    Tell(WindowChange::SIZE);
}

void SdlPlatform::Tell(WindowChange change) {
    if (windowListener == nullptr) return;
    WindowPreferences now;
    now.fullscreen = whole;
    now.width = windowedPlace.w;
    now.height = windowedPlace.h;
    windowListener(change, now, windowListenerUser);
}

// The sound plays only while the game runs frames (HasFocus).
void SdlPlatform::UpdateAudioPause() {
    const bool pause = mainWindow != 0 && !HasFocus();
    if (audioDevice == 0 || pause == audioPaused) return;
    audioPaused = pause;
    SDL_PauseAudioDevice(audioDevice, pause ? 1 : 0);
}

void SdlPlatform::RememberWindowedPlace(SDL_Window* window) {
    SDL_GetWindowPosition(window, &windowedPlace.x, &windowedPlace.y);
    SDL_GetWindowSize(window, &windowedPlace.w, &windowedPlace.h);
}

// Without a window manager nobody carries out SDL's request: the window keeps its size
// while SDL draws for the whole screen, and only a corner of the picture shows. The layer
// then places the window itself, on the whole display or back where it was.
void SdlPlatform::PlaceIfUnmanaged(SDL_Window* window, bool whole) {
    if (!WithoutWindowManager(window)) return;
    SDL_Rect target = windowedPlace;
    if (whole && SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &target) != 0) return;
    SDL_Rect real;
    if (!RealWindowRect(window, &real)) return;
    bool placed = real.x == target.x && real.y == target.y && real.w == target.w && real.h == target.h;
    if (!placed && !PlaceWindow(window, target)) return;
    if (!whole) {
        // Back in a window: SDL's own idea of the size follows the real one.
        SDL_SetWindowSize(window, target.w, target.h);
        SDL_SetWindowPosition(window, target.x, target.y);
    }
}

}  // namespace platform::sdl
