// Input scripts: one line per event, "FRAME WHAT ...", played by the headless backend, written
// by the SDL game's recorder and pushed into the SDL game by tests. This is their one reader;
// each backend turns a parsed line into what it delivers (window messages, SDL events).
//
//   FRAME key down VK [nochar] | key up VK | char CODE | mouse X Y
//   FRAME button left|right|middle down|up | close
//   FRAME clock hold POLLS | clock jump MS | lose surfaces
//
// Blank lines and lines starting with # are comments.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

struct ScriptLine {
    enum Kind { KEY, CHAR, MOUSE, BUTTON, CLOSE, CLOCK_HOLD, CLOCK_JUMP, LOSE_SURFACES };
    enum Button { LEFT, RIGHT, MIDDLE };

    int frame = 0;         // delivered after this many presented frames
    Kind kind = CLOSE;
    bool down = false;     // KEY, BUTTON
    bool typed = true;     // KEY down: the key's character follows; false with "nochar"
    uint32_t code = 0;     // KEY: virtual key; CHAR: character (both 0 … 255)
    int x = 0, y = 0;      // MOUSE
    Button button = LEFT;  // BUTTON
    uint32_t amount = 0;   // CLOCK_HOLD: idle polls; CLOCK_JUMP: milliseconds
};

enum class ScriptParse { EVENT, COMMENT, BAD };

// Reads one line; `out` is filled for EVENT only.
ScriptParse ParseScriptLine(const std::string& line, ScriptLine* out);

}  // namespace platform
