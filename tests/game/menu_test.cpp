// The menu on a started engine (headless backend), fed input as the window procedure feeds
// it: its screens, the 10-frame cooldown, Space, the left button, the keys 1 to 3, the
// inclusive click regions of the select screen, the click sound and the pictures it draws.
#include "game/screens/menu.h"

#include <gtest/gtest.h>

#include <new>
#include <vector>

#include "engine/keys.h"
#include "engine/pixelformat.h"
#include "engine/platform/headless/headless.h"
#include "engine/platform/mixer.h"
#include "engine/winDX.h"
#include "game/screens/menu_input.h"
#include "game/screens/mission_select.h"
#include "tests/game/fresh_engine.h"

namespace {

using keys::KEY_1;
using keys::KEY_2;
using keys::KEY_3;
using keys::KEY_DOWN;
using keys::KEY_ENTER;
using keys::KEY_SPACE;

class MenuTest : public testing::Test {
protected:
    void SetUp() override {
        game_test::RestartEngine();
        ASSERT_TRUE(Zorva.Initialize(0, 1024, 768));
        menuInput.Settle();
        subject.Init();
    }

    // One frame: the menus' input is sampled, then the menu answers it.
    void Step() {
        menuInput.Sample();
        subject.Update();
    }
    // Lets the cooldown run out without input.
    void Idle(int frames) {
        for (int i = 0; i < frames; ++i) Step();
    }
    void MouseAt(int x, int y) {
        Zorva.OnMouseMove(static_cast<uint32_t>(x) | static_cast<uint32_t>(y) << 16);
    }
    void Release() {
        Zorva.OnButtonUp();
        for (int key : {KEY_SPACE, KEY_1, KEY_2, KEY_3}) Zorva.OnKeyUp(static_cast<uint32_t>(key));
    }
    void OnSelectScreen() {
        subject.SetScreen(MENU_SELECT);
        Idle(MENU_COOLDOWN);
    }
    int BoxesShown() const { return static_cast<int>(platform::HeadlessBackend().MessageBoxes().size()); }

