// libFuzzer target for the input script reader, which zorva-headless runs on a script from a
// stranger's bug report: the whole text goes through the headless backend's LoadScript, and
// each of its lines through the line reader. A script is accepted exactly when none of its
// lines is refused; a refusal names its line; every event keeps the reader's limits, and
// writing an event back in the script's own words reads as the same event.
#include <cstdint>
#include <sstream>
#include <string>

#include "engine/platform/headless/headless.h"
#include "engine/platform/input_script.h"
#include "engine/platform/pad.h"

namespace {

using platform::ScriptLine;
using platform::ScriptParse;

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

// The event in the script's own words, one canonical line.
std::string Written(const ScriptLine& event) {
    static const char* const BUTTONS[] = {"left", "right", "middle"};
    std::string line = std::to_string(event.frame) + " ";
    const char* updown = event.down ? "down" : "up";
    switch (event.kind) {
        case ScriptLine::KEY:
            return line + "key " + updown + " " + std::to_string(event.code) +
                   (event.down && !event.typed ? " nochar" : "");
        case ScriptLine::CHAR:
            return line + "char " + std::to_string(event.code);
        case ScriptLine::MOUSE:
            return line + "mouse " + std::to_string(event.x) + " " + std::to_string(event.y);
        case ScriptLine::BUTTON:
            return line + "button " + BUTTONS[event.button] + " " + updown;
        case ScriptLine::CLOSE:
            return line + "close";
        case ScriptLine::CLOCK_HOLD:
            return line + "clock hold " + std::to_string(event.amount);
        case ScriptLine::CLOCK_JUMP:
            return line + "clock jump " + std::to_string(event.amount);
        case ScriptLine::LOSE_SURFACES:
            return line + "lose surfaces";
        case ScriptLine::PAD_CONNECT:
            return line + "pad connect";
        case ScriptLine::PAD_DISCONNECT:
            return line + "pad disconnect";
        case ScriptLine::PAD_BUTTON:
            return line + "pad button " + platform::PAD_BUTTON_NAMES[event.code] + " " + updown;
        case ScriptLine::PAD_AXIS:
            return line + "pad axis " + platform::PAD_AXIS_NAMES[event.code] + " " + std::to_string(event.x);
    }
    __builtin_trap();
}

bool Same(const ScriptLine& a, const ScriptLine& b) {
    if (a.frame != b.frame || a.kind != b.kind) return false;
    switch (a.kind) {
        case ScriptLine::KEY:
            return a.code == b.code && a.down == b.down && (!a.down || a.typed == b.typed);
        case ScriptLine::CHAR:
            return a.code == b.code;
        case ScriptLine::MOUSE:
            return a.x == b.x && a.y == b.y;
        case ScriptLine::BUTTON:
            return a.button == b.button && a.down == b.down;
        case ScriptLine::CLOCK_HOLD:
        case ScriptLine::CLOCK_JUMP:
            return a.amount == b.amount;
        case ScriptLine::PAD_BUTTON:
            return a.code == b.code && a.down == b.down;
        case ScriptLine::PAD_AXIS:
            return a.code == b.code && a.x == b.x;
        default:
            return true;
    }
}

// Reads one line; false when the reader refuses it.
bool CheckLine(const std::string& text) {
    ScriptLine event;
    event.frame = -7;  // a refused or comment line leaves the event as it was
    const ScriptParse result = platform::ParseScriptLine(text, &event);
    if (result != ScriptParse::EVENT) {
        Check(event.frame == -7);
        return result == ScriptParse::COMMENT;
    }
    Check(event.frame >= 0);
    Check(event.kind >= ScriptLine::KEY && event.kind <= ScriptLine::PAD_AXIS);
    if (event.kind == ScriptLine::PAD_BUTTON) Check(event.code < platform::PAD_BUTTON_COUNT);
    if (event.kind == ScriptLine::PAD_AXIS)
        Check(event.code < platform::PAD_AXIS_COUNT && event.x >= -32768 && event.x <= 32767);
    if (event.kind == ScriptLine::KEY || event.kind == ScriptLine::CHAR) Check(event.code <= 255);
    if (event.kind == ScriptLine::BUTTON)
        Check(event.button >= ScriptLine::LEFT && event.button <= ScriptLine::MIDDLE);
    ScriptLine again;
    Check(platform::ParseScriptLine(Written(event), &again) == ScriptParse::EVENT);
    Check(Same(event, again));
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::istringstream lines(text);
    std::string line;
    int refusedLine = 0, number = 0;
    while (std::getline(lines, line)) {
        ++number;
        if (!CheckLine(line) && refusedLine == 0) refusedLine = number;
    }

    static platform::HeadlessConfig quiet = [] {
        platform::HeadlessConfig config;
        config.printMessageBoxes = false;
        return config;
    }();
    platform::HeadlessBackend().Reset(quiet);
    std::string error;
    const bool loaded = platform::HeadlessBackend().LoadScript(text, &error);
    Check(loaded == (refusedLine == 0));
    if (!loaded) Check(error.rfind("line " + std::to_string(refusedLine) + ": ", 0) == 0);
    return 0;
}
