// The pad's mapping onto the game's keys, buttons and crosshair.
#include "game/input/pad_input.h"

#include <algorithm>
#include <cmath>

#include "engine/gamepad.h"
#include "engine/keys.h"
#include "engine/pixelformat.h"
#include "engine/settings.h"
#include "engine/winDX.h"
#include "game/screen_layout.h"

namespace {

using platform::PAD_A;
using platform::PAD_B;

constexpr const char* ACTION_NAMES[PAD_ACTION_COUNT] = {"fire",    "dodge",     "follow",    "go_to",
                                                        "hold",    "next_unit", "next_team", "sight",
                                                        "shadows", "pause",     "screenshot"};
constexpr PadControl DEFAULT_BINDINGS[PAD_ACTION_COUNT] = {{true, platform::PAD_RIGHTTRIGGER},
                                                           {true, platform::PAD_LEFTTRIGGER},
                                                           {false, platform::PAD_A},
                                                           {false, platform::PAD_B},
                                                           {false, platform::PAD_X},
                                                           {false, platform::PAD_LEFTSHOULDER},
                                                           {false, platform::PAD_RIGHTSHOULDER},
                                                           {false, platform::PAD_DPUP},
                                                           {false, platform::PAD_DPDOWN},
                                                           {false, platform::PAD_START},
                                                           {false, platform::PAD_BACK}};

using keys::KEY_DOWN;
using keys::KEY_ENTER;
using keys::KEY_ESCAPE;
using keys::KEY_F12;
using keys::KEY_LEFT;
using keys::KEY_RIGHT;
using keys::KEY_SPACE;
using keys::KEY_UP;
constexpr float FULL_TRAVEL = 32767.0f;
constexpr uint16_t RUMBLE_STRENGTH = 0xA000;
constexpr uint32_t RUMBLE_MS = 150;

// What the mapping remembers between frames.
struct PadMemory {
    PadActions actions;
    bool wasHeld[platform::PAD_BUTTON_COUNT] = {};
    // Buttons held when play and the menus changed places: they count once released, so the
    // A that entered a level does not also order the squad to follow.
    bool ignored[platform::PAD_BUTTON_COUNT] = {};
    bool wasInLevel = false;
    uint32_t disconnectsSeen = 0;
    bool aimByPad = false;   // the crosshair is the right stick's until the mouse moves
    int aimX = 0, aimY = 0;  // where the pad last put the crosshair (screen pixels)
    int lastRightX = 0, lastRightY = 0;
    const void* lastUnit = nullptr;  // the unit in control last frame, only compared
    int lastHealth = 0;
};
PadMemory memory;

bool ButtonHeld(int button) { return gamePad.buttons[button] && !memory.ignored[button]; }

bool ButtonPressed(int button) { return ButtonHeld(button) && !memory.wasHeld[button]; }

bool ControlHeld(const PadControl& control, int deadzone) {
    if (control.trigger) return gamePad.axes[control.index] > deadzone * FULL_TRAVEL / 100.0f;
    return ButtonHeld(control.index);
}

// Escape as the keyboard gives it: the key down for this frame and its character.
void PressEscape() {
    PadHoldKey(KEY_ESCAPE, true);
    Zorva.OnChar(KEY_ESCAPE);
}

// The crosshair's screen point as the right stick puts it, when the stick is the aim's.
void Aim(const PadSettings& settings, const PadUnit& unit) {
    const int rx = gamePad.axes[platform::PAD_RIGHTX], ry = gamePad.axes[platform::PAD_RIGHTY];
    // The mouse moved since the pad placed the crosshair: the aim is the mouse's.
    if (memory.aimByPad && (Zorva.GetMouseX() != memory.aimX || Zorva.GetMouseY() != memory.aimY))
        memory.aimByPad = false;
    const bool stickMoved = rx != memory.lastRightX || ry != memory.lastRightY;
    memory.lastRightX = rx;
    memory.lastRightY = ry;
    float dx = 0.0f, dy = 0.0f;
    if (!StickAim(rx, ry, settings.deadzone, &dx, &dy) || (!memory.aimByPad && !stickMoved)) return;
    if (!unit.onScreen) return;
    memory.aimX = std::clamp(static_cast<int>(std::lround(unit.screenX + dx)), 0, SCREEN_WIDTH - 1);
    memory.aimY = std::clamp(static_cast<int>(std::lround(unit.screenY + dy)), 0, SCREEN_HEIGHT - 1);
    memory.aimByPad = true;
    Zorva.OnMouseMove(platform::PackPoint(memory.aimX, memory.aimY));
}

// A short rumble when the unit in control lost health since the last frame.
void RumbleOnHit(const PadSettings& settings, const PadUnit& unit) {
    const bool sameUnit = unit.who != nullptr && unit.who == memory.lastUnit;
    if (settings.rumble && sameUnit && unit.health < memory.lastHealth)
        RumbleGamePad(RUMBLE_STRENGTH, RUMBLE_MS);
    memory.lastUnit = unit.who;
    memory.lastHealth = unit.who != nullptr ? unit.health : 0;
}

void LevelFrame(const PadSettings& settings, const PadUnit& unit) {
    PadActions& a = memory.actions;
    const StickKeys stick = StickDirection(gamePad.axes[platform::PAD_LEFTX],
                                           gamePad.axes[platform::PAD_LEFTY], settings.deadzone);
    a.up = stick.up, a.down = stick.down, a.left = stick.left, a.right = stick.right;
    auto held = [&](PadAction action) { return ControlHeld(settings.bindings[action], settings.deadzone); };
    a.fire = held(PAD_FIRE);
    a.dodge = held(PAD_DODGE);
    a.follow = held(PAD_FOLLOW);
    a.goTo = held(PAD_GOTO);
    a.hold = held(PAD_HOLD);
    a.nextUnit = held(PAD_NEXT_UNIT);
    a.nextTeam = held(PAD_NEXT_TEAM);
    a.sight = held(PAD_SIGHT);
    a.shadows = held(PAD_SHADOWS);
    const PadControl& pause = settings.bindings[PAD_PAUSE];
    if (!pause.trigger && ButtonPressed(pause.index)) PressEscape();
    if (held(PAD_SCREENSHOT)) PadHoldKey(KEY_F12, true);
    Aim(settings, unit);
    RumbleOnHit(settings, unit);
}

// The menus: the D-pad and left stick as the arrow keys, A and Start as Space and Enter, B as
// Escape, on every screen alike (the level select moves its selection on the arrows).
void MenuFrame(const PadSettings& settings) {
    memory.actions = PadActions{};
    const StickKeys stick = StickDirection(gamePad.axes[platform::PAD_LEFTX],
                                           gamePad.axes[platform::PAD_LEFTY], settings.deadzone);
    PadHoldKey(KEY_UP, ButtonHeld(platform::PAD_DPUP) || stick.up);
    PadHoldKey(KEY_DOWN, ButtonHeld(platform::PAD_DPDOWN) || stick.down);
    PadHoldKey(KEY_LEFT, ButtonHeld(platform::PAD_DPLEFT) || stick.left);
    PadHoldKey(KEY_RIGHT, ButtonHeld(platform::PAD_DPRIGHT) || stick.right);
    const bool go = ButtonHeld(PAD_A) || ButtonHeld(platform::PAD_START);
    PadHoldKey(KEY_SPACE, go);
    PadHoldKey(KEY_ENTER, go);
    if (ButtonPressed(PAD_B)) PressEscape();
    if (ControlHeld(settings.bindings[PAD_SCREENSHOT], settings.deadzone)) PadHoldKey(KEY_F12, true);
}

}  // namespace

