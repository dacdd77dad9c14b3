// The game's side of the engine contract: initialize() once, run_frame() whenever the
// engine's loop is idle. A frame runs only when 34 ms or more have passed; it then runs
// the menu or enters, updates and draws the level in play (or, while the level is paused,
// the pause menu over it; or the options screen), keeps the music going, acts on Escape
// (in a level it pauses; leaving through the pause menu reloads the level) and presents.
#include "game/flow/game.h"

#include "engine/keys.h"
#include "engine/winDX.h"
#include "game/current.h"
#include "game/flow/desktop_keys.h"
#include "game/flow/folder_level.h"
#include "game/flow/globals.h"
#include "game/level/level.h"
#include "game/level/hud.h"
#include "game/level/level_end.h"
#include "game/screens/menu.h"
#include "game/screens/menu_input.h"
#include "game/level/mission_stats.h"
#include "game/player/missions.h"
#include "game/level/notice.h"
#include "game/screens/options_screen.h"
#include "game/screens/pause_menu.h"
#include "game/player/progress.h"
#include "game/map/controls.h"
#include "game/input/key_bindings.h"
#include "game/input/pad_input.h"
#include "game/screen_layout.h"

const char* const MENU_CURSOR_FILE = "Images\\Interface\\crosshair.tif";
const char* const MENU_MUSIC_FILE = "Sounds\\Background\\music0.wav";

namespace {

constexpr double FRAME_SECONDS = 0.03333333333333333;  // the double nearest 1/30
constexpr int CURSOR_HOTSPOT = 12;                     // the crosshair's centre, from its top-left corner
// Full level: the player's music volume is applied by the mixer on top of it.
constexpr float MENU_MUSIC_VOLUME = 1.0f;
// The level's music while the pause menu is open: 0.2 below full is 10 dB quieter.
constexpr float PAUSED_MUSIC_VOLUME = 0.8f;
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
    // A mission from a folder is read afresh whenever it is entered: leaving frees it.
    if (IsFolderMission(entry)) return FreeFolderMission();
    return entry.level->LoadFromFiles(entry.tilesFile, entry.agentsFile, entry.visionFile);
}

// --- the mission's figures and the progress ------------------------------------------------

// Whether this visit's win was already written to the progress.
bool winRecorded = false;

void StartMission() {
    missionTally.Start();
    winRecorded = false;
}

// After each level frame: the mission's clock, and a win noted in the progress once.
void CountMissionFrame(const GameLevelEntry& entry) {
    const LevelOutcome outcome = entry.level->Outcome();
    missionTally.CountFrame(entry.level->LoadedAgents(), entry.level->SquadTeam(), outcome != LEVEL_GOING_ON);
    if (outcome != LEVEL_CLEAR || winRecorded) return;
    winRecorded = true;
    const MissionFigures figures =
        missionTally.Figures(entry.level->LoadedAgents(), entry.level->SquadTeam());
    GameProgress().RecordWin(IsFolderMission(entry) ? FolderMissionKey(entry.name) : entry.name, figures.Tenths(),
                             figures.unitsLost);
}

// A level chosen on the menu (screen codes 4 to 6) is entered here. A level whose map files
// failed is never entered: it is loaded again, which shows its error again (or, when its
// files were mended meanwhile, builds it), and otherwise the menu stays on the select screen.
void EnterChosenLevel() {
    if (EnterChosenMission()) {
        if (LevelInPlay() != nullptr) StartMission();
        return;
    }
    const int32_t screen = menu.GetScreen();
    if (screen < MENU_START_TRAINING || screen > MENU_START_STONE) return;
    const int32_t state = GAME_TRAINING + (screen - MENU_START_TRAINING);
    const GameLevelEntry& entry = *GameLevelFor(state);
    if (!entry.level->IsLoaded() && !LoadLevel(entry)) {
        menu.SetScreen(MENU_SELECT);
        return;
    }
    game_state = state;
    entry.level->RestoreGlobals();
    StartMission();
    menu.SetScreen(MENU_PLAYING);
    Zorva.StopSound(&menu_music);
    ShowWindowTitle(entry.windowTitle);
}

