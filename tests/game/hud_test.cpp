// The heads-up display drawn on a started engine (headless backend) with the generated
// interface pictures: the health and stamina bars column by column for values worked out
// from the bar rule, the empty health bar, the panels of missing and dead agents left out,
// and the crosshair centred on the pointer.
#include "game/level/hud.h"

#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <vector>

#include "engine/platform/headless/headless.h"
#include "engine/winDX.h"
#include "game/agents/agent.h"
#include "game/current.h"
#include "game/level/level.h"
#include "tests/game/fresh_engine.h"

namespace {

constexpr int SCREEN_W = 1024, SCREEN_H = 768;

// A unit whose health and stamina the test sets; it never acts.
class PanelAgent : public Agent {
public:
    PanelAgent(int32_t maxHealth, const char* portraitFile)
        : Agent(AgentKindValues{maxHealth, 20, 1.0f, portraitFile}, 0,
                AgentStart{0, 100.0f, 100.0f, Stand, DIR_SOUTH, 100.0f, 1.0f, 50.0f, 1.0f}) {}
    void Set(int32_t newHealth, int32_t newStamina) {
        health = newHealth;
        stamina = newStamina;
    }
    void SetStamina(int32_t newStamina, int32_t newMaxStamina) {
        stamina = newStamina;
        maxStamina = newMaxStamina;
    }
    void ControlByPlayer() override {}
    void Think() override {}
    bool Hear(const BoardEvent&) override { return false; }
    void LoadAnimations() override {}
    void SelectAnimations(int, int, int) override {}
};

// The level with its pictures in reach of the checks.
class ShownLevel : public GameLevel {
public:
    using GameLevel::crosshair;
    using GameLevel::empty;
    using GameLevel::life;
    using GameLevel::stamina;
    using GameLevel::staminaMeter;
};

const char* const PORTRAIT = "Images\\Units\\Portraits\\hero-portrait.tif";

class HudTest : public testing::Test {
protected:
    void SetUp() override {
        game_test::RestartEngine();
        ASSERT_TRUE(Zorva.Initialize(0, SCREEN_W, SCREEN_H));
        keptViewport = currentViewport;
        keptControls = currentControls;
        level = std::make_unique<ShownLevel>();
        level->LoadInterface();
        ASSERT_EQ(platform::HeadlessBackend().MessageBoxes().size(), 0u);
        savedPlayer = playerAgent;
        savedTarget = shownTarget;
    }
    void TearDown() override {
        level.reset();
        playerAgent = savedPlayer;
        shownTarget = savedTarget;
        currentViewport = keptViewport;
        currentControls = keptControls;
    }

    // Background and interface into the back surface; the screen's words, row by row.
    std::vector<uint16_t> DrawScreen() {
        std::vector<uint16_t> screen;
        if (!Zorva.LockBackBuffer()) return screen;
        level->DrawBackground();
        level->DrawInterface();
        for (int y = 0; y < SCREEN_H; ++y) {
            const uint16_t* row = Zorva.pixels + Zorva.rowStart[y];
            screen.insert(screen.end(), row, row + SCREEN_W);
        }
        Zorva.UnlockBackBuffer();
        return screen;
    }
    static uint16_t At(const std::vector<uint16_t>& screen, int x, int y) {
        return screen[static_cast<size_t>(y) * SCREEN_W + x];
    }
    // Whether the rectangle [x0, x1) × [y0, y1) is the same in both screens.
    static bool SameArea(const std::vector<uint16_t>& a, const std::vector<uint16_t>& b, int x0, int y0,
                         int x1, int y1) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (At(a, x, y) != At(b, x, y)) return false;
        return true;
    }

    std::unique_ptr<ShownLevel> level;
    Agent* savedPlayer = nullptr;
    Agent* savedTarget = nullptr;
    Viewport* keptViewport = nullptr;
    Controls* keptControls = nullptr;
};

// Values and the filled columns the bar rule gives: n = value / maximum · 192 − 1, truncated;
// columns 1 … n − 1 are filled.
struct BarCase {
    int32_t value, maximum;
    int32_t filled;
};

class HudBarTest : public HudTest, public testing::WithParamInterface<BarCase> {};

