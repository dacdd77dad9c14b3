// The menus' one list as the screens use it: a press made while the title's screens wait
// after a step is taken when the wait is over (where a click was made, not where the
// pointer went), never by another screen; and every screen frames its selected item alike.
#include "game/screens/menu_list.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/keys.h"
#include "engine/pixelformat.h"
#include "engine/winDX.h"
#include "game/input/key_bindings.h"
#include "game/player/missions.h"
#include "game/screens/menu.h"
#include "game/screens/menu_input.h"
#include "game/screens/mission_select.h"
#include "game/screens/options_screen.h"
#include "game/screens/pause_menu.h"
#include "tests/game/fresh_engine.h"

namespace {

using namespace keys;

void MouseAt(int x, int y) { Zorva.OnMouseMove(static_cast<uint32_t>(x) | static_cast<uint32_t>(y) << 16); }
void MouseAt(const ScreenBox& box) { MouseAt((box.left + box.right) / 2, (box.top + box.bottom) / 2); }

class MenuWaitTest : public testing::Test {
public:
    void SetUp() override {
        game_test::RestartEngine();
        ASSERT_TRUE(Zorva.Initialize(0, 1024, 768));
        Missions().clear();
        // Settle runs after the pointer is placed, so each test starts with that position already
        // taken in as the menus' input state.
        MouseAt(600, 20);  // on no card
        menuInput.Settle();
        // Init shows the title and starts the wait that every test counts its updates from, so a
        // test's first Step is update 1.
        subject.Init();
    }
    // One Step is one update. Input is sampled before Update, so the update answers the keys and
    // buttons as they stand this frame.
    void Step() {
        menuInput.Sample();
        subject.Update();
    }
    Menu subject;
};

// A press made during the wait, named for its test; `press` itself takes two updates.
struct KeptCase {
    const char* name;
    int32_t screen;
    std::function<void(MenuWaitTest&)> press;  // down, one frame, up, one frame
    int32_t expected;                          // the screen once the wait is over
};

class KeptPressTest : public MenuWaitTest, public testing::WithParamInterface<KeptCase> {};

// Init leaves a wait of MENU_COOLDOWN updates: the press is made in updates 3 and 4.
TEST_P(KeptPressTest, APressDuringTheWaitIsTakenWhenItEnds) {
    // SetScreen comes before any Step, so the updates counted below are still those of the wait
    // Init started.
    const KeptCase& c = GetParam();
    subject.SetScreen(c.screen);
    // Updates 1 and 2 pass idle; the press then takes updates 3 and 4.
    Step();
    Step();
    c.press(*this);
    // With MENU_COOLDOWN 10, this covers updates 5 to 9: five updates in which the kept press must
    // not act yet.
    for (int update = 5; update < MENU_COOLDOWN; ++update) {
        Step();
        ASSERT_EQ(subject.GetScreen(), c.screen) << "update " << update;
    }
    // Update MENU_COOLDOWN ends the wait. The kept press acts here, and because it counts as a
    // step, the cooldown is set to MENU_COOLDOWN again.
    Step();
    EXPECT_EQ(subject.GetScreen(), c.expected);
    EXPECT_EQ(subject.GetCooldown(), MENU_COOLDOWN) << "taken as a step";
}

INSTANTIATE_TEST_SUITE_P(
    Screens, KeptPressTest,
    testing::Values(KeptCase{"SpaceOnTheTitle", MENU_TITLE,
                             [](MenuWaitTest& t) {
                                 Zorva.OnKeyDown(KEY_SPACE);
                                 t.Step();
                                 Zorva.OnKeyUp(KEY_SPACE);
                                 t.Step();
                             },
                             MENU_INTRO},
                    KeptCase{"ClickOnTheBriefing", MENU_INTRO,
                             [](MenuWaitTest& t) {
                                 Zorva.OnButtonDown(MOUSE_LEFT);
                                 t.Step();
                                 Zorva.OnButtonUp();
                                 t.Step();
                             },
                             MENU_SELECT},
                    KeptCase{"KeyTwoOnTheSelectScreen", MENU_SELECT,
                             [](MenuWaitTest& t) {
                                 Zorva.OnKeyDown(KEY_2);
                                 t.Step();
                                 Zorva.OnKeyUp(KEY_2);
                                 t.Step();
                             },
                             MENU_START_BEAST},
                    // Clicked on Stone, then the pointer moved onto Training before the wait was over.
                    KeptCase{"ClickOnStone", MENU_SELECT,
                             [](MenuWaitTest& t) {
                                 // The button goes down over Stone, and the pointer is then moved
                                 // onto Training before release. Expecting Stone shows that the
                                 // click's position is kept, not where the pointer is when the
                                 // wait ends.
                                 MouseAt(Menu::REGIONS[2]);
                                 Zorva.OnButtonDown(MOUSE_LEFT);
                                 t.Step();
                                 Zorva.OnButtonUp();
                                 MouseAt(Menu::REGIONS[0]);
                                 t.Step();
                             },
                             MENU_START_STONE}),
    [](const testing::TestParamInfo<KeptCase>& info) { return std::string(info.param.name); });

// An arrow tapped during the wait moves the selection when it ends.
TEST_F(MenuWaitTest, AnArrowTappedDuringTheWaitMovesTheSelectionWhenItEnds) {
    subject.SetScreen(MENU_SELECT);
    // Update 1 is idle. The arrow goes down for update 2 and is up before update 3, so it is only
    // a tap.
    Step();
    Zorva.OnKeyDown(KEY_DOWN);
    Step();
    Zorva.OnKeyUp(KEY_DOWN);
    // Updates 3 to MENU_COOLDOWN - 1 must leave nothing selected, even though the key was already
    // released.
    for (int update = 3; update < MENU_COOLDOWN; ++update) {
        Step();
        ASSERT_EQ(SelectedEntry(), SELECT_NONE) << "update " << update;
    }
    Step();
    // With nothing selected before, the first arrow down selects entry 0.
    EXPECT_EQ(SelectedEntry(), 0);
    EXPECT_EQ(subject.GetCooldown(), MENU_COOLDOWN);
}

// Escape leaves the screen during the wait: what was pressed for it does not act on the
// screen shown next, nor on the same screen shown again.
TEST_F(MenuWaitTest, APressKeptForAScreenIsDroppedWhenTheScreenChanges) {
    struct Case {
        int32_t pressedOn, then, after;
        uint32_t key;
    };
    // In the first case, Space pressed on the briefing must not act on the title, which is shown
    // twice. In the second, key 2 pressed on the select screen must not start Beast once the same
    // screen comes back after the briefing.
    for (const Case& c : {Case{MENU_INTRO, MENU_TITLE, MENU_TITLE, KEY_SPACE},
                          Case{MENU_SELECT, MENU_INTRO, MENU_SELECT, KEY_2}}) {
        // Init again for each case, so the second case has its own wait and starts on a fresh
        // screen.
        subject.Init();
        subject.SetScreen(c.pressedOn);
        Zorva.OnKeyDown(c.key);
        Step();
        Zorva.OnKeyUp(c.key);
        Step();
        subject.SetScreen(c.then);
        subject.SetScreen(c.after);
        // Runs to update 2 × MENU_COOLDOWN, past the end of the wait, so a press that had been
        // kept would have had its chance to act.
        for (int update = 3; update <= 2 * MENU_COOLDOWN; ++update) Step();
        EXPECT_EQ(subject.GetScreen(), c.after) << "pressed on " << c.pressedOn;
    }
}

// --- one frame for the selection ---------------------------------------------------------

class SelectionFrameTest : public testing::Test {
protected:
    void SetUp() override {
        game_test::RestartEngine();
        ASSERT_TRUE(Zorva.Initialize(0, 1024, 768));
        MouseAt(600, 20);
        menuInput.Settle();
    }
    void TearDown() override {
        // pauseMenu and optionsScreen are shared objects, so they are closed here. Back is
        // repeated until none is open, since the keys page sits inside the options.
        pauseMenu.Close();
        while (optionsScreen.IsOpen()) optionsScreen.Back();
        Missions().clear();
        ForgetSelection();
    }
    // Whether every pixel of the ring `inset` pixels inside the box has the colour.
    static bool RingIs(const ScreenBox& box, int inset, TextColour colour) {
        // The colour as the 16-bit word the back buffer holds, so pixels compare directly.
        const uint16_t word = DisplayColour(colour);
        // Ring edges are inclusive. Inset 0 is the box's own outline, and each further inset moves
        // all four sides one pixel in.
        const ScreenBox ring{box.left + inset, box.top + inset, box.right - inset, box.bottom - inset};
        // Rows are found through rowStart, not y × 1024, so any padding at the end of a row is
        // respected.
        auto at = [](int x, int y) { return Zorva.pixels[Zorva.rowStart[y] + x]; };
        for (int x = ring.left; x <= ring.right; ++x)
            if (at(x, ring.top) != word || at(x, ring.bottom) != word) return false;
        for (int y = ring.top; y <= ring.bottom; ++y)
            if (at(ring.left, y) != word || at(ring.right, y) != word) return false;
        return true;
    }
};

TEST_F(SelectionFrameTest, EveryScreenFramesItsSelectedItemAlike) {
    Menu menu;
    menu.Init();
    // A tap over two frames: down, sample, update, then up, sample, update. The update passed in
    // is the one of the screen under test.
    auto press = [](uint32_t key, const std::function<void()>& update) {
        Zorva.OnKeyDown(key);
        menuInput.Sample();
        update();
        Zorva.OnKeyUp(key);
        menuInput.Sample();
        update();
    };
    struct Case {
        const char* screen;
        std::function<void()> open;  // shows the screen with the item selected
        std::function<void()> draw;
        std::function<ScreenBox()> box;
    };
    const Case cases[] = {
        {"pause menu", [] { pauseMenu.Open(); }, [] { pauseMenu.Draw(); },
         [] { return PauseMenu::ItemBox(PAUSE_RESUME); }},
        {"options", [] { optionsScreen.Open(); }, [] { optionsScreen.Draw(); },
         [] { return OptionsScreen::ItemBox(OPTIONS_MUSIC); }},
        {"keys page",
         [&press] {
             optionsScreen.Open();
             // Moves the selection down OPTIONS_KEYS times, onto the keys item; Enter then opens
             // its page, and one more arrow down selects row 1.
             for (int i = 0; i < OPTIONS_KEYS; ++i) press(KEY_DOWN, [] { optionsScreen.Update(); });
             press(KEY_ENTER, [] { optionsScreen.Update(); });
             press(KEY_DOWN, [] { optionsScreen.Update(); });
         },
         [] { optionsScreen.Draw(); }, [] { return OptionsScreen::RowBox(1); }},
        {"level select card",
         [&] {
             menu.SetScreen(MENU_SELECT);
             // Two arrows: the first selects card 0, the second card 1, whose region is the box
             // checked.
             press(KEY_DOWN, [] { SelectScreenStep(); });
             press(KEY_DOWN, [] { SelectScreenStep(); });
         },
         [&] { menu.Draw(); }, [] { return Menu::REGIONS[1]; }},
        {"players' mission row",
         [&] {
             auto mission = std::make_unique<MissionListing>();
             mission->files.name = "mine";
             Missions().push_back(std::move(mission));
             menu.SetScreen(MENU_SELECT);
             // KEY_4 + n chooses player mission row n, so this picks row 0, the mission just
             // added.
             press(KEY_4 + 0, [] { SelectScreenStep(); });  // chosen: selected too
         },
         [&] { menu.Draw(); }, [] { return MissionRowRegion(0); }},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so a selection left by the previous screen cannot frame an item
        // here.
        ForgetSelection();
        c.open();
        // Draw writes into the locked back buffer; ASSERT ends the test if it cannot be locked.
        ASSERT_TRUE(Zorva.LockBackBuffer());
        c.draw();
        const ScreenBox box = c.box();
        // The frame is MENU_SELECTION_FRAME_WIDTH pixels thick on every screen. For a width of w,
        // the rings at insets 0 and w - 1 are in the frame's colour and the ring at inset w is
        // not.
        EXPECT_TRUE(RingIs(box, 0, MENU_SELECTION_FRAME)) << c.screen;
        EXPECT_TRUE(RingIs(box, MENU_SELECTION_FRAME_WIDTH - 1, MENU_SELECTION_FRAME)) << c.screen;
        EXPECT_FALSE(RingIs(box, MENU_SELECTION_FRAME_WIDTH, MENU_SELECTION_FRAME)) << c.screen;
        Zorva.UnlockBackBuffer();
        // Closed again, so the next case opens its screen with none of these still showing.
        pauseMenu.Close();
        while (optionsScreen.IsOpen()) optionsScreen.Back();
    }
}

}  // namespace
