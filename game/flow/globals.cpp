// Every global object with a constructor lives here, so that C++ constructs them in the
// order the program relies on: the run directory first (so that files load from beside the
// program), then the engine object, the levels, the menu and its crosshair and music, and
// the debug log last. Lines written before the log is constructed are skipped; it opens
// and empties debug.txt only when its first line is written.
#include "game/flow/globals.h"

#include "engine/debuglog.h"
#include "engine/rundir.h"
#include "engine/winDX.h"

RunDirectory runDirectory;
WinDX Zorva;
GameLevel training_level;
GameLevel beast_level;
GameLevel stone_level;
Menu menu;
Image menu_cursor;
SoundX menu_music;
DebugLog debugLog;

// game_state lives in game_state.cpp, last_frame_clock in game/current.cpp.
