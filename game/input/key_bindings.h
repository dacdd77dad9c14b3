// The player's keys: every level action, the key it has by default (the game's classic keys)
// and the key the player chose in settings.ini (`key_ACTION = KEYNAME`, SDL's key names), and
// the two mouse buttons (`button_fire`, `button_dodge` = left, right or middle). A value that
// names no key is logged and the default kept; the file keeps the line either way. Keys the
// game keeps for itself are never bound: Escape (the pause menu and going back), F5 (it
// reloads a mission played from a folder) and, for the pause key, L (it leaves the mission
// from the pause menu); Alt+Enter is a chord no single key binding takes. Each action has a
// key of its own: a key another action has is swapped with it, except that where two lines
// of the file claim one key the earlier line holds it and the later one is refused.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct Settings;

enum KeyAction : int {
    ACTION_MOVE_UP,
    ACTION_MOVE_LEFT,
    ACTION_MOVE_DOWN,
    ACTION_MOVE_RIGHT,
    ACTION_FOLLOW,
    ACTION_GO_TO,
    ACTION_HOLD,
    ACTION_NEXT_UNIT,
    ACTION_NEXT_TEAM,
    ACTION_SIGHT,
    ACTION_SHADOWS,
    ACTION_PAUSE,
    ACTION_SCREENSHOT,
    ACTION_MUTE,
    ACTION_VOLUME_DOWN,
    ACTION_VOLUME_UP,
    ACTION_FULLSCREEN,
    ACTION_COUNT
};

enum ButtonAction : int { BUTTON_FIRE, BUTTON_DODGE, BUTTON_ACTION_COUNT };

struct ActionInfo {
    const char* name;   // as in the setting's key after "key_" or "button_"
    const char* label;  // as the options screen shows it
};
extern const ActionInfo KEY_ACTIONS[ACTION_COUNT];
extern const ActionInfo BUTTON_ACTIONS[BUTTON_ACTION_COUNT];

// The engine's mouse button values (Zorva.GetMouseButtons): left, right and middle.
constexpr int MOUSE_LEFT = 1, MOUSE_RIGHT = 2, MOUSE_MIDDLE = 16;

struct KeyBindings {
    uint32_t keys[ACTION_COUNT];       // virtual-key codes
    int buttons[BUTTON_ACTION_COUNT];  // MOUSE_LEFT, MOUSE_RIGHT or MOUSE_MIDDLE

    bool operator==(const KeyBindings&) const = default;
};

// Today's keys: W A S D, F G H, R T, B V, P, F12, M, - =, F11; fire left, dodge right.
KeyBindings DefaultBindings();
// Why `key` cannot be bound to `action` (the game keeps it, or no key has that code); null
// when it can.
const char* ReservedKeyReason(KeyAction action, uint32_t key);

// The bindings the controls settings make, over the defaults, taking the lines in the
// file's order (`lines`, the line of each control; without, by name). Each line that cannot
// be used (a value naming no key or button, a key the game keeps, a key an earlier line gave
// another action, an unknown action) adds one line to `problems`, as does a line that moved
// another action's default key.
KeyBindings BindingsFrom(const std::map<std::string, std::string>& controls, std::vector<std::string>* problems,
                         const std::map<std::string, int>* lines = nullptr);

// The bindings of UserSettings() now, worked out again whenever its controls change; the
// problems of each new set are written to the log once.
const KeyBindings& CurrentBindings();

// The name of a mouse button value ("left", "right", "middle"), or empty.
const char* ButtonName(int button);
int ButtonFromName(const std::string& name);  // 0 for none

// The settings with `action` on `key`. When another action had that key, the two swap and
// `note` says so; otherwise `note` says what the action now takes. False (and nothing
// changed) for a key the game keeps or a code no key has, with `note` saying why.
bool BindKey(Settings* settings, KeyAction action, uint32_t key, std::string* note);
// The same for a mouse button action: the other button action swaps when it had it.
bool BindButton(Settings* settings, ButtonAction action, int button, std::string* note);
// The settings with every key and button line back to its default.
void ResetBindings(Settings* settings);

// The key name of an action as now bound, e.g. "W" or "Left Shift".
std::string BoundKeyName(KeyAction action);
