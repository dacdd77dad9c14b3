// The game controller in the game: twin-stick play in a level and the menus by D-pad.
// Once per frame, before the menu or the level reads its input, UpdatePad turns the pad's
// state into what the keyboard and mouse would give: in a level the actions Controls merges
// with its keys (the left stick as W A S D, the right stick moving the crosshair, triggers
// as the mouse buttons) and Escape for Start; on the menus the keys they answer (A as Space
// and Enter, B as Escape, the D-pad and left stick as the arrow keys).
// Bindings come from the `pad_ACTION = BUTTON` settings, the dead zone from `pad_deadzone`.
#pragma once

#include <cstdint>
#include <map>
#include <string>

// What the pad holds for the level this frame; all false on the menus or without a pad.
struct PadActions {
    bool up = false, down = false, left = false, right = false;  // as W, S, A, D
    bool fire = false, dodge = false;                            // as the left and right buttons
    bool follow = false, goTo = false, hold = false;             // as F, G, H
    bool nextUnit = false, nextTeam = false;                     // as R, T
    bool sight = false, shadows = false;                         // as B, V
};

// The actions a pad control can be bound to, each with its default control.
enum PadAction : int {
    PAD_FIRE,
    PAD_DODGE,
    PAD_FOLLOW,
    PAD_GOTO,
    PAD_HOLD,
    PAD_NEXT_UNIT,
    PAD_NEXT_TEAM,
    PAD_SIGHT,
    PAD_SHADOWS,
    PAD_PAUSE,
    PAD_SCREENSHOT,
    PAD_ACTION_COUNT
};

// A pad control: a button, or a trigger counted as held past the dead zone.
struct PadControl {
    bool trigger = false;
    int index = 0;  // PadButton, or PadAxis for a trigger
};

struct PadSettings {
    PadControl bindings[PAD_ACTION_COUNT];
    int deadzone = 25;  // percent of the stick's travel
    bool rumble = true;
};

// The settings read from the player's control lines; a line whose value is no control or no
// number in range keeps the default.
PadSettings ReadPadSettings(const std::map<std::string, std::string>& controls);

// The movement keys a stick at (x, y) stands for: none within the dead zone (a circle of
// `deadzonePercent` of full travel), else one of eight directions, each a 45° sector centred
// on its axis or diagonal. y grows downwards, as SDL reports it.
struct StickKeys {
    bool up = false, down = false, left = false, right = false;
};
StickKeys StickDirection(int x, int y, int deadzonePercent);

// Where the right stick puts the crosshair from the unit: its direction, at a distance that
// grows with the deflection past the dead zone up to AIM_REACH. False within the dead zone.
constexpr float AIM_REACH = 250.0f;  // pixels
bool StickAim(int x, int y, int deadzonePercent, float* dx, float* dy);

// The unit in control as the pad needs it: its point on the screen, from which the right
// stick places the crosshair, and its health, whose loss rumbles.
struct PadUnit {
    const void* who = nullptr;  // which unit it is, only compared; null when there is none
    bool onScreen = false;      // a unit seen through a camera: screenX and screenY hold
    float screenX = 0.0f, screenY = 0.0f;
    int health = 0;
};

// Once per frame, before the menu or level reads input: in a level, or on the menus.
void UpdatePad(bool inLevel, const PadUnit& unit);
// The same with the player's agent as the current viewport shows it (pad_unit.cpp).
void UpdatePad(bool inLevel);
const PadActions& PadActionsHeld();
