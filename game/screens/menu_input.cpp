// Key and button presses for the menus.
#include "game/screens/menu_input.h"

#include "engine/keys.h"
#include "engine/winDX.h"

using namespace keys;

MenuInput menuInput;

void MenuInput::Sample() {
    for (uint32_t key = 0; key < 256; ++key) {
        const bool down = Zorva.IsKeyDown(static_cast<int>(key)) != 0;
        // A key counts as pressed only on the sample where it is down and was up at the last one,
        // so a key held across frames presses once.
        pressed[key] = down && !held[key];
        held[key] = down;
    }
    const int buttons = Zorva.GetMouseButtons();
    // Only bits not set at the last sample count: left held (1), then right pressed (2), gives 2 &
    // ~1 = 2.
    buttonPressed = buttons & ~heldButtons;
    heldButtons = buttons;
}

void MenuInput::Settle() {
    for (uint32_t key = 0; key < 256; ++key) {
        // Taking what is down now as held means the next Sample finds no new press for those keys.
        held[key] = Zorva.IsKeyDown(static_cast<int>(key)) != 0;
        pressed[key] = false;
    }
    heldButtons = Zorva.GetMouseButtons();
    buttonPressed = 0;
}

uint32_t MenuInput::AnyKeyPressed() const {
    // Code 0 is skipped because 0 is the answer for no key.
    for (uint32_t key = 1; key < 256; ++key)
        if (pressed[key]) return key;
    return 0;
}

bool MenuInput::Left() const { return Pressed(KEY_LEFT) || Pressed(KEY_A); }
bool MenuInput::Right() const { return Pressed(KEY_RIGHT) || Pressed(KEY_D); }
