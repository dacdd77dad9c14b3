// The game's frame pacing and flow pieces, exposed for tests.
#pragma once

#include <cstdint>

// Files the game loads at start besides the menu's own.
extern const char* const MENU_CURSOR_FILE;
extern const char* const MENU_MUSIC_FILE;

// True when at least 34 ms (1/30 s, in whole milliseconds) passed between last and now.
bool FrameGateOpen(int32_t now, int32_t last);

class GameLevel;

// One of the three levels with its map files (relative to the working directory) and the
// window title shown while it is played.
struct GameLevelEntry {
    GameLevel* level;
    const char* name;
    const char* tilesFile;
    const char* agentsFile;
    const char* visionFile;
    const char* windowTitle;  // "Zorva — <name>", UTF-8
};
// The window's title everywhere outside a level.
extern const char* const MENU_WINDOW_TITLE;
// Training, Beast and Stone: game_state GAME_TRAINING, GAME_BEAST and GAME_STONE.
extern const GameLevelEntry GAME_LEVELS[3];
// The entry of a game_state value, or null for GAME_MENU and anything else.
const GameLevelEntry* GameLevelFor(int32_t state);

// Called at the end of every frame that ran, when set: tools look at the game's state here
// (the headless driver writes its state dumps).
extern void (*afterFrame)();

// Prepares the menu and loads the three levels from their map files, as initialize() does.
void load_levels();

// Draws the "Paused" sign over the frame last drawn (in the middle of the play area in a
// level, of the screen on the menu) and shows it at once: the engine calls it when the
// window loses the focus, before the frames stop.
void DrawPausedSign();