// Each bar of each panel, column by column: the health row shows the bar picture over the
// filled columns and the empty picture over the rest; the stamina row shows its bar over the
// filled columns and the meter picture over the rest.
TEST_P(HudBarTest, FillsTheColumnsOfTheRule) {
    const BarCase& c = GetParam();
    PanelAgent player(c.maximum, PORTRAIT), target(c.maximum, PORTRAIT);
    player.Set(c.value, 0);
    target.Set(c.maximum, 0);
    target.SetStamina(c.value, c.maximum);
    playerAgent = &player;
    shownTarget = &target;
    const std::vector<uint16_t> screen = DrawScreen();
    ASSERT_FALSE(screen.empty());
    const uint16_t lifeWord = level->life.Words()[0], emptyWord = level->empty.Words()[0];
    const uint16_t staminaWord = level->stamina.Words()[0];
    ASSERT_NE(lifeWord, emptyWord);
    for (int i = 1; i <= HUD_EMPTY_COLUMNS; ++i) {
        const int x = HUD_BAR_LEFT + i;
        // The player's health and the target's stamina carry the value; the player's stamina
        // is 0 (only the meter) and the target's health is full.
        EXPECT_EQ(At(screen, x, HUD_PLAYER_PANEL.healthRowY), i <= c.filled ? lifeWord : emptyWord)
            << "column " << i;
        EXPECT_EQ(At(screen, x, HUD_TARGET_PANEL.healthRowY), lifeWord) << "column " << i;
        const uint16_t meterWord = level->staminaMeter.Words()[1 * level->staminaMeter.width + i];
        EXPECT_EQ(At(screen, x, HUD_PLAYER_PANEL.staminaRowY), meterWord) << "column " << i;
        EXPECT_EQ(At(screen, x, HUD_TARGET_PANEL.staminaRowY), i <= c.filled ? staminaWord : meterWord)
            << "column " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Bars, HudBarTest,
                         testing::Values(BarCase{50, 100, 94},    // n = 95: columns 769 … 862
                                         BarCase{1, 100, 0},      // n = 0.92 → 0: none
                                         BarCase{51, 100, 95},    // n = 96.92 → 96
                                         BarCase{2, 100, 1},      // n = 2.84 → 2: one column
                                         BarCase{100, 100, 190},  // n = 191: the whole bar
                                         BarCase{99, 100, 188},   // n = 189.08 → 189
                                         BarCase{75, 150, 94},    // half of another maximum
                                         BarCase{40, 60, 126}));  // n = 127: 0.666… · 192 − 1

TEST(HudBarLimit, AMaximumOfZeroFillsNothing) {
    EXPECT_EQ(HudBarLimit(5, 0), 0);
    EXPECT_EQ(HudFilledColumns(5, 0), 0);
    EXPECT_EQ(HudFilledColumns(0, -3), 0);
}

// A panel is drawn only for a living agent: with the target missing, dead (from the first
// frame after its death) or present, the target panel's area matches or differs from a
// screen with no target at all; the player's panel follows the same rule.
TEST_F(HudTest, APanelIsLeftOutForAMissingOrDeadAgent) {
    PanelAgent player(100, PORTRAIT), target(100, PORTRAIT);
    player.Set(100, 100);
    target.Set(30, 100);
    playerAgent = &player;
    shownTarget = nullptr;
    const std::vector<uint16_t> noTarget = DrawScreen();
    playerAgent = nullptr;
    const std::vector<uint16_t> nothing = DrawScreen();
    // The target panel: portrait at (768, 448), meters at rows 417 and 435.
    const int left = 768, right = 768 + 192, top = 417, bottom = 448 + 256;

    playerAgent = &player;
    shownTarget = &target;
    const std::vector<uint16_t> alive = DrawScreen();
    EXPECT_FALSE(SameArea(alive, noTarget, left, top, right, bottom));

    target.ChangeHealth(-30);
    ASSERT_FALSE(target.IsAlive());
    const std::vector<uint16_t> dead = DrawScreen();
    EXPECT_TRUE(SameArea(dead, noTarget, left, top, right, bottom));
    // The player's panel stays while its agent lives.
    EXPECT_TRUE(SameArea(dead, noTarget, 768, 64, 768 + 192, 372));
    EXPECT_FALSE(SameArea(dead, nothing, 768, 64, 768 + 192, 372));

    player.ChangeHealth(-100);
    const std::vector<uint16_t> bothDead = DrawScreen();
    EXPECT_TRUE(SameArea(bothDead, nothing, 0, 0, SCREEN_W, SCREEN_H));
}

// The crosshair's top-left corner lies 12 pixels left of and above the pointer.
TEST_F(HudTest, TheCrosshairIsCentredOnThePointer) {
    playerAgent = shownTarget = nullptr;
    Zorva.OnMouseMove(platform::PackPoint(300, 500));
    const std::vector<uint16_t> screen = DrawScreen();
    const Image& cross = level->crosshair;
    int checked = 0;
    for (int y = 0; y < cross.height; ++y)
        for (int x = 0; x < cross.width; ++x) {
            const uint16_t word = cross.Words()[y * cross.width + x];
            if (word == 0) continue;  // transparent
            EXPECT_EQ(At(screen, 300 - HUD_CURSOR_HOTSPOT + x, 500 - HUD_CURSOR_HOTSPOT + y), word);
            ++checked;
        }
    EXPECT_GT(checked, 10);
}

}  // namespace