    Menu subject;
};

TEST_F(MenuTest, InitLoadsThreePlainScreensAndTheClickAndShowsTheTitle) {
    EXPECT_EQ(subject.GetScreen(), MENU_TITLE);
    EXPECT_EQ(subject.GetCooldown(), 10);
    for (int code : {MENU_TITLE, MENU_INTRO, MENU_SELECT}) {
        const Image* picture = subject.Picture(code);
        ASSERT_NE(picture, nullptr) << code;
        EXPECT_EQ(picture->width, 1024) << code;
        EXPECT_EQ(picture->height, 768) << code;
        EXPECT_EQ(picture->purpose, DRAW_PLAIN) << code;
        EXPECT_NE(picture->pixels, nullptr) << code;
    }
    EXPECT_GT(subject.Click().frames, 0);
    EXPECT_EQ(BoxesShown(), 0);
}

// Holding the left button from the title: the cooldown of 10 runs out on the 10th update,
// each step sets it to 10 again, so the screens change on updates 10, 20 and 30.
TEST_F(MenuTest, AHeldButtonStepsOncePerTenUpdates) {
    MouseAt(100, 100);  // inside the Training region
    Zorva.OnButtonDown(1);
    std::vector<int> changes;
    int before = subject.GetScreen();
    for (int update = 1; update <= 40; ++update) {
        Step();
        if (subject.GetScreen() != before) changes.push_back(update);
        before = subject.GetScreen();
    }
    EXPECT_EQ(changes, (std::vector<int>{10, 20, 30}));
    EXPECT_EQ(subject.GetScreen(), MENU_START_TRAINING);
}

TEST_F(MenuTest, SpaceStepsFromTitleToIntroToSelectAndNoFurther) {
    Idle(MENU_COOLDOWN - 1);
    Zorva.OnKeyDown(KEY_SPACE);
    Step();
    EXPECT_EQ(subject.GetScreen(), MENU_INTRO);
    EXPECT_EQ(subject.GetCooldown(), 10);
    Idle(MENU_COOLDOWN);
    EXPECT_EQ(subject.GetScreen(), MENU_SELECT);
    Idle(3 * MENU_COOLDOWN);
    EXPECT_EQ(subject.GetScreen(), MENU_SELECT);
}

// The cooldown keeps falling while the player waits, so the first press after a pause acts
// at once.
TEST_F(MenuTest, TheCooldownFallsBelowZeroAndTheFirstPressActsAtOnce) {
    Idle(50);
    EXPECT_EQ(subject.GetCooldown(), -40);
    EXPECT_EQ(subject.GetScreen(), MENU_TITLE);
    Zorva.OnKeyDown(KEY_SPACE);
    Step();
    EXPECT_EQ(subject.GetScreen(), MENU_INTRO);
}

TEST_F(MenuTest, TheLevelKeysDoNothingBeforeTheSelectScreen) {
    Idle(MENU_COOLDOWN);
    for (int key : {KEY_1, KEY_2, KEY_3}) Zorva.OnKeyDown(static_cast<uint32_t>(key));
    Step();
    EXPECT_EQ(subject.GetScreen(), MENU_TITLE);
    subject.SetScreen(MENU_INTRO);
    Step();
    EXPECT_EQ(subject.GetScreen(), MENU_INTRO);
}

// The right button pressed last leaves button bits 2: no click, even with the left one down.
TEST_F(MenuTest, TheRightButtonDoesNothing) {
    Idle(MENU_COOLDOWN);
    MouseAt(100, 100);
    Zorva.OnButtonDown(1);
    Zorva.OnButtonDown(2);
    Idle(5);
    EXPECT_EQ(subject.GetScreen(), MENU_TITLE);
    OnSelectScreen();
    Idle(5);
    EXPECT_EQ(subject.GetScreen(), MENU_SELECT);
    EXPECT_EQ(subject.Click().bufferIndex, -1) << "no click sound was played";
}

// Each step plays the click from its start: a second step in the middle of the first
// click starts it again, and the mixer gives the same samples a second time.
TEST_F(MenuTest, EveryStepRestartsTheClickFromItsStart) {
    EXPECT_EQ(subject.Click().bufferIndex, -1);
    Idle(MENU_COOLDOWN - 1);
    Zorva.OnKeyDown(KEY_SPACE);
    Step();  // title to intro
    ASSERT_GE(subject.Click().bufferIndex, 0) << "the click was given a playback buffer";
    platform::Mixer& mixer = platform::ProcessMixer();
    const platform::MixerBufferId id = Zorva.sound.buffers[subject.Click().bufferIndex];
    constexpr int PULLED = 200;  // output frames, far less than the click lasts
    std::vector<int16_t> first(2 * PULLED), second(2 * PULLED);
    ASSERT_TRUE(platform::HeadlessBackend().PullAudio(first.data(), PULLED));
    uint32_t position = 0;
    ASSERT_EQ(mixer.GetCurrentPosition(id, &position), platform::MIXER_OK);
    ASSERT_GT(position, 0u);
    ASSERT_LT(position, static_cast<uint32_t>(subject.Click().dataBytes))
        << "still in the middle of the click";
    EXPECT_NE(first, std::vector<int16_t>(2 * PULLED, 0)) << "the click is heard";

    Idle(MENU_COOLDOWN - 1);  // Space still held
    Step();         // intro to select
    ASSERT_EQ(subject.GetScreen(), MENU_SELECT);
    ASSERT_EQ(mixer.GetCurrentPosition(id, &position), platform::MIXER_OK);
    EXPECT_EQ(position, 0u);
    ASSERT_TRUE(platform::HeadlessBackend().PullAudio(second.data(), PULLED));
    EXPECT_EQ(second, first);
}

struct ClickCase {
    int x, y;
    int32_t screen;  // after the click
};

class MenuRegionTest : public MenuTest, public testing::WithParamInterface<ClickCase> {};

TEST_P(MenuRegionTest, AClickChoosesTheLevelWhoseRegionHoldsThePointer) {
    const ClickCase& c = GetParam();
    OnSelectScreen();
    MouseAt(c.x, c.y);
    Zorva.OnButtonDown(1);
    Step();
    EXPECT_EQ(subject.GetScreen(), c.screen) << c.x << "," << c.y;
}

INSTANTIATE_TEST_SUITE_P(
    Edges, MenuRegionTest,
    testing::Values(ClickCase{270, 260, MENU_START_TRAINING}, ClickCase{271, 260, MENU_SELECT},
                    ClickCase{20, 15, MENU_START_TRAINING}, ClickCase{19, 15, MENU_SELECT},
                    ClickCase{20, 14, MENU_SELECT}, ClickCase{270, 261, MENU_SELECT},
                    ClickCase{745, 260, MENU_START_BEAST}, ClickCase{744, 260, MENU_SELECT},
                    ClickCase{995, 510, MENU_START_BEAST}, ClickCase{996, 510, MENU_SELECT},
                    ClickCase{995, 511, MENU_SELECT}, ClickCase{745, 259, MENU_SELECT},
                    ClickCase{20, 500, MENU_START_STONE}, ClickCase{270, 750, MENU_START_STONE},
                    ClickCase{20, 499, MENU_SELECT}, ClickCase{20, 751, MENU_SELECT},
                    ClickCase{271, 750, MENU_SELECT}, ClickCase{512, 384, MENU_SELECT}),
    [](const testing::TestParamInfo<ClickCase>& info) {
        return "at" + std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
    });

struct KeyCase {
    std::vector<int> keys;
    int32_t screen;
};

class MenuKeyTest : public MenuTest, public testing::WithParamInterface<KeyCase> {};

// Keys work anywhere on the select screen, without the mouse; the first matching line wins.
TEST_P(MenuKeyTest, TheDigitKeysChooseALevel) {
    OnSelectScreen();
    MouseAt(512, 600);
    for (int key : GetParam().keys) Zorva.OnKeyDown(static_cast<uint32_t>(key));
    Step();
    EXPECT_EQ(subject.GetScreen(), GetParam().screen);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, MenuKeyTest,
    testing::Values(KeyCase{{KEY_1}, MENU_START_TRAINING}, KeyCase{{KEY_2}, MENU_START_BEAST},
                    KeyCase{{KEY_3}, MENU_START_STONE}, KeyCase{{KEY_3, KEY_2}, MENU_START_BEAST},
                    KeyCase{{KEY_3, KEY_1}, MENU_START_TRAINING}, KeyCase{{KEY_SPACE}, MENU_SELECT}),
    [](const testing::TestParamInfo<KeyCase>& info) {
        std::string name = "keys";
        for (int key : info.param.keys) name += "_" + std::to_string(key);
        return name;
    });

// A click in the Stone region with key 1 held: Training's line comes first and wins.
TEST_F(MenuTest, AKeyOfAnEarlierLineBeatsAClickInALaterRegion) {
    OnSelectScreen();
    MouseAt(100, 600);
    Zorva.OnButtonDown(1);
    Zorva.OnKeyDown(KEY_1);
    Step();
    EXPECT_EQ(subject.GetScreen(), MENU_START_TRAINING);
}

TEST_F(MenuTest, ScreensWithoutAPictureIgnoreInputButCountDown) {
    for (int32_t code : {MENU_START_TRAINING, MENU_START_BEAST, MENU_START_STONE, MENU_PLAYING}) {
        subject.SetScreen(code);
        int32_t cooldown = subject.GetCooldown();
        Zorva.OnKeyDown(KEY_SPACE);
        Zorva.OnKeyDown(KEY_1);
        Zorva.OnButtonDown(1);
        Step();
        EXPECT_EQ(subject.GetScreen(), code);
        EXPECT_EQ(subject.GetCooldown(), cooldown - 1);
        EXPECT_EQ(subject.Picture(code), nullptr);
        Release();
    }
}

// The arrow keys move one selection over the cards, framed as a pointed card is, and Enter
// starts the selected mission; each step waits out the cooldown like any other.
TEST_F(MenuTest, TheArrowKeysSelectACardWhichIsFramedAndEnterStartsIt) {
    OnSelectScreen();
    MouseAt(600, 20);  // on no card
    auto framed = [this](int card) {
        EXPECT_TRUE(Zorva.LockBackBuffer());
        subject.Draw();
        const ScreenBox& region = Menu::REGIONS[card];
        const uint16_t corner = Zorva.pixels[Zorva.rowStart[region.top + 1] + region.left + 1];
        Zorva.UnlockBackBuffer();
        return corner == DisplayColour(Rgb8{255, 224, 96});
    };
    EXPECT_FALSE(framed(0)) << "nothing is selected before the first arrow";
    for (int step = 0; step < 2; ++step) {
        Zorva.OnKeyDown(KEY_DOWN);
        Step();
        Zorva.OnKeyUp(KEY_DOWN);
        Idle(MENU_COOLDOWN - 1);
    }
    EXPECT_EQ(SelectedEntry(), 1);  // Training, then Beast
    EXPECT_TRUE(framed(1));
    EXPECT_FALSE(framed(0));
    Zorva.OnKeyDown(KEY_ENTER);
    Step();
    Zorva.OnKeyUp(KEY_ENTER);
    EXPECT_EQ(subject.GetScreen(), MENU_START_BEAST);
}

// The pointer moved onto a card selects it (at once, cooldown or not), and only the selection
// is framed; resting there, it leaves the selection to the arrow keys.
TEST_F(MenuTest, ThePointerMovedOntoACardSelectsItAndTheKeysMoveOnFromThere) {
    subject.SetScreen(MENU_SELECT);
    const ScreenBox& stone = Menu::REGIONS[2];
    MouseAt((stone.left + stone.right) / 2, (stone.top + stone.bottom) / 2);
    Step();
    EXPECT_EQ(SelectedEntry(), 2);
    auto framedCards = [this] {
        EXPECT_TRUE(Zorva.LockBackBuffer());
        subject.Draw();
        std::vector<int> framed;
        for (int card = 0; card < 3; ++card) {
            const ScreenBox& region = Menu::REGIONS[card];
            if (Zorva.pixels[Zorva.rowStart[region.top + 1] + region.left + 1] ==
                DisplayColour(Rgb8{255, 224, 96}))
                framed.push_back(card);
        }
        Zorva.UnlockBackBuffer();
        return framed;
    };
    EXPECT_EQ(framedCards(), std::vector<int>{2});
    Idle(MENU_COOLDOWN);
    Zorva.OnKeyDown(keys::KEY_UP);
    Step();
    Zorva.OnKeyUp(keys::KEY_UP);
    Idle(2 * MENU_COOLDOWN);
    EXPECT_EQ(SelectedEntry(), 1) << "the pointer resting on Stone did not take the selection back";
    EXPECT_EQ(framedCards(), std::vector<int>{1});
}

// Draw copies the current screen's picture to the back surface, and only the title's hint
// for the options and the briefing's line about Escape in a level change it; codes without
// a picture leave the surface as it was. (No mission is cleared and the pointer is on no
// picture of the select screen: nothing shows over it.)
TEST_F(MenuTest, DrawShowsTheCurrentScreensPicture) {
    struct Case {
        int32_t code;
        int left, top, right,
            bottom;  // where text over the picture may be, inclusive; none when right < left
    };
    const Case cases[] = {{MENU_TITLE, 880, 720, 1023, 743},
                          {MENU_INTRO, 698, 560, 746, 587},
                          {MENU_SELECT, 0, 0, -1, -1},
                          {MENU_PLAYING, 0, 0, -1, -1}};
    for (const Case& c : cases) {
        ASSERT_TRUE(Zorva.LockBackBuffer());
        for (int y = 0; y < 768; ++y)
            for (int x = 0; x < 1024; ++x) Zorva.pixels[Zorva.rowStart[y] + x] = 0x1234;
        subject.SetScreen(c.code);
        subject.Draw();
        const Image* picture = subject.Picture(c.code);
        int outside = 0, inside = 0;
        for (int y = 0; y < 768; ++y)
            for (int x = 0; x < 1024; ++x) {
                uint16_t expected = picture != nullptr ? picture->Words()[y * 1024 + x] : 0x1234;
                const bool differs = Zorva.pixels[Zorva.rowStart[y] + x] != expected;
                const bool inText = c.left <= x && x <= c.right && c.top <= y && y <= c.bottom;
                (inText ? inside : outside) += differs;
            }
        Zorva.UnlockBackBuffer();
        EXPECT_EQ(outside, 0) << "screen " << c.code;
        if (c.right >= c.left) {
            EXPECT_GT(inside, 0) << "screen " << c.code;
        }
    }
    EXPECT_EQ(BoxesShown(), 0);
}

}  // namespace
