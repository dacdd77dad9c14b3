// The stone in the arena: one stomp step by distance, team and health (and the agent that
// stands exactly on the stone), the ten stomps of a landing, the jump, and its rocks: a fan
// of three for the player, one at a time acting alone.
#include "game/agents/stone.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/agents/agent_kinds.h"
#include "game/agents/monster_shot.h"
#include "game/current.h"
#include "tests/game/agent_fixtures.h"
#include "tests/game/monster_world.h"

namespace monsters {
namespace {

Entry StoneAt(float x, float y, int state = Stand) {
    Entry stone{KIND_STONE, 0, x, y, state, DIR_EAST};
    stone.attackDamage = 20.0f;
    return stone;
}

using StoneTest = MonsterWorld;

// --- one stomp step ---------------------------------------------------------------------------

struct StompCase {
    const char* name;
    int dx, dy;  // the other agent's place relative to the stone's
    int team;    // the stone's is 0
    int health;  // of the other agent (a green lizard, 30 at most) before the step
    int xAfter, yAfter;
    int healthAfter;
    bool hurt;
};

class StompStep : public MonsterWorld, public testing::WithParamInterface<StompCase> {};

TEST_P(StompStep, PushesTenPixelsAwayAndHurtsEnemiesWithoutKilling) {
    const StompCase& c = GetParam();
    Load({StoneAt(480, 384),
          Inert(KIND_GREEN_LIZARD, c.team, static_cast<float>(480 + c.dx), static_cast<float>(384 + c.dy))});
    At(1)->ChangeHealth(c.health - 30);
    As<Stone>(0)->Stomp();
    EXPECT_EQ(At(1)->X(), 480 + c.xAfter);
    EXPECT_EQ(At(1)->Y(), 384 + c.yAfter);
    EXPECT_EQ(At(1)->Health(), c.healthAfter);
    EXPECT_EQ(At(1)->IsHurt(), c.hurt);
    EXPECT_TRUE(InAgentList(At(1)));
    // It is filed where it now stands.
    EXPECT_EQ(TimesInCell(At(1), At(1)->Y() / 64, At(1)->X() / 64), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, StompStep,
                         testing::Values(
                             // (160 − 80) × 20 / 160 = 10 damage.
                             StompCase{"Enemy80", 80, 0, 1, 30, 90, 0, 20, true},
                             // d = 80 along (0.6, 0.8): pushed by (6, 8).
                             StompCase{"Enemy80Diagonal", -48, 64, 1, 30, -54, 72, 20, true},
                             // (160 − 100) × 20 / 160 = 7.5, dealt as 7. (Beside the stone: 100
                             // pixels north its body would stand inside the stone's.)
                             StompCase{"Enemy100", 100, 0, 1, 30, 110, 0, 23, true},
                             StompCase{"Enemy160", 160, 0, 1, 30, 170, 0, 30, true},
                             StompCase{"Enemy161", 161, 0, 1, 30, 161, 0, 30, false},
                             StompCase{"Ally80", 80, 0, 0, 30, 90, 0, 30, false},
                             StompCase{"Enemy3HealthLeft1", 80, 0, 1, 3, 90, 0, 1, true},
                             StompCase{"Enemy1HealthStays1", 80, 0, 1, 1, 90, 0, 1, true},
                             // Exactly on the stone there is no direction to push in: it stays put and, as an
                             // enemy, takes the full 20.
                             StompCase{"EnemyOnTheStone", 0, 0, 1, 30, 0, 0, 10, true},
                             StompCase{"AllyOnTheStone", 0, 0, 0, 30, 0, 0, 30, false}),
                         [](const testing::TestParamInfo<StompCase>& info) { return info.param.name; });

TEST_F(StoneTest, TheStruckEnemyTurnsOnThePlayersStoneAndIsShown) {
    Load({StoneAt(480, 384), Inert(KIND_GREEN_LIZARD, 1, 560, 384), Inert(KIND_GREEN_LIZARD, 0, 400, 384)});
    ASSERT_EQ(playerAgent, At(0));
    As<Stone>(0)->Stomp();
    EXPECT_EQ(At(1)->Target(), At(0));
    EXPECT_EQ(At(2)->Target(), nullptr) << "an ally is only pushed";
    EXPECT_EQ(shownTarget, At(1));
}

// A shove into a wall is undone by the agent's own collision resolution, which takes it back
// to where the stomp found it.
TEST_F(StoneTest, AShoveIntoAWallIsUndone) {
    Load({StoneAt(150, 384), Inert(KIND_GREEN_LIZARD, 1, 86, 384)});
    RunFrame();  // every agent has had an update
    As<Stone>(0)->Stomp();
    EXPECT_EQ(At(1)->X(), 86) << "10 pixels west its box would reach the wall at 63";
    EXPECT_EQ(At(1)->Health(), 30 - 12) << "(160 - 64) x 20 / 160";
}

// A shoved agent is taken out of the cells under the picture it was filed with, although its
// walk cycle has gone on to a picture of another size since: a red lizard facing east at
// x 600 was filed under picture 001, reaching 41 pixels west into column 8, and now shows
// picture 002, which reaches only 24 pixels west (column 9).
TEST_F(StoneTest, AShoveRefilesThePictureItWasFiledWith) {
    Load({StoneAt(480, 384), {KIND_RED_LIZARD, 0, 600, 384, Stand, DIR_EAST, 0, 1.0f, 0}});
    for (int tick = 0; tick < 12; ++tick) At(1)->Animate();  // 6 ticks of 000, 6 of 001
    ASSERT_EQ(At(1)->CurrentFrame()->x, -24) << "picture 002 shows";
    ASSERT_EQ(TimesInImageList(At(1), 6, 8), 1) << "filed under picture 001";
    As<Stone>(0)->Stomp();
    ASSERT_EQ(At(1)->X(), 610);
    EXPECT_EQ(TimesInImageList(At(1), 6, 8), 0) << "no entry left where it no longer is";
    EXPECT_EQ(TimesInImageList(At(1), 6, 9), 1);
    EXPECT_EQ(TimesInCell(At(1), 6, 9), 1);
    EXPECT_EQ(TimesInCell(At(1), 6, 8), 0);
}

// A shove blocked on both axes leaves the agent where the stomp found it, not where its last
// update began: another agent may stand there now. On the room map (a wall cell at x 256 …
// 319, y 128 … 191) with stand-ins, whose last updates the test sets: the shoved one's began
// at (225, 140), where its neighbour now stands; it is shoved east into the wall, and back
// over (225, 160) or up to y 140 it would meet the neighbour too.
using StompAmongOthers = agent_test::AgentTest;

TEST_F(StompAmongOthers, ABlockedShoveLeavesNoTwoAgentsOverlapping) {
    ASSERT_TRUE(LoadMap("room"));
    RemoveLoadedAgents();
    Stone* stone = Add<Stone>(AgentStart{0, 100.0f, 160.0f, Stand, DIR_EAST, 300.0f, 1.0f, 100.0f, 20.0f});
    agent_test::StandIn* shoved = AddStandIn(225, 140);
    shoved->SaveSnapshot();
    shoved->PlaceAt(240, 160);  // its box ends at x 255, a pixel short of the wall
    // Added last, so first in the list: its own shove (towards the other) is blocked and
    // resolved before the other's turn.
    agent_test::StandIn* neighbour = AddStandIn(202, 145);
    neighbour->SaveSnapshot();
    ASSERT_FALSE(shoved->Collides());
    ASSERT_FALSE(neighbour->Collides());

    stone->Stomp();
    EXPECT_FALSE(BoxesOverlap(shoved->CollisionBox(), neighbour->CollisionBox()));
    EXPECT_EQ(shoved->PositionX(), 240.0f);
    EXPECT_EQ(shoved->PositionY(), 160.0f);
    EXPECT_FALSE(shoved->Collides());
    EXPECT_FALSE(neighbour->Collides());
    EXPECT_EQ(ImageEntries(shoved), ImageCells(shoved)) << "filed under its picture where it stands";
}

// --- jump and landing ---------------------------------------------------------------------

// A stone acting alone jumps only when it starts in the jump. With no key held it stays in
// the air where it is for the 20 ticks of the jump, lands, and stomps on each of the 10 ticks
// of the landing: the enemy is pushed 10 pixels further each time and hurt by the distance
// of that step.
TEST_F(StoneTest, EachLandingFrameStompsAgainFromTheNewDistance) {
    Load({StoneAt(480, 384, Special), Inert(KIND_BEAST, 1, 560, 384)});
    playerAgent = nullptr;
    std::vector<int> states, xs, healths;
    for (int frame = 1; frame <= 31; ++frame) {
        RunFrame();
        states.push_back(At(0)->State());
        xs.push_back(At(1)->X());
        healths.push_back(At(1)->Health());
        EXPECT_EQ(At(0)->X(), 480);
        EXPECT_EQ(At(0)->Y(), 384);
    }
    std::vector<int> expectedStates(20, Special);
    expectedStates.insert(expectedStates.end(), 10, Landing);
    expectedStates.push_back(Stand);
    EXPECT_EQ(states, expectedStates);
    // Frames 22 … 31 stomp; distances 80, 90 … 170 give 10, 8, 7, 6, 5, 3, 2, 1, 0 and none.
    std::vector<int> expectedX(21, 560), expectedHealth(21, 120);
    const int damage[] = {10, 8, 7, 6, 5, 3, 2, 1, 0, 0};
    int x = 560, health = 120;
    for (int step = 0; step < 10; ++step) {
        if (step < 9) x += 10;
        health -= damage[step];
        expectedX.push_back(x);
        expectedHealth.push_back(health);
    }
    EXPECT_EQ(xs, expectedX);
    EXPECT_EQ(healths, expectedHealth);
}

struct JumpCase {
    const char* name;
    int key;  // held during the jump, or 0
    int dx;   // pixels per frame
};

class StoneJump : public MonsterWorld, public testing::WithParamInterface<JumpCase> {};

TEST_P(StoneJump, TheRightButtonJumpsFor50AndTheKeysSteerInTheAir) {
    const JumpCase& c = GetParam();
    Load({StoneAt(480, 384)});
    AimAt(900, 384);
    PressRight();
    RunFrame();
    ASSERT_EQ(At(0)->State(), Special);
    EXPECT_EQ(At(0)->Stamina(), 50);
    if (c.key != 0) Hold(c.key);
    for (int frame = 2; frame <= 20; ++frame) {
        RunFrame();
        ASSERT_EQ(At(0)->State(), Special) << "frame " << frame;
        EXPECT_EQ(At(0)->Stamina(), 50 + frame - 1) << "the held button does not jump again";
        EXPECT_EQ(At(0)->X(), 480 + c.dx * (frame - 1));
    }
    RunFrame();
    EXPECT_EQ(At(0)->State(), Landing);
}

INSTANTIATE_TEST_SUITE_P(Cases, StoneJump,
                         testing::Values(JumpCase{"NoKey", 0, 0}, JumpCase{"East", KEY_D, 4},
                                         JumpCase{"West", KEY_A, -4}),
                         [](const testing::TestParamInfo<JumpCase>& info) { return info.param.name; });

TEST_F(StoneTest, NoJumpWhileAThrowPlays) {
    Load({StoneAt(480, 384)});
    AimAt(800, 500);  // east of the stone: the eastward throw of 8 ticks
    PressLeft();
    RunFrame();
    ASSERT_EQ(At(0)->State(), Attack);
    PressRight();
    for (int frame = 2; frame <= 9; ++frame) {
        RunFrame();
        EXPECT_NE(At(0)->State(), Special) << "frame " << frame;
    }
    EXPECT_EQ(At(0)->State(), Stand);
    RunFrame();
    EXPECT_EQ(At(0)->State(), Special);
    EXPECT_EQ(At(0)->Stamina(), 70 + 9 - 50);
}

// --- rocks ------------------------------------------------------------------------------------

// Where a rock flies after one frame: fired 66 pixels out along the unit vector of (ax, ay),
// or clear of the stone's tall body where that is farther, and moved 10 pixels further.
// Straight up, the body reaches 98 pixels above the stone's point and the rock's box 14 below
// its own: it is fired 98 + 14 + 1 pixels out.
void ExpectRockAlong(const MonsterShot* rock, float sx, float sy, float ax, float ay) {
    const float length = std::sqrt(ax * ax + ay * ay);
    const bool straightUp = ax == 0.0f && ay < 0.0f;
    const float out = (straightUp ? 98.0f + 14.0f + 1.0f : 66.0f) + 10.0f;
    EXPECT_TRUE(rock->IsActive());
    EXPECT_NEAR(rock->PositionX(), sx + ax / length * out, 1e-3f);
    EXPECT_NEAR(rock->PositionY(), sy + ay / length * out, 1e-3f);
}

TEST_F(StoneTest, ThePlayersStoneThrowsAFanOfThree) {
    Entry wide = StoneAt(480, 384);
    wide.fieldOfView = 1.6f;  // wide enough that the three rocks do not touch one another
    Load({wide});
    AimAt(800, 584);
    PressLeft();
    RunFrame();
    Stone* stone = As<Stone>(0);
    EXPECT_EQ(stone->State(), Attack);
    EXPECT_EQ(stone->Stamina(), 70);
    ExpectRockAlong(stone->Rock(0), 480, 384, 320, 200);
    ExpectRockAlong(stone->Rock(1), 480, 384, stone->LeftEdge().x, stone->LeftEdge().y);
    ExpectRockAlong(stone->Rock(2), 480, 384, stone->RightEdge().x, stone->RightEdge().y);
    // The edges lie half the field of view either side of the aim.
    const float aim = std::atan2(200.0f, 320.0f);
    EXPECT_NEAR(std::atan2(stone->LeftEdge().y, stone->LeftEdge().x), aim - 0.8f, 1e-4f);
    EXPECT_NEAR(std::atan2(stone->RightEdge().y, stone->RightEdge().x), aim + 0.8f, 1e-4f);
}

TEST_F(StoneTest, AloneTheStoneThrowsOneRockOnceEvery40Frames) {
    Load({StoneAt(480, 384), Inert(KIND_BEAST, 1, 800, 584)});
    playerAgent = nullptr;
    Stone* stone = As<Stone>(0);
    RunFrame();
    EXPECT_EQ(stone->State(), Attack);
    EXPECT_EQ(stone->Stamina(), 70);
    EXPECT_EQ(stone->AttackCooldown(), 40);
    ExpectRockAlong(stone->Rock(0), 480, 384, 320, 200);
    EXPECT_FALSE(stone->Rock(1)->IsActive());
    EXPECT_FALSE(stone->Rock(2)->IsActive());
    std::vector<int> throws;
    for (int frame = 2; frame <= 120; ++frame) {
        const int before = stone->State();
        RunFrame();
        if (before != Attack && stone->State() == Attack) throws.push_back(frame);
    }
    EXPECT_EQ(throws, (std::vector<int>{41, 81}));
}

struct AxisAimCase {
    const char* name;
    bool driven;
    int aimX, aimY;  // the enemy's place, or the mouse's for the driven stone
    bool rocks[3];   // which rocks fly
};

class StoneAxisAim : public MonsterWorld, public testing::WithParamInterface<AxisAimCase> {};

// An aim along a row or a column throws like any other: the first rock flies along it.
TEST_P(StoneAxisAim, AnAimAlongAnAxisThrows) {
    const AxisAimCase& c = GetParam();
    Load({StoneAt(480, 384), Inert(KIND_BEAST, 1, static_cast<float>(c.aimX), static_cast<float>(c.aimY))});
    if (c.driven) {
        AimAt(c.aimX, c.aimY);
        PressLeft();
    } else {
        playerAgent = nullptr;
    }
    RunFrame();
    EXPECT_EQ(At(0)->State(), Attack);
    EXPECT_EQ(At(0)->Stamina(), 70);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(As<Stone>(0)->Rock(i)->IsActive(), c.rocks[i]) << "rock " << i;
    ExpectRockAlong(As<Stone>(0)->Rock(0), 480, 384, static_cast<float>(c.aimX - 480),
                    static_cast<float>(c.aimY - 384));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StoneAxisAim,
    testing::Values(AxisAimCase{"AloneSameRow", false, 800, 384, {true, false, false}},
                    AxisAimCase{"AloneSameColumn", false, 480, 650, {true, false, false}},
                    AxisAimCase{"AloneSameColumnNorth", false, 480, 150, {true, false, false}},
                    AxisAimCase{"DrivenSameRow", true, 800, 384, {true, true, true}}),
    [](const testing::TestParamInfo<AxisAimCase>& info) { return info.param.name; });

}  // namespace
}  // namespace monsters
