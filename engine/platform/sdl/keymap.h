// The keyboard as the engine knows it: SDL scancodes become the classic virtual-key codes
// (W = 87, Escape = 27 ...), and key presses become typed characters the way the classic
// key translation makes them. Letters and digits go by position, so W, A, S and D sit
// under the same fingers on every layout. The whole-screen key (F11 unless the
// player chose another) and Alt+Enter stay with the layer.
// Header-only: pure functions and a small translator the tests call.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "engine/keys.h"
#include "engine/platform/platform.h"

namespace platform::sdl {

// The virtual-key codes this layer produces are the engine's (engine/keys.h).
using namespace keys;

namespace keymap_detail {

// The keypad's navigation meaning while Num Lock is off, indexed from SDL_SCANCODE_KP_1 to
// SDL_SCANCODE_KP_0 (1..9, then 0), then the keypad's period.
constexpr uint32_t KEYPAD_NAVIGATION[] = {KEY_END,  KEY_DOWN, KEY_PAGEDOWN, KEY_LEFT,   KEY_CLEAR, KEY_RIGHT,
                                          KEY_HOME, KEY_UP,   KEY_PAGEUP,   KEY_INSERT, KEY_DELETE};

inline uint32_t KeypadKey(SDL_Scancode code, bool numLock) {
    int index = code - SDL_SCANCODE_KP_1;  // KP_1..KP_9, KP_0, KP_PERIOD are contiguous
    if (!numLock) return KEYPAD_NAVIGATION[index];
    if (code == SDL_SCANCODE_KP_PERIOD) return KEY_DECIMAL;
    if (code == SDL_SCANCODE_KP_0) return KEY_NUMPAD0;
    return KEY_NUMPAD0 + 1 + static_cast<uint32_t>(index);
}

}  // namespace keymap_detail

// The virtual-key code of the key at this position, or 0 for keys the engine has no code for.
inline uint32_t VirtualKeyOf(SDL_Scancode code, bool numLock) {
    // SDL numbers A..Z, 1..9 then 0, F1..F12 and F13..F24 contiguously.
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) return 'A' + static_cast<uint32_t>(code - SDL_SCANCODE_A);
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9) return '1' + static_cast<uint32_t>(code - SDL_SCANCODE_1);
    if (code == SDL_SCANCODE_0) return '0';
    if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12) return KEY_F1 + static_cast<uint32_t>(code - SDL_SCANCODE_F1);
    if (code >= SDL_SCANCODE_F13 && code <= SDL_SCANCODE_F24)
        return KEY_F1 + 12 + static_cast<uint32_t>(code - SDL_SCANCODE_F13);
    if (code >= SDL_SCANCODE_KP_1 && code <= SDL_SCANCODE_KP_PERIOD) return keymap_detail::KeypadKey(code, numLock);
    switch (code) {
        case SDL_SCANCODE_BACKSPACE: return KEY_BACKSPACE;
        case SDL_SCANCODE_TAB: return KEY_TAB;
        case SDL_SCANCODE_RETURN: case SDL_SCANCODE_KP_ENTER: return KEY_ENTER;
        case SDL_SCANCODE_LSHIFT: case SDL_SCANCODE_RSHIFT: return KEY_SHIFT;
        case SDL_SCANCODE_LCTRL: case SDL_SCANCODE_RCTRL: return KEY_CONTROL;
        case SDL_SCANCODE_LALT: case SDL_SCANCODE_RALT: return KEY_ALT;
        case SDL_SCANCODE_PAUSE: return KEY_PAUSE;
        case SDL_SCANCODE_CAPSLOCK: return KEY_CAPSLOCK;
        case SDL_SCANCODE_ESCAPE: return KEY_ESCAPE;
        case SDL_SCANCODE_SPACE: return KEY_SPACE;
        case SDL_SCANCODE_PAGEUP: return KEY_PAGEUP;
        case SDL_SCANCODE_PAGEDOWN: return KEY_PAGEDOWN;
        case SDL_SCANCODE_END: return KEY_END;
        case SDL_SCANCODE_HOME: return KEY_HOME;
        case SDL_SCANCODE_LEFT: return KEY_LEFT;
        case SDL_SCANCODE_UP: return KEY_UP;
        case SDL_SCANCODE_RIGHT: return KEY_RIGHT;
        case SDL_SCANCODE_DOWN: return KEY_DOWN;
        case SDL_SCANCODE_PRINTSCREEN: return KEY_PRINTSCREEN;
        case SDL_SCANCODE_INSERT: return KEY_INSERT;
        case SDL_SCANCODE_DELETE: return KEY_DELETE;
        case SDL_SCANCODE_LGUI: return KEY_LEFTSYSTEM;
        case SDL_SCANCODE_RGUI: return KEY_RIGHTSYSTEM;
        case SDL_SCANCODE_APPLICATION: return KEY_APPLICATION;
        case SDL_SCANCODE_KP_MULTIPLY: return KEY_MULTIPLY;
        case SDL_SCANCODE_KP_PLUS: return KEY_ADD;
        case SDL_SCANCODE_KP_MINUS: return KEY_SUBTRACT;
        case SDL_SCANCODE_KP_DIVIDE: return KEY_DIVIDE;
        case SDL_SCANCODE_NUMLOCKCLEAR: return KEY_NUMLOCK;
        case SDL_SCANCODE_SCROLLLOCK: return KEY_SCROLLLOCK;
        case SDL_SCANCODE_SEMICOLON: return KEY_SEMICOLON;
        case SDL_SCANCODE_EQUALS: return KEY_EQUALS;
        case SDL_SCANCODE_COMMA: return KEY_COMMA;
        case SDL_SCANCODE_MINUS: return KEY_MINUS;
        case SDL_SCANCODE_PERIOD: return KEY_PERIOD;
        case SDL_SCANCODE_SLASH: return KEY_SLASH;
        case SDL_SCANCODE_GRAVE: return KEY_GRAVE;
        case SDL_SCANCODE_LEFTBRACKET: return KEY_LEFTBRACKET;
        case SDL_SCANCODE_BACKSLASH: return KEY_BACKSLASH;
        case SDL_SCANCODE_RIGHTBRACKET: return KEY_RIGHTBRACKET;
        case SDL_SCANCODE_APOSTROPHE: return KEY_APOSTROPHE;
        case SDL_SCANCODE_NONUSBACKSLASH: return KEY_NONUSBACKSLASH;
        default: return 0;
    }
}

