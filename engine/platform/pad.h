// The game controller's controls as every layer names them: the buttons and axes of SDL's
// controller database, by its own names, which scripts, recordings and settings also use.
// The pad messages (platform.h) carry these indices.
#pragma once

#include <cstdint>
#include <string_view>

namespace platform {

enum PadButton : int {
    PAD_A,
    PAD_B,
    PAD_X,
    PAD_Y,
    PAD_BACK,
    PAD_START,
    PAD_LEFTSHOULDER,
    PAD_RIGHTSHOULDER,
    PAD_DPUP,
    PAD_DPDOWN,
    PAD_DPLEFT,
    PAD_DPRIGHT,
    PAD_BUTTON_COUNT
};

// Sticks run from -32768 (left, up) to 32767 (right, down); triggers from 0 to 32767.
enum PadAxis : int {
    PAD_LEFTX,
    PAD_LEFTY,
    PAD_RIGHTX,
    PAD_RIGHTY,
    PAD_LEFTTRIGGER,
    PAD_RIGHTTRIGGER,
    PAD_AXIS_COUNT
};

inline constexpr const char* PAD_BUTTON_NAMES[PAD_BUTTON_COUNT] = {
    "a",    "b",      "x",      "y",      "back", "start", "leftshoulder", "rightshoulder",
    "dpup", "dpdown", "dpleft", "dpright"};
inline constexpr const char* PAD_AXIS_NAMES[PAD_AXIS_COUNT] = {"leftx",  "lefty",       "rightx",
                                                               "righty", "lefttrigger", "righttrigger"};

// The index of a named button or axis, or -1 for a name that is none.
inline int PadButtonNamed(std::string_view name) {
    for (int i = 0; i < PAD_BUTTON_COUNT; ++i)
        if (name == PAD_BUTTON_NAMES[i]) return i;
    return -1;
}
inline int PadAxisNamed(std::string_view name) {
    for (int i = 0; i < PAD_AXIS_COUNT; ++i)
        if (name == PAD_AXIS_NAMES[i]) return i;
    return -1;
}

// An axis value travels in a message's lparam as its 16-bit pattern.
inline uint32_t PackAxis(int value) { return static_cast<uint32_t>(static_cast<uint16_t>(value)); }
inline int UnpackAxis(uint32_t lparam) {
    return static_cast<int16_t>(static_cast<uint16_t>(lparam & 0xFFFF));
}

}  // namespace platform
