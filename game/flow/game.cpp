// The game's side of the engine contract: initialize() once, run_frame() whenever the
// engine's loop is idle. A frame runs only when 34 ms or more have passed; it then runs
// the menu or enters, updates and draws the level in play, keeps the music going, acts on
// Escape (leaving a level reloads it) and presents.
#include "game/flow/game.h"

#include "engine/winDX.h"
#include "game/flow/desktop_keys.h"
#include "game/flow/globals.h"
#include "game/flow/level.h"
#include "game/flow/menu.h"
#include "game/flow/notice.h"
#include "game/input/pad_input.h"

const char* const MENU_CURSOR_FILE = "Images\\Interface\\crosshair.tif";
const char* const MENU_MUSIC_FILE = "Sounds\\Background\\music0.wav";

namespace {

constexpr double FRAME_SECONDS = 0.03333333333333333;  // the double nearest 1/30
constexpr uint8_t KEY_ESCAPE = 27;
constexpr int CURSOR_HOTSPOT = 12;  // the crosshair's centre, from its top-left corner
// Full level: the player's music volume is applied by the mixer on top of it.
constexpr float MENU_MUSIC_VOLUME = 1.0f;
// The notice line's place: the bottom left of the play area in a level, of the screen on
// the menu (text is 14 pixels high).
constexpr int LEVEL_NOTICE_X = 72, LEVEL_NOTICE_Y = 682;
constexpr int MENU_NOTICE_X = 8, MENU_NOTICE_Y = 746;

// The level being played, or null on the menu.
const GameLevelEntry* LevelInPlay() { return GameLevelFor(game_state); }

void ShowWindowTitle(const char* title) { platform::Current().SetWindowTitle(Zorva.window, title); }

// Loads a level from its three map files. False when they failed; their loader has shown
// why in its box.
bool LoadLevel(const GameLevelEntry& entry) {
    return entry.level->LoadFromFiles(entry.tilesFile, entry.agentsFile, entry.visionFile);
}

// A level chosen on the menu (screen codes 4 to 6) is entered here. A level whose map files
// failed is never entered: it is loaded again, which shows its error again (or, when its
// files were mended meanwhile, builds it), and otherwise the menu stays on the select screen.
void EnterChosenLevel() {
    const int32_t screen = menu.GetScreen();
    if (screen < MENU_START_TRAINING || screen > MENU_START_STONE) return;
    const int32_t state = screen - MENU_START_TRAINING + 1;
    const GameLevelEntry& entry = *GameLevelFor(state);
    if (!entry.level->IsLoaded() && !LoadLevel(entry)) {
        menu.SetScreen(MENU_SELECT);
        return;
    }
    game_state = state;
    entry.level->RestoreGlobals();
    menu.SetScreen(MENU_PLAYING);
    Zorva.StopSound(&menu_music);
    ShowWindowTitle(entry.windowTitle);
}

void DrawFrame() {
    if (const GameLevelEntry* entry = LevelInPlay()) {
        entry->level->Draw();
        return;
    }
    menu.Draw();
    DrawPadHighlight(menu.GetScreen());
    Zorva.DrawMasked(Zorva.GetMouseX() - CURSOR_HOTSPOT, Zorva.GetMouseY() - CURSOR_HOTSPOT, &menu_cursor);
}

void KeepMusicPlaying() {
    if (const GameLevelEntry* entry = LevelInPlay())
        entry->level->PlayMusic();
    else
        Zorva.PlaySound(&menu_music, true, MENU_MUSIC_VOLUME, 0.0f);
}

// Escape in a level: back to the select screen with the level reloaded from its files, so
// it starts afresh next time, and the menu music from its beginning.
void LeaveLevel(const GameLevelEntry& entry) {
    entry.level->StopMusic();
    game_state = 0;
    menu.SetScreen(MENU_SELECT);
    LoadLevel(entry);
    Zorva.PlaySound(&menu_music, false, MENU_MUSIC_VOLUME, 0.0f);
    ShowWindowTitle(MENU_WINDOW_TITLE);
}

void DrawNotice() {
    if (LevelInPlay() != nullptr)
        desktopNotice.Draw(LEVEL_NOTICE_X, LEVEL_NOTICE_Y);
    else
        desktopNotice.Draw(MENU_NOTICE_X, MENU_NOTICE_Y);
}

void HandleEscape(platform::Platform& system) {
    if (Zorva.ReadChar() != KEY_ESCAPE) return;
    if (const GameLevelEntry* entry = LevelInPlay()) {
        LeaveLevel(*entry);
        return;
    }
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

const char* const MENU_WINDOW_TITLE = "Zorva";

const GameLevelEntry GAME_LEVELS[3] = {
    {&training_level, "Training", "Maps\\Training\\tiles-Training.txt", "Maps\\Training\\agents-Training.txt",
     "Maps\\Training\\vision-Training.txt", "Zorva \u2014 Training"},
    {&beast_level, "Beast", "Maps\\Beast\\tiles-Beast.txt", "Maps\\Beast\\agents-Beast.txt",
     "Maps\\Beast\\vision-Beast.txt", "Zorva \u2014 Beast"},
    {&stone_level, "Stone", "Maps\\Stone\\tiles-Stone.txt", "Maps\\Stone\\agents-Stone.txt",
     "Maps\\Stone\\vision-Stone.txt", "Zorva \u2014 Stone"},
};

const GameLevelEntry* GameLevelFor(int32_t state) {
    if (state < 1 || state > 3) return nullptr;
    return &GAME_LEVELS[state - 1];
}

void (*afterFrame)() = nullptr;

void load_levels() {
    menu.Init();
    for (const GameLevelEntry& entry : GAME_LEVELS) LoadLevel(entry);
}

void initialize() {
    Zorva.Initialize(0, 1024, 768);
    ShowWindowTitle(MENU_WINDOW_TITLE);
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

    UpdatePad(LevelInPlay() != nullptr, menu.GetScreen());  // the pad's input, before anything reads input
    if (game_state == 0) menu.Update();
    EnterChosenLevel();
    if (const GameLevelEntry* entry = LevelInPlay()) entry->level->Update();
    const bool screenshot = HandleDesktopKeys();
    if (Zorva.LockBackBuffer()) {
        DrawFrame();
        // The screenshot is the game's own picture, without the line about the last one.
        if (screenshot) SaveFrameAsScreenshot();
        DrawNotice();
        Zorva.UnlockBackBuffer();
    }
    KeepMusicPlaying();
    HandleEscape(system);
    Zorva.ViewUpdate();
    if (afterFrame != nullptr) afterFrame();
}
