// Synthetic input: script lines as SDL events, pushed when their frame comes.
#include "engine/platform/sdl/synthetic_input.h"

#include <algorithm>
#include <fstream>

#include "engine/platform/sdl/keymap.h"

namespace platform::sdl {

namespace {

// The key at the position a virtual-key code names: the first position the keyboard map
// gives that code (with Num Lock on, so the keypad's digits are its own); unknown for codes
// no key gives.
SDL_Scancode ScancodeOf(int vk) {
    if (vk <= 0) return SDL_SCANCODE_UNKNOWN;
    for (int code = SDL_SCANCODE_A; code < SDL_NUM_SCANCODES; ++code)
        if (VirtualKeyOf(static_cast<SDL_Scancode>(code), true) == static_cast<uint32_t>(vk))
            return static_cast<SDL_Scancode>(code);
    return SDL_SCANCODE_UNKNOWN;
}

// What the key types as text on a US layout without modifiers; 0 for none.
char TextOf(int vk) {
    if (vk >= 'A' && vk <= 'Z') return static_cast<char>(vk - 'A' + 'a');
    if ((vk >= '0' && vk <= '9') || vk == 32) return static_cast<char>(vk);
    return 0;
}

}  // namespace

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
        if (result == ScriptParse::BAD || !AddSteps(event, &parsed)) {
            *error = "bad line: " + line;
            return false;
        }
    }
    std::stable_sort(parsed.begin(), parsed.end(),
                     [](const Step& a, const Step& b) { return a.frame < b.frame; });
    steps = std::move(parsed);
    next = 0;
    return true;
}

// The SDL events of a line; false for what real input cannot carry (a character alone, the
// clock, lost surfaces) and for keys the driver has no position for.
bool SyntheticInput::AddSteps(const ScriptLine& line, std::vector<Step>* out) {
    Step step;
    step.frame = line.frame;
    SDL_Event& e = step.event;
    static constexpr Uint8 BUTTONS[] = {SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT, SDL_BUTTON_MIDDLE};
    switch (line.kind) {
        case ScriptLine::KEY: {
            const SDL_Scancode code = ScancodeOf(static_cast<int>(line.code));
            if (code == SDL_SCANCODE_UNKNOWN) return false;
            e.type = line.down ? SDL_KEYDOWN : SDL_KEYUP;
            e.key.state = line.down ? SDL_PRESSED : SDL_RELEASED;
            e.key.keysym.scancode = code;
            e.key.keysym.sym = SDL_GetKeyFromScancode(code);
            out->push_back(step);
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
            e.type = SDL_MOUSEMOTION;
            e.motion.x = line.x;
            e.motion.y = line.y;
            break;
        case ScriptLine::BUTTON:
            e.type = line.down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            e.button.state = line.down ? SDL_PRESSED : SDL_RELEASED;
            e.button.button = BUTTONS[line.button];
            e.button.clicks = 1;
            break;
        case ScriptLine::CLOSE:
            e.type = SDL_WINDOWEVENT;
            e.window.event = SDL_WINDOWEVENT_CLOSE;
            break;
        default:
            return false;
    }
    out->push_back(step);
    return true;
}

void SyntheticInput::PushDue(int frames, Uint32 windowId) {
    while (next < steps.size() && steps[next].frame <= frames) {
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
        event.common.timestamp = SDL_GetTicks();
        SDL_PushEvent(&event);
    }
}

}  // namespace platform::sdl
