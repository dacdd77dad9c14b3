/*
 * A platform backend with no window system, display or sound device: windows, surfaces and audio
 * state live in memory, and input comes from a text script whose events are released frame by
 * frame. LoadScript parses the events and orders them by frame. PeekNextMessage releases the
 * events due by framesDone into the queue and advances the clock only on idle polls. FrameDone,
 * called with the back surface, counts frames, copies that surface's visible pixels into
 * lastFrame, writes any PPM dump asked for that frame and posts a quit at the frame limit. Setup
 * calls consult Fails with their status code, and lockFailures makes the next locks fail.
 */
#include "engine/platform/headless/headless.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "engine/platform/input_script.h"
#include "engine/platform/pad.h"
#include "engine/platform/sdl/text.h"
#include "engine/status.h"

namespace platform {

namespace {

// Returned by CreatePrimarySurface when that step is made to fail, in place of DISPLAY_FAILED.
constexpr uint32_t OUT_OF_VIDEO_MEMORY = 0x8876017C;
// Milliseconds an idle poll adds to the clock when config.uncapped is set; otherwise an idle poll
// adds 1.
constexpr int MS_PER_FRAME = 34;

// What the system's key translation types for a virtual key, or 0 for none.
uint32_t CharacterOfKey(uint32_t vk) {
    // Letters type lower case, as without Shift: 'W' (87) gives 'w' (119).
    if (vk >= 'A' && vk <= 'Z') return vk - 'A' + 'a';
    if (vk >= '0' && vk <= '9') return vk;
    switch (vk) {
        // Backspace, Tab, Enter, Escape and Space type their own codes; every other key outside
        // the letters and digits types nothing.
        case 8: case 9: case 13: case 27: case 32: return vk;
        default: return 0;
    }
}

// What a script line delivers: window messages (a typed key also its character), or an
// action on the backend itself.
void AddEvents(const ScriptLine& line, std::vector<ScriptEvent>* out) {
    // Every event takes the frame of its script line. add makes a window message to deliver, and
    // act makes a backend action that carries the line's amount.
    auto add = [&](MessageType type, uint32_t wparam, uint32_t lparam) {
        out->push_back(ScriptEvent{line.frame, Message{type, wparam, lparam}});
    };
    auto act = [&](ScriptAction action) {
        out->push_back(ScriptEvent{line.frame, Message{}, action, line.amount});
    };
    // Indexed by line.button, so the parser must give 0, 1 or 2 for left, right and middle, in
    // that order.
    static constexpr MessageType BUTTON_DOWN[] = {MSG_LBUTTONDOWN, MSG_RBUTTONDOWN, MSG_MBUTTONDOWN};
    static constexpr MessageType BUTTON_UP[] = {MSG_LBUTTONUP, MSG_RBUTTONUP, MSG_MBUTTONUP};
    switch (line.kind) {
        case ScriptLine::KEY:
            add(line.down ? MSG_KEYDOWN : MSG_KEYUP, line.code, 0);
            // A key press marked as typed also yields the character it types, placed after its
            // key-down. A release, or a key that types nothing, yields no MSG_CHAR.
            if (uint32_t c = CharacterOfKey(line.code); line.down && line.typed && c != 0) add(MSG_CHAR, c, 0);
            break;
        case ScriptLine::CHAR: add(MSG_CHAR, line.code, 0); break;
        case ScriptLine::MOUSE: add(MSG_MOUSEMOVE, 0, PackPoint(line.x, line.y)); break;
        case ScriptLine::BUTTON: add((line.down ? BUTTON_DOWN : BUTTON_UP)[line.button], 0, 0); break;
        case ScriptLine::CLOSE: add(MSG_CLOSE, 0, 0); break;
        case ScriptLine::CLOCK_HOLD: act(ScriptAction::CLOCK_HOLD); break;
        case ScriptLine::CLOCK_JUMP: act(ScriptAction::CLOCK_JUMP); break;
        case ScriptLine::LOSE_SURFACES: act(ScriptAction::LOSE_SURFACES); break;
        case ScriptLine::PAD_CONNECT: add(MSG_PAD_CONNECT, 0, 0); break;
        case ScriptLine::PAD_DISCONNECT: add(MSG_PAD_DISCONNECT, 0, 0); break;
        case ScriptLine::PAD_BUTTON: add(MSG_PAD_BUTTON, line.code, line.down ? 1 : 0); break;
        case ScriptLine::PAD_AXIS: add(MSG_PAD_AXIS, line.code, PackAxis(line.x)); break;
    }
}

}  // namespace

class HeadlessSurface : public Surface {
public:
    // words holds pitch / 2 words for every row, so a pitch wider than width * 2 leaves words
    // unused at the end of each row.
    HeadlessSurface(HeadlessPlatform* owner, int width, int height, int pitch, bool backBuffer, bool format555)
        : owner(owner), width(width), height(height), pitch(pitch), backBuffer(backBuffer),
          format555(format555), words(static_cast<size_t>(pitch / 2) * height, 0) {}

