// Synthetic input for driving the real game in tests: a script in zorva-headless's syntax
// (key down|up VK, mouse X Y, button left|right|middle down|up, close) whose lines become
// SDL events pushed onto SDL's own queue once their frame has been presented, so they take
// the whole path real input takes (event queue, key translation, tap hold). Set by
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
    };
    bool AddSteps(const ScriptLine& line, std::vector<Step>* out);

    std::vector<Step> steps;  // in frame order
    size_t next = 0;
    int mouseX = 0, mouseY = 0;  // where the mouse was last put, for button events
};

}  // namespace platform::sdl
