// Synthetic input: script lines as SDL events, pushed when their frame comes.
#include "engine/platform/sdl/synthetic_input.h"

#include <algorithm>
#include <fstream>

#include "engine/platform/sdl/gamepad.h"
#include "engine/platform/sdl/keymap.h"

namespace platform::sdl {

namespace {

// The key at the position a virtual-key code names: the first position the keyboard map
// gives that code (with Num Lock on, so the keypad's digits are its own); unknown for codes
// no key gives.
SDL_Scancode ScancodeOf(int vk) {
    // Codes of zero and below name no key, so they fail here before the scan.
    if (vk <= 0) return SDL_SCANCODE_UNKNOWN;
    // The scan starts at SDL_SCANCODE_A and stops at the first match, so a code that two keys give
    // maps to the lower scancode; it runs once per key line, only while loading.
    for (int code = SDL_SCANCODE_A; code < SDL_NUM_SCANCODES; ++code)
        if (VirtualKeyOf(static_cast<SDL_Scancode>(code), true) == static_cast<uint32_t>(vk))
            return static_cast<SDL_Scancode>(code);
    return SDL_SCANCODE_UNKNOWN;
}

// What the key types as text on a US layout without modifiers; 0 for none.
char TextOf(int vk) {
    // Letters type lower case, as an unshifted US layout would.
    if (vk >= 'A' && vk <= 'Z') return static_cast<char>(vk - 'A' + 'a');
    // Digits and the space bar (32) type their own character.
    if ((vk >= '0' && vk <= '9') || vk == 32) return static_cast<char>(vk);
    return 0;
}

}  // namespace

// The parsed steps build up in a local list and replace `steps` only at the end, so a failed load
// leaves the earlier script and its position as they were.
bool SyntheticInput::Load(const std::string& path, std::string* error) {
    std::ifstream in(path);
    if (!in) {
        *error = "cannot read " + path;
        return false;
    }
    std::vector<Step> parsed;
    for (std::string line; std::getline(in, line);) {
        ScriptLine event;
        const ScriptParse result = ParseScriptLine(line, &event);
        if (result == ScriptParse::COMMENT) continue;
        // One bad line aborts the whole load, and the error carries that line's text.
        if (result == ScriptParse::BAD || !AddSteps(event, &parsed)) {
            *error = "bad line: " + line;
            return false;
        }
    }
    // The sort is stable, so lines of the same frame keep their script order: a press before its
    // release, a key before its typed character.
    std::stable_sort(parsed.begin(), parsed.end(),
                     [](const Step& a, const Step& b) { return a.frame < b.frame; });
    steps = std::move(parsed);
    // Playback restarts from the first step of the new script.
    next = 0;
    return true;
}

// The SDL events of a line; false for what real input cannot carry (a character alone, the
// clock, lost surfaces) and for keys the driver has no position for.
bool SyntheticInput::AddSteps(const ScriptLine& line, std::vector<Step>* out) {
    // A new step's event is zero-initialised, so every field a case leaves unset is zero.
    Step step;
    step.frame = line.frame;
    SDL_Event& e = step.event;
    // Indexed by the script's button number in the order left, right, middle.
    static constexpr Uint8 BUTTONS[] = {SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT, SDL_BUTTON_MIDDLE};
    switch (line.kind) {
        case ScriptLine::KEY: {
            const SDL_Scancode code = ScancodeOf(static_cast<int>(line.code));
            if (code == SDL_SCANCODE_UNKNOWN) return false;
            e.type = line.down ? SDL_KEYDOWN : SDL_KEYUP;
            e.key.state = line.down ? SDL_PRESSED : SDL_RELEASED;
            e.key.keysym.scancode = code;
            // The key symbol comes from the keyboard layout currently active, as SDL gives it for
            // that position.
            e.key.keysym.sym = SDL_GetKeyFromScancode(code);
            out->push_back(step);
            // A character event follows only a press marked as typing and only for a key TextOf
            // gives a character for; it shares the key's frame and comes after it.
            if (line.down && line.typed && TextOf(static_cast<int>(line.code)) != 0) {
                Step text;
                text.frame = line.frame;
                text.event.type = SDL_TEXTINPUT;
                text.event.text.text[0] = TextOf(static_cast<int>(line.code));
                out->push_back(text);
            }
            return true;
        }
        case ScriptLine::MOUSE:
            // Only the absolute position is set; the relative motion stays zero.
            e.type = SDL_MOUSEMOTION;
            e.motion.x = line.x;
            e.motion.y = line.y;
            break;
        case ScriptLine::BUTTON:
            e.type = line.down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            e.button.state = line.down ? SDL_PRESSED : SDL_RELEASED;
            e.button.button = BUTTONS[line.button];
            // Every press counts as a single click.
            e.button.clicks = 1;
            break;
        case ScriptLine::CLOSE:
            e.type = SDL_WINDOWEVENT;
            e.window.event = SDL_WINDOWEVENT_CLOSE;
            break;
        case ScriptLine::PAD_CONNECT:
        case ScriptLine::PAD_DISCONNECT:
        case ScriptLine::PAD_BUTTON:
        case ScriptLine::PAD_AXIS:
            // Pad lines are stored as they are and worked on the virtual pad when their frame
            // comes, instead of being pushed as events.
            step.pad = true;
            step.line = line;
            break;
        default:
            // Any other kind of line has no real input to stand for and fails the load.
            return false;
    }
    out->push_back(step);
    return true;
}

void SyntheticInput::PushDue(int frames, Uint32 windowId) {
    // Every step whose frame has been reached goes out, so steps due during frames that saw no
    // call are pushed late, together.
    while (next < steps.size() && steps[next].frame <= frames) {
        if (steps[next].pad) {
            WorkPad(steps[next++].line);
            continue;
        }
        // A copy, so the window and timestamp are stamped per push and the stored step stays as
        // loaded.
        SDL_Event event = steps[next++].event;
        switch (event.type) {
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                event.key.windowID = windowId;
                break;
            case SDL_TEXTINPUT:
                event.text.windowID = windowId;
                break;
            case SDL_MOUSEMOTION:
                event.motion.windowID = windowId;
                // Button events carry the last motion's point; before any motion that point is 0,
                // 0.
                mouseX = event.motion.x;
                mouseY = event.motion.y;
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                event.button.windowID = windowId;
                event.button.x = mouseX;
                event.button.y = mouseY;
                break;
            case SDL_WINDOWEVENT:
                event.window.windowID = windowId;
                break;
            default:
                break;
        }
        // Stamped with the current time, as events SDL makes itself are.
        event.common.timestamp = SDL_GetTicks();
        SDL_PushEvent(&event);
    }
}

// The virtual pad has SDL's controller layout: its buttons and axes are numbered as SDL
// numbers the controller's, and its triggers travel the joystick's whole range, which the
// controller layer halves into 0 … 32767.
void SyntheticInput::WorkPad(const ScriptLine& line) {
    switch (line.kind) {
        case ScriptLine::PAD_CONNECT: {
            // A connect while the pad is already attached changes nothing.
            if (pad != nullptr) return;
            SDL_VirtualJoystickDesc desc{};
            desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
            desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
            desc.naxes = SDL_CONTROLLER_AXIS_MAX;
            desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
            desc.name = "Zorva synthetic pad";
            padDevice = SDL_JoystickAttachVirtualEx(&desc);
            // A negative device index means the attach failed; the pad then stays null and later
            // pad lines do nothing.
            pad = padDevice >= 0 ? SDL_JoystickOpen(padDevice) : nullptr;
            if (pad == nullptr) return;
            // The triggers start at the joystick minimum, which the controller layer reads as
            // released (0).
            SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_JOYSTICK_AXIS_MIN);
            SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, SDL_JOYSTICK_AXIS_MIN);
            return;
        }
        case ScriptLine::PAD_DISCONNECT:
            if (pad == nullptr) return;
            SDL_JoystickClose(pad);
            SDL_JoystickDetachVirtual(padDevice);
            pad = nullptr;
            padDevice = -1;
            return;
        case ScriptLine::PAD_BUTTON:
            if (pad != nullptr)
                SDL_JoystickSetVirtualButton(pad, SDL_PAD_BUTTONS[line.code],
                                             line.down ? SDL_PRESSED : SDL_RELEASED);
            return;
        case ScriptLine::PAD_AXIS: {
            if (pad == nullptr) return;
            const bool trigger = line.code == PAD_LEFTTRIGGER || line.code == PAD_RIGHTTRIGGER;
            // Script trigger values 0…32767 are stretched over the joystick range: 0 gives -32767,
            // 16384 gives 1, 32767 gives 32767, and negative values count as 0; stick values pass
            // unchanged.
            const int value = trigger ? std::max(0, line.x) * 2 - 32767 : line.x;
            SDL_JoystickSetVirtualAxis(pad, SDL_PAD_AXES[line.code],
                                       static_cast<Sint16>(std::clamp(value, -32768, 32767)));
            return;
        }
        default:
            return;
    }
}

}  // namespace platform::sdl
