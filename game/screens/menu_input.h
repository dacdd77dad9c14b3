// Presses for the game's menus (menu_list.h): a key or button counts once when it goes down,
// whatever its repeats, and what is held is known too. Sampled once at the start of every
// frame that runs, from the engine's key and button state.
#pragma once

#include <cstdint>

class MenuInput {
public:
    // Compares the keys and buttons held now with those at the last sample.
    void Sample();
    // Forgets what was held, so that keys already down count only after a release (as when
    // a screen opens with the key that opened it still held).
    void Settle();
    bool Pressed(uint32_t key) const { return key < 256 && pressed[key]; }
    // Down at the last sample, pressed then or before.
    bool Held(uint32_t key) const { return key < 256 && held[key]; }
    // The first key that went down this frame, lowest code first; 0 for none.
    uint32_t AnyKeyPressed() const;
    // The mouse button value that went down this frame (1 left, 2 right, 16 middle), or 0.
    int ButtonPressed() const { return buttonPressed; }
    // The engine's button value at the last sample: the last button pressed while it is held.
    int HeldButtons() const { return heldButtons; }
    // Left or A, Right or D (the options' volumes; moves are the menu list's).
    bool Left() const;
    bool Right() const;

private:
    bool held[256] = {};
    bool pressed[256] = {};
    int heldButtons = 0;
    int buttonPressed = 0;
};

// The menus' input, sampled by run_frame.
extern MenuInput menuInput;
