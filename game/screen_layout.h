// Where things sit on the game's screen: its size, and the play area the World is shown in,
// inside the border. The HUD column lies to the right of the play area (hud.h).
#pragma once

#include "engine/screen_size.h"

// The play area, inclusive screen pixels.
constexpr int PLAY_LEFT = 64, PLAY_TOP = 64, PLAY_RIGHT = 703, PLAY_BOTTOM = 703;
constexpr int PLAY_WIDTH = PLAY_RIGHT - PLAY_LEFT + 1, PLAY_HEIGHT = PLAY_BOTTOM - PLAY_TOP + 1;
