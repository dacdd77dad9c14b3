// The game's command flags sampled from the engine's input state: which keys set which
// flags, the direction priorities, the buttons, the lock and the mouse in world pixels.
#include "game/input/controls.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include "engine/winDX.h"
#include "game/current.h"
#include "game/world/viewport.h"

namespace {

using platform::Message;

constexpr int W = 87, A = 65, S = 83, D = 68;

void Send(platform::MessageType type, uint32_t wparam = 0, uint32_t lparam = 0) {
    Zorva.WindowProcedure(Message{type, wparam, lparam});
}

// Every test starts with no key or button held and its own current viewport and controls;
// the globals are put back afterwards.
class ControlsTest : public testing::Test {
protected:
    void SetUp() override {
        std::memset(Zorva.keyStates, 0, sizeof Zorva.keyStates);
        Send(platform::MSG_LBUTTONUP);
        Send(platform::MSG_MOUSEMOVE, 0, platform::PackPoint(0, 0));
        savedViewport = currentViewport;
        savedControls = currentControls;
        currentViewport = &viewport;
        currentControls = &controls;
    }
    void TearDown() override {
        currentViewport = savedViewport;
        currentControls = savedControls;
        std::memset(Zorva.keyStates, 0, sizeof Zorva.keyStates);
        Send(platform::MSG_LBUTTONUP);
    }
    void Hold(std::initializer_list<int> keys) {
        for (int key : keys) Send(platform::MSG_KEYDOWN, static_cast<uint32_t>(key));
    }
    void Release(int key) { Send(platform::MSG_KEYUP, static_cast<uint32_t>(key)); }

