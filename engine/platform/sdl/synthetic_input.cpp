// Synthetic input: script lines as SDL events, pushed when their frame comes.
#include "engine/platform/sdl/synthetic_input.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace platform::sdl {

namespace {

// The key at the position a virtual-key code names; unknown for keys scripts do not use.
SDL_Scancode ScancodeOf(int vk) {
    if (vk >= 'A' && vk <= 'Z') return static_cast<SDL_Scancode>(SDL_SCANCODE_A + (vk - 'A'));
    if (vk >= '1' && vk <= '9') return static_cast<SDL_Scancode>(SDL_SCANCODE_1 + (vk - '1'));
    switch (vk) {
        case '0':
            return SDL_SCANCODE_0;
        case 27:
            return SDL_SCANCODE_ESCAPE;
        case 32:
            return SDL_SCANCODE_SPACE;
        case 13:
            return SDL_SCANCODE_RETURN;
        case 8:
            return SDL_SCANCODE_BACKSPACE;
        default:
            return SDL_SCANCODE_UNKNOWN;
    }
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
        const size_t start = line.find_first_not_of(" \t\r");
        if (start == std::string::npos || line[start] == '#') continue;
        if (!Parse(line, &parsed)) {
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

bool SyntheticInput::Parse(const std::string& line, std::vector<Step>* out) {
    std::istringstream words(line);
    int frame = -1;
    std::string kind;
    if (!(words >> frame >> kind) || frame < 0) return false;
    Step step;
    step.frame = frame;
    SDL_Event& e = step.event;
    if (kind == "key") {
        std::string direction;
        int vk = 0;
        if (!(words >> direction >> vk)) return false;
        const SDL_Scancode code = ScancodeOf(vk);
        if (code == SDL_SCANCODE_UNKNOWN || (direction != "down" && direction != "up")) return false;
        const bool down = direction == "down";
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = code;
        e.key.keysym.sym = SDL_GetKeyFromScancode(code);
        out->push_back(step);
        if (down && TextOf(vk) != 0) {
            Step text;
            text.frame = frame;
            text.event.type = SDL_TEXTINPUT;
            text.event.text.text[0] = TextOf(vk);
            out->push_back(text);
        }
        return true;
    }
    if (kind == "mouse") {
        if (!(words >> e.motion.x >> e.motion.y)) return false;
        e.type = SDL_MOUSEMOTION;
        out->push_back(step);
        return true;
    }
    if (kind == "button") {
        std::string which, direction;
        if (!(words >> which >> direction) || (direction != "down" && direction != "up")) return false;
        e.type = direction == "down" ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.state = direction == "down" ? SDL_PRESSED : SDL_RELEASED;
        if (which == "left")
            e.button.button = SDL_BUTTON_LEFT;
        else if (which == "right")
            e.button.button = SDL_BUTTON_RIGHT;
        else if (which == "middle")
            e.button.button = SDL_BUTTON_MIDDLE;
        else
            return false;
        e.button.clicks = 1;
        out->push_back(step);
        return true;
    }
    if (kind == "close") {
        e.type = SDL_WINDOWEVENT;
        e.window.event = SDL_WINDOWEVENT_CLOSE;
        out->push_back(step);
        return true;
    }
    return false;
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
