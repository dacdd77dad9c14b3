// The game's command flags sampled from the engine's input state: which keys set which
// flags, the direction priorities, the buttons, the lock and the mouse in world pixels; the
// player's own keys and buttons from the settings' control lines, and changing them.
#include "game/map/controls.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/keys.h"
#include "engine/settings.h"
#include "engine/winDX.h"
#include "game/current.h"
#include "game/input/key_bindings.h"
#include "game/map/viewport.h"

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
    {32, "Space", &Controls::Space}, {70, "F", &Controls::Follow},   {71, "G", &Controls::GoTo},
    {72, "H", &Controls::Hold},      {82, "R", &Controls::NextUnit}, {84, "T", &Controls::NextTeam},
    {66, "B", &Controls::Sight},     {86, "V", &Controls::Shadows},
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
    ASSERT_TRUE(controls.NextUnit());
    controls.Clear();
    EXPECT_FALSE(controls.IsMoving());
    EXPECT_FALSE(controls.Space());
    EXPECT_FALSE(controls.Follow());
    EXPECT_FALSE(controls.NextUnit());
    controls.Update();
    EXPECT_EQ(controls.GetDirection(), 1);
    EXPECT_TRUE(controls.NextUnit());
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

// --- the player's keys ---------------------------------------------------------------------

// The settings of this process with these control lines; put back as they were afterwards.
class ChosenKeysTest : public ControlsTest {
protected:
    void Choose(std::map<std::string, std::string> controls) {
        Settings changed = UserSettings().Values();
        changed.controls = std::move(controls);
        ASSERT_TRUE(UserSettings().Change(changed));
    }
    void TearDown() override {
        Choose({});
        ControlsTest::TearDown();
    }
};

// Chosen keys and buttons drive the flags; the keys they replaced do nothing.
TEST_F(ChosenKeysTest, TheFlagsFollowTheChosenKeysAndButtons) {
    ASSERT_FALSE(UserSettings().Bound()) << "a test must never write the player's file";
    Choose({{"key_move_up", "I"},
            {"key_follow", "Left Shift"},
            {"button_fire", "right"},
            {"button_dodge", "middle"}});
    Hold({W, 'F'});
    controls.Update();
    EXPECT_FALSE(controls.IsMoving()) << "W moves no more";
    EXPECT_FALSE(controls.Follow()) << "F follows no more";
    Release(W);
    Release('F');
    Hold({'I', keys::KEY_SHIFT});
    controls.Update();
    EXPECT_EQ(controls.GetDirection(), 2);
    EXPECT_TRUE(controls.Follow());
    Send(platform::MSG_RBUTTONDOWN);
    controls.Update();
    EXPECT_TRUE(controls.LeftButton()) << "fire is on the right button";
    EXPECT_FALSE(controls.RightButton());
    Send(platform::MSG_MBUTTONDOWN);
    controls.Update();
    EXPECT_FALSE(controls.LeftButton());
    EXPECT_TRUE(controls.RightButton()) << "dodge is on the middle button";
}

struct BindingCase {
    const char* name;
    std::map<std::string, std::string> controls;
    KeyAction action;  // whose key is checked
    uint32_t key;
    size_t problems;  // lines logged
};

std::ostream& operator<<(std::ostream& out, const BindingCase& c) { return out << c.name; }

class BindingTable : public testing::TestWithParam<BindingCase> {};

