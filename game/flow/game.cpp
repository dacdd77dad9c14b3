// The game's side of the engine contract: initialize() once, run_frame() whenever the
// engine's loop is idle. A frame runs only when 34 ms or more have passed.
#include "engine/winDX.h"
#include "game/flow/game.h"
#include "game/flow/globals.h"

namespace {

constexpr double FRAME_SECONDS = 0.03333333333333333;  // the double nearest 1/30
constexpr uint8_t KEY_ESCAPE = 27;

}  // namespace

void initialize() {
    Zorva.Initialize(0, 1024, 768);
    game_state = 0;
    platform::Current().ShowSystemCursor(false);
    last_frame_clock = static_cast<int32_t>(platform::Current().Milliseconds());
}

// True when enough time has passed since the last frame for the next one.
bool FrameGateOpen(int32_t now, int32_t last) {
    return static_cast<double>(now - last) / 1000 >= FRAME_SECONDS;
}

void run_frame() {
    platform::Platform& system = platform::Current();
    if (!FrameGateOpen(static_cast<int32_t>(system.Milliseconds()), last_frame_clock)) return;
    last_frame_clock = static_cast<int32_t>(system.Milliseconds());

    if (Zorva.LockBackBuffer()) {
        Zorva.UnlockBackBuffer();
    }
    if (Zorva.ReadChar() == KEY_ESCAPE && game_state == 0) system.PostQuit(0);
    Zorva.ViewUpdate();
}
