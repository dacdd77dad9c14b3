// The pad's mapping: the left stick's eight directions and dead zone, the right stick's
// crosshair, the bindings read from the settings, and the pad merged into the level's
// controls (the crosshair handed between the stick and the mouse).
#include "game/input/pad_input.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "engine/gamepad.h"
#include "engine/platform/headless/headless.h"
#include "engine/settings.h"
#include "engine/winDX.h"
#include "game/current.h"
#include "game/map/controls.h"
#include "game/map/viewport.h"
#include "game/map/world.h"
#include "game/screens/menu.h"
#include "tests/game/world_test_agent.h"

namespace {

// --- the left stick ------------------------------------------------------------------------

struct StickCase {
    // The stick's raw axes (y grows downward), the dead zone in percent of full travel, and the
    // four keys expected in return.
    const char* name;
    int x, y, deadzone;
    bool up, down, left, right;  // W, S, A, D
};

// Full travel is 32767; 25 % of it is 8191.75. Each direction owns the 45° around its axis
// or diagonal: the boundary between right and down-right lies at 22.5° (tan = 0.4142).
const StickCase STICK_CASES[] = {
    {"Rest", 0, 0, 25, false, false, false, false},
    {"JustInsideTheDeadZone", 8191, 0, 25, false, false, false, false},
    {"JustOutsideTheDeadZone", 8192, 0, 25, false, false, false, true},
    // The dead zone is a circle: inside the square of 8192 but 8485 from the middle moves.
    {"DiagonalInsideTheSquareButOutsideTheCircle", 6000, 6000, 25, false, true, false, true},
    {"DiagonalInsideTheCircle", 5000, -5000, 25, false, false, false, false},  // 7071
    {"SmallerDeadZone", 5000, -5000, 20, true, false, false, true},
    {"FullRight", 32767, 0, 25, false, false, false, true},
    {"FullLeft", -32768, 0, 25, false, false, true, false},
    {"FullUp", 0, -32768, 25, true, false, false, false},
    {"FullDown", 0, 32767, 25, false, true, false, false},
    {"UpRight", 23170, -23170, 25, true, false, false, true},
    {"UpLeft", -23170, -23170, 25, true, false, true, false},
    {"DownRight", 23170, 23170, 25, false, true, false, true},
    {"DownLeft", -23170, 23170, 25, false, true, true, false},
    {"TwentyDegreesBelowRightIsRight", 30000, 10919, 25, false, false, false, true},  // tan 20° = 0.364
    {"TwentyFiveDegreesBelowRightIsDownRight", 30000, 13989, 25, false, true, false,
     true},                                                                    // tan 25° = 0.466
    {"SeventyDegreesUpIsUp", 10000, -27475, 25, true, false, false, false},    // tan 70° = 2.747
    {"SixtyDegreesUpIsUpRight", 10000, -17320, 25, true, false, false, true},  // tan 60° = 1.732
    {"LargerDeadZoneSwallowsHalfTravel", 16000, 0, 50, false, false, false, false},
    {"NoDeadZone", 1, 0, 0, false, false, false, true},
};

class StickDirectionTest : public testing::TestWithParam<StickCase> {};

// The keys are compared one by one, so a diagonal must set exactly its two keys and a straight
// direction exactly one.
TEST_P(StickDirectionTest, GivesTheKeysOfItsSector) {
    const StickCase& c = GetParam();
    const StickKeys keys = StickDirection(c.x, c.y, c.deadzone);
    EXPECT_EQ(keys.up, c.up);
    EXPECT_EQ(keys.down, c.down);
    EXPECT_EQ(keys.left, c.left);
    EXPECT_EQ(keys.right, c.right);
}

// Each case is named after its own name field, so a failure shows which sector or dead-zone case
// broke.
INSTANTIATE_TEST_SUITE_P(Cases, StickDirectionTest, testing::ValuesIn(STICK_CASES),
                         [](const testing::TestParamInfo<StickCase>& info) {
                             return std::string(info.param.name);
                         });

// Property: around the whole circle, the stick always gives exactly one of the eight
// movement directions, never opposite keys together, and neighbouring angles differ by at
// most one step of the ring.
TEST(StickDirection, EveryAngleOutsideTheDeadZoneGivesOneOfEightDirections) {
    // Sweeps whole degrees at radius 30000, well outside a 25 % dead zone (8192). The y axis is
    // negated because the stick's y grows downward (FullUp is y = -32768), so degrees run
    // anticlockwise with 90 pointing up.
    for (int degree = 0; degree < 360; ++degree) {
        const double angle = degree * M_PI / 180.0;
        const StickKeys keys = StickDirection(static_cast<int>(std::lround(30000 * std::cos(angle))),
                                              static_cast<int>(std::lround(-30000 * std::sin(angle))), 25);
        EXPECT_FALSE(keys.up && keys.down) << degree;
        EXPECT_FALSE(keys.left && keys.right) << degree;
        // Outside the dead zone some key must always be set; an angle that fell between sectors
        // would leave all four false.
        EXPECT_TRUE(keys.up || keys.down || keys.left || keys.right) << degree;
        // Degrees counted anticlockwise from right: each key is set exactly within 67.5° of
        // its own direction (its sector and the two diagonals beside it).
        const int fromRight = std::min(degree, 360 - degree), fromUp = std::abs(degree - 90);
        // Up, left and down need no wrap: their 67.5° bands (22.5–157.5, 112.5–247.5, 202.5–337.5)
        // never cross 0°. Only right's band does, hence the min for it.
        const int fromLeft = std::abs(degree - 180), fromDown = std::abs(degree - 270);
        // Example: at degree 30, fromRight is 30 and fromUp is 60, both under 67.5, so the result
        // is up-right. At degree 70, only fromUp (20) qualifies, so the result is up alone.
        EXPECT_EQ(keys.right, fromRight < 67.5) << degree;
        EXPECT_EQ(keys.up, fromUp < 67.5) << degree;
        EXPECT_EQ(keys.left, fromLeft < 67.5) << degree;
        EXPECT_EQ(keys.down, fromDown < 67.5) << degree;
    }
}

// --- the right stick -----------------------------------------------------------------------

struct AimCase {
    // The right stick's axes, whether StickAim should report an aim, and the expected crosshair
    // offset.
    const char* name;
    int x, y;
    bool aims;
    float dx, dy;  // pixels from the unit
};

const AimCase AIM_CASES[] = {
    {"InsideTheDeadZone", 5000, -5000, false, 0, 0},
    {"FullRightIsTheWholeReach", 32767, 0, true, 250, 0},
    {"FullUpLeft", -32768, -32768, true, -176.78f, -176.78f},  // capped at the reach
    {"HalfDownIsHalfTheReach", 0, 16384, true, 0, 125},
};

class StickAimTest : public testing::TestWithParam<AimCase> {};

TEST_P(StickAimTest, PutsTheCrosshairInTheSticksDirection) {
    const AimCase& c = GetParam();
    // The outputs are seeded with -1 and read only when StickAim reports an aim, so a no-aim case
    // places no demand on them.
    float dx = -1, dy = -1;
    ASSERT_EQ(StickAim(c.x, c.y, 25, &dx, &dy), c.aims);
    if (!c.aims) return;
    // A tolerance of 0.1 px absorbs float rounding in the scaling to the reach.
    EXPECT_NEAR(dx, c.dx, 0.1f);
    EXPECT_NEAR(dy, c.dy, 0.1f);
}

INSTANTIATE_TEST_SUITE_P(Cases, StickAimTest, testing::ValuesIn(AIM_CASES),
                         [](const testing::TestParamInfo<AimCase>& info) {
                             return std::string(info.param.name);
                         });

// --- settings ------------------------------------------------------------------------------

TEST(PadSettings, DefaultsAndRebindingsWithBadValuesKeepingTheDefault) {
    // An empty settings map yields every default.
    const PadSettings defaults = ReadPadSettings({});
    EXPECT_EQ(defaults.deadzone, 25);
    EXPECT_TRUE(defaults.rumble);
    EXPECT_TRUE(defaults.bindings[PAD_FIRE].trigger);
    EXPECT_EQ(defaults.bindings[PAD_FIRE].index, platform::PAD_RIGHTTRIGGER);
    EXPECT_EQ(defaults.bindings[PAD_FOLLOW].index, platform::PAD_A);
    EXPECT_EQ(defaults.bindings[PAD_PAUSE].index, platform::PAD_START);

    // key_fire is a keyboard setting mixed in among the pad ones. pad_hold names a control the pad
    // lacks, so the checks below expect its default binding to stay.
    const PadSettings changed = ReadPadSettings({{"pad_fire", "rightshoulder"},
                                                 {"pad_dodge", "a"},
                                                 {"pad_follow", "lefttrigger"},
                                                 {"pad_go_to", "y"},
                                                 {"pad_hold", "guide"},  // no such control here
                                                 {"pad_deadzone", "40"},
                                                 {"rumble", "false"},
                                                 {"key_fire", "Space"}});
    // Binding fire to a shoulder button clears the trigger flag, and binding follow to a trigger
    // sets it, so the flag follows the control rather than the action.
    EXPECT_FALSE(changed.bindings[PAD_FIRE].trigger);
    EXPECT_EQ(changed.bindings[PAD_FIRE].index, platform::PAD_RIGHTSHOULDER);
    EXPECT_EQ(changed.bindings[PAD_DODGE].index, platform::PAD_A);
    EXPECT_TRUE(changed.bindings[PAD_FOLLOW].trigger);
    EXPECT_EQ(changed.bindings[PAD_FOLLOW].index, platform::PAD_LEFTTRIGGER);
    EXPECT_EQ(changed.bindings[PAD_GOTO].index, platform::PAD_Y) << "named as the key setting key_go_to";
    EXPECT_EQ(changed.bindings[PAD_HOLD].index, defaults.bindings[PAD_HOLD].index);
    EXPECT_EQ(changed.deadzone, 40);
    EXPECT_FALSE(changed.rumble);

    // Each rejected dead zone falls back to 25: a negative, 100, a percent sign, an empty string,
    // exponent notation, and a value past int range.
    for (const char* bad : {"-5", "100", "25%", "", "1e2", "99999999999"})
        EXPECT_EQ(ReadPadSettings({{"pad_deadzone", bad}}).deadzone, 25) << bad;
    // Only "false" turns rumble off, so "no" leaves it on.
    EXPECT_TRUE(ReadPadSettings({{"rumble", "no"}}).rumble);
}

// --- the pad in a level --------------------------------------------------------------------

void Send(platform::MessageType type, uint32_t wparam = 0, uint32_t lparam = 0) {
    Zorva.WindowProcedure(platform::Message{type, wparam, lparam});
}
void Axis(int axis, int value) {
    // The axis id travels in wparam and the value, packed by PackAxis, in lparam.
    Send(platform::MSG_PAD_AXIS, static_cast<uint32_t>(axis), platform::PackAxis(value));
}
void Button(int button, bool down) {
    // A button's state is sent as 1 for down and 0 for up.
    Send(platform::MSG_PAD_BUTTON, static_cast<uint32_t>(button), down ? 1 : 0);
}

// A level's globals made by hand: a unit at (500, 400) of the world, a viewport showing
// world (100, 100) at screen (64, 64), and the level's controls.
class PadInLevelTest : public testing::Test {
protected:
    void SetUp() override {
        // The globals are saved for TearDown. Key states are cleared and the mouse is left up at
        // (10, 10), so nothing from an earlier test leaks in. The pad is then connected and one
        // frame run, so each test starts from a settled pad.
        saved = {currentViewport, currentControls, playerAgent};
        std::memset(Zorva.keyStates, 0, sizeof Zorva.keyStates);
        Send(platform::MSG_LBUTTONUP);
        Send(platform::MSG_MOUSEMOVE, 0, platform::PackPoint(10, 10));
        currentViewport = &viewport;
        currentControls = &controls;
        playerAgent = &unit;
        Send(platform::MSG_PAD_CONNECT);
        Frame();
    }
    void TearDown() override {
        Send(platform::MSG_PAD_DISCONNECT);
        UpdatePad(false);  // out of the level: forgets the pad's actions
        // Drains the typed characters, so an Escape pressed through the pad does not reach a later
        // test.
        while (Zorva.ReadChar() != 0) {
        }
        currentViewport = saved.viewport;
        currentControls = saved.controls;
        playerAgent = saved.player;
    }
    void Frame() {
        // Pad first, then controls: the checks read the pad's effect in controls right after this
        // pair, so swapping the calls would lag the pad by a frame.
        UpdatePad(true);
        controls.Update();
    }