PadSettings ReadPadSettings(const std::map<std::string, std::string>& controls) {
    PadSettings settings;
    std::copy(std::begin(DEFAULT_BINDINGS), std::end(DEFAULT_BINDINGS), settings.bindings);
    for (int action = 0; action < PAD_ACTION_COUNT; ++action) {
        const auto found = controls.find(std::string("pad_") + ACTION_NAMES[action]);
        if (found == controls.end()) continue;
        const std::string& name = found->second;
        if (const int button = platform::PadButtonNamed(name); button >= 0)
            settings.bindings[action] = PadControl{false, button};
        else if (name == "lefttrigger" || name == "righttrigger")
            settings.bindings[action] = PadControl{true, platform::PadAxisNamed(name)};
    }
    if (const auto found = controls.find("pad_deadzone"); found != controls.end()) {
        const std::string& text = found->second;
        if (!text.empty() && text.size() <= 3 &&
            std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
            std::stoi(text) < 100)
            settings.deadzone = std::stoi(text);
    }
    if (const auto found = controls.find("rumble"); found != controls.end()) {
        if (found->second == "true") settings.rumble = true;
        if (found->second == "false") settings.rumble = false;
    }
    return settings;
}

StickKeys StickDirection(int x, int y, int deadzonePercent) {
    StickKeys keys;
    const float fx = static_cast<float>(x), fy = static_cast<float>(y);
    const float reach = deadzonePercent * FULL_TRAVEL / 100.0f;
    if (fx * fx + fy * fy <= reach * reach) return keys;
    // The angle counted anticlockwise from right with up positive, in eighths of a turn:
    // sector 0 is right, 2 up, 4 left, 6 down, the odd ones the diagonals between.
    const double eighths = std::atan2(-fy, fx) / (M_PI / 4.0);
    const int sector = (static_cast<int>(std::lround(eighths)) + 8) % 8;
    keys.right = sector == 0 || sector == 1 || sector == 7;
    keys.up = sector >= 1 && sector <= 3;
    keys.left = sector >= 3 && sector <= 5;
    keys.down = sector >= 5 && sector <= 7;
    return keys;
}

bool StickAim(int x, int y, int deadzonePercent, float* dx, float* dy) {
    const float fx = static_cast<float>(x), fy = static_cast<float>(y);
    const float length = std::sqrt(fx * fx + fy * fy);
    if (length <= deadzonePercent * FULL_TRAVEL / 100.0f || length == 0.0f) return false;
    const float distance = AIM_REACH * std::min(1.0f, length / FULL_TRAVEL);
    *dx = fx / length * distance;
    *dy = fy / length * distance;
    return true;
}

void UpdatePad(bool inLevel, const PadUnit& unit) {
    PadReleaseKeys();
    const PadSettings settings = ReadPadSettings(UserSettings().Values().controls);
    if (inLevel != memory.wasInLevel)
        for (int b = 0; b < platform::PAD_BUTTON_COUNT; ++b) memory.ignored[b] = gamePad.buttons[b];
    for (int b = 0; b < platform::PAD_BUTTON_COUNT; ++b)
        memory.ignored[b] = memory.ignored[b] && gamePad.buttons[b];
    memory.wasInLevel = inLevel;
    // A pad pulled out in a level: the game pauses, as Escape does.
    const bool disconnected = gamePad.disconnects != memory.disconnectsSeen;
    memory.disconnectsSeen = gamePad.disconnects;
    if (disconnected && inLevel) PressEscape();

    if (!gamePad.connected) {
        memory.actions = PadActions{};
        memory.aimByPad = false;
    } else if (inLevel) {
        LevelFrame(settings, unit);
    } else {
        MenuFrame(settings);
    }
    std::copy(std::begin(gamePad.buttons), std::end(gamePad.buttons), memory.wasHeld);
}

const PadActions& PadActionsHeld() { return memory.actions; }