// The character a key press types that SDL's text input never reports: the control
// characters. Printable characters come from SDL's text events, which know the layout,
// Shift and Caps Lock. Control with a letter types 1..26 (Control+A = 1), going by the
// letter the layout puts on the key. Returns 0 when the press types no control character.
inline uint32_t ControlCharacterOf(SDL_Keycode key, uint16_t modifiers) {
    switch (key) {
        case SDLK_BACKSPACE: return 8;
        case SDLK_TAB: return 9;
        case SDLK_RETURN: case SDLK_KP_ENTER: return 13;
        case SDLK_ESCAPE: return 27;
        default: break;
    }
    bool control = (modifiers & KMOD_CTRL) != 0;
    bool alt = (modifiers & KMOD_ALT) != 0;  // AltGr types printable characters instead
    if (control && !alt && key >= SDLK_a && key <= SDLK_z) return static_cast<uint32_t>(key - SDLK_a + 1);
    return 0;
}

// The characters of a piece of typed text, one byte each as the engine's character
// buffer holds them: code points up to 255 keep their value (Latin-1), any other code
// point becomes '?', as a conversion to an 8-bit code page does. A malformed lead byte
// becomes '?' and the bytes after it are read afresh.
inline std::vector<uint8_t> TypedCharacters(const char* utf8) {
    std::vector<uint8_t> out;
    const auto* p = reinterpret_cast<const unsigned char*>(utf8);
    while (*p != 0) {
        unsigned lead = *p;
        int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
        if (extra < 0) {
            out.push_back('?');
            ++p;
            continue;
        }
        uint32_t point = extra == 0 ? lead : lead & (0x3Fu >> extra);
        int taken = 0;
        while (taken < extra && (p[1 + taken] & 0xC0) == 0x80) {
            point = (point << 6) | (p[1 + taken] & 0x3F);
            ++taken;
        }
        // Cut short, or an over-long form of a smaller code point: the lead byte alone is malformed.
        constexpr uint32_t SMALLEST[] = {0, 0x80, 0x800, 0x10000};
        if (taken < extra || point < SMALLEST[extra]) {
            out.push_back('?');
            ++p;
            continue;
        }
        out.push_back(point <= 0xFF ? static_cast<uint8_t>(point) : '?');
        p += 1 + extra;
    }
    return out;
}

