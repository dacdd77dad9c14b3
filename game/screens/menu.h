// The menu before the levels: the title, intro and level-select screens. The menu decides
// which picture is shown, answers the left button, Space, the keys 1 to 3 and the select
// screen's selection (mission_select.h) through menu lists (menu_list.h), plays its click on
// every step and tells the game which level was chosen through its screen code. After each
// step it waits MENU_COOLDOWN frames before it takes keys again: a key or button held goes on
// stepping once per wait, and a press made during the wait is taken when the wait is over.
// Escape and the music are the game's business (game.cpp).
#pragma once

#include <cstdint>

#include "engine/image.h"
#include "engine/wav.h"
#include "game/screens/menu_list.h"
#include "game/states.h"
#include "game/ui/screen_draw.h"

// The picture files of the screens and the click, relative to the working directory.
extern const char* const MENU_TITLE_FILE;
extern const char* const MENU_INTRO_FILE;
extern const char* const MENU_SELECT_FILE;
extern const char* const MENU_CLICK_FILE;

// Frames a step waits before the next input is accepted.
constexpr int32_t MENU_COOLDOWN = 10;

class Menu {
public:
    Menu() = default;

    // Loads the three pictures (plain) and the click sound; shows the title screen.
    void Init();
    // One frame of input handling; called only while no level is played.
    void Update();
    // Draws the current screen's picture at (0, 0) and what shows over it; nothing for
    // codes without one.
    void Draw();
    int32_t GetScreen() const { return screen; }
    // Shows the screen of that code (the game's Escape and level start), without a step.
    void SetScreen(int32_t code);
    int32_t GetCooldown() const { return cooldown; }

    // The picture shown for a screen code, or none.
    const Image* Picture(int32_t code) const;
    const SoundX& Click() const { return click; }

    // The select screen's cards, the regions a click chooses, in the order Training, Beast, Stone.
    static const ScreenBox REGIONS[3];

private:
    void StepTo(int32_t code);
    // Over the pictures: the title's hint for the options; the briefing's keys in force; the
    // select screen's marks of the cleared missions (a tick and the best time) and the frame
    // of the selected mission's picture.
    void DrawTitleHints();
    void DrawBriefingKeys();
    void DrawSelectMarks();

    int32_t screen = MENU_TITLE;
    int32_t cooldown = 0;  // decreases on every Update, also below 0
    MenuList goOn;  // the title's and the briefing's input
    Image title;
    Image intro;
    Image select;
    SoundX click;
};
