// The game controller as the engine holds it: whether a pad plays, its buttons and axes as
// its last messages left them (input.cpp takes them in), and the keys the game's pad
// mapping holds for this frame, which IsKeyDown reports as if they were pressed. Game code
// reads this header, never the platform's.
#pragma once

#include <cstdint>

#include "engine/platform/pad.h"

using platform::PadAxis;
using platform::PadButton;

struct PadState {
    bool connected = false;
    bool buttons[platform::PAD_BUTTON_COUNT] = {};  // held
    int16_t axes[platform::PAD_AXIS_COUNT] = {};    // -32768 … 32767; 0 when disconnected
    uint32_t connects = 0;     // connections since start, so a reader notices one between looks
    uint32_t disconnects = 0;  // likewise disconnections
};

// The pad that plays. Set by the window procedure's pad messages; cleared (all released)
// on a disconnect. Lives as long as the program.
extern PadState gamePad;

// Takes a pad message into gamePad; false for any other message.
bool TakePadMessage(uint32_t type, uint32_t wparam, uint32_t lparam);

// The keys the pad mapping holds (virtual-key codes), kept apart from the keyboard's so a
// key released on either side stays held by the other.
void PadHoldKey(int virtualKey, bool held);
bool PadHoldsKey(int virtualKey);
void PadReleaseKeys();

// A short shake of the pad, through the platform; nothing without a pad that can.
void RumbleGamePad(uint16_t strength, uint32_t milliseconds);
