// The game's plain state word. It is constant-initialised and kept apart from the static
// objects of globals.cpp, so that code reading it does not bring the game's static objects
// into tools and benchmarks that have engine globals of their own.
#include "game/flow/globals.h"

constinit int32_t game_state = GAME_MENU;
