// The actions, their default keys, and reading and changing the player's choices.
#include "game/input/key_bindings.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "engine/debuglog.h"
#include "engine/keys.h"
#include "engine/settings.h"

using namespace keys;

// Indexed by action: each name, prefixed by "key_", is the action's entry in the settings'
// controls, and each label is what notes and messages show. Entry i goes with DEFAULT_KEYS[i], so
// index 0 is "key_move_up" with W by default.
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

// Settings entries are "button_" plus the name, such as "button_fire".
const ActionInfo BUTTON_ACTIONS[BUTTON_ACTION_COUNT] = {
    {"fire", "Fire"},
    {"dodge", "Dodge"},
};

namespace {

// Position i is the default key of KEY_ACTIONS[i]; for example, index 12, "screenshot", gets F12.
// No two defaults share a key, so the defaults alone never start a swap in ClaimCode.
constexpr uint32_t DEFAULT_KEYS[ACTION_COUNT] = {
    KEY_W, KEY_A, KEY_S, KEY_D,   KEY_F, KEY_G,     KEY_H,      KEY_R,   KEY_T,
    KEY_B, KEY_V, KEY_P, KEY_F12, KEY_M, KEY_MINUS, KEY_EQUALS, KEY_F11,
};
constexpr int DEFAULT_BUTTONS[BUTTON_ACTION_COUNT] = {MOUSE_LEFT, MOUSE_RIGHT};

// For example, action 0 gives "key_move_up".
std::string KeySetting(int action) { return std::string("key_") + KEY_ACTIONS[action].name; }
std::string ButtonSetting(int action) { return std::string("button_") + BUTTON_ACTIONS[action].name; }

// Searches the actions one by one for the setting's name; it returns -1 for a name that matches
// none, such as "key_jump".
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

// Zero-initialised first, then each action is copied from the default tables.
KeyBindings DefaultBindings() {
    KeyBindings bindings{};
    for (int action = 0; action < ACTION_COUNT; ++action) bindings.keys[action] = DEFAULT_KEYS[action];
    for (int action = 0; action < BUTTON_ACTION_COUNT; ++action)
        bindings.buttons[action] = DEFAULT_BUTTONS[action];
    return bindings;
}

// Any code other than the three single buttons, including 0 or several buttons ORed together, gets
// "", which BindButton treats as no button.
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

// Matches only the three names ButtonName gives; any other text gives 0, which BindingsFrom
// reports as naming no button.
int ButtonFromName(const std::string& name) {
    for (int button : {MOUSE_LEFT, MOUSE_RIGHT, MOUSE_MIDDLE})
        if (name == ButtonName(button)) return button;
    return 0;
}

namespace {

// Where one action claims a code (a key or a button) among the actions' codes.
struct Claim {
    // When several other actions share the code, this is the last of them in action order.
    int holder = -1;       // the action that had the code, or -1
    const char* refused;   // why the claim failed; null when it was granted
};

// Gives `code` to `action`. An action that had it takes the action's old code in exchange,
// unless it is `fixed` (an earlier line of the file gave it) or the game keeps that code
// for it. `reserved(action, code)` says why an action may not have a code, or null.
template <typename Code, typename Reserved>
Claim ClaimCode(Code* codes, int count, int action, Code code, const bool* fixed, Reserved reserved) {
    Claim claim{-1, reserved(action, code)};
    if (claim.refused != nullptr) return claim;
    for (int other = 0; other < count; ++other)
        if (other != action && codes[other] == code) claim.holder = other;
    if (claim.holder >= 0) {
        // A null `fixed` (as BindKey and BindButton pass) lets every holder be swapped.
        if (fixed != nullptr && fixed[claim.holder]) {
            claim.refused = "an earlier line gives it to another action";
            return claim;
        }
        if ((claim.refused = reserved(claim.holder, codes[action])) != nullptr) return claim;
        // The holder takes the old code before `action` takes the new one, so the two codes trade
        // places and no code is lost or duplicated.
        codes[claim.holder] = codes[action];
    }
    codes[action] = code;
    return claim;
}

// Buttons have no reserved codes, so a button claim can fail only on a fixed holder.
const char* NoButtonReserved(int, int) { return nullptr; }

const char* KeyReserved(int action, uint32_t key) { return ReservedKeyReason(static_cast<KeyAction>(action), key); }

// The control lines in the file's order; those without a line (set in this run) after them, by name.
std::vector<std::pair<std::string, std::string>> InFileOrder(const std::map<std::string, std::string>& controls,
                                                             const std::map<std::string, int>* lines) {
    std::vector<std::pair<std::string, std::string>> ordered(controls.begin(), controls.end());
    // A setting with no recorded line ranks INT32_MAX. With a null `lines`, every setting ranks
    // INT32_MAX, so the map's alphabetical order stands.
    const auto rank = [lines](const std::string& setting) {
        if (lines == nullptr) return INT32_MAX;
        const auto found = lines->find(setting);
        return found == lines->end() ? INT32_MAX : found->second;
    };
    // The sort is stable, so settings with the same rank keep the map's name order. The order
    // matters because the first line to bind a code fixes it, and a later line that claims that
    // code is refused.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [&rank](const auto& a, const auto& b) { return rank(a.first) < rank(b.first); });
    return ordered;
}

}  // namespace

// KEY_NONE and any code without a name are refused for every action. So are Escape and F5. L is
// refused only for pause.
const char* ReservedKeyReason(KeyAction action, uint32_t key) {
    if (key == KEY_NONE || KeyName(key).empty()) return "no key has that code";
    if (key == KEY_ESCAPE) return "Escape is the game's own: it opens the pause menu and goes back";
    if (key == KEY_F5) return "F5 is the game's own: it reloads a mission played from a folder";
    if (action == ACTION_PAUSE && key == KEY_L) return "L leaves the mission in the pause menu";
    return nullptr;
}

// Each line is applied on top of the defaults, in file order. A line that names an unknown action,
// names an unreadable key or button, or is refused leaves the binding as it was and adds one
// problem. `problems` must not be null; `lines` may be.
KeyBindings BindingsFrom(const std::map<std::string, std::string>& controls, std::vector<std::string>* problems,
                         const std::map<std::string, int>* lines) {
    KeyBindings bindings = DefaultBindings();
    bool keyFromFile[ACTION_COUNT] = {};
    bool buttonFromFile[BUTTON_ACTION_COUNT] = {};
    // An action that gave up its default key in a swap, unless a line of its own binds it later.
    std::map<std::string, std::string> moved;
    for (const auto& [setting, value] : InFileOrder(controls, lines)) {
        // rfind with position 0 tests only for the prefix. Entries that start with neither prefix
        // are skipped without a problem.
        const bool isKey = setting.rfind("key_", 0) == 0;
        if (!isKey && setting.rfind("button_", 0) != 0) continue;
        const int action = isKey ? KeyActionOf(setting) : ButtonActionOf(setting);
        if (action < 0) {
            problems->push_back(setting + ": no such action");
            continue;
        }
        // This is the action's code before the line, named for the messages. After a swap it is
        // also the code the holder now has.
        const std::string kept = isKey ? KeyName(bindings.keys[action]) : ButtonName(bindings.buttons[action]);
        const uint32_t key = isKey ? KeyFromName(value) : KEY_NONE;
        const int button = isKey ? 0 : ButtonFromName(value);
        if (isKey ? key == KEY_NONE : button == 0) {
            problems->push_back(setting + " = " + value + " names no " +
                                (isKey ? "key" : "button (left, right or middle)") + "; " + kept + " is kept");
            continue;
        }
        const Claim claim =
            isKey ? ClaimCode(bindings.keys, ACTION_COUNT, action, key, keyFromFile, KeyReserved)
                  : ClaimCode(bindings.buttons, BUTTON_ACTION_COUNT, action, button, buttonFromFile, NoButtonReserved);
        if (claim.refused != nullptr) {
            problems->push_back(setting + " = " + value + ": " + claim.refused + "; " + kept + " is kept");
            continue;
        }
        (isKey ? keyFromFile : buttonFromFile)[action] = true;
        // The action's own later line supersedes a swap note recorded for it earlier. A setting's
        // note is therefore reported only if no later granted line of its own follows the swap.
        moved.erase(setting);
        if (claim.holder >= 0)
            moved[isKey ? KeySetting(claim.holder) : ButtonSetting(claim.holder)] =
                setting + " = " + value + ": " + (isKey ? KEY_ACTIONS : BUTTON_ACTIONS)[claim.holder].label +
                " had it and now has " + kept;
    }
    for (const auto& [setting, note] : moved) problems->push_back(note);
    return bindings;
}

// The bindings are rebuilt, and their problems logged, only on the first call or when the controls
// differ from the last copy read. The returned reference always points at the same static object,
// whose contents change on a rebuild.
const KeyBindings& CurrentBindings() {
    static std::map<std::string, std::string> readControls;
    static KeyBindings bindings = DefaultBindings();
    static bool read = false;
    const std::map<std::string, std::string>& controls = UserSettings().Values().controls;
    if (!read || controls != readControls) {
        std::vector<std::string> problems;
        bindings = BindingsFrom(controls, &problems, &UserSettings().Values().controlLines);
        for (const std::string& problem : problems) debugLog.Write(("Settings: " + problem + ".\n").c_str());
        readControls = controls;
        read = true;
    }
    return bindings;
}

// The key is claimed against the bindings the current settings produce, with no action fixed, so
// whoever holds the key always swaps. Only a reserved key fails, and then `note` gives the reason.
bool BindKey(Settings* settings, KeyAction action, uint32_t key, std::string* note) {
    std::vector<std::string> ignored;
    KeyBindings now = BindingsFrom(settings->controls, &ignored, &settings->controlLines);
    const uint32_t old = now.keys[action];
    const Claim claim = ClaimCode(now.keys, ACTION_COUNT, action, key, nullptr, KeyReserved);
    if (claim.refused != nullptr) {
        *note = KeyName(key).empty() ? std::string("That key cannot be bound: ") + claim.refused
                                     : "You cannot bind " + KeyName(key) + ": " + claim.refused;
        return false;
    }
    *note = std::string(KEY_ACTIONS[action].label) + ": " + KeyName(key);
    // Rebinding the key the action already has writes nothing and still reports success.
    if (old == key) return true;
    settings->controls[KeySetting(action)] = KeyName(key);
    // The holder's entry is written too, so that loading the settings again reproduces the swap,
    // such as "Pause: P (swapped: Screenshot now F12)".
    if (claim.holder >= 0) {
        settings->controls[KeySetting(claim.holder)] = KeyName(old);
        *note += " (swapped: " + std::string(KEY_ACTIONS[claim.holder].label) + " now " + KeyName(old) + ")";
    }
    return true;
}

bool BindButton(Settings* settings, ButtonAction action, int button, std::string* note) {
    // A code that is not one single named button returns false without setting `note`. Any named
    // button is always granted, since nothing is reserved and nothing is fixed.
    if (*ButtonName(button) == '\0') return false;
    std::vector<std::string> ignored;
    KeyBindings now = BindingsFrom(settings->controls, &ignored, &settings->controlLines);
    const int old = now.buttons[action];
    const Claim claim = ClaimCode(now.buttons, BUTTON_ACTION_COUNT, action, button, nullptr, NoButtonReserved);
    *note = std::string(BUTTON_ACTIONS[action].label) + ": " + ButtonName(button) + " button";
    if (old == button) return true;
    settings->controls[ButtonSetting(action)] = ButtonName(button);
    if (claim.holder >= 0) {
        settings->controls[ButtonSetting(claim.holder)] = ButtonName(old);
        *note += " (swapped: " + std::string(BUTTON_ACTIONS[claim.holder].label) + " now " + ButtonName(old) + ")";
    }
    return true;
}

// Overwrites every known action's entry with the name of its default. Entries for names no action
// has stay in the controls.
void ResetBindings(Settings* settings) {
    const KeyBindings defaults = DefaultBindings();
    for (int action = 0; action < ACTION_COUNT; ++action)
        settings->controls[KeySetting(action)] = KeyName(defaults.keys[action]);
    for (int action = 0; action < BUTTON_ACTION_COUNT; ++action)
        settings->controls[ButtonSetting(action)] = ButtonName(defaults.buttons[action]);
}

// Reads through CurrentBindings, so it follows the settings as they are now.
std::string BoundKeyName(KeyAction action) { return KeyName(CurrentBindings().keys[action]); }
