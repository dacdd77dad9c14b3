// The game's two plain state words. They are constant-initialised and kept apart from the
// static objects of globals.cpp, so that code reading them (the event board reads the frame
// time) does not bring the game's static objects into tools and benchmarks that have
// engine globals of their own.
#include "game/flow/globals.h"

constinit int32_t game_state = 0;
constinit int32_t last_frame_clock = 0;
