// What the player reads during a fight, on a level loaded from the fixture maps: the target
// panel shows the agent the unit in control struck last only while it lives and is seen, and
// passing control empties it; once the level is over its banner is the one line drawn; the
// short notices stand on a dark box for as long as each asks; and the "Paused" sign.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/keys.h"
#include "engine/platform/headless/headless.h"
#include "engine/winDX.h"
#include "game/agents/agent.h"
#include "game/current.h"
#include "game/flow/game.h"
#include "game/flow/globals.h"
#include "game/level/hud.h"
#include "game/level/level.h"
#include "game/level/level_end.h"
#include "game/level/notice.h"
#include "game/map/controls.h"
#include "game/map/viewport.h"
#include "game/map/world.h"
#include "tests/game/fresh_engine.h"

namespace {

using keys::KEY_T;

std::string Fixture(const char* name, const char* file) {
    return std::string(ZORVA_SOURCE_DIR) + "/tests/fixtures/levels/" + name + "/" + file + "-" + name +
           ".txt";
}

struct KeptGlobals {
    CurrentLevelPointers kept;
    int32_t state = game_state;
    ~KeptGlobals() {
        kept.Restore();
        game_state = state;
    }
};

void Send(platform::MessageType type, uint32_t wparam = 0, uint32_t lparam = 0) {
    Zorva.WindowProcedure(platform::Message{type, wparam, lparam});
}

// The display word of an 8-bit colour as the text renderer rounds it.
uint16_t TextWord(Rgb8 colour) {
    const bool is555 = platform::HeadlessBackend().Config().format555;
    const int greenMax = is555 ? 31 : 63;
    return static_cast<uint16_t>(((colour.red * 31 + 127) / 255) << (is555 ? 10 : 11) |
                                 ((colour.green * greenMax + 127) / 255) << 5 |
                                 ((colour.blue * 31 + 127) / 255));
}

int PixelsOf(Rgb8 colour, const ScreenBox& area) {
    const uint16_t word = TextWord(colour);
    int count = 0;
    for (int y = area.top; y <= area.bottom; ++y)
        for (int x = area.left; x <= area.right; ++x)
            if (Zorva.pixels[Zorva.rowStart[y] + x] == word) ++count;
    return count;
}

// The sum of the three channels of a pixel, each widened to 8 bits.
int Brightness(int x, int y) {
    const uint16_t word = Zorva.pixels[Zorva.rowStart[y] + x];
    const bool is555 = platform::HeadlessBackend().Config().format555;
    const int r = is555 ? (word >> 10) & 31 : word >> 11, g = is555 ? (word >> 5) & 31 : (word >> 5) & 63,
              b = word & 31;
    return r * 255 / 31 + g * 255 / (is555 ? 31 : 63) + b * 255 / 31;
}

constexpr ScreenBox PLAY_AREA = {PLAY_LEFT, PLAY_TOP, PLAY_RIGHT, PLAY_BOTTOM};

class FightMessages : public testing::Test {
protected:
    void SetUp() override {
        game_test::RestartEngine();
        ASSERT_TRUE(Zorva.Initialize(0, 1024, 768));
        Reload();
    }
    void TearDown() override { Send(platform::MSG_KEYUP, KEY_T); }

    // The Arena afresh: the player's hero (entry 0) and its mate (1), the red lizard (2), a
    // hero of the monsters' team (3) and the blue lizard (4).
    void Reload() {
        ASSERT_TRUE(level.LoadFromFiles(Fixture("Arena", "tiles").c_str(), Fixture("Arena", "agents").c_str(),
                                        Fixture("Arena", "vision").c_str()));
        level.RestoreGlobals();
        Send(platform::MSG_LBUTTONUP);
        Frames(TOGGLE_COOLDOWN);
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) level.Update();
    }
    Agent* Loaded(int index) const { return level.LoadedAgents()[static_cast<size_t>(index)].agent; }
    void AimAt(float wx, float wy) {
        const Viewport& view = *currentViewport;
        Send(platform::MSG_MOUSEMOVE, 0,
             platform::PackPoint(static_cast<int>(wx) - view.ViewX() + view.ScreenX(),
                                 static_cast<int>(wy) - view.ViewY() + view.ScreenY()));
    }
    // The player's hero shoots the red lizard, brought 160 pixels east and 100 south of it (a
    // shot from so far does not kill it), in the middle of its picture.
    Agent* StrikeTheLizard() {
        Agent* lizard = Loaded(2);
        lizard->Shove(playerAgent->PositionX() + 160.0f, playerAgent->PositionY() + 100.0f);
        const AnimationFrame* frame = lizard->CurrentFrame();
        AimAt(lizard->PositionX() + (frame != nullptr ? frame->x + frame->width / 2.0f : 0.0f),
              lizard->PositionY() + (frame != nullptr ? frame->y + frame->height / 2.0f : 0.0f));
        Send(platform::MSG_LBUTTONDOWN);
        level.Update();
        Send(platform::MSG_LBUTTONUP);
        return lizard;
    }