// The layer's own keys, never passed to the game: F11 (or the key the player chose instead),
// and Enter with Alt, switch between a window and the whole screen.
inline bool IsFullscreenToggle(SDL_Scancode code, uint16_t modifiers, uint32_t wholeScreenKey = KEY_F11) {
    if (wholeScreenKey != KEY_NONE && VirtualKeyOf(code, (modifiers & KMOD_NUM) != 0) == wholeScreenKey)
        return true;
    bool enter = code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER;
    return enter && (modifiers & KMOD_ALT) != 0;
}

// One key press, repeat or release as SDL reports it.
struct KeyEvent {
    SDL_Scancode code = SDL_SCANCODE_UNKNOWN;  // the key's position
    SDL_Keycode key = SDLK_UNKNOWN;            // what the layout puts on it
    uint16_t modifiers = 0;                    // KMOD_* held at the time
    bool down = false;
    bool repeat = false;                       // a held key's automatic repeat
};

// What a key event becomes: up to two messages for the engine (key, then a control
// character), or a switch between window and whole screen.
struct KeyResult {
    Message messages[2];
    int count = 0;
    bool toggleFullscreen = false;
};

// Turns key events into the engine's key and character messages. It remembers which
// presses the layer kept for itself, so that their releases stay hidden too.
class KeyTranslator {
public:
    KeyResult Translate(const KeyEvent& event) {
        KeyResult result;
        if (event.code < 0 || event.code >= SDL_NUM_SCANCODES) return result;
        bool& swallowed = swallowKeyUp[event.code];
        uint32_t key = VirtualKeyOf(event.code, (event.modifiers & KMOD_NUM) != 0);
        if (!event.down) {
            if (swallowed) swallowed = false;
            else if (key != 0) Add(&result, MSG_KEYUP, key);
            return result;
        }
        // The first press switches; its held repeats stay hidden. A key that was already
        // down for the game before Alt came stays the game's until released.
        if (IsFullscreenToggle(event.code, event.modifiers, wholeScreenKey) && (!event.repeat || swallowed)) {
            result.toggleFullscreen = !event.repeat;
            swallowed = true;
            return result;
        }
        if (key != 0) Add(&result, MSG_KEYDOWN, key);
        // Printable characters follow as SDL text events; control characters are made here.
        if (uint32_t character = ControlCharacterOf(event.key, event.modifiers)) Add(&result, MSG_CHAR, character);
        return result;
    }

    // The key that switches besides Alt+Enter: the player may choose another than F11.
    void SetWholeScreenKey(uint32_t virtualKey) { wholeScreenKey = virtualKey; }

private:
    static void Add(KeyResult* result, MessageType type, uint32_t wparam) {
        result->messages[result->count++] = Message{type, wparam, 0};
    }

    bool swallowKeyUp[SDL_NUM_SCANCODES] = {};
    uint32_t wholeScreenKey = KEY_F11;
};

}  // namespace platform::sdl
