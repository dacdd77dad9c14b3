// The game's commands, sampled once per level frame from the engine's input state: the mouse
// in world pixels, the movement keys (W, A, S, D unless the player chose others: see
// key_bindings.h) and their diagonal pairs, the fire and dodge buttons and the command keys.
// The player's agent reads these instead of the keyboard. The flags live here, below the
// agents that read them; input/controls.cpp refreshes them from the devices (Update, Clear).
// The command flags are named by their actions, whatever key or pad control gives them.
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
    bool Follow() const { return follow; }
    bool GoTo() const { return goTo; }
    bool Hold() const { return hold; }
    bool NextUnit() const { return nextUnit; }
    bool NextTeam() const { return nextTeam; }
    bool Sight() const { return sight; }
    bool Shadows() const { return shadows; }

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
    bool follow = false;         // order: follow
    bool goTo = false;           // order: go to
    bool hold = false;           // order: hold
    bool nextUnit = false;       // next agent of the team
    bool nextTeam = false;       // next team
    bool sight = false;          // the sight overlay
    bool shadows = false;        // the shadows on or off
    int32_t ignoredButtons = 0;  // button bits held since Clear and not yet released
};
