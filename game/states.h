// The game's two state words, named in one place: game_state, what run_frame runs (the menu
// or the level being played), and the menu's screen code, which menu screen is shown or
// which level the player just chose. The state dump writes both as plain numbers.
#pragma once

#include <cstdint>

enum GameState : int32_t {
    GAME_MENU = 0,
    GAME_TRAINING = 1,  // the shipped levels, in the select screen's order
    GAME_BEAST = 2,
    GAME_STONE = 3,
    GAME_FOLDER_MISSION = 4,  // a mission played from a folder of its own
};

enum MenuScreen : int32_t {
    MENU_TITLE = 0,
    MENU_INTRO = 2,  // code 1 is not used
    MENU_SELECT = 3,
    MENU_START_TRAINING = 4,  // a level was chosen; the game starts it in the same frame
    MENU_START_BEAST = 5,
    MENU_START_STONE = 6,
    MENU_PLAYING = 7,
    MENU_START_MISSION = 100,  // + i: mission i of the players' list was chosen, entered the same way
};
