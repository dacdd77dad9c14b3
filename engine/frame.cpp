// The engine object's life: construction, the start-up sequence, the window procedure and
// the program's main loop.
#include "engine/debuglog.h"
#include "engine/rundir.h"
#include "engine/settings.h"
#include "engine/wav.h"
#include "engine/gamepad.h"
#include "engine/winDX.h"

using platform::Message;

WinDX::WinDX() = default;

WinDX::~WinDX() {
    // Sounds that outlive the engine must not come back to its table when they go.
    for (int32_t i = 0; i < sound.count; ++i)
        if (sound.sounds[i] != nullptr) sound.sounds[i]->bufferIndex = -1;
    delete[] sound.sounds;
    delete[] sound.buffers;
    delete[] sound.silenced;
}

bool WinDX::SetStatus(int code) {
    status = code;
    switch (code) {
        case INITCLASS_FAILED:
        case INITWINTEMP_FAILED:
        case INITWINREAL_FAILED:
        case SHOWWIN_FAILED:
        case DDSTART_FAILED:
        case DDSETLEVEL_FAILED:
        case SETMODE_FAILED:
        case FRONTSURFACE_FAILED:
        case BACKSURFACE_FAILED:
        case REQSIZE_FAILED:
        case BPP_FAILED:
            return false;
        default:
            return true;
    }
}

bool WinDX::Initialize(int fullscreenFlag, int xres, int yres) {
    requestedFullscreen = fullscreenFlag;
    requestedWidth = xres;
    requestedHeight = yres;
    // The game's log starts afresh where DebugLogPath says; a log given a stream of its own
    // (a tool's, which must leave the game's debug.txt alone) stays with it.
    if (!debugLog.Borrowed()) debugLog.Open(DebugLogPath().c_str());
    debugLog.Write("WindowsDX: Initialization started.\n", "");
    // A settings file that could not be used was read before the log existed.
    if (const std::string line = UserSettings().TakeLogLine(); !line.empty())
        debugLog.Write(line.c_str(), "");
    if (!WindowStage()) return false;
    if (!DisplayStage()) {
        AbandonWindow();
        return false;
    }
    charCount = 0;
    StartSound();
    debugLog.Write("WindowsDX: Initialization finished OK.\n", "");
    return true;
}

void WinDX::SetActive(int flag) { active = flag; }

void WinDX::WindowProcedure(const Message& message) {
    platform::Platform& system = platform::Current();
    switch (message.type) {
        case platform::MSG_DESTROY:
            system.PostQuit(0);
            break;
        case platform::MSG_MOVE:
            clientOriginX = static_cast<int32_t>(message.lparam & 0xFFFF);
            clientOriginY = static_cast<int32_t>(message.lparam >> 16);
            break;
        case platform::MSG_SETFOCUS:
            if (status == INIT_DONE) {
                active = 1;
                ViewUpdate();
            }
            break;
        case platform::MSG_KILLFOCUS:
            active = 0;
            break;
        case platform::MSG_CLOSE:
            // Destroying the window delivers its destroy message at once.
            system.DestroyAppWindow(window);
            WindowProcedure(Message{platform::MSG_DESTROY, 0, 0});
            break;
        case platform::MSG_ACTIVATEAPP:
            active = static_cast<int32_t>(message.wparam);
            break;
        case platform::MSG_KEYDOWN:
            OnKeyDown(message.wparam);
            break;
        case platform::MSG_KEYUP:
            OnKeyUp(message.wparam);
            break;
        case platform::MSG_CHAR:
            OnChar(message.wparam);
            break;
        case platform::MSG_MOUSEMOVE:
            OnMouseMove(message.lparam);
            break;
        case platform::MSG_LBUTTONDOWN:
            OnButtonDown(1);
            break;
        case platform::MSG_RBUTTONDOWN:
            OnButtonDown(2);
            break;
        case platform::MSG_MBUTTONDOWN:
            OnButtonDown(16);
            break;
        case platform::MSG_LBUTTONUP:
        case platform::MSG_RBUTTONUP:
        case platform::MSG_MBUTTONUP:
            OnButtonUp();
            break;
        default:
            TakePadMessage(message.type, message.wparam, message.lparam);
            break;
    }
    system.DefaultWindowProcedure(window, message);
}

namespace {

// Start-up stopped in the window or display stage: the loop has nothing to draw on.
bool StartupFailed(int status) {
    return (status >= INITCLASS_FAILED && status <= BACKSURFACE_FAILED && status % 2 == 1) ||
           status == REQSIZE_FAILED || status == BPP_FAILED;
}

constexpr int EXIT_STARTUP_FAILED = 1;

// The game's last picture before the frames stop, shown even though the window has lost the
// focus (ViewUpdate shows nothing then).
void ShowFocusLostFrame(platform::Platform& system) {
    if (focus_lost_frame == nullptr || Zorva.status != INIT_DONE || Zorva.backSurface == nullptr) return;
    focus_lost_frame();
    system.FrameDone(Zorva.backSurface);
    if (Zorva.fullscreen == 1)
        system.Flip();
    else
        system.CopyToFront(Zorva.backSurface, Zorva.clientOriginX, Zorva.clientOriginY);
}

}  // namespace

void (*focus_lost_frame)() = nullptr;

int RunProgram(uintptr_t instance, int showCommand) {
    Zorva.instance = instance;
    Zorva.showCommand = showCommand;
    initialize();
    if (Zorva.status != INIT_DONE) {
        Zorva.ShowError();
        if (StartupFailed(Zorva.status)) {
            Zorva.CleanUp();
            return EXIT_STARTUP_FAILED;
        }
    }
    platform::Platform& system = platform::Current();
    int exitCode = 0;
    bool focused = true;  // as the last idle turn found the window
    for (;;) {
        Message message;
        if (system.PeekNextMessage(&message)) {
            if (message.type == platform::MSG_QUIT) {
                exitCode = static_cast<int>(message.wparam);
                break;
            }
            Zorva.WindowProcedure(message);
        } else if (system.HasFocus()) {
            // Without the focus (another window has the keyboard, or ours is minimised) no
            // frame runs: the game waits where it stopped, and the platform pauses the sound.
            focused = true;
            run_frame();
        } else if (focused) {
            focused = false;
            ShowFocusLostFrame(system);
        }
    }
    Zorva.CleanUp();
    return exitCode;
}