void DrawMenuCursor() {
    Zorva.DrawMasked(Zorva.GetMouseX() - CURSOR_HOTSPOT, Zorva.GetMouseY() - CURSOR_HOTSPOT, &menu_cursor);
}

// The options screen covers everything; the pause menu shows over the frozen level.
void DrawFrame() {
    // The first frame drawn after the pause opened still holds the level's last picture.
    if (pauseMenu.IsOpen()) pauseMenu.KeepFrozenLevel();
    if (optionsScreen.IsOpen()) {
        optionsScreen.Draw();
        DrawMenuCursor();
        return;
    }
    if (const GameLevelEntry* entry = LevelInPlay()) {
        if (!pauseMenu.IsOpen()) {
            entry->level->Draw();
            return;
        }
        pauseMenu.Draw();
        DrawMenuCursor();
        return;
    }
    menu.Draw();
    DrawMenuCursor();
}

void KeepMusicPlaying() {
    if (const GameLevelEntry* entry = LevelInPlay()) {
        if (pauseMenu.IsOpen())
            Zorva.PlaySound(&entry->level->Music(), true, PAUSED_MUSIC_VOLUME, 0.0f);
        else
            entry->level->PlayMusic();
    } else {
        Zorva.PlaySound(&menu_music, true, MENU_MUSIC_VOLUME, 0.0f);
    }
}