    SurfaceDescription Describe() const override {
        SurfaceDescription d;
        d.width = width;
        d.height = height;
        d.pitch = pitch;
        // The masks follow config.format555: 5-5-5 with red at 0x7C00, or 5-6-5 with red at
        // 0xF800. Blue is the low five bits in both.
        d.redMask = format555 ? 0x7C00 : 0xF800;
        d.greenMask = format555 ? 0x03E0 : 0x07E0;
        d.blueMask = 0x001F;
        d.inVideoMemory = true;
        d.isBackBuffer = backBuffer;
        return d;
    }
    // Fails while the surface is lost or while the platform still owes forced failures. Each
    // failed lock uses up one of lockFailures, even on a lost surface.
    int Lock(uint16_t** pixels, int* lockedPitch) override {
        if (lost || owner->lockFailures > 0) {
            if (owner->lockFailures > 0) --owner->lockFailures;
            return DISPLAY_FAILED;
        }
        *pixels = words.data();
        *lockedPitch = pitch;
        return DISPLAY_OK;
    }
    void Unlock() override {}
    bool IsLost() const override { return lost; }
    // Restoring only clears the lost flag; the words keep whatever they held.
    int Restore() override {
        lost = false;
        return DISPLAY_OK;
    }

    HeadlessPlatform* owner;
    int width, height, pitch;
    bool backBuffer, format555;
    bool lost = false;
    std::vector<uint16_t> words;
};

HeadlessPlatform::HeadlessPlatform() = default;

// The platform owns every surface it made, including those the engine still holds.
HeadlessPlatform::~HeadlessPlatform() {
    for (HeadlessSurface* surface : surfaces) delete surface;
}

// Returns the platform to a fresh start under the new configuration. Surfaces are freed here, so
// no Surface pointer obtained earlier may be used afterwards.
void HeadlessPlatform::Reset(const HeadlessConfig& newConfig) {
    for (HeadlessSurface* surface : surfaces) delete surface;
    surfaces.clear();
    primary = nullptr;
    config = newConfig;
    clock = 0;
    heldPolls = 0;
    queue.clear();
    script.clear();
    nextEvent = 0;
    dumps.clear();
    windows.clear();
    foreground = 0;
    displayCreated = false;
    framesDone = 0;
    presents = 0;
    rumbles = 0;
    lastRumbleMs = 0;
    boxes.clear();
    lastFrame.clear();
    lastFrameWidth = lastFrameHeight = 0;
    // Starts at 1; each show adds one and each hide takes one away.
    cursorShown = 1;
    audioOpen = false;
    audioCallback = nullptr;
    audioUser = nullptr;
    lockFailures = 0;
}

// A bad line rejects the whole text and leaves the script as it was, because events are gathered
// in parsed first. The error names the 1-based line number and the line's text.
bool HeadlessPlatform::LoadScript(const std::string& text, std::string* error) {
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    std::vector<ScriptEvent> parsed;
    while (std::getline(lines, line)) {
        ++number;
        ScriptLine event;
        const ScriptParse result = ParseScriptLine(line, &event);
        if (result == ScriptParse::BAD) {
            *error = "line " + std::to_string(number) + ": " + line;
            return false;
        }
        if (result == ScriptParse::EVENT) AddEvents(event, &parsed);
    }
    // Events of one frame keep their order; frames are delivered in increasing order.
    std::stable_sort(parsed.begin(), parsed.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
    // New events join the ones not yet delivered. Re-sorting only from nextEvent on leaves
    // delivered events in place and puts each new event after pending events of the same frame. An
    // event for a frame already passed is delivered at the next poll.
    script.insert(script.end(), parsed.begin(), parsed.end());
    std::stable_sort(script.begin() + static_cast<long>(nextEvent), script.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
    return true;
}

// Releases, in order, every event whose frame is at or before framesDone. The script is sorted by
// frame, so the first later event ends the scan.
void HeadlessPlatform::QueueDueEvents() {
    while (nextEvent < script.size() && script[nextEvent].frame <= framesDone) {
        Apply(script[nextEvent]);
        ++nextEvent;
    }
}

void HeadlessPlatform::Apply(const ScriptEvent& event) {
    switch (event.action) {
        case ScriptAction::DELIVER: queue.push_back(event.message); break;
        // Holds the clock still for that many idle polls, replacing any hold still running.
        case ScriptAction::CLOCK_HOLD: heldPolls = event.amount; break;
        // Advances the clock by amount milliseconds at once.
        case ScriptAction::CLOCK_JUMP: clock += event.amount; break;
        case ScriptAction::LOSE_SURFACES: LoseSurfaces(); break;
    }
}

void HeadlessPlatform::LoseSurfaces() {
    for (HeadlessSurface* surface : surfaces) surface->lost = true;
}

void HeadlessPlatform::RumblePad(uint16_t, uint32_t milliseconds) {
    ++rumbles;
    lastRumbleMs = milliseconds;
}

bool HeadlessPlatform::RegisterWindowClass(const char*) { return !Fails(INITCLASS_FAILED); }
int HeadlessPlatform::DesktopDepth() { return config.desktopDepth; }
int HeadlessPlatform::DesktopWidth() { return config.desktopWidth; }
int HeadlessPlatform::DesktopHeight() { return config.desktopHeight; }

WindowHandle HeadlessPlatform::CreateAppWindow(bool popup, bool temporary, int x, int y, int outerWidth,
                                               int outerHeight) {
    if (Fails(temporary ? INITWINTEMP_FAILED : INITWINREAL_FAILED)) return 0;
    WindowHandle handle = nextWindow++;
    windows[handle] = Window{popup, x, y, outerWidth, outerHeight, false, ""};
    return handle;
}

void HeadlessPlatform::DestroyAppWindow(WindowHandle window) {
    windows.erase(window);
    if (foreground == window) foreground = 0;
}

// Decoration is subtracted only for non-popup windows and never takes a side below 0. For example,
// an 800 x 600 window with decoration 16 x 39 has a 784 x 561 client area; an unknown handle gives
// an empty rect.
Rect HeadlessPlatform::ClientRect(WindowHandle window) {
    auto found = windows.find(window);
    if (found == windows.end()) return Rect{};
    const Window& w = found->second;
    int decorationW = w.popup ? 0 : config.decorationWidth;
    int decorationH = w.popup ? 0 : config.decorationHeight;
    return Rect{0, 0, std::max(0, w.outerWidth - decorationW), std::max(0, w.outerHeight - decorationH)};
}

// Showing a window makes it the foreground window. False when the step is made to fail or when the
// handle names no window.
bool HeadlessPlatform::ShowAppWindow(WindowHandle window, int) {
    if (Fails(SHOWWIN_FAILED)) return false;
    auto found = windows.find(window);
    if (found == windows.end()) return false;
    found->second.shown = true;
    foreground = window;
    return true;
}

void HeadlessPlatform::ClientOrigin(WindowHandle window, int* x, int* y) {
    auto found = windows.find(window);
    if (found == windows.end()) {
        *x = *y = 0;
        return;
    }
    const Window& w = found->second;
    // The decoration width is split between the left and right borders, and the rest of the height
    // is the caption. With decoration 16 x 39 the client area starts at x + 8, y + 31.
    int border = w.popup ? 0 : config.decorationWidth / 2;
    int caption = w.popup ? 0 : config.decorationHeight - config.decorationWidth / 2;
    *x = w.x + border;
    *y = w.y + caption;
}

WindowHandle HeadlessPlatform::ForegroundWindow() { return foreground; }

void HeadlessPlatform::ShowSystemCursor(bool show) { cursorShown += show ? 1 : -1; }

void HeadlessPlatform::SetWindowTitle(WindowHandle window, const char* title) {
    auto found = windows.find(window);
    if (found != windows.end()) found->second.title = title != nullptr ? title : "";
}

std::string HeadlessPlatform::WindowTitle(WindowHandle window) const {
    auto found = windows.find(window);
    return found != windows.end() ? found->second.title : std::string();
}

// Due script events are queued before the check, so an event for the current frame is seen on the
// first poll of that frame, ahead of any idle time.
bool HeadlessPlatform::PeekNextMessage(Message* message) {
    QueueDueEvents();
    if (queue.empty()) {
        // Nothing waits: time passes, as it would while the real loop idles, unless the
        // script holds the clock still.
        if (heldPolls > 0) --heldPolls;
        else clock += config.uncapped ? MS_PER_FRAME : 1;
        return false;
    }
    *message = queue.front();
    queue.pop_front();
    return true;
}

void HeadlessPlatform::PostQuit(int exitCode) {
    // The quit goes behind any messages already waiting, so those are delivered first.
    queue.push_back(Message{MSG_QUIT, static_cast<uint32_t>(exitCode), 0});
}

void HeadlessPlatform::DefaultWindowProcedure(WindowHandle, const Message&) {}

void HeadlessPlatform::ShowMessageBox(const char* text, const char* caption) {
    boxes.push_back(RecordedBox{caption, text});
    // Every box is recorded even when none is printed. Printing turns each newline into the two
    // characters \n, so each box takes one output line.
    if (!config.printMessageBoxes) return;
    std::string flat;
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c == '\n') flat += "\\n";
        else flat += *c;
    }
    std::printf("MESSAGEBOX %s | %s\n", caption, flat.c_str());
    std::fflush(stdout);
}

uint32_t HeadlessPlatform::Milliseconds() { return clock; }

int HeadlessPlatform::CreateDisplay() {
    if (Fails(DDSTART_FAILED)) return DISPLAY_FAILED;
    displayCreated = true;
    return DISPLAY_OK;
}

int HeadlessPlatform::SetCooperativeLevel(WindowHandle, bool) {
    return Fails(DDSETLEVEL_FAILED) ? DISPLAY_FAILED : DISPLAY_OK;
}

int HeadlessPlatform::SetDisplayMode(int, int, int) {
    return Fails(SETMODE_FAILED) ? DISPLAY_FAILED : DISPLAY_OK;
}

HeadlessSurface* HeadlessPlatform::NewSurface(int width, int height, int pitch, bool backBuffer) {
    auto* surface = new HeadlessSurface(this, width, height, pitch, backBuffer, config.format555);
    surfaces.push_back(surface);
    return surface;
}

int HeadlessPlatform::CreatePrimarySurface(bool flipChain, bool, Surface** surface) {
    if (Fails(FRONTSURFACE_FAILED)) return static_cast<int>(OUT_OF_VIDEO_MEMORY);
    int width = config.desktopWidth, height = config.desktopHeight;
    (void)flipChain;
    // The primary surface takes the desktop size with a pitch of 2 bytes a pixel, whether or not a
    // flip chain was asked for.
    primary = NewSurface(width, height, width * 2, false);
    *surface = primary;
    return DISPLAY_OK;
}

int HeadlessPlatform::GetAttachedBackBuffer(Surface*, Surface** back) {
    if (Fails(BACKSURFACE_FAILED)) return DISPLAY_FAILED;
    // The fullscreen chain's back buffer has the mode's size; take the requested window size
    // from the main window the engine made.
    int width = config.desktopWidth, height = config.desktopHeight;
    // Any popup window overrides the desktop size; if there are several, the last one visited
    // wins.
    for (auto& [handle, w] : windows)
        if (w.popup) width = w.outerWidth, height = w.outerHeight;
    // A configured backPitch widens the rows beyond their pixels, but the pitch never goes below
    // width * 2.
    int pitch = std::max(config.backPitch, width * 2);
    *back = NewSurface(width, height, pitch, true);
    return DISPLAY_OK;
}

int HeadlessPlatform::CreateOffscreenSurface(int width, int height, Surface** surface) {
    if (Fails(BACKSURFACE_FAILED)) return DISPLAY_FAILED;
    int pitch = std::max(config.backPitch, width * 2);
    *surface = NewSurface(width, height, pitch, false);
    return DISPLAY_OK;
}

// An unknown or already released surface is ignored. Releasing the primary surface clears primary,
// so CopyToFront then no longer reports a lost surface.
void HeadlessPlatform::ReleaseSurface(Surface* surface) {
    auto found = std::find(surfaces.begin(), surfaces.end(), surface);
    if (found == surfaces.end()) return;
    if (*found == primary) primary = nullptr;
    delete *found;
    surfaces.erase(found);
}

void HeadlessPlatform::ReleaseDisplay() { displayCreated = false; }

int HeadlessPlatform::Flip() {
    ++presents;
    return DISPLAY_OK;
}

int HeadlessPlatform::CopyToFront(Surface*, int, int) {
    // Presenting fails only through a lost primary surface; Flip never fails.
    if (primary != nullptr && primary->lost) return DISPLAY_SURFACE_LOST;
    ++presents;
    return DISPLAY_OK;
}

// lastFrame keeps only the visible width of each row and drops the pitch padding, so a dump shows
// the frame exactly as drawn.
void HeadlessPlatform::FrameDone(Surface* back) {
    ++framesDone;
    auto* surface = static_cast<HeadlessSurface*>(back);
    if (surface != nullptr) {
        lastFrameWidth = surface->width;
        lastFrameHeight = surface->height;
        lastFrame.assign(static_cast<size_t>(surface->width) * surface->height, 0);
        int rowWords = surface->pitch / 2;
        for (int y = 0; y < surface->height; ++y)
            std::copy_n(surface->words.begin() + static_cast<long>(y) * rowWords, surface->width,
                        lastFrame.begin() + static_cast<long>(y) * surface->width);
    }
    // The dump for a frame is written after the copy, so it shows that frame. The quit at
    // frameLimit goes into the queue once that frame is done.
    auto dump = dumps.find(framesDone);
    if (dump != dumps.end()) WriteFramePpm(dump->second);
    if (config.frameLimit > 0 && framesDone == config.frameLimit) PostQuit(0);
}

// Scales each channel to 0..255 with rounding. A 5-bit value of 31 gives (31 * 255 + 15) / 31 =
// 255, and 16 gives (4080 + 15) / 31 = 132. Every mask must be non-zero.
void ExpandPixel(uint16_t word, uint32_t redMask, uint32_t greenMask, uint32_t blueMask, uint8_t rgb[3]) {
    const uint32_t masks[3] = {redMask, greenMask, blueMask};
    for (int i = 0; i < 3; ++i) {
        uint32_t mask = masks[i];
        int shift = __builtin_ctz(mask);
        uint32_t maximum = mask >> shift;
        uint32_t value = (word & mask) >> shift;
        rgb[i] = static_cast<uint8_t>((value * 255 + maximum / 2) / maximum);
    }
}

bool HeadlessPlatform::WriteFramePpm(const std::string& path) const {
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) return false;
    // Binary PPM: a header with width, height and 255 as the largest channel value, then three
    // bytes per pixel, row by row.
    std::fprintf(out, "P6\n%d %d\n255\n", lastFrameWidth, lastFrameHeight);
    uint32_t red = config.format555 ? 0x7C00 : 0xF800;
    uint32_t green = config.format555 ? 0x03E0 : 0x07E0;
    std::vector<uint8_t> row(static_cast<size_t>(lastFrameWidth) * 3);
    for (int y = 0; y < lastFrameHeight; ++y) {
        for (int x = 0; x < lastFrameWidth; ++x)
            ExpandPixel(lastFrame[static_cast<size_t>(y) * lastFrameWidth + x], red, green, 0x1F, &row[x * 3]);
        std::fwrite(row.data(), 1, row.size(), out);
    }
    return std::fclose(out) == 0;
}

