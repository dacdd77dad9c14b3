// Every global object with a constructor lives here, so that C++ constructs them in the
// order the program relies on: the run directory first (so that files load from beside the
// program), then the engine object, the levels, the menu and its crosshair and music, and
// the debug log last, which therefore truncates debug.txt after the others were made.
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
