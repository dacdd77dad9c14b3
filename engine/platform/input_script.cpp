// The input script reader.
#include "engine/platform/input_script.h"

#include <sstream>

#include "engine/platform/pad.h"

namespace platform {

namespace {

// Accepts exactly "down" or "up"; for any other word it returns false and leaves `*down` as it
// was.
bool ParseDirection(const std::string& word, bool* down) {
    if (word != "down" && word != "up") return false;
    *down = word == "down";
    return true;
}

bool ParseKey(std::istringstream& words, ScriptLine* out) {
    std::string direction;
    uint32_t vk = 0;
    // The direction comes before the key, as in "12 key down 65". The key is read as unsigned and
    // must fit 0 … 255.
    if (!(words >> direction >> vk) || vk > 255 || !ParseDirection(direction, &out->down)) return false;
    out->code = vk;
    if (out->down) {
        // "nochar": the key alone, as in a recording, where its characters have lines of their own.
        std::string option;
        // With no further word the key is typed. Any word other than "nochar" makes the line bad.
        // A key-up line never reads past its code, so trailing words there are ignored.
        out->typed = !(words >> option);
        if (!out->typed && option != "nochar") return false;
    }
    return true;
}

bool ParseButton(std::istringstream& words, ScriptLine* out) {
    std::string which, direction;
    if (!(words >> which >> direction) || !ParseDirection(direction, &out->down)) return false;
    if (which == "left") out->button = ScriptLine::LEFT;
    else if (which == "right") out->button = ScriptLine::RIGHT;
    else if (which == "middle") out->button = ScriptLine::MIDDLE;
    else return false;
    return true;
}

bool ParseClock(std::istringstream& words, ScriptLine* out) {
    std::string what;
    long long amount = -1;
    // Read as long long so that negative amounts and amounts past 32 bits are refused before the
    // cast. For example, "clock jump 4294967296" is bad, while 4294967295 passes.
    if (!(words >> what >> amount) || amount < 0 || amount > 0xFFFFFFFFLL) return false;
    if (what == "hold") out->kind = ScriptLine::CLOCK_HOLD;
    else if (what == "jump") out->kind = ScriptLine::CLOCK_JUMP;
    else return false;
    out->amount = static_cast<uint32_t>(amount);
    return true;
}

bool ParsePad(std::istringstream& words, ScriptLine* out) {
    std::string what, name;
    if (!(words >> what)) return false;
    // Connect and disconnect need no name, and anything after them is ignored.
    if (what == "connect" || what == "disconnect") {
        out->kind = what == "connect" ? ScriptLine::PAD_CONNECT : ScriptLine::PAD_DISCONNECT;
        return true;
    }
    if (!(words >> name)) return false;
    if (what == "button") {
        std::string direction;
        const int button = PadButtonNamed(name);
        // Kind and code are set before the name and direction are checked. This is harmless
        // because ParseScriptLine copies its result out only when every check passes.
        out->kind = ScriptLine::PAD_BUTTON;
        out->code = static_cast<uint32_t>(button);
        return button >= 0 && (words >> direction) && ParseDirection(direction, &out->down);
    }
    if (what == "axis") {
        long long value = 0;
        const int axis = PadAxisNamed(name);
        out->kind = ScriptLine::PAD_AXIS;
        out->code = static_cast<uint32_t>(axis);
        // The value must fit a signed 16-bit axis reading, so "pad axis NAME 40000" is bad.
        if (axis < 0 || !(words >> value) || value < -32768 || value > 32767) return false;
        out->x = static_cast<int>(value);
        return true;
    }
    return false;
}

bool ParseEvent(std::istringstream& words, const std::string& kind, ScriptLine* out) {
    if (kind == "key") {
        out->kind = ScriptLine::KEY;
        return ParseKey(words, out);
    }
    if (kind == "char") {
        out->kind = ScriptLine::CHAR;
        return (words >> out->code) && out->code <= 255;
    }
    if (kind == "mouse") {
        out->kind = ScriptLine::MOUSE;
        // The coordinates are signed ints and are not range-checked.
        return static_cast<bool>(words >> out->x >> out->y);
    }
    if (kind == "button") {
        out->kind = ScriptLine::BUTTON;
        return ParseButton(words, out);
    }
    if (kind == "close") {
        out->kind = ScriptLine::CLOSE;
        return true;
    }
    if (kind == "clock") return ParseClock(words, out);
    if (kind == "pad") return ParsePad(words, out);
    if (kind == "lose") {
        std::string what;
        out->kind = ScriptLine::LOSE_SURFACES;
        return (words >> what) && what == "surfaces";
    }
    return false;
}

}  // namespace

ScriptParse ParseScriptLine(const std::string& line, ScriptLine* out) {
    const size_t start = line.find_first_not_of(" \t\r");
    // Only spaces, tabs and carriage returns count as blank, so a line holding only those is a
    // comment, as is one whose first other character is '#'.
    if (start == std::string::npos || line[start] == '#') return ScriptParse::COMMENT;
    std::istringstream words(line);
    ScriptLine parsed;
    std::string kind;
    // Parsing fills a local line, so `out` keeps its old contents on BAD and COMMENT. Negative
    // frames are bad.
    if (!(words >> parsed.frame >> kind) || parsed.frame < 0 || !ParseEvent(words, kind, &parsed))
        return ScriptParse::BAD;
    *out = parsed;
    return ScriptParse::EVENT;
}

}  // namespace platform
