// Sampling the keyboard and mouse into the game's command flags.
#include "game/input/controls.h"

#include "engine/winDX.h"
#include "game/current.h"
#include "game/input/pad_input.h"
#include "game/world/viewport.h"

namespace {

// Virtual-key codes of the keys the game reads.
enum GameKey : int {
    KEY_SPACE = 32,
    KEY_A = 65,
    KEY_B = 66,
    KEY_D = 68,
    KEY_F = 70,
    KEY_G = 71,
    KEY_H = 72,
    KEY_R = 82,
    KEY_S = 83,
    KEY_T = 84,
    KEY_V = 86,
    KEY_W = 87,
};

bool Held(int key) { return Zorva.IsKeyDown(key) != 0; }

constexpr int LEFT_BUTTON_BIT = 1, RIGHT_BUTTON_BIT = 2;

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
    keyF = keyG = keyH = keyR = keyT = keyB = keyV = false;
    ignoredButtons = Zorva.GetMouseButtons() & (LEFT_BUTTON_BIT | RIGHT_BUTTON_BIT);
}

// Opposite keys are not resolved here: W and S may both be set, and up-left comes with up
// and left. GetDirection's order decides.
void Controls::ReadFlags() {
    const PadActions& pad = PadActionsHeld();  // the game controller's, merged with the keys
    const bool w = Held(KEY_W) || pad.up, a = Held(KEY_A) || pad.left, s = Held(KEY_S) || pad.down,
               d = Held(KEY_D) || pad.right;
    upLeft = w && a;
    up = w;
    upRight = w && d;
    left = a;
    right = d;
    downLeft = s && a;
    down = s;
    downRight = s && d;
    space = Held(KEY_SPACE);
    // A button ignored since Clear counts again from the first frame it is seen up.
    const int buttons = Zorva.GetMouseButtons();
    ignoredButtons &= buttons;
    const int counted = buttons & ~ignoredButtons;
    leftButton = (counted & LEFT_BUTTON_BIT) != 0 || pad.fire;
    rightButton = (counted & RIGHT_BUTTON_BIT) != 0 || pad.dodge;
    keyF = Held(KEY_F) || pad.follow;
    keyG = Held(KEY_G) || pad.goTo;
    keyH = Held(KEY_H) || pad.hold;
    keyR = Held(KEY_R) || pad.nextUnit;
    keyT = Held(KEY_T) || pad.nextTeam;
    keyB = Held(KEY_B) || pad.sight;
    keyV = Held(KEY_V) || pad.shadows;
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