// Leaving a level (the pause menu's "Leave mission"): back to the select screen with the
// level reloaded from its files, so it starts afresh next time, and the menu music from its
// beginning.
void LeaveLevel(const GameLevelEntry& entry) {
    pauseMenu.Close();
    entry.level->StopMusic();
    game_state = GAME_MENU;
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

// --- pause and options ------------------------------------------------------------------------

void OpenPause() { pauseMenu.Open(); }

// Back to the level: nothing held in the menu (a click on Resume, Enter) acts in it, and the
// key that resumed does not pause again in the same frame.
void Resume() {
    pauseMenu.Close();
    if (currentControls != nullptr) currentControls->Clear();
    menuInput.Settle();
}

void OpenOptions() { optionsScreen.Open(); }

// One frame of the pause menu's input; what it chose is done at once.
void UpdatePauseMenu(const GameLevelEntry& entry) {
    switch (pauseMenu.Update()) {
        case PAUSE_CHOSE_RESUME:
            Resume();
            break;
        case PAUSE_CHOSE_OPTIONS:
            OpenOptions();
            break;
        case PAUSE_CHOSE_LEAVE:
            LeaveLevel(entry);
            break;
        default:
            break;
    }
}

// O on the title screen opens the options.
void OpenOptionsFromTitle() {
    if (game_state == GAME_MENU && menu.GetScreen() == MENU_TITLE && menuInput.Pressed(keys::KEY_O)) OpenOptions();
}

// The pause key (P unless chosen otherwise) and the Pause key open the pause menu in a level.
void HandlePauseKeys() {
    if (LevelInPlay() == nullptr || pauseMenu.IsOpen() || optionsScreen.IsOpen()) return;
    if (menuInput.Pressed(CurrentBindings().keys[ACTION_PAUSE]) || menuInput.Pressed(keys::KEY_PAUSE))
        OpenPause();
}

// Escape on the options screen goes back; in a level it opens or closes the pause menu.
void HandleEscape(platform::Platform& system) {
    if (Zorva.ReadChar() != keys::KEY_ESCAPE) return;
    if (optionsScreen.IsOpen()) {
        optionsScreen.Back();
        if (!optionsScreen.IsOpen()) menuInput.Settle();
        return;
    }
    if (LevelInPlay() != nullptr) {
        if (pauseMenu.IsOpen())
            Resume();
        else
            OpenPause();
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

// This frame's input and simulation: the options screen when it is open, else the pause
// menu when a level is paused, else the menu, the entry into a chosen level and the level's
// frame.
void RunScreens() {
    ListMissionsWhenShown(game_state == 0 && !optionsScreen.IsOpen() && menu.GetScreen() == MENU_SELECT);
    if (optionsScreen.IsOpen()) {
        optionsScreen.Update();
        return;
    }
    const GameLevelEntry* entry = LevelInPlay();
    if (entry != nullptr && pauseMenu.IsOpen()) {
        UpdatePauseMenu(*entry);
        return;
    }
    if (game_state == GAME_MENU) {
        OpenOptionsFromTitle();
        if (optionsScreen.IsOpen()) return;
        menu.Update();
    }
    EnterChosenLevel();
    if ((entry = LevelInPlay()) != nullptr) {
        entry->level->Update();
        CountMissionFrame(*entry);
    }
    // A mission played from its folder, reloaded from its files, starts its figures afresh.
    if (ReloadFolderMissionOnKey()) StartMission();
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
    if (state == GAME_FOLDER_MISSION) return FolderMissionEntry();
    if (state < GAME_TRAINING || state > GAME_STONE) return nullptr;
    return &GAME_LEVELS[state - GAME_TRAINING];
}

void (*afterFrame)() = nullptr;

void DrawPausedSign() {
    if (!Zorva.LockBackBuffer()) return;
    constexpr TextColour PAUSED_COLOUR = {232, 236, 244};
    const TextBoxLine lines[2] = {{"Paused", PAUSED_COLOUR, true},
                                  {"Click the window to play on", PAUSED_COLOUR, false}};
    const bool inLevel = game_state != GAME_MENU;
    const int centreX = inLevel ? (PLAY_LEFT + PLAY_RIGHT + 1) / 2 : SCREEN_WIDTH / 2;
    const int middle = inLevel ? (PLAY_TOP + PLAY_BOTTOM + 1) / 2 : SCREEN_HEIGHT / 2;
    DrawTextBox(lines, 2, centreX, middle - TextBoxHeight(2) / 2, PAUSED_COLOUR);
    Zorva.UnlockBackBuffer();
}

void load_levels() {
    menu.Init();
    for (const GameLevelEntry& entry : GAME_LEVELS) LoadLevel(entry);
}

void initialize() {
    Zorva.Initialize(0, SCREEN_WIDTH, SCREEN_HEIGHT);
    ShowWindowTitle(MENU_WINDOW_TITLE);
    CurrentBindings();  // a key setting that cannot be used is logged now
    GameProgress().Load(ProgressPath());
    load_levels();
    game_state = GAME_MENU;
    platform::Current().ShowSystemCursor(false);
    menu_cursor.Load(MENU_CURSOR_FILE, DRAW_MASKED);
    last_frame_clock = static_cast<int32_t>(platform::Current().Milliseconds());
    menu_music.Load(MENU_MUSIC_FILE);
    focus_lost_frame = DrawPausedSign;
    PrepareFolderMissions();
    if (LevelInPlay() != nullptr) StartMission();  // a mission named on the command line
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

    // The pad's input, before anything reads input: the pause menu and the options screen
    // answer it as menus do.
    UpdatePad(LevelInPlay() != nullptr && !pauseMenu.IsOpen() && !optionsScreen.IsOpen());
    menuInput.Sample();
    // While a key is being chosen on the options screen, every key is the player's answer,
    // also in the frame it is taken and while it stays held.
    const bool choosingKey = optionsScreen.Waiting();
    RunScreens();
    const bool screenshot = HandleDesktopKeys(choosingKey || optionsScreen.Waiting());
    // The window layer switches to the whole screen on the key bound to it, before the game
    // sees the key: while a key is being chosen, that key goes to the game too.
    platform::Current().SetWholeScreenKey(optionsScreen.Waiting() ? keys::KEY_NONE
                                                                  : CurrentBindings().keys[ACTION_FULLSCREEN]);
    if (Zorva.LockBackBuffer()) {
        DrawFrame();
        // The screenshot is the game's own picture, without the line about the last one.
        if (screenshot) SaveFrameAsScreenshot();
        DrawNotice();
        Zorva.UnlockBackBuffer();
    }
    KeepMusicPlaying();
    HandlePauseKeys();
    HandleEscape(system);
    Zorva.ViewUpdate();
    if (afterFrame != nullptr) afterFrame();
}
