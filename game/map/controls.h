// The game's commands, sampled once per level frame from the engine's input state: the mouse
// in world pixels, the movement keys (W, A, S, D unless the player chose others: see
// key_bindings.h) and their diagonal pairs, the fire and dodge buttons and the command keys.
// The player's agent reads these instead of the keyboard. The flags live here, below the
// agents that read them; input/controls.cpp refreshes them from the devices (Update, Clear).
// The flags keep the classic keys' names: KeyF() is the follow order whatever key gives it.
#pragma once

#include <cstdint>

class Controls {
public:
    // A non-zero lock keeps every flag as it is; the mouse is still followed.
    explicit Controls(int locked) : locked(locked) {}

    // Refreshes the mouse position (through the current Viewport, when there is one) and,
    // unless locked, every flag from the keys and buttons held now.
    void Update();
    // Forgets every flag, as when a level is entered: the objects are shared by the levels,
    // and nothing held in one level or on the menu may act in the next. A mouse button
    // still held then (the click that chose the level) counts only after it has been
    // released once.
    void Clear();

    float GetMouseWorldX() const { return mouseWorldX; }
    float GetMouseWorldY() const { return mouseWorldY; }
    // Any of the eight movement flags.
    bool IsMoving() const;
    // The movement direction code: 1 up-left, 3 up-right, 2 up, 6 down-left, 8 down-right,
    // 7 down, 4 left, 5 right, tried in that order; 0 when no movement key is held.
    int GetDirection() const;

    bool UpLeft() const { return upLeft; }
    bool Up() const { return up; }
    bool UpRight() const { return upRight; }
    bool Left() const { return left; }
    bool Right() const { return right; }
    bool DownLeft() const { return downLeft; }
    bool Down() const { return down; }
    bool DownRight() const { return downRight; }
    bool Space() const { return space; }
    bool LeftButton() const { return leftButton; }
    bool RightButton() const { return rightButton; }
    bool KeyF() const { return keyF; }
    bool KeyG() const { return keyG; }
    bool KeyH() const { return keyH; }
    bool KeyR() const { return keyR; }
    bool KeyT() const { return keyT; }
    bool KeyB() const { return keyB; }
    bool KeyV() const { return keyV; }

private:
    void ReadFlags();

    // The flags mean nothing before the first Update; they start cleared.
    float mouseWorldX = 0.0f;  // world pixels under the mouse
    float mouseWorldY = 0.0f;
    int32_t locked;
    bool upLeft = false;     // W and A
    bool up = false;         // W
    bool upRight = false;    // W and D
    bool left = false;       // A
    bool right = false;      // D
    bool downLeft = false;   // S and A
    bool down = false;       // S
    bool downRight = false;  // S and D
    bool space = false;
    bool leftButton = false;     // the last pressed button is the fire button (left by default), still down
    bool rightButton = false;    // likewise the dodge button (right by default)
    bool keyF = false;           // order: follow
    bool keyG = false;           // order: go to
    bool keyH = false;           // order: hold
    bool keyR = false;           // debug: next agent of the team
    bool keyT = false;           // debug: next team
    bool keyB = false;           // debug: sight overlay
    bool keyV = false;           // debug: shadows
    int32_t ignoredButtons = 0;  // button bits held since Clear and not yet released
};