    Viewport viewport{0, 0, 64, 64, 640, 640};
    Controls controls{0};
    Viewport* savedViewport = nullptr;
    Controls* savedControls = nullptr;
};

// --- movement flags and direction --------------------------------------------------------

struct MoveCase {
    const char* keys;  // held keys as letters
    int direction;
    const char* flags;  // the movement flags set, in field order, as "UL U UR L R DL D DR" names
};

std::ostream& operator<<(std::ostream& out, const MoveCase& c) { return out << c.keys; }

class DirectionTable : public ControlsTest, public testing::WithParamInterface<MoveCase> {};

std::string MovementFlags(const Controls& c) {
    std::string set;
    auto note = [&set](bool flag, const char* name) {
        if (!flag) return;
        if (!set.empty()) set += ' ';
        set += name;
    };
    note(c.UpLeft(), "UL");
    note(c.Up(), "U");
    note(c.UpRight(), "UR");
    note(c.Left(), "L");
    note(c.Right(), "R");
    note(c.DownLeft(), "DL");
    note(c.Down(), "D");
    note(c.DownRight(), "DR");
    return set;
}

TEST_P(DirectionTable, KeysGiveFlagsAndDirection) {
    const MoveCase& c = GetParam();
    for (const char* key = c.keys; *key != '\0'; ++key) Hold({*key});
    controls.Update();
    EXPECT_EQ(MovementFlags(controls), c.flags);
    EXPECT_EQ(controls.GetDirection(), c.direction);
    EXPECT_EQ(controls.IsMoving(), c.direction != 0);
}

// Codes: 1 up-left, 2 up, 3 up-right, 4 left, 5 right, 6 down-left, 7 down, 8 down-right.
INSTANTIATE_TEST_SUITE_P(Priorities, DirectionTable,
                         testing::Values(MoveCase{"", 0, ""}, MoveCase{"W", 2, "U"}, MoveCase{"A", 4, "L"},
                                         MoveCase{"S", 7, "D"}, MoveCase{"D", 5, "R"},
                                         MoveCase{"WA", 1, "UL U L"}, MoveCase{"WD", 3, "U UR R"},
                                         MoveCase{"SA", 6, "L DL D"}, MoveCase{"SD", 8, "R D DR"},
                                         // Up-left comes first, then up-right, then up.
                                         MoveCase{"WAD", 1, "UL U UR L R"},
                                         // W and S together move up: codes 1 to 3 come before 6 to 8.
                                         MoveCase{"WS", 2, "U D"}, MoveCase{"WSD", 3, "U UR R D DR"},
                                         MoveCase{"WSA", 1, "UL U L DL D"},
                                         // Down-left before down-right; left before right.
                                         MoveCase{"SAD", 6, "L R DL D DR"}, MoveCase{"AD", 4, "L R"},
                                         MoveCase{"WASD", 1, "UL U UR L R DL D DR"}),
                         [](const testing::TestParamInfo<MoveCase>& info) {
                             return info.param.keys[0] == '\0' ? std::string("none")
                                                               : std::string(info.param.keys);
                         });

// --- the other flags ---------------------------------------------------------------------

struct KeyCase {
    int key;
    const char* name;
    bool (Controls::*flag)() const;
};

std::ostream& operator<<(std::ostream& out, const KeyCase& c) { return out << c.name; }

class KeyFlagTable : public ControlsTest, public testing::WithParamInterface<KeyCase> {};

const KeyCase COMMAND_KEYS[] = {
    {32, "Space", &Controls::Space}, {70, "F", &Controls::KeyF}, {71, "G", &Controls::KeyG},
    {72, "H", &Controls::KeyH},      {82, "R", &Controls::KeyR}, {84, "T", &Controls::KeyT},
    {66, "B", &Controls::KeyB},      {86, "V", &Controls::KeyV},
};

TEST_P(KeyFlagTable, OnlyItsKeySetsTheFlag) {
    const KeyCase& c = GetParam();
    Hold({c.key});
    controls.Update();
    for (const KeyCase& other : COMMAND_KEYS) {
        EXPECT_EQ((controls.*other.flag)(), other.key == c.key) << other.name;
    }
    EXPECT_FALSE(controls.IsMoving());
    EXPECT_FALSE(controls.LeftButton());
    EXPECT_FALSE(controls.RightButton());
    Release(c.key);
    controls.Update();
    EXPECT_FALSE((controls.*c.flag)()) << "cleared when released";
}

INSTANTIATE_TEST_SUITE_P(CommandKeys, KeyFlagTable, testing::ValuesIn(COMMAND_KEYS),
                         [](const testing::TestParamInfo<KeyCase>& info) { return info.param.name; });

// --- buttons -----------------------------------------------------------------------------

TEST_F(ControlsTest, ButtonsFollowTheLastPressedOne) {
    Send(platform::MSG_LBUTTONDOWN);
    controls.Update();
    EXPECT_TRUE(controls.LeftButton());
    EXPECT_FALSE(controls.RightButton());

    // The right button pressed while the left is held: only the right one counts.
    Send(platform::MSG_RBUTTONDOWN);
    controls.Update();
    EXPECT_FALSE(controls.LeftButton());
    EXPECT_TRUE(controls.RightButton());

    // Releasing the right one clears both, although the left is still held.
    Send(platform::MSG_RBUTTONUP);
    controls.Update();
    EXPECT_FALSE(controls.LeftButton());
    EXPECT_FALSE(controls.RightButton());
}

TEST_F(ControlsTest, MiddleButtonIsNeitherFireButton) {
    Send(platform::MSG_MBUTTONDOWN);  // buttons = 16
    controls.Update();
    EXPECT_FALSE(controls.LeftButton());
    EXPECT_FALSE(controls.RightButton());
}

// --- clearing, as a level is entered ------------------------------------------------------

// A button still held when the controls are cleared (the click that chose the level) counts
// only once it has been released; a button pressed afterwards counts at once, and keys
// count at once whether held before or not.
TEST_F(ControlsTest, AButtonHeldWhenClearedCountsOnlyAfterItHasBeenReleased) {
    struct Step {
        platform::MessageType message;  // sent before the update; MSG_NONE sends nothing
        bool left, right;               // the flags after the update
    };
    struct Case {
        const char* name;
        platform::MessageType heldAtClear;  // MSG_NONE: nothing held
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"left held, released, pressed again",
         platform::MSG_LBUTTONDOWN,
         {{platform::MSG_NONE, false, false},
          {platform::MSG_NONE, false, false},
          {platform::MSG_LBUTTONUP, false, false},
          {platform::MSG_LBUTTONDOWN, true, false}}},
        {"right held, released, pressed again",
         platform::MSG_RBUTTONDOWN,
         {{platform::MSG_NONE, false, false},
          {platform::MSG_RBUTTONUP, false, false},
          {platform::MSG_RBUTTONDOWN, false, true}}},
        {"left held, then the right pressed over it",
         platform::MSG_LBUTTONDOWN,
         {{platform::MSG_NONE, false, false}, {platform::MSG_RBUTTONDOWN, false, true}}},
        {"nothing held", platform::MSG_NONE, {{platform::MSG_LBUTTONDOWN, true, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Send(platform::MSG_LBUTTONUP);
        controls.Update();
        if (c.heldAtClear != platform::MSG_NONE) Send(c.heldAtClear);
        controls.Clear();
        EXPECT_FALSE(controls.LeftButton());
        EXPECT_FALSE(controls.RightButton());
        for (size_t i = 0; i < c.steps.size(); ++i) {
            if (c.steps[i].message != platform::MSG_NONE) Send(c.steps[i].message);
            controls.Update();
            EXPECT_EQ(controls.LeftButton(), c.steps[i].left) << "step " << i;
            EXPECT_EQ(controls.RightButton(), c.steps[i].right) << "step " << i;
        }
    }
}

// Clearing forgets every flag at once; a key still held is read again by the next update.
TEST_F(ControlsTest, ClearingForgetsEveryFlagAndHeldKeysCountAgainAtTheNextUpdate) {
    Hold({W, A, 32, 70, 82});
    controls.Update();
    ASSERT_TRUE(controls.UpLeft());
    ASSERT_TRUE(controls.KeyR());
    controls.Clear();
    EXPECT_FALSE(controls.IsMoving());
    EXPECT_FALSE(controls.Space());
    EXPECT_FALSE(controls.KeyF());
    EXPECT_FALSE(controls.KeyR());
    controls.Update();
    EXPECT_EQ(controls.GetDirection(), 1);
    EXPECT_TRUE(controls.KeyR());
}

// --- lock --------------------------------------------------------------------------------

TEST_F(ControlsTest, LockedControlsKeepTheirFlagsButFollowTheMouse) {
    Controls locked(1);
    Hold({W, A, 32});
    Send(platform::MSG_LBUTTONDOWN);
    Send(platform::MSG_MOUSEMOVE, 0, platform::PackPoint(100, 90));
    locked.Update();
    EXPECT_FALSE(locked.IsMoving());
    EXPECT_EQ(locked.GetDirection(), 0);
    EXPECT_FALSE(locked.Space());
    EXPECT_FALSE(locked.LeftButton());
    EXPECT_EQ(locked.GetMouseWorldX(), 36.0f);  // 100 + 0 - 64
    EXPECT_EQ(locked.GetMouseWorldY(), 26.0f);  // 90 + 0 - 64
}

// --- mouse -------------------------------------------------------------------------------

TEST_F(ControlsTest, MouseAtTheViewportsScreenCornerIsItsWorldCorner) {
    viewport.CenterOn(420, 520, 1600, 1600);  // viewX 100, viewY 200
    ASSERT_EQ(viewport.ViewX(), 100);
    ASSERT_EQ(viewport.ViewY(), 200);
    Send(platform::MSG_MOUSEMOVE, 0, platform::PackPoint(64, 64));
    controls.Update();
    EXPECT_EQ(controls.GetMouseWorldX(), 100.0f);
    EXPECT_EQ(controls.GetMouseWorldY(), 200.0f);

    Send(platform::MSG_MOUSEMOVE, 0, platform::PackPoint(10, 1000));
    controls.Update();
    EXPECT_EQ(controls.GetMouseWorldX(), 46.0f);    // 10 + 100 - 64
    EXPECT_EQ(controls.GetMouseWorldY(), 1136.0f);  // 1000 + 200 - 64
}

TEST_F(ControlsTest, MouseGoesThroughWhicheverViewportIsCurrent) {
    Viewport other(0, 0, 0, 0, 640, 640);
    Send(platform::MSG_MOUSEMOVE, 0, platform::PackPoint(300, 310));
    currentViewport = &other;
    controls.Update();
    EXPECT_EQ(controls.GetMouseWorldX(), 300.0f);
    EXPECT_EQ(controls.GetMouseWorldY(), 310.0f);
}

TEST_F(ControlsTest, WithoutAViewportTheMouseKeepsItsLastWorldPosition) {
    Send(platform::MSG_MOUSEMOVE, 0, platform::PackPoint(200, 300));
    controls.Update();
    ASSERT_EQ(controls.GetMouseWorldX(), 136.0f);
    ASSERT_EQ(controls.GetMouseWorldY(), 236.0f);
    currentViewport = nullptr;
    Send(platform::MSG_MOUSEMOVE, 0, platform::PackPoint(500, 500));
    Hold({W});
    controls.Update();
    EXPECT_EQ(controls.GetMouseWorldX(), 136.0f);
    EXPECT_EQ(controls.GetMouseWorldY(), 236.0f);
    EXPECT_TRUE(controls.Up()) << "the flags are still read";
}

}  // namespace