    KeptGlobals kept;  // first: restores the globals after the level is gone
    GameLevel level;
};

// Struck, the lizard shows on the panel. Each way of losing it empties the panel, and one
// frame later it is still empty; a lizard that comes back into sight shows again, while
// control that passed away and back does not bring it back. (The mate falls first: acting
// alone it would shoot the lizard.)
TEST_F(FightMessages, TheTargetPanelEmptiesWhenTheTargetDiesGoesOutOfSightOrControlPasses) {
    struct Case {
        const char* name;
        std::function<void(Agent* lizard)> lose;
        std::function<void(Agent* lizard)> back;  // null: nothing brings it back
    };
    const Case cases[] = {
        {"the lizard dies", [](Agent* lizard) { lizard->TakeDamage(lizard->Health()); }, nullptr},
        {"the lizard is out of sight",
         [](Agent* lizard) { lizard->Shove(650.0f, 600.0f); },  // far beyond the hero's sight
         [](Agent* lizard) {
             lizard->Shove(playerAgent->PositionX() + 160.0f, playerAgent->PositionY() + 100.0f);
         }},
        {"T passes control and back", [](Agent*) { Send(platform::MSG_KEYDOWN, KEY_T); }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reload();
        Loaded(1)->TakeDamage(Loaded(1)->Health());
        Agent* const hero = playerAgent;
        Agent* const lizard = StrikeTheLizard();
        ASSERT_TRUE(lizard->IsAlive());
        ASSERT_EQ(shownTarget, lizard) << "struck and seen";
        EXPECT_TRUE(hero->CanSee(*lizard));
        c.lose(lizard);
        level.Update();
        EXPECT_EQ(shownTarget, nullptr);
        level.Update();
        EXPECT_EQ(shownTarget, nullptr);
        if (c.back) {
            c.back(lizard);
            AimAt(lizard->PositionX(), lizard->PositionY());
            level.Update();
            EXPECT_EQ(shownTarget, lizard) << "seen again";
        }
        if (hero != playerAgent) {
            // Control comes back to the hero, which still sees the lizard it struck.
            Send(platform::MSG_KEYUP, KEY_T);
            Frames(TOGGLE_COOLDOWN);
            Send(platform::MSG_KEYDOWN, KEY_T);
            level.Update();
            Send(platform::MSG_KEYUP, KEY_T);
            ASSERT_EQ(playerAgent, hero);
            level.Update();
            EXPECT_TRUE(hero->CanSee(*lizard));
            EXPECT_EQ(shownTarget, nullptr) << "passing control forgot it";
        }
        Send(platform::MSG_KEYUP, KEY_T);
    }
}

// The player's hero falls (the control line says so) and a key has just shown its notice;
// then the last monster dies. The closing banner is then the only line drawn.
TEST_F(FightMessages, TheClosingBannerReplacesEveryOtherLine) {
    Loaded(0)->TakeDamage(Loaded(0)->Health());
    level.Update();
    ASSERT_TRUE(level.GetControlLine().Showing());
    desktopNotice.Show("Music 60 %, effects 80 %");
    ASSERT_TRUE(Zorva.LockBackBuffer());
    level.Draw();
    EXPECT_GT(PixelsOf(CONTROL_SQUAD_COLOUR, PLAY_AREA), 30) << "the control line, before the end";
    Zorva.UnlockBackBuffer();

    Loaded(2)->TakeDamage(Loaded(2)->Health());
    Loaded(4)->TakeDamage(Loaded(4)->Health());
    level.Update();
    ASSERT_EQ(level.Outcome(), LEVEL_CLEAR);
    ASSERT_TRUE(level.GetControlLine().Showing()) << "its time is not over";
    ASSERT_TRUE(Zorva.LockBackBuffer());
    level.Draw();
    EXPECT_GT(PixelsOf(LEVEL_CLEAR_BANNER.colour, PLAY_AREA), 30);
    EXPECT_EQ(PixelsOf(CONTROL_SQUAD_COLOUR, PLAY_AREA), 0);
    EXPECT_FALSE(desktopNotice.Showing());
    Zorva.UnlockBackBuffer();
    desktopNotice.Clear();
}

// A notice stands on a dark box framed in its colour, around its text, for the frames each
// message asks: two seconds for a desktop key's line unless it says otherwise.
TEST(NoticeLine, EachMessageShowsOnADarkBoxForItsOwnFrames) {
    game_test::RestartEngine();
    ASSERT_TRUE(Zorva.Initialize(0, 1024, 768));
    struct Case {
        const char* name;
        std::function<void(Notice&)> show;
        int frames;
    };
    const Rgb8 green = {120, 232, 120};
    const Case cases[] = {
        {"a desktop key's line", [](Notice& n) { n.Show("Sound off (M turns it on)"); }, 60},
        {"three seconds in green", [&](Notice& n) { n.Show("You lead your squad again", 90, green); }, 90},
        {"one frame", [](Notice& n) { n.Show("Screenshot saved", 1); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Notice notice{};
        c.show(notice);
        int drawn = 0;
        ASSERT_TRUE(Zorva.LockBackBuffer());
        for (int frame = 0; frame < 200; ++frame) {
            Zorva.ClearScreen();
            notice.Draw(72, 682);
            bool any = false;
            for (int y = 0; y < 768 && !any; ++y)
                for (int x = 0; x < 1024 && !any; ++x) any = Zorva.pixels[Zorva.rowStart[y] + x] != 0;
            if (!any) break;
            ++drawn;
            if (frame == 0) {
                // Left of the text: the box's frame in the line's colour, then its dark inside.
                EXPECT_NEAR(Brightness(72 - 6, 690),
                            notice.colour.red + notice.colour.green + notice.colour.blue, 24);
                EXPECT_LT(Brightness(72 - 4, 690), 3 * 40);
                EXPECT_LT(Brightness(72 - 4, 682 - 1), 3 * 40);
                EXPECT_GT(PixelsOf(notice.colour, ScreenBox{72, 682, 72 + 300, 682 + 17}), 20)
                    << "the text";
            }
        }
        Zorva.UnlockBackBuffer();
        EXPECT_EQ(drawn, c.frames);
    }
}

// Losing the focus draws the "Paused" sign over the last frame: a box with its dark backing in
// the middle of the play area in a level, of the screen on the menu; nothing else changes.
TEST(PausedSign, DrawsABoxInTheMiddleOfWhatIsShown) {
    KeptGlobals kept;
    game_test::RestartEngine();
    ASSERT_TRUE(Zorva.Initialize(0, 1024, 768));
    for (int32_t state : {0, 1}) {
        SCOPED_TRACE(state == 0 ? "menu" : "level");
        game_state = state;
        ASSERT_TRUE(Zorva.LockBackBuffer());
        Zorva.ClearScreen();
        Zorva.UnlockBackBuffer();
        DrawPausedSign();
        ASSERT_TRUE(Zorva.LockBackBuffer());
        ScreenBox changed = {1024, 768, -1, -1};
        for (int y = 0; y < 768; ++y)
            for (int x = 0; x < 1024; ++x)
                if (Zorva.pixels[Zorva.rowStart[y] + x] != 0)
                    changed = {std::min(changed.left, x), std::min(changed.top, y),
                               std::max(changed.right, x), std::max(changed.bottom, y)};
        const int centreX = state == 0 ? 512 : (PLAY_LEFT + PLAY_RIGHT + 1) / 2;
        const int centreY = state == 0 ? 384 : (PLAY_TOP + PLAY_BOTTOM + 1) / 2;
        ASSERT_LT(changed.left, changed.right) << "something is drawn";
        EXPECT_NEAR((changed.left + changed.right) / 2.0, centreX, 2.0);
        EXPECT_NEAR((changed.top + changed.bottom) / 2.0, centreY, 2.0);
        EXPECT_GT(changed.right - changed.left, 60);
        EXPECT_LT(Brightness(changed.left + 2, changed.top + 2), 3 * 40) << "the dark backing";
        EXPECT_GT(Brightness(changed.left, changed.top), 3 * 150) << "its light frame";
        Zorva.UnlockBackBuffer();
    }
}

}  // namespace
