// Input scripts: one line per event, "FRAME WHAT ...", played by the headless backend, written
// by the SDL game's recorder and pushed into the SDL game by tests. This is their one reader;
// each backend turns a parsed line into what it delivers (window messages, SDL events).
//
//   FRAME key down VK [nochar] | key up VK | char CODE | mouse X Y
//   FRAME button left|right|middle down|up | close
//   FRAME clock hold POLLS | clock jump MS | lose surfaces
//   FRAME pad connect | pad disconnect | pad button NAME down|up | pad axis NAME VALUE
//     (NAME as pad.h names them; VALUE -32768 … 32767)
//
// Blank lines and lines starting with # are comments.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

struct ScriptLine {
    enum Kind {
        KEY,
        CHAR,
        MOUSE,
        BUTTON,
        CLOSE,
        CLOCK_HOLD,
        CLOCK_JUMP,
        LOSE_SURFACES,
        PAD_CONNECT,
        PAD_DISCONNECT,
        PAD_BUTTON,
        PAD_AXIS
    };
    enum Button { LEFT, RIGHT, MIDDLE };

    int frame = 0;  // delivered after this many presented frames
    Kind kind = CLOSE;
    bool down = false;     // KEY, BUTTON, PAD_BUTTON
    bool typed = true;     // KEY down: the key's character follows; false with "nochar"
    uint32_t code = 0;     // KEY: virtual key; CHAR: character (both 0 … 255); PAD_*: PadButton, PadAxis
    int x = 0, y = 0;      // MOUSE; PAD_AXIS: the value in x
    Button button = LEFT;  // BUTTON
    uint32_t amount = 0;   // CLOCK_HOLD: idle polls; CLOCK_JUMP: milliseconds
};

enum class ScriptParse { EVENT, COMMENT, BAD };

// Reads one line; `out` is filled for EVENT only.
ScriptParse ParseScriptLine(const std::string& line, ScriptLine* out);

}  // namespace platform
