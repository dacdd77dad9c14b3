// The pad's state and the keys its mapping holds.
#include "engine/gamepad.h"

#include "engine/platform/platform.h"

PadState gamePad;

namespace {

bool padKeys[256];  // held by the pad mapping, by virtual-key code

}  // namespace

bool TakePadMessage(uint32_t type, uint32_t wparam, uint32_t lparam) {
    switch (type) {
        case platform::MSG_PAD_CONNECT:
            if (!gamePad.connected) ++gamePad.connects;
            gamePad.connected = true;
            return true;
        case platform::MSG_PAD_DISCONNECT: {
            const bool was = gamePad.connected;
            const uint32_t connects = gamePad.connects, disconnects = gamePad.disconnects;
            gamePad = PadState{};
            gamePad.connects = connects;
            gamePad.disconnects = disconnects + (was ? 1 : 0);
            return true;
        }
        case platform::MSG_PAD_BUTTON:
            // Input from a pad counts only while one is connected; an index out of range is dropped.
            if (gamePad.connected && wparam < platform::PAD_BUTTON_COUNT)
                gamePad.buttons[wparam] = lparam != 0;
            return true;
        case platform::MSG_PAD_AXIS:
            if (gamePad.connected && wparam < platform::PAD_AXIS_COUNT)
                gamePad.axes[wparam] = static_cast<int16_t>(platform::UnpackAxis(lparam));
            return true;
        default:
            return false;
    }
}

void PadHoldKey(int virtualKey, bool held) { padKeys[virtualKey & 0xFF] = held; }
bool PadHoldsKey(int virtualKey) { return padKeys[virtualKey & 0xFF]; }

void PadReleaseKeys() {
    for (bool& key : padKeys) key = false;
}

void RumbleGamePad(uint16_t strength, uint32_t milliseconds) {
    if (gamePad.connected) platform::Current().RumblePad(strength, milliseconds);
}