    struct Saved {
        Viewport* viewport;
        Controls* controls;
        Agent* player;
    } saved{};
    Viewport viewport{100, 100, 64, 64, 640, 640};
    Controls controls{0};
    TestAgent unit{1, 0, 500.0f, 400.0f};
};

TEST_F(PadInLevelTest, StickTriggersAndButtonsSetTheFlagsTheirKeysSet) {
    // Full right and full up make the up-right diagonal. By the defaults, the right trigger
    // presses the left button (fire) and A sets Follow; the right shoulder sets NextTeam.
    Axis(platform::PAD_LEFTX, 32767);
    Axis(platform::PAD_LEFTY, -32768);
    Axis(platform::PAD_RIGHTTRIGGER, 32767);
    Button(platform::PAD_A, true);
    Button(platform::PAD_RIGHTSHOULDER, true);
    Frame();
    EXPECT_TRUE(controls.UpRight());
    EXPECT_EQ(controls.GetDirection(), 3);
    EXPECT_TRUE(controls.LeftButton());
    EXPECT_FALSE(controls.RightButton());
    EXPECT_TRUE(controls.Follow());
    EXPECT_TRUE(controls.NextTeam());
    EXPECT_FALSE(controls.GoTo());
    // Zeroing the axes and releasing A must clear each flag on the next frame. Pulling the left
    // trigger to 30000 instead presses the right button.
    Axis(platform::PAD_LEFTX, 0);
    Axis(platform::PAD_LEFTY, 0);
    Axis(platform::PAD_RIGHTTRIGGER, 0);
    Axis(platform::PAD_LEFTTRIGGER, 30000);
    Button(platform::PAD_A, false);
    Frame();
    EXPECT_FALSE(controls.IsMoving());
    EXPECT_FALSE(controls.LeftButton());
    EXPECT_TRUE(controls.RightButton());
    EXPECT_FALSE(controls.Follow());
}

TEST_F(PadInLevelTest, TheCrosshairFollowsTheStickStaysWhenReleasedAndTheMouseTakesItBack) {
    // The unit shows at screen (500 - 100 + 64, 400 - 100 + 64) = (464, 364).
    Axis(platform::PAD_RIGHTX, 32767);
    Frame();
    // Full right X puts the crosshair the whole reach, 250 px, right of the unit's screen x: 464 +
    // 250 = 714. In the world that is 714 - 64 + 100 = 750.
    EXPECT_EQ(Zorva.GetMouseX(), 464 + 250);
    EXPECT_EQ(Zorva.GetMouseY(), 364);
    EXPECT_FLOAT_EQ(controls.GetMouseWorldX(), 750.0f);
    EXPECT_FLOAT_EQ(controls.GetMouseWorldY(), 400.0f);
    // At 0 the stick is inside the dead zone, so it gives no aim and the crosshair keeps its last
    // place.
    Axis(platform::PAD_RIGHTX, 0);
    Frame();
    EXPECT_EQ(Zorva.GetMouseX(), 714) << "released, the crosshair stays put";
    // The mouse moves: the crosshair is the mouse's, though the stick is held again unmoved.
    Axis(platform::PAD_RIGHTY, -16384);
    // A half-up stick (-16384) puts the crosshair half the reach, 125 px, above the unit's screen
    // y of 364.
    Frame();
    EXPECT_EQ(Zorva.GetMouseY(), 364 - 125);
    Send(platform::MSG_MOUSEMOVE, 0, platform::PackPoint(100, 200));
    // Two frames with the stick still held at -16384 show that an unchanged stick does not take
    // the crosshair back from the mouse.
    Frame();
    Frame();
    EXPECT_EQ(Zorva.GetMouseX(), 100);
    EXPECT_EQ(Zorva.GetMouseY(), 200);
    // The stick moves: the crosshair is the stick's again.
    Axis(platform::PAD_RIGHTY, -32768);
    // The stick's value changes to full up, so the crosshair returns to the stick: 250 px above
    // the unit, and straight over it in x.
    Frame();
    EXPECT_EQ(Zorva.GetMouseX(), 464);
    EXPECT_EQ(Zorva.GetMouseY(), 364 - 250);
}

TEST_F(PadInLevelTest, StartAndAPulledOutPadEachPressEscapeOnce) {
    // Empties the character queue, so the next ReadChar sees only what Start produces.
    while (Zorva.ReadChar() != 0) {
    }
    Button(platform::PAD_START, true);
    Frame();
    // 27 is the Escape character; Start both queues it and shows the key as down for this frame.
    EXPECT_EQ(Zorva.ReadChar(), 27);
    EXPECT_TRUE(Zorva.IsKeyDown(27));
    // On the second frame with Start still held, no second character is queued and the key reads
    // as up, so Start acts as a one-frame press.
    Frame();
    EXPECT_EQ(Zorva.ReadChar(), 0) << "a held Start presses once";
    EXPECT_FALSE(Zorva.IsKeyDown(27));
    Axis(platform::PAD_LEFTX, 32767);
    Frame();
    ASSERT_TRUE(controls.Right());
    // The pad is pulled out while the stick is held right. The next frame must press Escape once
    // and drop the held movement.
    Send(platform::MSG_PAD_DISCONNECT);
    Frame();
    EXPECT_EQ(Zorva.ReadChar(), 27);
    EXPECT_FALSE(controls.Right()) << "a pad that is gone holds nothing";
    EXPECT_FALSE(gamePad.connected);
}

TEST_F(PadInLevelTest, TheUnitInControlHitRumblesUnlessTheSettingSaysNo) {
    platform::HeadlessPlatform& backend = platform::HeadlessBackend();
    // Rumbles are counted as a difference from here, because the backend's count is read only
    // relative to this starting value.
    const int before = backend.Rumbles();
    Frame();
    EXPECT_EQ(backend.Rumbles(), before) << "no hit, no rumble";
    // The unit is playerAgent, the unit in control, so its health loss should rumble once on the
    // next frame.
    unit.ChangeHealth(-10);
    Frame();
    EXPECT_EQ(backend.Rumbles(), before + 1);
    EXPECT_GT(backend.LastRumbleMilliseconds(), 0u);
    // The settings are copied, rumble is set to "false" in the copy, and the kept values are
    // restored at the end, so later tests see the settings they started with.
    Settings settings = UserSettings().Values();
    const Settings kept = settings;
    settings.controls["rumble"] = "false";
    UserSettings().Change(settings);
    unit.ChangeHealth(-10);
    Frame();
    EXPECT_EQ(backend.Rumbles(), before + 1);
    UserSettings().Change(kept);
}

}  // namespace
