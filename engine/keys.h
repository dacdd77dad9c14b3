// The keyboard as the engine and the game name it: the classic virtual-key codes every
// layer speaks (W = 87, Escape = 27 ...) and the names players write in settings.ini, which
// follow SDL's key names ("W", "Left Shift", "F12", "Space", "Return", "Up"). Letters and
// digits are keys by position; Shift, Control and Alt are one code each, left or right.
#pragma once

#include <cstdint>
#include <string>

namespace keys {

// Virtual-key codes beyond the letters ('A'..'Z', KEY_A + n) and digits ('0'..'9').
enum VirtualKey : uint32_t {
    KEY_NONE = 0,
    KEY_BACKSPACE = 8,
    KEY_TAB = 9,
    KEY_CLEAR = 12,
    KEY_ENTER = 13,
    KEY_SHIFT = 16,
    KEY_CONTROL = 17,
    KEY_ALT = 18,
    KEY_PAUSE = 19,
    KEY_CAPSLOCK = 20,
    KEY_ESCAPE = 27,
    KEY_SPACE = 32,
    KEY_PAGEUP = 33,
    KEY_PAGEDOWN = 34,
    KEY_END = 35,
    KEY_HOME = 36,
    KEY_LEFT = 37,
    KEY_UP = 38,
    KEY_RIGHT = 39,
    KEY_DOWN = 40,
    KEY_PRINTSCREEN = 44,
    KEY_INSERT = 45,
    KEY_DELETE = 46,
    KEY_0 = '0',  // .. KEY_0 + 9
    KEY_1 = '1',
    KEY_2 = '2',
    KEY_3 = '3',
    KEY_4 = '4',
    KEY_5 = '5',
    KEY_6 = '6',
    KEY_7 = '7',
    KEY_8 = '8',
    KEY_9 = '9',
    KEY_A = 'A',  // .. KEY_A + 25
    KEY_B = 'B',
    KEY_D = 'D',
    KEY_F = 'F',
    KEY_G = 'G',
    KEY_H = 'H',
    KEY_L = 'L',
    KEY_M = 'M',
    KEY_O = 'O',
    KEY_P = 'P',
    KEY_R = 'R',
    KEY_S = 'S',
    KEY_T = 'T',
    KEY_V = 'V',
    KEY_W = 'W',
    KEY_LEFTSYSTEM = 91,
    KEY_RIGHTSYSTEM = 92,
    KEY_APPLICATION = 93,
    KEY_NUMPAD0 = 96,  // .. KEY_NUMPAD0 + 9
    KEY_MULTIPLY = 106,
    KEY_ADD = 107,
    KEY_SUBTRACT = 109,
    KEY_DECIMAL = 110,
    KEY_DIVIDE = 111,
    KEY_F1 = 112,  // .. KEY_F1 + 23 for F24
    KEY_F5 = 116,
    KEY_F11 = 122,
    KEY_F12 = 123,
    KEY_NUMLOCK = 144,
    KEY_SCROLLLOCK = 145,
    // Punctuation, named by what the key types on a US keyboard (its position).
    KEY_SEMICOLON = 186,
    KEY_EQUALS = 187,
    KEY_COMMA = 188,
    KEY_MINUS = 189,
    KEY_PERIOD = 190,
    KEY_SLASH = 191,
    KEY_GRAVE = 192,
    KEY_LEFTBRACKET = 219,
    KEY_BACKSLASH = 220,
    KEY_RIGHTBRACKET = 221,
    KEY_APOSTROPHE = 222,
    KEY_NONUSBACKSLASH = 226,
};

// The name of a key code as settings.ini writes it, e.g. "W", "Left Shift", "F12"; empty for
// a code no key has.
std::string KeyName(uint32_t code);
// The code a name stands for, or KEY_NONE when it names no key. Case and surrounding blanks
// do not matter; "Left Shift", "Right Shift" and "Shift" all name the one Shift code.
uint32_t KeyFromName(const std::string& name);

}  // namespace keys
