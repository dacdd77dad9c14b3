// Synthetic input for driving the real game in tests: a script in zorva-headless's syntax
// (key down|up VK, mouse X Y, button left|right|middle down|up, close, pad ...) whose lines
// become SDL events pushed onto SDL's own queue once their frame has been presented, so they
// take the whole path real input takes (event queue, key translation, tap hold). Pad lines
// work a virtual game controller of SDL's (attached on connect, detached on disconnect),
// whose events come through SDL's controller layer as a real pad's do. Set by
// ZORVA_DRIVE=FILE; the events reach the game at their frame or a little later, as real
// input would, which a recording then captures exactly.
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

#include "engine/platform/input_script.h"

namespace platform::sdl {

class SyntheticInput {
public:
    // Reads the script; false (and the bad line) on a line it cannot turn into events.
    bool Load(const std::string& path, std::string* error);
    // Pushes every event due after `frames` presented frames, for the window `windowId`.
    void PushDue(int frames, Uint32 windowId);

private:
    struct Step {
        int frame = 0;
        SDL_Event event{};
        bool pad = false;  // a pad line, worked on the virtual pad instead of pushed
        ScriptLine line;   // the pad line
    };
    bool AddSteps(const ScriptLine& line, std::vector<Step>* out);
    void WorkPad(const ScriptLine& line);

    std::vector<Step> steps;  // in frame order
    size_t next = 0;
    int mouseX = 0, mouseY = 0;  // where the mouse was last put, for button events
    int padDevice = -1;              // the virtual pad's device index while attached
    SDL_Joystick* pad = nullptr;     // opened to set its values; SDL_Quit closes it
};

}  // namespace platform::sdl