// A value that names no key, Escape, or an action that does not exist keeps the default and
// is reported; the rest of the lines still apply.
TEST_P(BindingTable, LinesBindOrKeepTheDefault) {
    const BindingCase& c = GetParam();
    std::vector<std::string> problems;
    const KeyBindings bound = BindingsFrom(c.controls, &problems);
    EXPECT_EQ(bound.keys[c.action], c.key);
    EXPECT_EQ(problems.size(), c.problems);
    // Every other action keeps its default unless a line names it.
    const KeyBindings defaults = DefaultBindings();
    for (int action = 0; action < ACTION_COUNT; ++action) {
        if (c.controls.count(std::string("key_") + KEY_ACTIONS[action].name) != 0) continue;
        EXPECT_EQ(bound.keys[action], defaults.keys[action]) << KEY_ACTIONS[action].name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, BindingTable,
    testing::Values(
        BindingCase{"none", {}, ACTION_PAUSE, 'P', 0},
        BindingCase{"chosen", {{"key_pause", "F1"}}, ACTION_PAUSE, keys::KEY_F1, 0},
        BindingCase{"punctuation", {{"key_volume_up", "]"}}, ACTION_VOLUME_UP, keys::KEY_RIGHTBRACKET, 0},
        BindingCase{"no such key", {{"key_hold", "Hyper"}}, ACTION_HOLD, 'H', 1},
        BindingCase{"empty", {{"key_hold", ""}}, ACTION_HOLD, 'H', 1},
        BindingCase{"Escape is fixed", {{"key_mute", "Escape"}}, ACTION_MUTE, 'M', 1},
        BindingCase{"no such action", {{"key_jump", "J"}, {"key_sight", "N"}}, ACTION_SIGHT, 'N', 1},
        BindingCase{"no such button", {{"button_fire", "fourth"}}, ACTION_FOLLOW, 'F', 1},
        BindingCase{
            "pad lines are not keys", {{"pad_fire", "a"}, {"rumble", "true"}}, ACTION_GO_TO, 'G', 0}));

// Binding a key another action had swaps the two and says so; a key nobody had changes only
// the chosen line; Escape cannot be bound.
TEST(KeyBinding, AKeyTakenFromAnotherActionSwaps) {
    Settings settings;
    std::string note;
    ASSERT_TRUE(BindKey(&settings, ACTION_MOVE_UP, 'A', &note));
    std::vector<std::string> problems;
    KeyBindings bound = BindingsFrom(settings.controls, &problems);
    EXPECT_EQ(bound.keys[ACTION_MOVE_UP], uint32_t('A'));
    EXPECT_EQ(bound.keys[ACTION_MOVE_LEFT], uint32_t('W'));
    EXPECT_NE(note.find("swapped"), std::string::npos) << note;
    EXPECT_NE(note.find("Move left"), std::string::npos) << note;
    EXPECT_EQ(settings.controls.at("key_move_up"), "A");
    EXPECT_EQ(settings.controls.at("key_move_left"), "W");

    const Settings before = settings;
    ASSERT_TRUE(BindKey(&settings, ACTION_PAUSE, keys::KEY_F1 + 9, &note));  // F10, nobody's
    EXPECT_EQ(note.find("swapped"), std::string::npos) << note;
    EXPECT_EQ(settings.controls.at("key_pause"), "F10");
    settings.controls.erase("key_pause");
    EXPECT_EQ(settings, before);

    EXPECT_FALSE(BindKey(&settings, ACTION_PAUSE, keys::KEY_ESCAPE, &note));
    EXPECT_FALSE(BindKey(&settings, ACTION_PAUSE, 255, &note)) << "no key has that code";
    EXPECT_EQ(settings, before);

    ASSERT_TRUE(BindButton(&settings, BUTTON_FIRE, MOUSE_RIGHT, &note));
    bound = BindingsFrom(settings.controls, &problems);
    EXPECT_EQ(bound.buttons[BUTTON_FIRE], MOUSE_RIGHT);
    EXPECT_EQ(bound.buttons[BUTTON_DODGE], MOUSE_LEFT);
    EXPECT_TRUE(problems.empty());

    ResetBindings(&settings);
    EXPECT_EQ(BindingsFrom(settings.controls, &problems), DefaultBindings());
    EXPECT_EQ(settings.controls.at("key_move_up"), "W") << "the lines stay, with the defaults";
    EXPECT_EQ(settings.controls.at("button_fire"), "left");
}

// The defaults are the game's classic keys, each action its own key.
TEST(KeyBinding, TheDefaultsAreTheClassicKeysEachDifferent) {
    const KeyBindings defaults = DefaultBindings();
    const std::string expected[ACTION_COUNT] = {"W", "A", "S", "D",   "F", "G", "H", "R",  "T",
                                                "B", "V", "P", "F12", "M", "-", "=", "F11"};
    std::set<uint32_t> seen;
    for (int action = 0; action < ACTION_COUNT; ++action) {
        EXPECT_EQ(keys::KeyName(defaults.keys[action]), expected[action]) << KEY_ACTIONS[action].name;
        EXPECT_TRUE(seen.insert(defaults.keys[action]).second) << KEY_ACTIONS[action].name;
    }
    EXPECT_EQ(defaults.buttons[BUTTON_FIRE], MOUSE_LEFT);
    EXPECT_EQ(defaults.buttons[BUTTON_DODGE], MOUSE_RIGHT);
}

}  // namespace
