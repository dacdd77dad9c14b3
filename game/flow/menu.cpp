/*
 * Runs the title, intro and level-select screens as one small state machine. Init must run first:
 * it loads the three pictures and the click sound and puts the menu on the title screen with a
 * full cooldown. Each Update counts the cooldown down and, once it runs out, a click or Space
 * moves title to intro and intro to select, while on the select screen a region click or a number
 * key picks a start code. Every move goes through StepTo, which plays the click and restarts the
 * cooldown; Draw shows the current screen's picture.
 */
#include "game/flow/menu.h"

#include "engine/winDX.h"
#include "game/flow/mission_select.h"

const char* const MENU_TITLE_FILE = "Images\\intro\\titleScreen.tif";
const char* const MENU_INTRO_FILE = "Images\\intro\\introScreen.tif";
const char* const MENU_SELECT_FILE = "Images\\intro\\gameSelect.tif";
const char* const MENU_CLICK_FILE = "Sounds\\Units\\Hero\\shoot.wav";

const MenuRegion Menu::REGIONS[3] = {
    {20, 15, 270, 260},    // Training, key 1
    {745, 260, 995, 510},  // Beast, key 2
    {20, 500, 270, 750},   // Stone, key 3
};

namespace {

constexpr int KEY_SPACE = 32;
constexpr int KEY_1 = 49;
constexpr int LEFT_BUTTON = 1;

// A click: the left button was the last one pressed and is still held.
bool Clicked() { return Zorva.GetMouseButtons() == LEFT_BUTTON; }

}  // namespace

void Menu::Init() {
    title.Load(MENU_TITLE_FILE, DRAW_PLAIN);
    intro.Load(MENU_INTRO_FILE, DRAW_PLAIN);
    select.Load(MENU_SELECT_FILE, DRAW_PLAIN);
    screen = MENU_TITLE;
    cooldown = MENU_COOLDOWN;
    click.Load(MENU_CLICK_FILE);
}

void Menu::StepTo(int32_t code) {
    Zorva.PlaySound(&click, false);
    screen = code;
    cooldown = MENU_COOLDOWN;
}

void Menu::Update() {
    // With a cooldown of C set by StepTo, input is read again only on the C-th Update after the
    // step, so a held click or Space does not pass through several screens at once.
    cooldown -= 1;
    if (cooldown > 0) return;
    bool proceed = Clicked() || Zorva.IsKeyDown(KEY_SPACE);
    switch (screen) {
        case MENU_TITLE:
            if (proceed) StepTo(MENU_INTRO);
            break;
        case MENU_INTRO:
            if (proceed) StepTo(MENU_SELECT);
            break;
        case MENU_SELECT: {
            // The regions are tested against the whole screen; the first match wins.
            int x = Zorva.GetMouseX(), y = Zorva.GetMouseY();
            for (int level = 0; level < 3; ++level) {
                // KEY_1 + level gives keys 49, 50 and 51 for levels 0, 1 and 2.
                if ((Clicked() && REGIONS[level].Contains(x, y)) || Zorva.IsKeyDown(KEY_1 + level)) {
                    // game.cpp turns these codes into the levels entered: MENU_START_TRAINING + 0
                    // is Training, + 2 is Stone.
                    StepTo(MENU_START_TRAINING + level);
                    return;
                }
            }
            // The players' missions, when the shipped levels did not answer.
            if (const int32_t step = MissionSelectStep(Clicked()); step >= 0) StepTo(step);
            break;
        }
        default:
            break;
    }
}

const Image* Menu::Picture(int32_t code) const {
    switch (code) {
        case MENU_TITLE:
            return &title;
        case MENU_INTRO:
            return &intro;
        case MENU_SELECT:
            return &select;
        default:
            // The start and playing codes have no picture, so Draw then shows nothing of the menu.
            return nullptr;
    }
}

void Menu::Draw() {
    const Image* picture = Picture(screen);
    if (picture != nullptr) Zorva.DrawPlain(0, 0, picture);
    if (screen == MENU_SELECT) DrawMissionSelect();
}
