// The three lizards in the arena: the blue one's healing of itself and of allies by touch,
// the green one's dash and bite, the red one's spits and cooldown, the shown target of the
// player's lizard, standing when its target is gone or out of reach, and a lizard's death.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/platform/mixer.h"
#include "engine/winDX.h"
#include "game/agents/agent_kinds.h"
#include "game/agents/blue_lizard.h"
#include "game/agents/green_lizard.h"
#include "game/agents/monster_shot.h"
#include "game/agents/red_lizard.h"
#include "game/current.h"
#include "tests/game/monster_world.h"

namespace monsters {
namespace {

using LizardTest = MonsterWorld;

// --- blue lizard: healing itself ------------------------------------------------------------

struct SelfHealCase {
    const char* name;
    int state;
    int health;        // of 40, before the frame
    int healthAfter;   // after one frame acting alone
    int staminaAfter;  // from 100: +1 regeneration (capped), −10 per point healed
};

class BlueSelfHeal : public MonsterWorld, public testing::WithParamInterface<SelfHealCase> {};

TEST_P(BlueSelfHeal, HealsItselfStandingWhenHurtAndWalkingOnlyBelowHalf) {
    const SelfHealCase& c = GetParam();
    // A wounded ally far east to walk to: with nobody to heal, the lizard would stand.
    Load({{KIND_BLUE_LIZARD, 0, 200, 200, c.state, DIR_EAST}, Inert(KIND_BEAST, 0, 600, 200)});
    playerAgent = nullptr;  // acting alone
    At(1)->ChangeHealth(-5);
    At(0)->ChangeHealth(c.health - 40);
    RunFrame();
    EXPECT_EQ(At(0)->Health(), c.healthAfter);
    EXPECT_EQ(At(0)->Stamina(), c.staminaAfter);
}

INSTANTIATE_TEST_SUITE_P(Cases, BlueSelfHeal,
                         testing::Values(SelfHealCase{"StandingFull", Stand, 40, 40, 100},
                                         SelfHealCase{"StandingOneShort", Stand, 39, 40, 90},
                                         SelfHealCase{"Walking25", Walk, 25, 25, 100},
                                         SelfHealCase{"Walking20", Walk, 20, 20, 100},
                                         SelfHealCase{"Walking19", Walk, 19, 20, 90}),
                         [](const testing::TestParamInfo<SelfHealCase>& info) { return info.param.name; });

// --- blue lizard: healing by touch ---------------------------------------------------------

struct TouchCase {
    const char* name;
    Entry touched;     // east of the blue lizard, where one 5-pixel step meets it
    int damage;        // taken by the touched agent before the frame
    int healthAfter;   // of the touched agent
    int staminaAfter;  // of the blue lizard
};

class BlueTouch : public MonsterWorld, public testing::WithParamInterface<TouchCase> {};

TEST_P(BlueTouch, OnlyAWoundedAllyIsHealed) {
    const TouchCase& c = GetParam();
    Load({{KIND_BLUE_LIZARD, 0, 200, 200, Walk, DIR_EAST}, c.touched});
    playerAgent = nullptr;
    At(1)->ChangeHealth(-c.damage);
    const int before = At(1)->Health();
    RunFrame();
    EXPECT_EQ(At(0)->X(), 200) << "the step met the other agent and was undone";
    EXPECT_EQ(At(1)->Health(), c.healthAfter) << "from " << before;
    EXPECT_EQ(At(0)->Stamina(), c.staminaAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BlueTouch,
    testing::Values(TouchCase{"WoundedAlly", Inert(KIND_GREEN_LIZARD, 0, 237, 200), 10, 21, 90},
                    TouchCase{"FullAlly", Inert(KIND_GREEN_LIZARD, 0, 237, 200), 0, 30, 100},
                    TouchCase{"WoundedEnemy", Inert(KIND_GREEN_LIZARD, 1, 237, 200), 10, 20, 100},
                    TouchCase{"AllyOneShort", Inert(KIND_BEAST, 0, 240, 200), 1, 120, 90}),
    [](const testing::TestParamInfo<TouchCase>& info) { return info.param.name; });

TEST_F(LizardTest, BlueLizardPressedAgainstAShotHealsNothing) {
    Load({{KIND_BLUE_LIZARD, 0, 200, 200, Walk, DIR_EAST}, {KIND_RED_LIZARD, 0, 500, 300}});
    playerAgent = nullptr;
    At(1)->ChangeHealth(-1);  // the patient it walks to
    At(0)->ChangeHealth(-1);  // the blue lizard is wounded too, but only touching heals here
    MonsterShot* fire = As<RedLizard>(1)->Shot();
    fire->Fire(239.0f, 200.0f, 0.0f, 0.0f);  // lies still where the blue lizard steps
    RunFrame();
    EXPECT_EQ(At(0)->X(), 200) << "the fire stopped the step";
    // Walking at 39 of 40 it does not heal itself, and the fire is no patient.
    EXPECT_EQ(At(0)->Health(), 39);
    EXPECT_EQ(At(0)->Stamina(), 100);
}

// Driven by the player, the blue lizard heals itself only while the right button is down.
struct DrivenHealCase {
    const char* name;
    bool button;
    int key;  // a movement key held, or 0
    int healthAfter, staminaAfter;
};

class BlueDrivenHeal : public MonsterWorld, public testing::WithParamInterface<DrivenHealCase> {};

TEST_P(BlueDrivenHeal, TheRightButtonHeals) {
    const DrivenHealCase& c = GetParam();
    Load({{KIND_BLUE_LIZARD, 0, 200, 200, c.key != 0 ? Walk : Stand, DIR_EAST}});
    At(0)->ChangeHealth(-20);
    AimAt(600, 200);
    if (c.key != 0) Hold(c.key);
    if (c.button) PressRight();
    RunFrame();
    EXPECT_EQ(At(0)->Health(), c.healthAfter);
    EXPECT_EQ(At(0)->Stamina(), c.staminaAfter);
}

INSTANTIATE_TEST_SUITE_P(Cases, BlueDrivenHeal,
                         testing::Values(DrivenHealCase{"StandingWithButton", true, 0, 21, 90},
                                         DrivenHealCase{"StandingWithout", false, 0, 20, 100},
                                         DrivenHealCase{"WalkingWithButton", true, KEY_D, 21, 90}),
                         [](const testing::TestParamInfo<DrivenHealCase>& info) { return info.param.name; });

// A squad order outranks the search: told to follow, the blue lizard walks to the player's
// agent and leaves the wounded ally it could see alone.
TEST_F(LizardTest, BlueLizardFollowsTheOrderRatherThanAPatient) {
    Load({Inert(KIND_BEAST, 0, 600, 200),
          {KIND_BLUE_LIZARD, 0, 300, 400, Stand, DIR_EAST, 1000, 1.0f, 1000},
          Inert(KIND_BEAST, 0, 300, 600)});
    ASSERT_EQ(playerAgent, At(0));
    At(2)->ChangeHealth(-10);
    Hold(70);  // F: follow
    RunFrame();
    EXPECT_EQ(At(1)->GoalX(), 600);
    EXPECT_EQ(At(1)->GoalY(), 200);
    EXPECT_EQ(At(1)->Target(), nullptr);
    Release(70);
    RunFrame();
    EXPECT_EQ(At(1)->Target(), At(2));
    EXPECT_EQ(At(1)->GoalY(), 600);
}

// Pressed against a wounded ally for five frames, acting alone or driven east by the player:
// +1 health for 10 stamina on each frame of contact.
class BlueHealsOnEveryFrame : public MonsterWorld, public testing::WithParamInterface<bool> {};

TEST_P(BlueHealsOnEveryFrame, OnePointPerFrameOfContact) {
    const bool driven = GetParam();
    Load({{KIND_BLUE_LIZARD, 0, 200, 200, Stand, DIR_EAST}, Inert(KIND_GREEN_LIZARD, 0, 237, 200)});
    if (driven) {
        AimAt(600, 200);
        Hold(KEY_D);
    } else {
        playerAgent = nullptr;
    }
    At(1)->ChangeHealth(-10);
    RunFrame();  // turns to walk; no step yet
    EXPECT_EQ(At(1)->Health(), 20);
    for (int frame = 1; frame <= 5; ++frame) {
        RunFrame();
        EXPECT_EQ(At(1)->Health(), 20 + frame);
        EXPECT_EQ(At(0)->Stamina(), 100 - 10 * frame + (frame - 1));
    }
    EXPECT_EQ(shownTarget, driven ? At(1) : nullptr);
}

INSTANTIATE_TEST_SUITE_P(AloneAndDriven, BlueHealsOnEveryFrame, testing::Bool());

// --- green lizard -------------------------------------------------------------------------------

// A green lizard 45 pixels from a beast (their bodies 5 apart) bites it on every frame of contact, hurt flash
// or not, for trunc(attackDamage) each time. Driven by the player without the dash button it spends no
// stamina at all; acting alone it pays only for its dashes.
class GreenBites : public MonsterWorld, public testing::WithParamInterface<bool> {};

TEST_P(GreenBites, EveryFrameOfContact) {
    const bool driven = GetParam();
    Entry green{KIND_GREEN_LIZARD, 0, 200, 200, Stand, DIR_EAST};
    green.attackDamage = 7.9f;
    Load({green, Inert(KIND_BEAST, 1, 245, 200)});
    if (driven) {
        AimAt(600, 200);
        Hold(KEY_D);
    } else {
        playerAgent = nullptr;
    }
    RunFrame();  // turns to walk
    for (int frame = 1; frame <= 4; ++frame) {
        RunFrame();
        EXPECT_EQ(At(1)->Health(), 120 - 7 * frame) << "frame " << frame;
        EXPECT_EQ(At(1)->Target(), At(0));
        EXPECT_EQ(At(0)->X(), 200);
    }
    // Driven: no stamina spent. Alone: 5 per dash, 1 regenerated per frame.
    EXPECT_EQ(At(0)->Stamina(), driven ? 100 : 100 - 5 - 4 * 3);
    EXPECT_EQ(shownTarget, driven ? At(1) : nullptr);
}

INSTANTIATE_TEST_SUITE_P(AloneAndDriven, GreenBites, testing::Bool());

TEST_F(LizardTest, GreenLizardDashesEightPixelsWhileStaminaLastsThenWalksFive) {
    Load({{KIND_GREEN_LIZARD, 0, 100, 300, Stand, DIR_EAST, 1000, 1.0f, 1000},
          Inert(KIND_BEAST, 1, 900, 300)});
    playerAgent = nullptr;
    RunFrame();  // sees the beast and turns to walk
    ASSERT_EQ(At(0)->Target(), At(1));
    // Stamina 100: the first dash leaves 95, each later one 4 less (1 back per frame), so
    // the 24th leaves 3; the next frame has 4 after regeneration and walks; the one after
    // has 5 again and dashes.
    std::vector<int> steps;
    for (int i = 0; i < 26; ++i) {
        const float before = At(0)->PositionX();
        RunFrame();
        steps.push_back(static_cast<int>(At(0)->PositionX() - before));
    }
    std::vector<int> expected(24, 8);
    expected.push_back(5);
    expected.push_back(8);
    EXPECT_EQ(steps, expected);
    EXPECT_EQ(At(0)->Stamina(), 0);
}

TEST_F(LizardTest, DrivenGreenLizardDashesOnTheRightButton) {
    Load({{KIND_GREEN_LIZARD, 0, 100, 300, Stand, DIR_EAST}});
    AimAt(900, 300);
    Hold(KEY_D);
    RunFrame();  // starts walking
    RunFrame();
    EXPECT_FLOAT_EQ(At(0)->PositionX(), 105.0f) << "no button: an ordinary step";
    PressRight();
    for (int frame = 1; frame <= 3; ++frame) {
        RunFrame();
        EXPECT_FLOAT_EQ(At(0)->PositionX(), 105.0f + 8.0f * static_cast<float>(frame));
        EXPECT_EQ(At(0)->Stamina(), 100 - 5 - 4 * (frame - 1));
    }
}

// Sent east by the player's go-to order, with no target of its own.
TEST_F(LizardTest, GreenLizardWithoutTargetWalksFive) {
    Load({{KIND_GREEN_LIZARD, 0, 100, 300, Walk, DIR_EAST}, Inert(KIND_BEAST, 0, 600, 600)});
    playerAgent = At(1);
    AimAt(600, 300);
    Hold(71);  // G: go to
    RunFrame();
    ASSERT_EQ(At(0)->Target(), nullptr);
    EXPECT_FLOAT_EQ(At(0)->PositionX(), 105.0f);
    EXPECT_EQ(At(0)->Stamina(), 100);
}

// --- red lizard -----------------------------------------------------------------------------

class RedLizardTest : public MonsterWorld {
protected:
    std::vector<int> Spits(int frames) {
        std::vector<int> spits;
        for (int frame = 1; frame <= frames; ++frame) {
            const int before = At(0)->State();
            RunFrame();
            attackFrames += At(0)->State() == Attack;
            if (before != Attack && At(0)->State() == Attack) spits.push_back(frame);
        }
        return spits;
    }
    int attackFrames = 0;
};

TEST_F(RedLizardTest, AloneSpitsOnceEvery40FramesAndStandsFor15) {
    Load({{KIND_RED_LIZARD, 0, 200, 200, Stand, DIR_EAST}, Inert(KIND_BEAST, 1, 360, 296)});
    playerAgent = nullptr;
    EXPECT_EQ(Spits(1), std::vector<int>{1});
    EXPECT_EQ(At(0)->Stamina(), 70);
    EXPECT_EQ(As<RedLizard>(0)->AttackCooldown(), 40);
    for (int frame = 2; frame <= 15; ++frame) {
        RunFrame();
        EXPECT_EQ(At(0)->State(), Attack) << "frame " << frame;
    }
    RunFrame();
    EXPECT_NE(At(0)->State(), Attack) << "frame 16: the 15 ticks are over";
    // Frames 17 … 121: spits on 41, 81 and 121.
    attackFrames = 0;
    EXPECT_EQ(Spits(105), (std::vector<int>{41 - 16, 81 - 16, 121 - 16}));
    EXPECT_EQ(attackFrames, 15 + 15 + 1);
}

TEST_F(RedLizardTest, DrivenSpitsOnTheButtonWheneverItHas30Stamina) {
    Load({{KIND_RED_LIZARD, 0, 200, 200, Stand, DIR_EAST}, Inert(KIND_BEAST, 1, 800, 600)});
    AimAt(400, 300);
    PressLeft();
    // Each spit costs 30 and leaves the lizard in Attack for 15 frames and one more to stand
    // up; 16 frames regenerate 16 stamina: 100 → 70, 86 → 56, 72 → 42, 58 → 28, 44 → 14,
    // 30 → 0; then it waits until 30 are back (frame 81 + 30 = 111). No cooldown applies.
    EXPECT_EQ(Spits(120), (std::vector<int>{1, 17, 33, 49, 65, 81, 111}));
}

struct AimCase {
    const char* name;
    bool driven;
    int aimX, aimY;  // the enemy's place, or the mouse's for the driven lizard
    bool fires;
};

class RedAim : public MonsterWorld, public testing::WithParamInterface<AimCase> {};

// Every aim with a direction fires, along a row or a column too; an aim of no length (the
// mouse on the lizard itself) fires nothing. The spit is paid for either way.
TEST_P(RedAim, AnyAimWithADirectionFires) {
    const AimCase& c = GetParam();
    const bool enemyOnTheLizard = c.aimX == 200 && c.aimY == 200;
    Load({{KIND_RED_LIZARD, 0, 200, 200, Stand, DIR_EAST},
          Inert(KIND_BEAST, 1, enemyOnTheLizard ? 600.0f : static_cast<float>(c.aimX),
                enemyOnTheLizard ? 600.0f : static_cast<float>(c.aimY))});
    if (c.driven) {
        AimAt(c.aimX, c.aimY);
        PressLeft();
    } else {
        playerAgent = nullptr;
    }
    RunFrame();
    EXPECT_EQ(At(0)->State(), Attack);
    EXPECT_EQ(At(0)->Stamina(), 70);
    if (!c.driven) {
        EXPECT_EQ(As<RedLizard>(0)->AttackCooldown(), 40);
    }
    MonsterShot* fire = As<RedLizard>(0)->Shot();
    ASSERT_EQ(fire->IsActive(), c.fires);
    if (!c.fires) return;
    // Fired 40 pixels out along the aim and moved once, 9 pixels further.
    const float dx = static_cast<float>(c.aimX - 200), dy = static_cast<float>(c.aimY - 200);
    const float length = std::sqrt(dx * dx + dy * dy);
    EXPECT_NEAR(fire->PositionX(), 200.0f + dx / length * 49.0f, 1e-3f);
    EXPECT_NEAR(fire->PositionY(), 200.0f + dy / length * 49.0f, 1e-3f);
    if (c.driven) return;
    // The fire reaches the enemy it was aimed at.
    for (int i = 0; i < 30 && fire->IsActive(); ++i) RunFrame();
    EXPECT_EQ(At(1)->Health(), 120 - 5);
}

INSTANTIATE_TEST_SUITE_P(Cases, RedAim,
                         testing::Values(AimCase{"AloneSameRow", false, 360, 200, true},
                                         AimCase{"AloneSameRowWest", false, 100, 200, true},
                                         AimCase{"AloneSameColumn", false, 200, 360, true},
                                         AimCase{"AloneDiagonal", false, 360, 296, true},
                                         AimCase{"DrivenSameRow", true, 500, 200, true},
                                         AimCase{"DrivenSameColumnNorth", true, 200, 80, true},
                                         AimCase{"DrivenDiagonal", true, 500, 296, true},
                                         AimCase{"DrivenAtItself", true, 200, 200, false}),
                         [](const testing::TestParamInfo<AimCase>& info) { return info.param.name; });

TEST_F(LizardTest, RedFireHitsTheEnemyForFiveAndTurnsItOnTheLizard) {
    Load({{KIND_RED_LIZARD, 0, 200, 200, Stand, DIR_EAST}, Inert(KIND_BEAST, 1, 360, 296)});
    playerAgent = nullptr;
    for (int frame = 0; frame < 20 && At(1)->Health() == 120; ++frame) RunFrame();
    EXPECT_EQ(At(1)->Health(), 115);
    EXPECT_EQ(At(1)->Target(), At(0));
    EXPECT_FALSE(As<RedLizard>(0)->Shot()->IsActive());
}

// --- every lizard -------------------------------------------------------------------------

class MonsterKinds : public MonsterWorld, public testing::WithParamInterface<int> {};

// With no squad order and nobody in sight any more (the enemy, or for the blue lizard the
// wounded ally, it was heading for has died), a monster stands where it is, its goal on
// itself, instead of walking on to where it last saw its target.
TEST_P(MonsterKinds, StandsWhereItIsWhenItsTargetIsGone) {
    const bool blue = GetParam() == KIND_BLUE_LIZARD;
    Load({{GetParam(), 0, 200, 200, Stand, DIR_EAST, 1000, 1.0f, 1000},
          Inert(KIND_BEAST, blue ? 0 : 1, 600, 200)});
    playerAgent = nullptr;
    if (blue) At(1)->ChangeHealth(-5);
    RunFrames(4);
    ASSERT_EQ(At(0)->Target(), At(1));
    ASSERT_EQ(At(0)->GoalX(), 600);
    At(1)->TakeDamage(1000);
    ASSERT_FALSE(InAgentList(At(1)));
    RunFrame();
    EXPECT_EQ(At(0)->Target(), nullptr);
    EXPECT_EQ(At(0)->GoalX(), At(0)->X());
    EXPECT_EQ(At(0)->GoalY(), At(0)->Y());
    const float x = At(0)->PositionX(), y = At(0)->PositionY();
    RunFrames(40);  // a spit or throw under way plays out
    EXPECT_EQ(At(0)->State(), Stand);
    EXPECT_EQ(At(0)->PositionX(), x);
    EXPECT_EQ(At(0)->PositionY(), y);
}

INSTANTIATE_TEST_SUITE_P(Kinds, MonsterKinds,
                         testing::Values(KIND_RED_LIZARD, KIND_GREEN_LIZARD, KIND_BLUE_LIZARD, KIND_BEAST,
                                         KIND_STONE));

// A monster struck by an attacker it cannot see (a blow or a shot calls SetTarget on it) goes
// for the place the attacker was at, rather than standing.
TEST_P(MonsterKinds, GoesForAnAttackerItCannotSee) {
    // It looks east with a short sight; the attacker stands 300 pixels west.
    Load({{GetParam(), 0, 500, 384, Stand, DIR_EAST, 100, 0.5f, 40}, Inert(KIND_BEAST, 1, 200, 384)});
    playerAgent = nullptr;
    RunFrame();
    ASSERT_EQ(At(0)->Target(), nullptr) << "it sees nobody";
    At(0)->SetTarget(At(1));
    RunFrames(10);
    EXPECT_EQ(At(0)->GoalX(), 200);
    EXPECT_LT(At(0)->PositionX(), 480.0f) << "walked towards the attacker";
}

// A monster walking to its target with an ally standing in the way comes no closer; after 30
// frames of that it stands for a frame, its goal on itself, and then goes for its target
// again. (The blue lizard's target is a wounded ally.)
class BlockedMonster : public MonsterWorld, public testing::WithParamInterface<int> {};

TEST_P(BlockedMonster, StandsAfter30FramesWithoutComingCloser) {
    const bool blue = GetParam() == KIND_BLUE_LIZARD;
    Load({{GetParam(), 0, 300, 384, Stand, DIR_EAST},
          Inert(KIND_BEAST, 0, 380, 384),
          Inert(KIND_BEAST, blue ? 0 : 1, 600, 384)});
    playerAgent = nullptr;
    if (blue) At(2)->ChangeHealth(-5);
    float closest = Agent::Distance(300, 384, 600, 384);
    int lastCloser = 0, stood = 0;
    for (int frame = 1; frame <= 80 && stood == 0; ++frame) {
        const int before = At(0)->State();
        RunFrame();
        const float d = Agent::Distance(At(0)->PositionX(), At(0)->PositionY(), 600, 384);
        if (d < closest) closest = d, lastCloser = frame;
        if (before == Walk && At(0)->State() == Stand) stood = frame;
    }
    ASSERT_GT(lastCloser, 2) << "it walked up to the ally in the way";
    EXPECT_LT(At(0)->PositionX(), 380.0f - 15.0f);
    // Measured as each frame starts: the frames after lastCloser + 1 are the 30 without progress.
    EXPECT_EQ(stood, lastCloser + 31);
    EXPECT_EQ(At(0)->Target(), At(2));
    EXPECT_EQ(At(0)->GoalX(), At(0)->X());
    EXPECT_EQ(At(0)->GoalY(), At(0)->Y());
    RunFrame();
    EXPECT_EQ(At(0)->State(), Walk) << "it looks again";
    EXPECT_EQ(At(0)->GoalX(), 600);
}

INSTANTIATE_TEST_SUITE_P(Kinds, BlockedMonster,
                         testing::Values(KIND_GREEN_LIZARD, KIND_BLUE_LIZARD, KIND_BEAST));

// The sound buffers playing now, by the file each was loaded from.
std::vector<const SoundX*> PlayingSounds() {
    std::vector<const SoundX*> playing;
    for (int i = 0; i < Zorva.sound.count; ++i) {
        bool on = false;
        if (Zorva.sound.buffers[i] >= 0) Zorva.sound.mixer->IsPlaying(Zorva.sound.buffers[i], &on);
        if (on) playing.push_back(Zorva.sound.sounds[i]);
    }
    return playing;
}

bool SameSamples(const SoundX& a, const SoundX& b) {
    return a.dataBytes == b.dataBytes && std::memcmp(a.data, b.data, static_cast<size_t>(a.dataBytes)) == 0;
}

class LizardDeath : public MonsterWorld, public testing::WithParamInterface<int> {};

// A killed lizard plays only its hurt sound, leaves the agent list and every cell once and
// for all, and hands the player's control to its living team-mate.
TEST_P(LizardDeath, LeavesTheWorldWithOnlyItsHurtSound) {
    Load({{GetParam(), 0, 200, 200}, Inert(KIND_BEAST, 0, 600, 400)});
    ASSERT_EQ(playerAgent, At(0));
    ASSERT_EQ(TimesInCell(At(0), 3, 3), 1);
    At(0)->TakeDamage(29);
    ASSERT_TRUE(InAgentList(At(0)));
    for (const SoundX* sound : PlayingSounds()) Zorva.StopSound(const_cast<SoundX*>(sound));
    At(0)->TakeDamage(100);
    EXPECT_EQ(At(0)->Health(), 0);
    EXPECT_FALSE(InAgentList(At(0)));
    EXPECT_TRUE(InAgentList(At(1)));
    for (int row = 0; row < world->Rows(); ++row)
        for (int column = 0; column < world->Columns(); ++column)
            ASSERT_EQ(TimesInCell(At(0), row, column), 0) << row << "," << column;
    EXPECT_EQ(playerAgent, At(1));
    SoundX hurt;
    ASSERT_TRUE(hurt.Load("Sounds\\Units\\Lizard\\lizardHurt.wav"));
    const std::vector<const SoundX*> playing = PlayingSounds();
    ASSERT_EQ(playing.size(), 1u);
    EXPECT_TRUE(SameSamples(*playing[0], hurt));
    // The next frame runs without it.
    RunFrame();
    EXPECT_EQ(At(0)->X(), 200);
}

INSTANTIATE_TEST_SUITE_P(Kinds, LizardDeath,
                         testing::Values(KIND_RED_LIZARD, KIND_GREEN_LIZARD, KIND_BLUE_LIZARD));

}  // namespace
}  // namespace monsters
