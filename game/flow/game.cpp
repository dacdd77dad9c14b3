// The game's side of the engine contract: initialize() once, run_frame() whenever the
// engine's loop is idle. A frame runs only when 34 ms or more have passed; it then runs
// the menu or the level in play, draws, keeps the music going, acts on Escape and presents.
#include "game/flow/game.h"

#include "engine/winDX.h"
#include "game/flow/globals.h"
#include "game/flow/menu.h"

const char* const MENU_CURSOR_FILE = "Images\\Interface\\crosshair.tif";
const char* const MENU_MUSIC_FILE = "Sounds\\Background\\music0.wav";

namespace {

constexpr double FRAME_SECONDS = 0.03333333333333333;  // the double nearest 1/30
constexpr uint8_t KEY_ESCAPE = 27;
constexpr int CURSOR_HOTSPOT = 12;  // the crosshair's centre, from its top-left corner
constexpr float MENU_MUSIC_VOLUME = 2.0f;

// A level chosen on the menu (screen codes 4 to 6) is entered here. The levels are not part
// of the game yet, so the menu goes back to the select screen: the click has sounded and the
// menu's cooldown keeps a held key from choosing again at once.
void EnterChosenLevel() {
    int32_t screen = menu.GetScreen();
    if (screen >= MENU_START_TRAINING && screen <= MENU_START_STONE) menu.SetScreen(MENU_SELECT);
}

void DrawFrame() {
    if (game_state != 0) return;
    menu.Draw();
    Zorva.DrawMasked(Zorva.GetMouseX() - CURSOR_HOTSPOT, Zorva.GetMouseY() - CURSOR_HOTSPOT, &menu_cursor);
}

void HandleEscape(platform::Platform& system) {
    if (Zorva.ReadChar() != KEY_ESCAPE || game_state != 0) return;
    switch (menu.GetScreen()) {
        case MENU_TITLE:
            system.PostQuit(0);
            break;
        case MENU_INTRO:
            menu.SetScreen(MENU_TITLE);
            break;
        case MENU_SELECT:
            menu.SetScreen(MENU_INTRO);
            break;
        default:
            break;
    }
}

}  // namespace

void load_levels() { menu.Init(); }

void initialize() {
    Zorva.Initialize(0, 1024, 768);
    load_levels();
    game_state = 0;
    platform::Current().ShowSystemCursor(false);
    menu_cursor.Load(MENU_CURSOR_FILE, DRAW_MASKED);
    last_frame_clock = static_cast<int32_t>(platform::Current().Milliseconds());
    menu_music.Load(MENU_MUSIC_FILE);
}

// True when enough time has passed since the last frame for the next one. The readings are
// subtracted as unsigned: the clock passes the largest signed value after 24.8 days and wraps
// after 49.7, and modulo-2^32 arithmetic still gives the milliseconds between them.
bool FrameGateOpen(int32_t now, int32_t last) {
    uint32_t elapsed = static_cast<uint32_t>(now) - static_cast<uint32_t>(last);
    return static_cast<double>(elapsed) / 1000 >= FRAME_SECONDS;
}

void run_frame() {
    platform::Platform& system = platform::Current();
    if (!FrameGateOpen(static_cast<int32_t>(system.Milliseconds()), last_frame_clock)) return;
    last_frame_clock = static_cast<int32_t>(system.Milliseconds());

    if (game_state == 0) menu.Update();
    EnterChosenLevel();
    if (Zorva.LockBackBuffer()) {
        DrawFrame();
        Zorva.UnlockBackBuffer();
    }
    if (game_state == 0) Zorva.PlaySound(&menu_music, true, MENU_MUSIC_VOLUME, 0.0f);
    HandleEscape(system);
    Zorva.ViewUpdate();
}
