// Input state fed through the window procedure: key states, the character stack, the
// mouse position and the last-pressed-button rule.
#include <gtest/gtest.h>

#include "engine/winDX.h"
#include "tests/engine/harness.h"

using platform::Message;

namespace {

// Feeds a message straight into the engine's window procedure; wparam carries the key or character
// code and lparam the packed mouse point.
void Send(platform::MessageType type, uint32_t wparam = 0, uint32_t lparam = 0) {
    Zorva.WindowProcedure(Message{type, wparam, lparam});
}

// Characters are kept as a stack, so ReadChar returns the last one typed first and 0 once the
// stack is empty.
TEST(Input, CharactersComeOutNewestFirst) {
    harness::FreshEngine();
    Send(platform::MSG_CHAR, 'a');
    Send(platform::MSG_CHAR, 'b');
    EXPECT_EQ(Zorva.ReadChar(), 'b');
    EXPECT_EQ(Zorva.ReadChar(), 'a');
    EXPECT_EQ(Zorva.ReadChar(), 0);
}

// The stack holds 1000 characters: filling it logs nothing, the 1001st is dropped with one log
// line, and the top stays the last 'w'.
TEST(Input, OverflowDropsCharactersWithALogLine) {
    harness::FreshEngine();
    for (int i = 0; i < 1000; ++i) Send(platform::MSG_CHAR, 'w');
    EXPECT_EQ(harness::DebugLogText().find("WinDX: Keyboard buffer overflow."), std::string::npos);
    Send(platform::MSG_CHAR, 27);
    EXPECT_EQ(Zorva.charCount, 1000);
    EXPECT_EQ(Zorva.ReadChar(), 'w') << "the Escape typed after 1,000 characters was dropped";
    // Reading one character freed a slot, so this Escape is stored and read back.
    Send(platform::MSG_CHAR, 27);  // room again for one
    EXPECT_EQ(Zorva.ReadChar(), 27);
    std::string log = harness::DebugLogText();
    // The whole log is exactly one overflow line, so only the dropped character was logged.
    EXPECT_EQ(log, "WinDX: Keyboard buffer overflow.\n  ");
}

TEST(Input, KeyStatesFollowDownAndUpForEveryCode) {
    harness::FreshEngine();
    Send(platform::MSG_KEYUP, 87);
    EXPECT_EQ(Zorva.IsKeyDown(87), 0);
    Send(platform::MSG_KEYDOWN, 87);
    // 0x1BE is stored as key 0xBE, as the check below shows.
    Send(platform::MSG_KEYDOWN, 0x1BE);  // only the low 8 bits count: 0xBE
    EXPECT_EQ(Zorva.IsKeyDown(87), 1);
    EXPECT_EQ(Zorva.IsKeyDown(0xBE), 1);
    // Releasing 87 leaves 0xBE down, because each code keeps its own state.
    Send(platform::MSG_KEYUP, 87);
    EXPECT_EQ(Zorva.IsKeyDown(87), 0);
    EXPECT_EQ(Zorva.IsKeyDown(0xBE), 1);
}

TEST(Input, MouseMoveKeepsThePreviousPosition) {
    harness::FreshEngine();
    // Each move delta is the new position minus the previous one: 103 - 100 = 3 and 190 - 200 =
    // -10.
    Send(platform::MSG_MOUSEMOVE, 0, platform::PackPoint(100, 200));
    Send(platform::MSG_MOUSEMOVE, 0, platform::PackPoint(103, 190));
    EXPECT_EQ(Zorva.GetMouseX(), 103);
    EXPECT_EQ(Zorva.GetMouseY(), 190);
    EXPECT_FLOAT_EQ(Zorva.GetMouseMoveX(), 3.0f);
    EXPECT_FLOAT_EQ(Zorva.GetMouseMoveY(), -10.0f);
    EXPECT_EQ(Zorva.moved, 1);
}

// Only the last pressed button is kept, and releasing any button clears it to 0; the middle button
// reports 16, not 4.
TEST(Input, ButtonsHoldOnlyTheLastPressedOne) {
    harness::FreshEngine();
    Send(platform::MSG_LBUTTONDOWN);
    EXPECT_EQ(Zorva.GetMouseButtons(), 1);
    Send(platform::MSG_RBUTTONDOWN);
    EXPECT_EQ(Zorva.GetMouseButtons(), 2);
    Send(platform::MSG_RBUTTONUP);
    EXPECT_EQ(Zorva.GetMouseButtons(), 0) << "although the left button is still held";
    EXPECT_EQ(Zorva.buttonDown, 0);
    Send(platform::MSG_LBUTTONDOWN);
    EXPECT_EQ(Zorva.GetMouseButtons(), 1);
    Send(platform::MSG_MBUTTONDOWN);
    EXPECT_EQ(Zorva.GetMouseButtons(), 16);
    EXPECT_EQ(Zorva.buttonDown, 1);
}

}  // namespace
