// The beast in the arena: which agent a swipe strikes, when a beast acting alone swipes,
// and the player's spits: the ring of three puddles, which block everyone but the beast.
#include "game/agents/beast.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/agents/agent_kinds.h"
#include "game/agents/monster_shot.h"
#include "game/agents/red_lizard.h"
#include "game/current.h"
#include "tests/game/monster_world.h"

namespace monsters {
namespace {

using BeastTest = MonsterWorld;

// --- the swipe ------------------------------------------------------------------------------

struct SwipeCase {
    const char* name;
    int direction;  // the beast's facing and moveDir
    int dx, dy;     // the other agent's place relative to the beast's
    int team;       // the other agent's; the beast's is 0
    bool struck;
};

class SwipeBox : public MonsterWorld, public testing::WithParamInterface<SwipeCase> {};

TEST_P(SwipeBox, StrikesOnlyInsideTheBoxInFront) {
    const SwipeCase& c = GetParam();
    // A map file names one of the eight directions: a beast without one is turned so after loading.
    const bool none = c.direction == DIR_NONE;
    Load({{KIND_BEAST, 0, 480, 384, Stand, none ? DIR_EAST : c.direction},
          Inert(KIND_GREEN_LIZARD, c.team, static_cast<float>(480 + c.dx), static_cast<float>(384 + c.dy))});
    if (none) At(0)->SetState(Stand, DIR_NONE, DIR_NONE);
    ASSERT_EQ(playerAgent, At(0));
    As<Beast>(0)->Swipe();
    EXPECT_EQ(At(1)->Health(), c.struck ? 30 - 10 : 30);
    EXPECT_EQ(At(1)->Target(), c.struck ? At(0) : nullptr);
    EXPECT_EQ(shownTarget, c.struck ? At(1) : nullptr) << "the player's beast shows what it struck";
}

INSTANTIATE_TEST_SUITE_P(Cases, SwipeBox,
                         testing::Values(SwipeCase{"East40", DIR_EAST, 40, 0, 1, true},
                                         SwipeCase{"East64", DIR_EAST, 64, 0, 1, true},
                                         SwipeCase{"East65", DIR_EAST, 65, 0, 1, false},
                                         SwipeCase{"East40Off20", DIR_EAST, 40, 20, 1, true},
                                         SwipeCase{"East40Off21", DIR_EAST, 40, 21, 1, false},
                                         SwipeCase{"EastBehind", DIR_EAST, -40, 0, 1, false},
                                         SwipeCase{"SouthEastLikeEast", DIR_SOUTH_EAST, 40, 0, 1, true},
                                         SwipeCase{"SouthEastNotDiagonal", DIR_SOUTH_EAST, 30, 30, 1, false},
                                         SwipeCase{"NorthEastLikeEast", DIR_NORTH_EAST, 40, -20, 1, true},
                                         SwipeCase{"West40", DIR_WEST, -40, 0, 1, true},
                                         SwipeCase{"SouthWestLikeWest", DIR_SOUTH_WEST, -64, 20, 1, true},
                                         SwipeCase{"North40Side30", DIR_NORTH, 30, -40, 1, true},
                                         SwipeCase{"North40Side31", DIR_NORTH, 31, -40, 1, false},
                                         SwipeCase{"South64", DIR_SOUTH, 0, 64, 1, true},
                                         SwipeCase{"South65", DIR_SOUTH, 0, 65, 1, false},
                                         SwipeCase{"AllyInFront", DIR_EAST, 40, 0, 0, false},
                                         SwipeCase{"NoDirection", DIR_NONE, 40, 0, 1, false}),
                         [](const testing::TestParamInfo<SwipeCase>& info) { return info.param.name; });

TEST_F(BeastTest, AHurtEnemyIsStillStruck) {
    Load({{KIND_BEAST, 0, 480, 384, Stand, DIR_EAST}, Inert(KIND_GREEN_LIZARD, 1, 520, 384)});
    At(1)->TakeDamage(1);
    ASSERT_TRUE(At(1)->IsHurt());
    As<Beast>(0)->Swipe();
    EXPECT_EQ(At(1)->Health(), 30 - 1 - 10);
}

TEST_F(BeastTest, OfTwoEnemiesInReachOnlyTheEarlierInTheListIsStruck) {
    Load({{KIND_BEAST, 0, 480, 384, Stand, DIR_EAST},
          Inert(KIND_GREEN_LIZARD, 1, 520, 384),
          Inert(KIND_GREEN_LIZARD, 1, 540, 394)});
    // The World's list holds the agents newest first.
    ASSERT_EQ(world->Agents()->object, At(2));
    As<Beast>(0)->Swipe();
    EXPECT_EQ(At(2)->Health(), 20);
    EXPECT_EQ(At(1)->Health(), 30);
}

// Acting alone beside an enemy, the beast swipes exactly on the frames on which it stands
// or walks with the target in reach and at least 15 stamina after regeneration; with 14 it
// does not, and waits.
TEST_F(BeastTest, AloneItSwipesOnlyWith15Stamina) {
    Entry beast{KIND_BEAST, 0, 480, 384, Stand, DIR_EAST};
    beast.attackDamage = 1.0f;
    Load({beast, Inert(KIND_BEAST, 1, 520, 384)});
    playerAgent = nullptr;
    int swipes = 0, heldBack = 0;
    for (int frame = 1; frame <= 150; ++frame) {
        const int state = At(0)->State(), stamina = At(0)->Stamina(), health = At(1)->Health();
        const bool inReach = Agent::Distance(At(0)->PositionX(), At(0)->PositionY(), 520.0f, 384.0f) <= 64.0f;
        RunFrame();
        const bool swiped = At(1)->Health() < health;
        if (state == Stand || state == Walk) {
            const bool enough = std::min(stamina + 1, 100) >= 15;
            if (inReach) {
                EXPECT_EQ(swiped, enough) << "frame " << frame << " stamina " << stamina;
            }
            heldBack += inReach && stamina + 1 == 14;
        } else {
            EXPECT_FALSE(swiped) << "frame " << frame << ": no swipe while one plays";
        }
        if (swiped) {
            ++swipes;
            EXPECT_EQ(At(0)->State(), Attack);
            EXPECT_EQ(At(0)->Stamina(), std::min(stamina + 1, 100) - 15);
        }
        ASSERT_GE(At(0)->Stamina(), 0);
    }
    EXPECT_GT(heldBack, 0) << "the beast came to 14 stamina beside its target";
    EXPECT_GT(swipes, 10);
}

// Acting alone, the beast swipes at a target in reach and strikes it, from whichever of 16
// sides it stands, already in reach (60 pixels) or walked up to (100 pixels): every swipe
// lands, and the first comes at once or within the walk.
class SwipeFromEverySide : public MonsterWorld, public testing::WithParamInterface<int> {};

TEST_P(SwipeFromEverySide, EverySwipeAtATargetInReachStrikesIt) {
    const float distance = static_cast<float>(GetParam());
    for (int side = 0; side < 16; ++side) {
        SCOPED_TRACE("side " + std::to_string(side) + " of 16, counted from east towards south");
        const double angle = side * 3.14159265358979 / 8.0;
        const float tx = 480.0f + static_cast<float>(std::lround(distance * std::cos(angle)));
        const float ty = 384.0f + static_cast<float>(std::lround(distance * std::sin(angle)));
        Entry beast{KIND_BEAST, 0, 480, 384, Stand, DIR_EAST};
        beast.attackDamage = 1.0f;
        Load({beast, Inert(KIND_BEAST, 1, tx, ty)});
        playerAgent = nullptr;
        int swipes = 0, firstSwipe = 0;
        for (int frame = 1; frame <= 60; ++frame) {
            const int state = At(0)->State(), health = At(1)->Health();
            RunFrame();
            const bool swiped = state != Attack && At(0)->State() == Attack;
            EXPECT_EQ(At(1)->Health(), swiped ? health - 1 : health) << "frame " << frame;
            if (swiped && ++swipes == 1) firstSwipe = frame;
        }
        EXPECT_GE(swipes, 5);
        EXPECT_LE(firstSwipe, distance <= 64.0f ? 1 : 6);
    }
}

INSTANTIATE_TEST_SUITE_P(Distances, SwipeFromEverySide, testing::Values(60, 100),
                         [](const testing::TestParamInfo<int>& info) { return std::to_string(info.param); });

// The player's beast swipes on the left button, at once and again each time the 6-tick
// swipe has played and it stands again.
TEST_F(BeastTest, DrivenBeastSwipesOnTheLeftButton) {
    Load({{KIND_BEAST, 0, 480, 384, Stand, DIR_EAST}, Inert(KIND_BEAST, 1, 520, 384)});
    AimAt(900, 384);
    PressLeft();
    std::vector<int> swipes;
    for (int frame = 1; frame <= 15; ++frame) {
        const int health = At(1)->Health();
        RunFrame();
        if (At(1)->Health() < health) swipes.push_back(frame);
    }
    EXPECT_EQ(swipes, (std::vector<int>{1, 8, 15}));
    EXPECT_EQ(At(1)->Health(), 120 - 3 * 10);
    EXPECT_EQ(shownTarget, At(1));
    EXPECT_EQ(At(1)->Target(), At(0));
    // 100 − 15, then +7 − 15 twice.
    EXPECT_EQ(At(0)->Stamina(), 100 - 15 + 7 - 15 + 7 - 15);
}

// --- spit and puddles ---------------------------------------------------------------------

class BeastSpitTest : public MonsterWorld {
protected:
    // Spits with the aim at (aimX, aimY) and waits until the puddle has landed.
    void SpitAt(int aimX, int aimY) {
        AimAt(aimX, aimY);
        PressRight();
        for (int i = 0; i < 200 && At(0)->State() != Special; ++i) RunFrame();
        ASSERT_EQ(At(0)->State(), Special);
        ReleaseButtons();
        for (int i = 0; i < 20 && At(0)->State() == Special; ++i) RunFrame();
        ASSERT_EQ(At(0)->State(), Stand);
    }
    // The puddle lies at (x, y) and is filed in the cell under it.
    void ExpectAt(const Puddle* puddle, int x, int y) {
        EXPECT_TRUE(puddle->Placed());
        EXPECT_EQ(puddle->X(), x);
        EXPECT_EQ(puddle->Y(), y);
        EXPECT_EQ(TimesInCell(puddle, y / 64, x / 64), 1);
    }
};

TEST_F(BeastSpitTest, TheFourthSpitMovesTheFirstPuddle) {
    Load({{KIND_BEAST, 0, 480, 384, Stand, DIR_EAST}});
    Beast* beast = As<Beast>(0);
    Puddle* first = beast->Puddles();
    Puddle* second = first->Next();
    Puddle* third = second->Next();
    ASSERT_EQ(third->Next(), first);
    for (const Puddle* p : {first, second, third}) {
        EXPECT_FALSE(p->Placed());
        EXPECT_EQ(p->Id(), beast->Id()) << "the beast walks over its own puddles";
    }
    SpitAt(800, 384);  // east
    EXPECT_EQ(beast->Stamina(), 20 + 8) << "80 paid; 8 frames of spitting regenerated";
    ExpectAt(first, 544, 384);
    SpitAt(480, 700);  // south
    ExpectAt(second, 480, 448);
    SpitAt(100, 384);  // west
    ExpectAt(third, 416, 384);
    SpitAt(480, 100);  // north: the first puddle moves
    ExpectAt(first, 480, 320);
    EXPECT_EQ(TimesInCell(first, 6, 8), 0) << "it left its old cell";
    ExpectAt(second, 480, 448);
    ExpectAt(third, 416, 384);
    EXPECT_EQ(beast->NextPuddle(), second);
}

TEST_F(BeastSpitTest, TheBeastSpitsWhileWalkingAndWalksOverItsPuddle) {
    Load({{KIND_BEAST, 0, 300, 384, Stand, DIR_EAST}});
    AimAt(900, 384);
    Hold(KEY_D);
    RunFrames(3);
    ASSERT_EQ(At(0)->State(), Walk);
    PressRight();
    RunFrame();
    ASSERT_EQ(At(0)->State(), Special);
    ReleaseButtons();
    const int spitX = At(0)->X();
    RunFrames(10);  // the spit plays, the puddle lands 64 pixels east, the beast walks on
    const Puddle* puddle = As<Beast>(0)->Puddles();
    ASSERT_TRUE(puddle->Placed());
    EXPECT_EQ(puddle->X(), spitX + 64);
    RunFrames(20);
    EXPECT_GT(At(0)->X(), puddle->X() + 32) << "walked across its own puddle";
}

TEST_F(BeastSpitTest, APuddleBlocksOtherAgentsAndStopsShots) {
    // Allies of the beast, so that nobody fights.
    Load({{KIND_BEAST, 0, 480, 384, Stand, DIR_EAST},
          {KIND_GREEN_LIZARD, 0, 544, 600, Stand, DIR_NORTH},
          {KIND_RED_LIZARD, 0, 150, 600, Stand, DIR_EAST}});
    SpitAt(800, 384);  // the puddle covers 512 … 576 across and 352 … 416 down
    const Puddle* puddle = As<Beast>(0)->Puddles();
    ASSERT_EQ(puddle->X(), 544);

    // A shot flying west along the puddle's middle row stops at its near edge (576).
    MonsterShot* fire = As<RedLizard>(2)->Shot();
    fire->Fire(700.0f, 384.0f, -1.0f, 0.0f);
    for (int i = 0; i < 20 && fire->IsActive(); ++i) RunFrame();
    EXPECT_FALSE(fire->IsActive());
    EXPECT_LE(fire->PositionX() - 14.0f, 576.0f);
    EXPECT_GT(fire->PositionX(), 576.0f) << "stopped before its centre entered the puddle";

    // The green lizard, driven north below the puddle, stops with its box just below it: a
    // step to y 425 would touch the puddle's bottom edge at 416.
    playerAgent = At(1);
    AimAt(544, 64);
    Hold(KEY_W);
    RunFrames(60);
    EXPECT_EQ(At(1)->Y(), 430);
}

// A puddle that lands on an agent does not hold it: driven away in any free direction it
// walks out, and once out it is kept out like anyone else. The beast stands west of the
// puddle, so the ways out tried are the other three.
struct WalkOutCase {
    const char* name;
    int key;
    int back;  // the key leading back into the puddle
};

class PuddleWalkOut : public BeastSpitTest, public testing::WithParamInterface<WalkOutCase> {};

// Puddles hold the feet, not the body.
bool FeetInPuddle(const Puddle& puddle, const Agent& agent) {
    const Box feet = agent.FeetAt(agent.PositionX(), agent.PositionY());
    return BoxesOverlap(puddle.CollisionBox(), &feet);
}

TEST_P(PuddleWalkOut, AnAgentWalksOutOfAPuddleThatLandsOnItAndStaysOut) {
    const WalkOutCase& c = GetParam();
    // An ally, so that nobody fights; the spit lands 64 pixels east, on the lizard.
    Load({{KIND_BEAST, 0, 480, 384, Stand, DIR_EAST}, {KIND_GREEN_LIZARD, 0, 544, 384, Stand, DIR_NORTH}});
    SpitAt(800, 384);
    const Puddle* puddle = As<Beast>(0)->Puddles();
    ASSERT_EQ(puddle->X(), 544);
    ASSERT_TRUE(FeetInPuddle(*puddle, *At(1)));

    playerAgent = At(1);
    Hold(c.key);
    RunFrames(20);
    Release(c.key);
    EXPECT_FALSE(FeetInPuddle(*puddle, *At(1))) << "walked out";
    EXPECT_GT(Agent::Distance(At(1)->PositionX(), At(1)->PositionY(), 544.0f, 384.0f), 50.0f);

    Hold(c.back);
    RunFrames(20);
    EXPECT_FALSE(FeetInPuddle(*puddle, *At(1))) << "kept out again";
}

INSTANTIATE_TEST_SUITE_P(Ways, PuddleWalkOut,
                         testing::Values(WalkOutCase{"North", KEY_W, KEY_S},
                                         WalkOutCase{"South", KEY_S, KEY_W},
                                         WalkOutCase{"East", KEY_D, KEY_A}),
                         [](const testing::TestParamInfo<WalkOutCase>& info) { return info.param.name; });

}  // namespace
}  // namespace monsters
