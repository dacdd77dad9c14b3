// The pause menu and the options screen fed input as the window procedure feeds it, one frame
// at a time: moving the choice with the keys (wrapping) and the pointer, taking it with Enter,
// L or a click; the volumes stepped and held to 0..100; keys bound on the keys page, with a
// swap, and Escape leaving a key as it was. The settings of this process are unbound: nothing
// is written.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/keys.h"
#include "engine/settings.h"
#include "engine/winDX.h"
#include "game/screens/menu_input.h"
#include "game/screens/options_screen.h"
#include "game/screens/pause_menu.h"
#include "game/input/key_bindings.h"
#include "tests/game/fresh_engine.h"

namespace {

using namespace keys;

class MenusTest : public testing::Test {
protected:
    void SetUp() override {
        game_test::RestartEngine();
        ASSERT_TRUE(Zorva.Initialize(0, 1024, 768));
        ASSERT_FALSE(UserSettings().Bound());
        saved = UserSettings().Values();
        MouseAt(0, 0);
        menuInput.Settle();
    }
    void TearDown() override {
        UserSettings().Change(saved);
        pauseMenu.Close();
        std::memset(Zorva.keyStates, 0, sizeof Zorva.keyStates);
        Zorva.OnButtonUp();
    }
    void MouseAt(int x, int y) {
        Zorva.OnMouseMove(static_cast<uint32_t>(x) | static_cast<uint32_t>(y) << 16);
    }
    // A key pressed and held for one frame, then released before the next.
    template <typename Screen>
    auto Press(uint32_t key, Screen& screen) {
        Zorva.OnKeyDown(key);
        menuInput.Sample();
        auto result = screen.Update();
        Zorva.OnKeyUp(key);
        menuInput.Sample();
        return result;
    }
    void PressOnOptions(uint32_t key) {
        Zorva.OnKeyDown(key);
        menuInput.Sample();
        optionsScreen.Update();
        Zorva.OnKeyUp(key);
        menuInput.Sample();
        optionsScreen.Update();
    }
    Settings saved;
};

TEST_F(MenusTest, ThePauseMenusKeysMoveAndTakeTheChoice) {
    pauseMenu.Open();
    EXPECT_EQ(pauseMenu.Selected(), PAUSE_RESUME);
    EXPECT_EQ(Press(KEY_UP, pauseMenu), PAUSE_STAY);
    EXPECT_EQ(pauseMenu.Selected(), PAUSE_LEAVE) << "Up from the first wraps to the last";
    EXPECT_EQ(Press(KEY_S, pauseMenu), PAUSE_STAY);
    EXPECT_EQ(pauseMenu.Selected(), PAUSE_RESUME);
    Press(KEY_DOWN, pauseMenu);
    EXPECT_EQ(Press(KEY_ENTER, pauseMenu), PAUSE_CHOSE_OPTIONS);
    EXPECT_EQ(Press(KEY_SPACE, pauseMenu), PAUSE_CHOSE_OPTIONS);
    EXPECT_EQ(Press(KEY_L, pauseMenu), PAUSE_CHOSE_LEAVE) << "L leaves whatever is chosen";
    EXPECT_EQ(Press(KEY_P, pauseMenu), PAUSE_CHOSE_RESUME);
    EXPECT_EQ(Press(KEY_PAUSE, pauseMenu), PAUSE_CHOSE_RESUME);
    // A key held since before the menu opened does not act.
    Zorva.OnKeyDown(KEY_L);
    pauseMenu.Open();
    menuInput.Sample();
    EXPECT_EQ(pauseMenu.Update(), PAUSE_STAY);
}

TEST_F(MenusTest, ThePointerChoosesAndAClickTakes) {
    pauseMenu.Open();
    const ScreenBox leave = PauseMenu::ItemBox(PAUSE_LEAVE);
    MouseAt(leave.left + 1, leave.bottom - 1);
    menuInput.Sample();
    EXPECT_EQ(pauseMenu.Update(), PAUSE_STAY);
    EXPECT_EQ(pauseMenu.Selected(), PAUSE_LEAVE);
    // Keys choose while the pointer rests on an item.
    Press(KEY_W, pauseMenu);
    EXPECT_EQ(pauseMenu.Selected(), PAUSE_OPTIONS);
    Zorva.OnButtonDown(MOUSE_LEFT);
    menuInput.Sample();
    EXPECT_EQ(pauseMenu.Update(), PAUSE_CHOSE_LEAVE);
    Zorva.OnButtonUp();
    // A click outside every item does nothing.
    MouseAt(leave.right + 2, leave.bottom + 30);
    menuInput.Sample();
    pauseMenu.Update();
    Zorva.OnButtonDown(MOUSE_LEFT);
    menuInput.Sample();
    EXPECT_EQ(pauseMenu.Update(), PAUSE_STAY);
}

// A click on a volume's bar sets that volume to the step nearest the point clicked, from 0 at
// the bar's left end to 100 at its right end (a few pixels beyond an end count as the end),
// and ends a mute; the other volume stays as it was.
TEST_F(MenusTest, AClickOnAVolumeBarSetsItToTheNearestStepThere) {
    struct Case {
        int offset;  // pixels from the bar's left end; the bar is 240 wide
        int expected;
    };
    const Case cases[] = {{0, 0},    {11, 0},    {13, 10}, {79, 30},  {120, 50},
                          {161, 70}, {239, 100}, {-5, 0},  {244, 100}};
    for (const int32_t item : {OPTIONS_MUSIC, OPTIONS_EFFECTS}) {
        const ScreenBox bar = OptionsScreen::VolumeBar(item);
        ASSERT_EQ(bar.right - bar.left + 1, 240);
        for (const Case& c : cases) {
            Settings start = UserSettings().Values();
            start.musicVolume = start.effectsVolume = 60;
            start.muted = true;
            UserSettings().Change(start);
            optionsScreen.Open();
            MouseAt(bar.left + c.offset, (bar.top + bar.bottom) / 2);
            menuInput.Sample();
            optionsScreen.Update();
            Zorva.OnButtonDown(MOUSE_LEFT);
            menuInput.Sample();
            optionsScreen.Update();
            Zorva.OnButtonUp();
            menuInput.Sample();
            optionsScreen.Update();
            const Settings now = UserSettings().Values();
            const int changed = item == OPTIONS_MUSIC ? now.musicVolume : now.effectsVolume;
            const int other = item == OPTIONS_MUSIC ? now.effectsVolume : now.musicVolume;
            EXPECT_EQ(changed, c.expected) << "item " << item << ", " << c.offset << " px along";
            EXPECT_EQ(other, 60) << "item " << item << ", " << c.offset << " px along";
            EXPECT_FALSE(now.muted) << "item " << item << ", " << c.offset << " px along";
            optionsScreen.Back();
        }
    }
}

TEST_F(MenusTest, VolumesStepByTenWithinZeroToAHundredAndEndAMute) {
    Settings start = UserSettings().Values();
    start.musicVolume = 90;
    start.effectsVolume = 10;
    start.muted = true;
    UserSettings().Change(start);
    optionsScreen.Open();
    ASSERT_EQ(optionsScreen.Selected(), OPTIONS_MUSIC);
    PressOnOptions(KEY_RIGHT);
    EXPECT_EQ(UserSettings().Values().musicVolume, 100);
    EXPECT_FALSE(UserSettings().Values().muted);
    PressOnOptions(KEY_D);
    EXPECT_EQ(UserSettings().Values().musicVolume, 100);
    PressOnOptions(KEY_DOWN);
    PressOnOptions(KEY_A);
    PressOnOptions(KEY_LEFT);
    EXPECT_EQ(UserSettings().Values().effectsVolume, 0);
    EXPECT_EQ(UserSettings().Values().musicVolume, 100);
    PressOnOptions(KEY_DOWN);
    PressOnOptions(KEY_ENTER);
    EXPECT_TRUE(UserSettings().Values().muted);
    optionsScreen.Back();
    EXPECT_FALSE(optionsScreen.IsOpen());
}

TEST_F(MenusTest, AKeyIsBoundOnTheKeysPageAndEscapeKeepsIt) {
    optionsScreen.Open();
    for (int i = 0; i < OPTIONS_KEYS; ++i) PressOnOptions(KEY_DOWN);
    PressOnOptions(KEY_ENTER);
    ASSERT_TRUE(optionsScreen.OnKeysPage());
    PressOnOptions(KEY_ENTER);  // Move up: waiting
    ASSERT_TRUE(optionsScreen.Waiting());
    PressOnOptions('I');
    EXPECT_FALSE(optionsScreen.Waiting());
    EXPECT_EQ(CurrentBindings().keys[ACTION_MOVE_UP], uint32_t('I'));
    // Move left takes I: the two swap, and the line says so.
    PressOnOptions(KEY_DOWN);
    PressOnOptions(KEY_ENTER);
    PressOnOptions('I');
    EXPECT_EQ(CurrentBindings().keys[ACTION_MOVE_LEFT], uint32_t('I'));
    EXPECT_EQ(CurrentBindings().keys[ACTION_MOVE_UP], uint32_t('A'));
    EXPECT_NE(optionsScreen.Note().find("swapped"), std::string::npos) << optionsScreen.Note();
    // Escape while waiting leaves the key as it was; Escape again leaves the page.
    PressOnOptions(KEY_ENTER);
    ASSERT_TRUE(optionsScreen.Waiting());
    Zorva.OnKeyDown(KEY_ESCAPE);
    menuInput.Sample();
    optionsScreen.Update();
    optionsScreen.Back();  // what the game does with the Escape character
    Zorva.OnKeyUp(KEY_ESCAPE);
    EXPECT_FALSE(optionsScreen.Waiting());
    EXPECT_EQ(CurrentBindings().keys[ACTION_MOVE_LEFT], uint32_t('I'));
    optionsScreen.Back();
    EXPECT_FALSE(optionsScreen.OnKeysPage());
    // Reset keys: every key back to its default.
    PressOnOptions(KEY_DOWN);
    PressOnOptions(KEY_ENTER);
    EXPECT_EQ(CurrentBindings(), DefaultBindings());
    optionsScreen.Back();
}

}  // namespace
