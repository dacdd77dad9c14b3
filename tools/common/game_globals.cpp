// The game's plain flow globals, for tools that link the game library without its
// globals.cpp: that file's static objects (the change to the program's folder, the debug
// log, the menu) have no place in a tool, and its engine object would clash with
// engine_globals.cpp. Parts of the game a tool links (the event board reads the frame
// clock) find these instead; nothing in a tool changes them.
#include "game/flow/globals.h"

int32_t game_state = 0;
int32_t last_frame_clock = 0;
