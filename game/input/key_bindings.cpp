// The actions, their default keys, and reading and changing the player's choices.
#include "game/input/key_bindings.h"

#include "engine/debuglog.h"
#include "engine/keys.h"
#include "engine/settings.h"

using namespace keys;

const ActionInfo KEY_ACTIONS[ACTION_COUNT] = {
    {"move_up", "Move up"},           {"move_left", "Move left"},
    {"move_down", "Move down"},       {"move_right", "Move right"},
    {"follow", "Squad: follow"},      {"go_to", "Squad: go to the crosshair"},
    {"hold", "Squad: hold"},          {"next_unit", "Next unit of the team"},
    {"next_team", "Next team"},       {"sight", "Sight lines"},
    {"shadows", "Shadows on or off"}, {"pause", "Pause"},
    {"screenshot", "Screenshot"},     {"mute", "Mute"},
    {"volume_down", "Volume down"},   {"volume_up", "Volume up"},
    {"fullscreen", "Whole screen"},
};

const ActionInfo BUTTON_ACTIONS[BUTTON_ACTION_COUNT] = {
    {"fire", "Fire"},
    {"dodge", "Dodge"},
};

namespace {

constexpr uint32_t DEFAULT_KEYS[ACTION_COUNT] = {
    KEY_W, KEY_A, KEY_S, KEY_D,   KEY_F, KEY_G,     KEY_H,      KEY_R,   KEY_T,
    KEY_B, KEY_V, KEY_P, KEY_F12, KEY_M, KEY_MINUS, KEY_EQUALS, KEY_F11,
};
constexpr int DEFAULT_BUTTONS[BUTTON_ACTION_COUNT] = {MOUSE_LEFT, MOUSE_RIGHT};

std::string KeySetting(int action) { return std::string("key_") + KEY_ACTIONS[action].name; }
std::string ButtonSetting(int action) { return std::string("button_") + BUTTON_ACTIONS[action].name; }

int KeyActionOf(const std::string& setting) {
    for (int action = 0; action < ACTION_COUNT; ++action)
        if (setting == KeySetting(action)) return action;
    return -1;
}

int ButtonActionOf(const std::string& setting) {
    for (int action = 0; action < BUTTON_ACTION_COUNT; ++action)
        if (setting == ButtonSetting(action)) return action;
    return -1;
}

}  // namespace

KeyBindings DefaultBindings() {
    KeyBindings bindings{};
    for (int action = 0; action < ACTION_COUNT; ++action) bindings.keys[action] = DEFAULT_KEYS[action];
    for (int action = 0; action < BUTTON_ACTION_COUNT; ++action)
        bindings.buttons[action] = DEFAULT_BUTTONS[action];
    return bindings;
}

const char* ButtonName(int button) {
    switch (button) {
        case MOUSE_LEFT:
            return "left";
        case MOUSE_RIGHT:
            return "right";
        case MOUSE_MIDDLE:
            return "middle";
        default:
            return "";
    }
}

int ButtonFromName(const std::string& name) {
    for (int button : {MOUSE_LEFT, MOUSE_RIGHT, MOUSE_MIDDLE})
        if (name == ButtonName(button)) return button;
    return 0;
}

KeyBindings BindingsFrom(const std::map<std::string, std::string>& controls,
                         std::vector<std::string>* problems) {
    KeyBindings bindings = DefaultBindings();
    for (const auto& [setting, value] : controls) {
        if (setting.rfind("key_", 0) == 0) {
            const int action = KeyActionOf(setting);
            const uint32_t key = KeyFromName(value);
            if (action < 0)
                problems->push_back(setting + ": no such action");
            else if (key == KEY_NONE)
                problems->push_back(setting + " = " + value + " names no key; " +
                                    KeyName(bindings.keys[action]) + " is kept");
            else if (key == KEY_ESCAPE)
                problems->push_back(setting + " = " + value + ": Escape is fixed; " +
                                    KeyName(bindings.keys[action]) + " is kept");
            else
                bindings.keys[action] = key;
        } else if (setting.rfind("button_", 0) == 0) {
            const int action = ButtonActionOf(setting);
            const int button = ButtonFromName(value);
            if (action < 0)
                problems->push_back(setting + ": no such action");
            else if (button == 0)
                problems->push_back(setting + " = " + value + " names no button (left, right or middle); " +
                                    ButtonName(bindings.buttons[action]) + " is kept");
            else
                bindings.buttons[action] = button;
        }
    }
    return bindings;
}

const KeyBindings& CurrentBindings() {
    static std::map<std::string, std::string> readControls;
    static KeyBindings bindings = DefaultBindings();
    static bool read = false;
    const std::map<std::string, std::string>& controls = UserSettings().Values().controls;
    if (!read || controls != readControls) {
        std::vector<std::string> problems;
        bindings = BindingsFrom(controls, &problems);
        for (const std::string& problem : problems) debugLog.Write(("Settings: " + problem + ".\n").c_str());
        readControls = controls;
        read = true;
    }
    return bindings;
}

bool BindKey(Settings* settings, KeyAction action, uint32_t key, std::string* note) {
    if (key == KEY_ESCAPE || KeyName(key).empty()) return false;
    std::vector<std::string> ignored;
    const KeyBindings now = BindingsFrom(settings->controls, &ignored);
    const uint32_t old = now.keys[action];
    *note = std::string(KEY_ACTIONS[action].label) + ": " + KeyName(key);
    if (old == key) return true;
    for (int other = 0; other < ACTION_COUNT; ++other) {
        if (other == action || now.keys[other] != key) continue;
        settings->controls[KeySetting(other)] = KeyName(old);
        *note += " (swapped: " + std::string(KEY_ACTIONS[other].label) + " now " + KeyName(old) + ")";
    }
    settings->controls[KeySetting(action)] = KeyName(key);
    return true;
}

bool BindButton(Settings* settings, ButtonAction action, int button, std::string* note) {
    if (*ButtonName(button) == '\0') return false;
    std::vector<std::string> ignored;
    const KeyBindings now = BindingsFrom(settings->controls, &ignored);
    const int old = now.buttons[action];
    *note = std::string(BUTTON_ACTIONS[action].label) + ": " + ButtonName(button) + " button";
    if (old == button) return true;
    for (int other = 0; other < BUTTON_ACTION_COUNT; ++other) {
        if (other == action || now.buttons[other] != button) continue;
        settings->controls[ButtonSetting(other)] = ButtonName(old);
        *note += " (swapped: " + std::string(BUTTON_ACTIONS[other].label) + " now " + ButtonName(old) + ")";
    }
    settings->controls[ButtonSetting(action)] = ButtonName(button);
    return true;
}

void ResetBindings(Settings* settings) {
    const KeyBindings defaults = DefaultBindings();
    for (int action = 0; action < ACTION_COUNT; ++action)
        settings->controls[KeySetting(action)] = KeyName(defaults.keys[action]);
    for (int action = 0; action < BUTTON_ACTION_COUNT; ++action)
        settings->controls[ButtonSetting(action)] = ButtonName(defaults.buttons[action]);
}

std::string BoundKeyName(KeyAction action) { return KeyName(CurrentBindings().keys[action]); }
