// The pad's state in the engine, as a script's pad lines leave it through the window
// procedure: a pad that is not connected holds nothing, a disconnect releases everything,
// and the keys the pad mapping holds count as pressed beside the keyboard's.
#include "engine/gamepad.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/platform/headless/headless.h"
#include "engine/winDX.h"

namespace {

void Deliver(const std::string& script) {
    platform::HeadlessPlatform& backend = platform::HeadlessBackend();
    backend.Reset(platform::HeadlessConfig{});
    std::string error;
    ASSERT_TRUE(backend.LoadScript(script, &error)) << error;
    platform::Message message;
    while (backend.PeekNextMessage(&message)) Zorva.WindowProcedure(message);
}

TEST(GamePad, ScriptedPadLinesSetTheStateAndADisconnectReleasesIt) {
    Deliver("0 pad disconnect\n");
    const uint32_t connects = gamePad.connects, disconnects = gamePad.disconnects;
    Deliver("0 pad button a down\n0 pad axis leftx 1000\n");
    EXPECT_FALSE(gamePad.connected);
    EXPECT_FALSE(gamePad.buttons[platform::PAD_A]) << "no pad, no input";
    EXPECT_EQ(gamePad.axes[platform::PAD_LEFTX], 0);

    Deliver(
        "0 pad connect\n0 pad connect\n0 pad button start down\n0 pad axis righty -32768\n"
        "0 pad axis lefttrigger 32767\n");
    EXPECT_TRUE(gamePad.connected);
    EXPECT_EQ(gamePad.connects, connects + 1) << "a second connect of the pad that plays is no new one";
    EXPECT_TRUE(gamePad.buttons[platform::PAD_START]);
    EXPECT_EQ(gamePad.axes[platform::PAD_RIGHTY], -32768);
    EXPECT_EQ(gamePad.axes[platform::PAD_LEFTTRIGGER], 32767);

    Deliver("0 pad button start up\n0 pad disconnect\n0 pad disconnect\n");
    EXPECT_FALSE(gamePad.connected);
    EXPECT_EQ(gamePad.disconnects, disconnects + 1);
    EXPECT_FALSE(gamePad.buttons[platform::PAD_START]);
    EXPECT_EQ(gamePad.axes[platform::PAD_RIGHTY], 0);
    EXPECT_EQ(gamePad.axes[platform::PAD_LEFTTRIGGER], 0);
}

TEST(GamePad, KeysHeldByThePadCountBesideTheKeyboardsOwn) {
    Zorva.OnKeyUp(32);
    PadReleaseKeys();
    PadHoldKey(32, true);
    EXPECT_EQ(Zorva.IsKeyDown(32), 1);
    Zorva.OnKeyDown(32);
    PadReleaseKeys();
    EXPECT_EQ(Zorva.IsKeyDown(32), 1) << "the keyboard still holds it";
    Zorva.OnKeyUp(32);
    EXPECT_EQ(Zorva.IsKeyDown(32), 0);
}

}  // namespace
