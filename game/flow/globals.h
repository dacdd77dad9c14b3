// The game's global objects and who owns them. Those with constructors are defined in
// globals.cpp, in the order static construction must create them: the engine object first,
// the debug log last; the two plain state words in game_state.cpp.
#pragma once

#include <cstdint>

#include "engine/image.h"
#include "engine/wav.h"
#include "game/current.h"
#include "game/level/level.h"
#include "game/screens/menu.h"
#include "game/states.h"

// The three levels, constructed in this order before the menu: each constructor makes its
// own Viewport and Controls current, so all three end up recording the Stone level's pair
// when initialize() loads them. Live for the run; each owns the World it loaded last.
extern GameLevel training_level;
extern GameLevel beast_level;
extern GameLevel stone_level;

// The title, intro and level-select screens. Loaded by initialize(); lives for the run.
extern Menu menu;
// The crosshair drawn over the menu screens (masked). Loaded by initialize().
extern Image menu_cursor;
// The menu music, kept playing on every menu frame. Loaded by initialize().
extern SoundX menu_music;

// What is run: a GameState (states.h), GAME_MENU or the level being played. Set by run_frame.
extern int32_t game_state;
