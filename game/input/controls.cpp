// Sampling the keyboard and mouse into the game's command flags.
#include "game/map/controls.h"

#include "engine/keys.h"
#include "engine/winDX.h"
#include "game/current.h"
#include "game/input/key_bindings.h"
#include "game/input/pad_input.h"
#include "game/map/viewport.h"

namespace {

bool Held(int key) { return Zorva.IsKeyDown(key) != 0; }

}  // namespace

void Controls::Update() {
    if (currentViewport != nullptr) {
        // The viewport's screen position shows world point (viewX, viewY).
        mouseWorldX =
            static_cast<float>(Zorva.GetMouseX() + currentViewport->ViewX() - currentViewport->ScreenX());
        mouseWorldY =
            static_cast<float>(Zorva.GetMouseY() + currentViewport->ViewY() - currentViewport->ScreenY());
    }
    if (locked != 0) return;
    ReadFlags();
}

void Controls::Clear() {
    upLeft = up = upRight = left = right = downLeft = down = downRight = false;
    space = leftButton = rightButton = false;
    follow = goTo = hold = nextUnit = nextTeam = sight = shadows = false;
    ignoredButtons = Zorva.GetMouseButtons() & (MOUSE_LEFT | MOUSE_RIGHT | MOUSE_MIDDLE);
}

// Opposite keys are not resolved here: W and S may both be set, and up-left comes with up
// and left. GetDirection's order decides.
void Controls::ReadFlags() {
    const KeyBindings& bound = CurrentBindings();
    auto held = [&bound](KeyAction action) { return Held(static_cast<int>(bound.keys[action])); };
    const PadActions& pad = PadActionsHeld();  // the game controller's, merged with the keys
    const bool w = held(ACTION_MOVE_UP) || pad.up, a = held(ACTION_MOVE_LEFT) || pad.left,
               s = held(ACTION_MOVE_DOWN) || pad.down, d = held(ACTION_MOVE_RIGHT) || pad.right;
    upLeft = w && a;
    up = w;
    upRight = w && d;
    left = a;
    right = d;
    downLeft = s && a;
    down = s;
    downRight = s && d;
    space = Held(keys::KEY_SPACE);
    // A button ignored since Clear counts again from the first frame it is seen up.
    const int buttons = Zorva.GetMouseButtons();
    ignoredButtons &= buttons;
    const int counted = buttons & ~ignoredButtons;
    leftButton = (counted & bound.buttons[BUTTON_FIRE]) != 0 || pad.fire;
    rightButton = (counted & bound.buttons[BUTTON_DODGE]) != 0 || pad.dodge;
    follow = held(ACTION_FOLLOW) || pad.follow;
    goTo = held(ACTION_GO_TO) || pad.goTo;
    hold = held(ACTION_HOLD) || pad.hold;
    nextUnit = held(ACTION_NEXT_UNIT) || pad.nextUnit;
    nextTeam = held(ACTION_NEXT_TEAM) || pad.nextTeam;
    sight = held(ACTION_SIGHT) || pad.sight;
    shadows = held(ACTION_SHADOWS) || pad.shadows;
}

bool Controls::IsMoving() const {
    return upLeft || up || upRight || left || right || downLeft || down || downRight;
}

int Controls::GetDirection() const {
    if (upLeft) return 1;
    if (upRight) return 3;
    if (up) return 2;
    if (downLeft) return 6;
    if (downRight) return 8;
    if (down) return 7;
    if (left) return 4;
    if (right) return 5;
    return 0;
}