// The same text renderer as the real backend, drawing into the surface's memory. A lost
// surface cannot take text, as it cannot be locked.
bool HeadlessPlatform::DrawSurfaceText(Surface* surface, int x, int y, const char* text, uint32_t colour) {
    // Text is drawn straight into the surface's words, using the surface's own pitch and masks.
    auto* target = static_cast<HeadlessSurface*>(surface);
    if (target == nullptr || target->lost) return false;
    SurfaceDescription description = target->Describe();
    sdl::TextTarget memory{target->words.data(), description.width, description.height, description.pitch,
                           description.redMask, description.greenMask, description.blueMask};
    return sdl::DrawTextOnto(memory, x, y, text, colour);
}

int HeadlessPlatform::MeasureSurfaceText(Surface* surface, const char* text) {
    // -1 when there is no surface. Otherwise the width comes from TextInkWidth with the surface's
    // masks; no lock is taken, so this also works on a lost surface.
    if (surface == nullptr) return -1;
    const SurfaceDescription description = static_cast<HeadlessSurface*>(surface)->Describe();
    return sdl::TextInkWidth(sdl::TextFont(), text, description.redMask, description.greenMask,
                             description.blueMask);
}

int HeadlessPlatform::OpenAudio(AudioCallback callback, void* user, int* deviceRate) {
    // Fails when sound is off in the configuration or the step is made to fail. Otherwise the
    // callback is kept and config.audioRate is reported as the device rate.
    if (config.noSound || Fails(SOUNDINIT_FAILED)) return -1;
    audioCallback = callback;
    audioUser = user;
    audioOpen = true;
    *deviceRate = config.audioRate;
    return 0;
}

int HeadlessPlatform::SetAudioCooperativeLevel() { return Fails(SOUNDCOOP_FAILED) ? -1 : 0; }

void HeadlessPlatform::CloseAudio() {
    audioOpen = false;
    audioCallback = nullptr;
}

// No sound plays by itself: audio is produced only when something calls this, which runs the
// stored callback for the requested frames. False while no device is open.
bool HeadlessPlatform::PullAudio(int16_t* stereoOut, int frames) {
    if (!audioOpen || audioCallback == nullptr) return false;
    audioCallback(audioUser, stereoOut, frames);
    return true;
}

HeadlessPlatform& HeadlessBackend() {
    // Made on first use and never destroyed, as on SDL: the game's static objects may still
    // call the platform while they are destroyed (a sound going with its agent takes the
    // audio lock to free its buffer), after a local static made in main would be gone.
    static HeadlessPlatform* const backend = new HeadlessPlatform();
    return *backend;
}

// Every request for the current platform goes to the one headless backend.
Platform& Current() { return HeadlessBackend(); }

}  // namespace platform
