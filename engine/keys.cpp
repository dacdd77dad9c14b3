// Key names: one table from code to name, read both ways.
#include "engine/keys.h"

#include <cctype>

namespace keys {

namespace {

// Several entries may share a code. KeyName returns the first, so "Return" is written for
// KEY_ENTER, while KeyFromName also accepts "Enter" and the later names.
struct NamedKey {
    uint32_t code;
    const char* name;  // the first entry of a code is the name written for it
};

// Every code but the letters, digits, keypad digits and function keys, which are made by rule.
constexpr NamedKey NAMED_KEYS[] = {
    {KEY_BACKSPACE, "Backspace"},
    {KEY_TAB, "Tab"},
    {KEY_CLEAR, "Clear"},
    {KEY_ENTER, "Return"},
    {KEY_ENTER, "Enter"},
    {KEY_SHIFT, "Left Shift"},
    {KEY_SHIFT, "Right Shift"},
    {KEY_SHIFT, "Shift"},
    {KEY_CONTROL, "Left Ctrl"},
    {KEY_CONTROL, "Right Ctrl"},
    {KEY_CONTROL, "Ctrl"},
    {KEY_ALT, "Left Alt"},
    {KEY_ALT, "Right Alt"},
    {KEY_ALT, "Alt"},
    {KEY_PAUSE, "Pause"},
    {KEY_CAPSLOCK, "CapsLock"},
    {KEY_ESCAPE, "Escape"},
    {KEY_SPACE, "Space"},
    {KEY_PAGEUP, "PageUp"},
    {KEY_PAGEDOWN, "PageDown"},
    {KEY_END, "End"},
    {KEY_HOME, "Home"},
    {KEY_LEFT, "Left"},
    {KEY_UP, "Up"},
    {KEY_RIGHT, "Right"},
    {KEY_DOWN, "Down"},
    {KEY_PRINTSCREEN, "PrintScreen"},
    {KEY_INSERT, "Insert"},
    {KEY_DELETE, "Delete"},
    {KEY_LEFTSYSTEM, "Left GUI"},
    {KEY_RIGHTSYSTEM, "Right GUI"},
    {KEY_APPLICATION, "Application"},
    {KEY_MULTIPLY, "Keypad *"},
    {KEY_ADD, "Keypad +"},
    {KEY_SUBTRACT, "Keypad -"},
    {KEY_DECIMAL, "Keypad ."},
    {KEY_DIVIDE, "Keypad /"},
    {KEY_NUMLOCK, "Numlock"},
    {KEY_SCROLLLOCK, "ScrollLock"},
    {KEY_SEMICOLON, ";"},
    {KEY_EQUALS, "="},
    {KEY_COMMA, ","},
    {KEY_MINUS, "-"},
    {KEY_PERIOD, "."},
    {KEY_SLASH, "/"},
    {KEY_GRAVE, "`"},
    {KEY_LEFTBRACKET, "["},
    {KEY_BACKSLASH, "\\"},
    {KEY_RIGHTBRACKET, "]"},
    {KEY_APOSTROPHE, "'"},
};

// F1 to F24, that is codes KEY_F1 to KEY_F1 + 23.
constexpr int FUNCTION_KEYS = 24;

// Trims spaces and tabs (not carriage returns) and lowers case, so " Left SHIFT\t" compares as
// "left shift". Both the name looked up and each table name pass through it.
std::string Folded(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    const size_t last = text.find_last_not_of(" \t");
    std::string folded = text.substr(first, last - first + 1);
    for (char& c : folded) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return folded;
}

}  // namespace

// The ranges made by rule are tested before the table. For example, 87 gives "W", 99 gives "Keypad
// 3" (99 - 96) and 123 gives "F12" (123 - 112 + 1).
std::string KeyName(uint32_t code) {
    if (code >= KEY_A && code <= KEY_A + 25) return std::string(1, static_cast<char>(code));
    if (code >= KEY_0 && code <= KEY_0 + 9) return std::string(1, static_cast<char>(code));
    if (code >= KEY_NUMPAD0 && code <= KEY_NUMPAD0 + 9) return "Keypad " + std::to_string(code - KEY_NUMPAD0);
    if (code >= KEY_F1 && code < KEY_F1 + FUNCTION_KEYS) return "F" + std::to_string(code - KEY_F1 + 1);
    for (const NamedKey& key : NAMED_KEYS)
        if (key.code == code) return key.name;
    return "";
}

uint32_t KeyFromName(const std::string& name) {
    const std::string folded = Folded(name);
    if (folded.empty()) return KEY_NONE;
    if (folded.size() == 1) {
        const char c = folded[0];
        if (c >= 'a' && c <= 'z') return KEY_A + static_cast<uint32_t>(c - 'a');
        if (c >= '0' && c <= '9') return KEY_0 + static_cast<uint32_t>(c - '0');
    }
    // F1 .. F24, digits only after the F.
    if (folded[0] == 'f' && folded.size() <= 3 &&
        folded.find_first_not_of("0123456789", 1) == std::string::npos) {
        // Reached only for "f" followed by one or two digits. A bare "f" was already taken as the
        // letter F above, so substr(1) is never empty here and stoi gets only digits.
        const int number = std::stoi(folded.substr(1));
        // A leading zero is refused, so "f0" and "f05" give KEY_NONE, while "f12" gives 112 + 11 =
        // 123. A name of this shape never reaches the table.
        if (folded[1] != '0' && number >= 1 && number <= FUNCTION_KEYS)
            return KEY_F1 + static_cast<uint32_t>(number - 1);
        return KEY_NONE;
    }
    const std::string keypad = "keypad ";
    // Exactly "keypad " plus one character. "Keypad 7" gives 96 + 7 = 103, while "keypad *" falls
    // through to the table.
    if (folded.size() == keypad.size() + 1 && folded.rfind(keypad, 0) == 0) {
        const char c = folded.back();
        if (c >= '0' && c <= '9') return KEY_NUMPAD0 + static_cast<uint32_t>(c - '0');
    }
    // Linear search over folded names, so the case and outer blanks of the table's spelling need
    // not match the input.
    for (const NamedKey& key : NAMED_KEYS)
        if (Folded(key.name) == folded) return key.code;
    return KEY_NONE;
}

}  // namespace keys
