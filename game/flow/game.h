// The game's frame pacing and flow pieces, exposed for tests.
#pragma once

#include <cstdint>

// Files the game loads at start besides the menu's own.
extern const char* const MENU_CURSOR_FILE;
extern const char* const MENU_MUSIC_FILE;

// True when at least 34 ms (1/30 s, in whole milliseconds) passed between last and now.
bool FrameGateOpen(int32_t now, int32_t last);

// Prepares the menu and loads the levels (initialize() step 2).
void load_levels();
