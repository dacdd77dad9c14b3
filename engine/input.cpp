// Keyboard and mouse state, fed by the window procedure and polled by the game once per
// frame. Typed characters wait on a stack: the newest comes out first. A key counts as down
// while the keyboard or the pad mapping (gamepad.h) holds it.
#include "engine/debuglog.h"
#include "engine/gamepad.h"
#include "engine/winDX.h"

uint8_t WinDX::IsKeyDown(int virtualKey) const {
    return keyStates[virtualKey & 0xFF] != 0 || PadHoldsKey(virtualKey) ? 1 : 0;
}

uint8_t WinDX::ReadChar() {
    if (charCount == 0) return 0;
    --charCount;
    return charBuffer[charCount];
}

int WinDX::GetMouseX() const { return mouseX; }
int WinDX::GetMouseY() const { return mouseY; }
int WinDX::GetMouseButtons() const { return buttons; }
float WinDX::GetMouseMoveX() const { return static_cast<float>(mouseX - previousMouseX); }
float WinDX::GetMouseMoveY() const { return static_cast<float>(mouseY - previousMouseY); }

void WinDX::OnKeyDown(uint32_t wparam) { keyStates[wparam & 0xFF] = 1; }
void WinDX::OnKeyUp(uint32_t wparam) { keyStates[wparam & 0xFF] = 0; }

void WinDX::OnChar(uint32_t wparam) {
    if (charCount >= CHAR_BUFFER_SIZE) {
        debugLog.Write("WinDX: Keyboard buffer overflow.\n", "");
        return;
    }
    charBuffer[charCount] = static_cast<uint8_t>(wparam & 0xFF);
    ++charCount;
}

void WinDX::OnMouseMove(uint32_t lparam) {
    previousMouseX = mouseX;
    previousMouseY = mouseY;
    mouseX = static_cast<int32_t>(lparam & 0xFFFF);
    mouseY = static_cast<int32_t>(lparam >> 16);
    moved = 1;
}

void WinDX::OnButtonDown(int button) {
    buttonDown = 1;
    buttons = button;
}

void WinDX::OnButtonUp() {
    buttonDown = 0;
    buttons = 0;
}
