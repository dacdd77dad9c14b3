// The Keys page of the options screen, driven through run_frame as a player drives it: a key
// it takes while waiting for one belongs to the page alone, in the frame it is taken and
// while it stays held (no mute, no volume step, no screenshot), and the desktop key that was
// swapped away keeps working on its new key; the mute line names the key bound to mute.
// The settings of this process are unbound (nothing is written); screenshots go to a
// folder of the test's own.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/keys.h"
#include "engine/platform/headless/headless.h"
#include "engine/settings.h"
#include "engine/winDX.h"
#include "game/flow/desktop_keys.h"
#include "game/flow/game.h"
#include "game/input/key_bindings.h"
#include "game/level/notice.h"
#include "game/screens/options_screen.h"
#include "tests/game/fresh_engine.h"

namespace {

namespace fs = std::filesystem;
using namespace keys;

class KeysPageTest : public testing::Test {
protected:
    void SetUp() override {
        pictures = fs::temp_directory_path() / ("zorva-keys-page-" + std::to_string(getpid()));
        fs::remove_all(pictures);
        fs::create_directories(pictures);
        setenv("XDG_PICTURES_DIR", pictures.c_str(), 1);
        game_test::RestartEngine();
        platform::HeadlessBackend().SetClock(1000);
        initialize();
        ASSERT_EQ(Zorva.status, INIT_DONE);
        ASSERT_FALSE(UserSettings().Bound());
        saved = UserSettings().Values();
        desktopNotice.Clear();
    }
    void TearDown() override {
        Settings defaults = saved;
        ResetBindings(&defaults);
        UserSettings().Change(defaults);
        ApplySoundSettings(defaults);
        while (optionsScreen.IsOpen()) optionsScreen.Back();
        desktopNotice.Clear();
        unsetenv("XDG_PICTURES_DIR");
        fs::remove_all(pictures);
    }

    void Frame() {
        platform::HeadlessBackend().AdvanceClock(34);
        run_frame();
    }
    // A key held for one frame, released for the next.
    void Tap(uint32_t key) {
        Zorva.OnKeyDown(key);
        Frame();
        Zorva.OnKeyUp(key);
        Frame();
    }
    // O on the title, Keys on the options screen, then Enter on the row of `action`.
    void WaitOnRow(KeyAction action) {
        Tap(KEY_O);
        ASSERT_TRUE(optionsScreen.IsOpen());
        for (int i = 0; i < OPTIONS_KEYS; ++i) Tap(KEY_DOWN);
        Tap(KEY_ENTER);
        ASSERT_TRUE(optionsScreen.OnKeysPage());
        for (int i = 0; i < action; ++i) Tap(KEY_DOWN);
        ASSERT_EQ(optionsScreen.SelectedRow(), action);
        Tap(KEY_ENTER);
        ASSERT_TRUE(optionsScreen.Waiting());
    }
    bool ScreenshotSaved() const {
        return fs::exists(pictures / "Zorva") && !fs::is_empty(pictures / "Zorva");
    }

    fs::path pictures;
    Settings saved;
};

struct TakenKeyCase {
    const char* name;
    KeyAction row;      // the action whose key is being chosen
    uint32_t key;       // the key pressed for it
    KeyAction desktop;  // the desktop action that key would have set off
};

class TakenKeyTest : public KeysPageTest, public testing::WithParamInterface<TakenKeyCase> {};

TEST_P(TakenKeyTest, AKeyTheKeysPageTakesDoesNothingElse) {
    const TakenKeyCase& c = GetParam();
    WaitOnRow(c.row);
    const Settings before = UserSettings().Values();

    // Taken in one frame and held for ten more.
    Zorva.OnKeyDown(c.key);
    for (int frame = 0; frame < 11; ++frame) Frame();
    EXPECT_FALSE(optionsScreen.Waiting());
    EXPECT_EQ(CurrentBindings().keys[c.row], c.key) << "the page took the key";
    Zorva.OnKeyUp(c.key);
    Frame();
    const Settings after = UserSettings().Values();
    EXPECT_EQ(after.muted, before.muted);
    EXPECT_EQ(after.musicVolume, before.musicVolume);
    EXPECT_EQ(after.effectsVolume, before.effectsVolume);
    EXPECT_FALSE(desktopNotice.Showing()) << desktopNotice.text;
    EXPECT_FALSE(ScreenshotSaved());

    // Pressed again, the desktop action's key does what it does on every screen.
    Tap(CurrentBindings().keys[c.desktop]);
    EXPECT_TRUE(desktopNotice.Showing()) << "the desktop key pressed again";
    if (c.desktop == ACTION_SCREENSHOT) {
        EXPECT_TRUE(ScreenshotSaved());
    } else {
        EXPECT_NE(UserSettings().Values(), before);
    }
}

INSTANTIATE_TEST_SUITE_P(
    DesktopKeys, TakenKeyTest,
    testing::Values(TakenKeyCase{"MuteOnANewKey", ACTION_MUTE, 'K', ACTION_MUTE},
                    TakenKeyCase{"MuteOnItsOwnKey", ACTION_MUTE, KEY_M, ACTION_MUTE},
                    TakenKeyCase{"QuieterOnANewKey", ACTION_VOLUME_DOWN, 'J', ACTION_VOLUME_DOWN},
                    TakenKeyCase{"LouderOnANewKey", ACTION_VOLUME_UP, 'U', ACTION_VOLUME_UP},
                    TakenKeyCase{"ScreenshotOnANewKey", ACTION_SCREENSHOT, 'N', ACTION_SCREENSHOT},
                    // Move up takes M, and mute takes W in exchange.
                    TakenKeyCase{"MuteKeyForMoveUp", ACTION_MOVE_UP, KEY_M, ACTION_MUTE}),
    [](const testing::TestParamInfo<TakenKeyCase>& info) { return std::string(info.param.name); });

// Mute moved to K: K mutes, and the line says that K turns the sound on again.
TEST_F(KeysPageTest, TheMuteLineNamesTheKeyBoundToMute) {
    WaitOnRow(ACTION_MUTE);
    Tap('K');
    ASSERT_EQ(CurrentBindings().keys[ACTION_MUTE], uint32_t('K'));
    Tap('K');
    EXPECT_TRUE(UserSettings().Values().muted);
    EXPECT_STREQ(desktopNotice.text, "Sound off (K turns it on)");
    Tap('K');
    EXPECT_FALSE(UserSettings().Values().muted);
}

TEST_F(KeysPageTest, TheSoundLineNamesTheMuteKeyInForce) {
    EXPECT_EQ(SoundLine(true, 50, 70), "Sound off (M turns it on)");
    EXPECT_EQ(SoundLine(false, 50, 70), "Music 50 %, effects 70 %");
    Settings changed = UserSettings().Values();
    std::string note;
    ASSERT_TRUE(BindKey(&changed, ACTION_MUTE, KEY_F1 + 5, &note));  // F6
    UserSettings().Change(changed);
    EXPECT_EQ(SoundLine(true, 0, 0), "Sound off (F6 turns it on)");
}

}  // namespace
