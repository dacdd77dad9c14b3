// The hero: its animation table, the player's control (stamina before the tests, shooting,
// the dodge and its dash), the instant shot through the cell's image list with the pixel
// test and the fall-off, the roll of a hero acting alone, fleeing, hearing, squad orders,
// and a level played through a loaded map.
#include "game/agents/hero.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "engine/image.h"
#include "engine/platform/mixer.h"
#include "engine/wav.h"
#include "engine/winDX.h"
#include "tests/game/agent_fixtures.h"
#include "tests/game/hero_access.h"

namespace {

using agent_test::AgentTest;
using agent_test::KEY_A;
using agent_test::KEY_D;
using agent_test::KEY_G;
using agent_test::KEY_H;
using agent_test::KEY_S;
using agent_test::KEY_W;

// A hero whose fields the tests may set.
class TestHero : public Hero {
public:
    // Builds a hero standing at (x, y) for the given team. attackDamage defaults to 40, the value
    // the fall-off tables below are worked from, and awarenessRadius defaults to 100, which
    // decides whom a hero acting alone notices.
    TestHero(int32_t id, int32_t team, float x, float y, int32_t direction = DIR_EAST,
             float attackDamage = 40.0f, float awarenessRadius = 100.0f)
        : Hero(id, AgentStart{team, x, y, Stand, direction, 300.0f, 1.5f, awarenessRadius, attackDamage}) {}

    using Agent::deathSound;
    using Agent::health;
    using Agent::hurtSound;
    using Agent::listenMask;
    using Agent::stamina;
    using Agent::x;
    using Agent::y;
    using Hero::aiMode;
    using Hero::wounded;
};

// Whether the shown frame of an agent has an opaque pixel at world point (wx, wy).
bool OpaqueAt(const Agent& agent, int wx, int wy) {
    // The world point is turned into the picture's own coordinates by taking off the agent's
    // position and then the frame's offset. That offset is negative for these sprites (-14, -59
    // when standing), so a point above the feet lands inside the picture. With no frame shown, as
    // after a one-shot animation has ended, the answer is false.
    const AnimationFrame* frame = agent.GetAnimation()->CurrentFrame();
    if (frame == nullptr || frame->image == nullptr) return false;
    int r, g, b;
    frame->image->GetPixel(wx - agent.X() - frame->x, wy - agent.Y() - frame->y, &r, &g, &b);
    // An all-black pixel counts as see-through, since that is the colour a masked frame leaves
    // undrawn; any non-zero channel counts as opaque.
    return r != 0 || g != 0 || b != 0;
}

// Whether the engine's mixer is playing the sound.
bool Playing(const SoundX& sound) {
    // A negative bufferIndex marks a sound that was never loaded, and without a mixer nothing can
    // play. Both cases answer false rather than index the buffers.
    if (sound.bufferIndex < 0 || Zorva.sound.mixer == nullptr) return false;
    bool playing = false;
    Zorva.sound.mixer->IsPlaying(Zorva.sound.buffers[sound.bufferIndex], &playing);
    return playing;
}

class HeroTest : public AgentTest {
protected:
    void SetUp() override {
        AgentTest::SetUp();
        ASSERT_TRUE(LoadMap("open"));  // 8 × 8 walkable cells, 512 pixels square
        // The map's own agents are cleared, so each test starts with only the agents it adds,
        // which keeps image lists, distances and awareness checks predictable.
        RemoveLoadedAgents();
    }

    TestHero* Player(float x, float y) {
        // The hero joins team 0 and becomes the agent the level treats as the player's.
        TestHero* hero = Add<TestHero>(0, x, y);
        playerAgent = hero;
        return hero;
    }
    // The enemy joins team 1 facing west, toward a player these tests place to its west.
    TestHero* Enemy(float x, float y) { return Add<TestHero>(1, x, y, DIR_WEST); }

    // One update of the player's agent followed by its animation tick, as the level and the
    // World's drawing run them.
    void PlayerFrame(Agent* hero) {
        // The hero moves in Update, collisions are resolved only when Collides reports an overlap,
        // and the animation advances last. A state chosen in this update is therefore the one the
        // same frame's tick advances.
        hero->Update(true);
        if (hero->Collides()) hero->ResolveCollision();
        hero->Animate();
    }
};

// --- animations ------------------------------------------------------------------------------

TEST_F(HeroTest, TwentyEightAnimationsChosenByStateAndFacingGroup) {
    TestHero* hero = Player(200, 200);
    std::set<const Animation*> all;
    // Facing groups: north 2; east 3, 5, 8; south 7; west 1, 4, 6.
    const int groupOf[9] = {-1, 1, 0, 2, 1, 2, 1, 3, 2};  // N 0, W 1, E 2, S 3
    // Every state from Stand to Special is tried at all eight facings. The first animation seen
    // for a facing group becomes the one every other facing in that group must match.
    for (int state = Stand; state <= Special; ++state) {
        const Animation* byGroup[4] = {};
        const Animation* hurtByGroup[4] = {};
        for (int facing = 1; facing <= 8; ++facing) {
            hero->SetState(state, facing, facing);
            const int group = groupOf[facing];
            ASSERT_NE(hero->GetAnimation(), nullptr);
            ASSERT_NE(hero->HurtAnimation(), nullptr);
            if (byGroup[group] == nullptr) {
                byGroup[group] = hero->GetAnimation();
                hurtByGroup[group] = hero->HurtAnimation();
            }
            EXPECT_EQ(hero->GetAnimation(), byGroup[group]) << state << "/" << facing;
            EXPECT_EQ(hero->HurtAnimation(), hurtByGroup[group]) << state << "/" << facing;
            if (state == Special)
                EXPECT_EQ(hero->HurtAnimation(), hero->GetAnimation())
                    << "the dodge is its own hurt animation";
            else
                EXPECT_NE(hero->HurtAnimation(), hero->GetAnimation());
            all.insert(hero->GetAnimation());
            all.insert(hero->HurtAnimation());
        }
    }
    // The 28 distinct pointers show that no two state and group pairs share an animation. They
    // also show that every hurt animation except the dodge's is separate from all the others.
    EXPECT_EQ(all.size(), 28u);
    hero->SetState(Stand, DIR_NONE, DIR_EAST);
    // DIR_NONE has no animation, and neither has a state past Special; both come back null rather
    // than some default.
    EXPECT_EQ(hero->GetAnimation(), nullptr);
    EXPECT_EQ(hero->HurtAnimation(), nullptr);
    hero->SetState(4, DIR_EAST, DIR_EAST);
    EXPECT_EQ(hero->GetAnimation(), nullptr);
}

struct TimingCase {
    int state, facing;
    int x, y, width, height;       // every frame's rectangle
    std::vector<int> framesShown;  // index of the distinct picture each tick shows, -1 at the end
};

class HeroTiming : public HeroTest, public testing::WithParamInterface<TimingCase> {};

// Frames are told apart by their picture: the same picture twice (standW000 in the walk) is
// loaded twice, so equal indices mean equal frame positions in the pattern.
TEST_P(HeroTiming, FramesDurationsAndGeometry) {
    const TimingCase& c = GetParam();
    TestHero* hero = Player(200, 200);
    hero->SetState(c.state, c.facing, c.facing);
    Animation* animation = hero->GetAnimation();
    std::vector<const AnimationFrame*> seen;
    std::vector<int> shown;
    // Each entry is one tick. The frame shown is recorded, as its index among the distinct frames
    // seen so far, before Tick advances it. An ended animation shows null, which is recorded as
    // -1.
    for (size_t tick = 0; tick < c.framesShown.size(); ++tick) {
        const AnimationFrame* frame = animation->CurrentFrame();
        int index = -1;
        if (frame != nullptr) {
            EXPECT_EQ(frame->x, c.x);
            EXPECT_EQ(frame->y, c.y);
            EXPECT_EQ(frame->width, c.width);
            EXPECT_EQ(frame->height, c.height);
            EXPECT_EQ(frame->mode, MODE_MASKED);
            ASSERT_NE(frame->image, nullptr);
            EXPECT_EQ(frame->image->width, c.width) << "the picture is the frame's size";
            index = 0;
            while (index < static_cast<int>(seen.size()) && seen[index] != frame) ++index;
            if (index == static_cast<int>(seen.size())) seen.push_back(frame);
        }
        shown.push_back(index);
        animation->Tick();
    }
    EXPECT_EQ(shown, c.framesShown);
}

// Standing north shows each of two pictures for four ticks, then loops. The east walk shows four
// pictures for two ticks each. A shot shows one tick, then two, then five, and ends after eight
// ticks instead of looping. The dodge shows three pictures for one tick each and ends.
INSTANTIATE_TEST_SUITE_P(
    Table, HeroTiming,
    testing::Values(TimingCase{Stand, DIR_NORTH, -14, -59, 30, 74, {0, 0, 0, 0, 1, 1, 1, 1, 0}},
                    TimingCase{Walk, DIR_EAST, -14, -59, 31, 70, {0, 0, 1, 1, 2, 2, 3, 3, 0}},
                    TimingCase{Walk, DIR_SOUTH, -14, -59, 28, 68, {0, 0, 0, 0, 1, 1, 1, 1, 0}},
                    TimingCase{Attack, DIR_NORTH, -24, -79, 40, 94, {0, 1, 1, 2, 2, 2, 2, 2, -1}},
                    TimingCase{Attack, DIR_WEST, -50, -59, 62, 70, {0, 1, 1, 2, 2, 2, 2, 2, -1}},
                    TimingCase{Attack, DIR_SOUTH_EAST, -10, -59, 62, 70, {0, 1, 1, 2, 2, 2, 2, 2, -1}},
                    TimingCase{Special, DIR_SOUTH, -14, -59, 28, 68, {0, 1, 2, -1}}));

// --- the player's hero: stamina, shooting and dodging --------------------------------------------

struct StaminaCase {
    const char* name;
    int state;
    int stamina;
    bool primary, secondary;
    int endState, endStamina;
};

class StaminaTable : public HeroTest, public testing::WithParamInterface<StaminaCase> {};

TEST_P(StaminaTable, RegeneratedBeforeItIsTested) {
    const StaminaCase& c = GetParam();
    TestHero* hero = Player(200, 200);
    AimAt(300, 200);
    hero->SetState(c.state, DIR_EAST, DIR_EAST);
    hero->stamina = c.stamina;
    Hold({KEY_D});
    if (c.primary) PressLeft();
    if (c.secondary) PressRight();
    // This is one update with the player flag and no animation tick, so the state read afterwards
    // is the one chosen in this update.
    hero->Update(true);
    EXPECT_EQ(hero->State(), c.endState);
    EXPECT_EQ(hero->Stamina(), c.endStamina);
}

// Stamina gains 1 before any cost is checked. At 18 the shot is refused and the held D walks the
// hero on with 19. At 19 stamina rises to 20 and the shot's 20 leaves 0. The dodge needs 30 in the
// same way (29 → 30 → 0), but only from Walk: from Stand the right button is ignored and the hero
// starts walking, with 99 becoming 100.
INSTANTIATE_TEST_SUITE_P(Thresholds, StaminaTable,
                         testing::Values(StaminaCase{"ShotAt18", Stand, 18, true, false, Walk, 19},
                                         StaminaCase{"ShotAt19", Stand, 19, true, false, Attack, 0},
                                         StaminaCase{"ShotWhileWalkingAt19", Walk, 19, true, false, Attack,
                                                     0},
                                         StaminaCase{"DodgeAt28", Walk, 28, false, true, Walk, 29},
                                         StaminaCase{"DodgeAt29", Walk, 29, false, true, Special, 0},
                                         StaminaCase{"NoDodgeFromStand", Stand, 99, false, true, Walk, 100}),
                         [](const testing::TestParamInfo<StaminaCase>& info) { return info.param.name; });

// Walking steps 9 pixels per update. The dodge starts in an update that also takes a walk step. It
// then carries the hero 25 pixels in each of the next two updates, 50 in all, toward the
// still-held D, and ends back in Stand.
TEST_F(HeroTest, TheDodgeDashesFiftyPixelsInTwoUpdatesFollowingTheKeys) {
    TestHero* hero = Player(100, 300);
    AimAt(400, 300);
    Hold({KEY_D});
    PlayerFrame(hero);  // Stand → Walk
    PlayerFrame(hero);  // walks 9
    ASSERT_EQ(hero->PositionX(), 109.0f);
    PressRight();
    PlayerFrame(hero);  // walks 9 and starts the dodge
    EXPECT_EQ(hero->State(), Special);
    EXPECT_EQ(hero->PositionX(), 118.0f);
    ReleaseButtons();
    PlayerFrame(hero);
    EXPECT_EQ(hero->PositionX(), 143.0f);
    EXPECT_EQ(hero->State(), Special);
    PlayerFrame(hero);
    EXPECT_EQ(hero->PositionX(), 168.0f);
    EXPECT_EQ(hero->State(), Stand);
}

// With no key held the dash has no direction, so both dodge updates leave x where it was, and the
// hero still returns to Stand.
TEST_F(HeroTest, ADodgeWithTheKeysReleasedStaysPut) {
    TestHero* hero = Player(100, 300);
    AimAt(400, 300);
    Hold({KEY_D});
    PlayerFrame(hero);
    PressRight();
    PlayerFrame(hero);
    ASSERT_EQ(hero->State(), Special);
    const float start = hero->PositionX();
    Hold({});
    ReleaseButtons();
    PlayerFrame(hero);
    PlayerFrame(hero);
    EXPECT_EQ(hero->PositionX(), start);
    EXPECT_EQ(hero->State(), Stand);
}

// From full stamina the shot costs 20 (100 → 80). Holding D and the left button during the shot's
// eight ticks (1 + 2 + 5) keeps the hero in Attack and in place.
TEST_F(HeroTest, ShootingWaitsForTheShootAnimation) {
    TestHero* hero = Player(100, 300);
    AimAt(400, 300);
    PressLeft();
    PlayerFrame(hero);
    ASSERT_EQ(hero->State(), Attack);
    EXPECT_EQ(hero->Stamina(), 80);
    Hold({KEY_D});
    PressLeft();
    for (int frame = 0; frame < 7; ++frame) {
        PlayerFrame(hero);
        EXPECT_EQ(hero->State(), Attack) << frame;
    }
    EXPECT_EQ(hero->PositionX(), 100.0f) << "no walking while shooting";
    PlayerFrame(hero);  // the eighth tick has ended the animation
    EXPECT_EQ(hero->State(), Stand);
}

// Update(true) wipes what the hero's own mind had set. The mode goes back to Idle and the listen
// mask to 0. The goal becomes its position truncated to whole pixels (100.8 → 100, 300.3 → 300).
TEST_F(HeroTest, DrivingAHeroResetsItsOwnMind) {
    TestHero* hero = Player(100.8f, 300.3f);
    hero->aiMode = Flee;
    hero->listenMask = 3;
    hero->Update(true);
    EXPECT_EQ(hero->AiMode(), Idle);
    EXPECT_EQ(hero->GoalX(), 100);
    EXPECT_EQ(hero->GoalY(), 300);
    EXPECT_EQ(hero->GetListenMask(), 0);
}

// --- the player's shot -------------------------------------------------------------------------

struct FalloffCase {
    float distance;
    int damage;
    bool struck;  // a positive damage that truncates to 0 still strikes
};

class Falloff : public HeroTest, public testing::WithParamInterface<FalloffCase> {};

TEST_P(Falloff, DamageFallsToNothingAt320) {
    TestHero* hero = Player(40, 200);
    // The target stands on the same row, distance pixels east. The aim is 30 pixels above its
    // feet, on its body.
    TestHero* target = Enemy(40 + GetParam().distance, 200);
    const int aimX = target->X(), aimY = target->Y() - 30;
    ASSERT_TRUE(OpaqueAt(*target, aimX, aimY)) << "premise: the aim is on the sprite";
    AimAt(aimX, aimY);
    // Shoot(true) is the player's instant shot at the aim point, not the roll used by a hero
    // acting alone.
    hero->Shoot(true);
    // A soldier loses at most 35 to one blow.
    EXPECT_EQ(target->Health(), 100 - std::min(GetParam().damage, Hero::MOST_PER_BLOW));
    // At 319 pixels 40 · 1/320 = 0.125 truncates to 0, yet the shot still strikes: the target is
    // shown, turned on the shooter and hurt with no health lost. At 320 pixels and beyond the
    // damage is not positive and nothing is struck.
    if (GetParam().struck) {
        EXPECT_EQ(shownTarget, target);
        EXPECT_EQ(target->Target(), hero);
        EXPECT_TRUE(target->IsHurt());
    } else {
        EXPECT_EQ(shownTarget, nullptr);
        EXPECT_FALSE(target->IsHurt());
    }
}

// attackDamage 40: trunc(40 · (1 − d / 320)).
INSTANTIATE_TEST_SUITE_P(Distances, Falloff,
                         testing::Values(FalloffCase{0, 40, true}, FalloffCase{160, 20, true},
                                         FalloffCase{100, 27, true}, FalloffCase{319, 0, true},
                                         FalloffCase{320, 0, false}, FalloffCase{400, 0, false}));

// Both enemies' sprites cover (200, 170). The one first in the image list of that point's cell
// (row 170 / 64 = 2, column 200 / 64 = 3) takes the shot, although the other stands lower and is
// drawn in front.
TEST_F(HeroTest, TheEarlierInTheImageListIsHitAndHurtOnesAreSkipped) {
    TestHero* hero = Player(40, 200);
    TestHero* front = Enemy(200, 210);  // lower on the screen: drawn in front
    TestHero* listedFirst = Enemy(200, 200);
    const int aimX = 200, aimY = 170;
    ASSERT_TRUE(OpaqueAt(*front, aimX, aimY));
    ASSERT_TRUE(OpaqueAt(*listedFirst, aimX, aimY));
    ASSERT_EQ(world->ImageList(aimY / 64, aimX / 64)->object, listedFirst);
    AimAt(aimX, aimY);
    hero->Shoot(true);
    EXPECT_EQ(listedFirst->Health(), 80);  // 160 pixels away
    EXPECT_EQ(front->Health(), 100);
    // Hurt now: the next shot passes over it to the next agent in the list.
    hero->Shoot(true);
    EXPECT_EQ(listedFirst->Health(), 80);
    EXPECT_EQ(front->Health(), 81);  // 160.3 pixels away: 19.96
}

// An ally under the aim leaves its health untouched, and so does an enemy's transparent corner. A
// point past the 8 × 8 grid (x 600 against 512 pixels) leaves no shown target.
TEST_F(HeroTest, AlliesTransparentPixelsAndOutsideTheGridAreMissed) {
    TestHero* hero = Player(40, 200);
    TestHero* ally = Add<TestHero>(0, 200.0f, 200.0f);
    TestHero* enemy = Enemy(200, 300);
    AimAt(ally->X(), ally->Y() - 30);
    hero->Shoot(true);
    EXPECT_EQ(ally->Health(), 100);

    // The top-left corner of the enemy's picture is background.
    const AnimationFrame* frame = enemy->GetAnimation()->CurrentFrame();
    const int cornerX = enemy->X() + frame->x, cornerY = enemy->Y() + frame->y;
    ASSERT_FALSE(OpaqueAt(*enemy, cornerX, cornerY));
    AimAt(cornerX, cornerY);
    hero->Shoot(true);
    EXPECT_EQ(enemy->Health(), 100);

    AimAt(600, 200);  // beyond the last column
    hero->Shoot(true);
    EXPECT_EQ(shownTarget, nullptr);
}

// --- the hero acting alone ----------------------------------------------------------------------

TEST_F(HeroTest, TheRollHitsEveryTenthShotAt50Pixels) {
    // attackDamage 5 keeps every hit under the cap, so three hits show directly as 15 lost (100 →
    // 85).
    TestHero* hero = Add<TestHero>(0, 100.0f, 200.0f, DIR_EAST, 5.0f);
    TestHero* target = Enemy(150, 200);
    hero->SetTarget(target);
    std::vector<int> hits;
    int health = target->Health();
    // Shoot(false) is the roll. At 50 pixels only shots 1, 11 and 21 land, counting from the state
    // the shared counter is in when the test starts.
    for (int shot = 1; shot <= 21; ++shot) {
        hero->Shoot(false);
        if (target->Health() != health) hits.push_back(shot);
        health = target->Health();
    }
    EXPECT_EQ(hits, (std::vector<int>{1, 11, 21}));
    EXPECT_EQ(target->Health(), 85);
    EXPECT_EQ(shownTarget, nullptr);
    EXPECT_EQ(target->Target(), nullptr) << "the roll does not turn the target on the shooter";
}

TEST_F(HeroTest, ATargetCloserThanFivePixelsIsHitEveryShot) {
    // At 3 pixels every roll hits, whatever the shared counter holds; here it is set to 7 through
    // HeroTestAccess. The three shots still move the counter, which reads 1 afterwards.
    TestHero* hero = Add<TestHero>(0, 100.0f, 200.0f, DIR_EAST, 5.0f);
    TestHero* target = Enemy(103, 200);
    hero->SetTarget(target);
    HeroTestAccess::SetShotCounter(7);
    for (int shot = 0; shot < 3; ++shot) hero->Shoot(false);
    EXPECT_EQ(target->Health(), 85);
    EXPECT_EQ(Hero::ShotCounter(), 1);
}

TEST_F(HeroTest, AHeroActingAloneEngagesAndShootsInRange) {
    // Update(false) runs the hero's own mind in one update. The enemy 50 pixels east, inside
    // awareness 100, becomes the target, and the hero engages and shoots, paying 20 stamina.
    TestHero* hero = Add<TestHero>(0, 100.0f, 200.0f);
    TestHero* enemy = Enemy(150, 200);
    hero->Update(false);
    EXPECT_EQ(hero->AiMode(), Engage);
    EXPECT_TRUE(hero->TargetInRange());
    EXPECT_EQ(hero->Target(), enemy);
    EXPECT_EQ(hero->State(), Attack);
    EXPECT_EQ(hero->Stamina(), 80);
    EXPECT_EQ(enemy->Health(), 100 - Hero::MOST_PER_BLOW)
        << "the first shot after a reset hits, for 40 of which a soldier loses at most 35";
}

TEST_F(HeroTest, AWoundedHeroFleesToThePointMirroredThroughItself) {
    // Health 30 makes the hero wounded. It flees to the enemy's point mirrored through itself: 2 ·
    // 300 − 400 = 200 on the same row. It therefore walks west, and its next update steps 9 pixels
    // to 291.
    TestHero* hero = Add<TestHero>(0, 300.0f, 200.0f);
    hero->health = 30;
    Enemy(400, 200);
    hero->Update(false);
    EXPECT_EQ(hero->Wounded(), 1);
    EXPECT_EQ(hero->AiMode(), Flee);
    EXPECT_EQ(hero->GoalX(), 200);
    EXPECT_EQ(hero->GoalY(), 200);
    EXPECT_EQ(hero->State(), Walk);
    EXPECT_EQ(hero->MoveDir(), DIR_WEST);
    hero->Update(false);
    EXPECT_EQ(hero->PositionX(), 291.0f);
}

TEST_F(HeroTest, WithNobodyInSightAWoundedHeroRegroupsWithItsNearestAlly) {
    // The hero has 20 health and no enemy in sight. The ally at (260, 260) is about 85 pixels off,
    // inside awareness 100, so the ally's position becomes the regroup goal.
    TestHero* hero = Add<TestHero>(0, 300.0f, 200.0f);
    hero->health = 20;
    Add<TestHero>(0, 260.0f, 260.0f);  // within its awareness
    hero->Update(false);
    EXPECT_EQ(hero->AiMode(), Regroup);
    EXPECT_EQ(hero->GoalX(), 260);
    EXPECT_EQ(hero->GoalY(), 260);
}

TEST_F(HeroTest, SquadOrdersOverrideTheSearch) {
    // H and G are read by a hero the player does not drive. With H held the squad stands idle and
    // takes no target, although an enemy is 40 pixels away. With G held it walks toward the aim's
    // x of 100, which lies west of it.
    TestHero* player = Player(40, 40);
    TestHero* squad = Add<TestHero>(0, 300.0f, 300.0f);
    Enemy(340, 300);
    AimAt(100, 300);
    Hold({KEY_H});
    squad->Update(false);
    EXPECT_EQ(squad->Target(), nullptr);
    EXPECT_EQ(squad->AiMode(), Idle);
    EXPECT_EQ(squad->State(), Stand);
    Hold({KEY_G});
    squad->Update(false);
    EXPECT_EQ(squad->GoalX(), 100);
    EXPECT_EQ(squad->State(), Walk);
    EXPECT_EQ(squad->MoveDir(), DIR_WEST);
    (void)player;
}

// Each row pairs one heard event kind with the hero's state before it. taken is what Hear returns.
struct HearCase {
    const char* name;
    int kind;
    int wounded;
    int modeBefore;
    int modeAfter;
    int goalX, goalY;  // the hero stands at (200, 200); the event is at (260, 230)
    bool taken;
};

class HearTable : public HeroTest, public testing::WithParamInterface<HearCase> {};

TEST_P(HearTable, Reaction) {
    const HearCase& c = GetParam();
    // Fleeing from the event mirrors it through the hero: (2 · 200 − 260, 2 · 200 − 230) = (140,
    // 170). A goal left at the hero's own (200, 200) means Hear did not move it.
    TestHero* hero = Add<TestHero>(0, 200.0f, 200.0f);
    hero->wounded = c.wounded;
    hero->aiMode = c.modeBefore;
    // Only the kind comes from the row; the position (260, 230) and every other field are the same
    // for all cases.
    BoardEvent event{c.kind, 1, 99, 260, 230, 0, 600, 0, 5, false};
    EXPECT_EQ(hero->Hear(event), c.taken);
    EXPECT_EQ(hero->AiMode(), c.modeAfter);
    EXPECT_EQ(hero->GoalX(), c.goalX);
    EXPECT_EQ(hero->GoalY(), c.goalY);
}

// Kind 0 sends an idle hero, or a wounded engaged one, to the event, and leaves an engaged,
// investigating or fleeing one as it was. Kind 1 moves only a wounded hero, to flee. Kind 2 makes
// a healthy hero investigate and a wounded one flee. Any other kind is refused, with Hear
// returning false.
INSTANTIATE_TEST_SUITE_P(
    Events, HearTable,
    testing::Values(HearCase{"Kind0Idle", 0, 0, Idle, GoToEvent, 260, 230, true},
                    HearCase{"Kind0Engaged", 0, 0, Engage, Engage, 200, 200, true},
                    HearCase{"Kind0Investigating", 0, 0, Investigate, Investigate, 200, 200, true},
                    HearCase{"Kind0WoundedEngaged", 0, 1, Engage, GoToEvent, 260, 230, true},
                    HearCase{"Kind0WoundedFleeing", 0, 1, Flee, Flee, 200, 200, true},
                    HearCase{"Kind1Wounded", 1, 1, Idle, Flee, 140, 170, true},
                    HearCase{"Kind1Healthy", 1, 0, Idle, Idle, 200, 200, true},
                    HearCase{"Kind2Healthy", 2, 0, Engage, Investigate, 260, 230, true},
                    HearCase{"Kind2Wounded", 2, 1, Idle, Flee, 140, 170, true},
                    HearCase{"UnknownKind", 7, 0, Idle, Idle, 200, 200, false}),
    [](const testing::TestParamInfo<HearCase>& info) { return info.param.name; });

TEST_F(HeroTest, DamageWithoutAHurtSoundAndDeathAtNoHealth) {
    // The mate is added first so that, when the player's hero dies, the player's agent can pass to
    // another hero of team 0.
    TestHero* mate = Add<TestHero>(0, 300.0f, 300.0f);
    TestHero* hero = Player(100, 100);
    // TakeDamage is not held to the 35 cap: 99 damage leaves 1 health.
    hero->TakeDamage(99);
    EXPECT_TRUE(hero->IsHurt());
    EXPECT_EQ(hero->Health(), 1);
    EXPECT_TRUE(InAgentList(hero));
    EXPECT_EQ(hero->hurtSound.bufferIndex, -1) << "the hero has no hurt sound and plays none";
    EXPECT_FALSE(Playing(hero->deathSound));
    // The killing point plays the death sound and takes the hero out of the agent list and every
    // cell.
    hero->TakeDamage(1);
    EXPECT_TRUE(Playing(hero->deathSound));
    EXPECT_FALSE(InAgentList(hero));
    EXPECT_EQ(CellsHolding(hero), 0);
    EXPECT_EQ(playerAgent, mate);
}

// --- a level through a loaded map -----------------------------------------------------------------

// The arena: 5 × 10 cells walled all round; the player's hero under the north wall at
// (96, 80); two heroes of the other team facing away from it, near at (160, 80) and far at
// (352, 160).
class ArenaTest : public AgentTest {
protected:
    void SetUp() override {
        AgentTest::SetUp();
        ASSERT_TRUE(LoadMap("arena"));
        // The map must yield exactly three agents, in load order: the player, the near enemy and
        // the far enemy.
        ASSERT_EQ(loaded.size(), 3u);
        player = loaded[0];
        near = loaded[1];
        far = loaded[2];
        ASSERT_EQ(playerAgent, player);
        ASSERT_EQ(player->Team(), 0);
        ASSERT_EQ(far->Team(), 1);
    }
    // A level frame, then the World's animation tick for the agents.
    void Frame() {
        RunFrame();
        // The animation tick runs after the level frame, giving each agent one update and one tick
        // per frame.
        for (AgentNode* node = world->Agents(); node != nullptr; node = node->next) node->object->Animate();
    }
    Agent* player = nullptr;
    Agent* near = nullptr;
    Agent* far = nullptr;
};

// W with D moves diagonally, 9 · 0.707 on each axis. The wall above cancels the northward part, so
// only x changes.
TEST_F(ArenaTest, WalkingIntoTheWallSlidesAlongIt) {
    AimAt(400, 80);
    Hold({KEY_W, KEY_D});  // north-east, next to the east facing
    Frame();               // Stand → Walk
    ASSERT_EQ(player->State(), Walk);
    ASSERT_EQ(player->PositionX(), 96.0f);
    Frame();
    EXPECT_FLOAT_EQ(player->PositionX(), 96.0f + 9.0f * 0.707f);
    EXPECT_EQ(player->PositionY(), 80.0f) << "the northward part is undone by the wall";
    // North-west while looking west: off-facing steps of 6.3 until the wall stops the
    // northward part; the westward part goes on.
    Hold({KEY_W, KEY_A});
    AimAt(0, 80);
    // In each of the four frames the hero must move west while the top of its feet box stays at or
    // below y 64, the bottom of the wall row.
    for (int frame = 0; frame < 4; ++frame) {
        const float before = player->PositionX();
        Frame();
        const Box feet = player->FeetAt(player->PositionX(), player->PositionY());
        EXPECT_GE(feet.TopLeft().y, 64.0f) << "the feet never into the wall's row";
        EXPECT_LT(player->PositionX(), before);
    }
}

TEST_F(ArenaTest, ShootingAcrossTheRoomHurtsAndAKillLeavesEveryCell) {
    const int aimX = far->X(), aimY = far->Y() - 30;
    ASSERT_TRUE(OpaqueAt(*far, aimX, aimY));
    AimAt(aimX, aimY);
    PressLeft();
    Frame();
    const float d = Agent::Distance(player->PositionX(), player->PositionY(), static_cast<float>(far->X()),
                                    static_cast<float>(far->Y()));
    // This is the fall-off from the Falloff table written as 40 − 40 · d / 320. At about 268
    // pixels it gives 6.5, which truncates to 6.
    const int expected = static_cast<int>(40.0f + (-40.0f / 320.0f) * d);  // 268 pixels: 6
    ASSERT_GT(expected, 0);
    EXPECT_EQ(far->Health(), 100 - expected);
    EXPECT_EQ(shownTarget, far);
    EXPECT_EQ(far->Target(), player);
    ReleaseButtons();

    // 64 pixels away a shot takes 32: it kills the near one at 31 health once its hurt
    // flash has passed.
    near->TakeDamage(near->Health() - 31);
    // Ten frames let the shot animation's eight ticks run out and the near enemy's hurt flash
    // pass; both are asserted before the second shot.
    for (int frame = 0; frame < 10; ++frame) Frame();
    ASSERT_EQ(player->State(), Stand);
    ASSERT_FALSE(near->IsHurt());
    ASSERT_EQ(near->PositionX(), 160.0f);
    AimAt(near->X(), near->Y() - 30);
    ASSERT_TRUE(OpaqueAt(*near, near->X(), near->Y() - 30));
    PressLeft();
    // The kill removes the near enemy from the agent list, every cell and the object list. The
    // shown target stays on it, and the player's agent does not change.
    Frame();
    EXPECT_FALSE(near->IsAlive());
    EXPECT_FALSE(InAgentList(near));
    EXPECT_EQ(CellsHolding(near), 0);
    for (ObjectNode* n = world->Objects(); n != nullptr; n = n->next) EXPECT_NE(n->object, near);
    EXPECT_EQ(shownTarget, near);
    EXPECT_EQ(playerAgent, player);
}

}  // namespace

namespace {

// --- the soldier's guard against being overwhelmed -----------------------------------------

struct GuardCase {
    const char* name;
    std::vector<std::pair<int, int>> blows;  // (frame, amount): blows landing after that many frames
    int lost;                                // health lost in all
    int largest;                             // the largest blow taken
};

class SoldierGuard : public HeroTest, public testing::WithParamInterface<GuardCase> {};

// The expected numbers follow two limits: each blow takes at most 35 (a blow of 60 takes 35), and
// blows lose at most 50 in all across any 15 frames.
TEST_P(SoldierGuard, NoBlowTakesMoreThan35NorAllBlowsMoreThan50In15Frames) {
    const GuardCase& c = GetParam();
    TestHero* hero = Add<TestHero>(0, 200.0f, 200.0f);
    int frame = 0;
    // Blows listed for the same frame land with no RunFrame between them.
    for (const auto& [at, amount] : c.blows) {
        for (; frame < at; ++frame) RunFrame();
        hero->TakeBlow(amount);
    }
    EXPECT_EQ(hero->MaxHealth() - hero->Health(), c.lost);
    EXPECT_EQ(hero->LargestBlowTaken(), c.largest);
}

// Blows of 30 at frames 0 and 1 take 30 and 20, filling the 50. At frame 15 the first blow has
// left the window, so a third blow takes its full 30 (80 in all). At frame 14 both are still
// inside, so it takes nothing (50). The ten-blow stomp adds to 112 but loses 50, and its largest
// blow is 17.
INSTANTIATE_TEST_SUITE_P(
    Blows, SoldierGuard,
    testing::Values(
        GuardCase{"OneSmallBlow", {{0, 20}}, 20, 20}, GuardCase{"OneHeavyBlow", {{0, 60}}, 35, 35},
        GuardCase{"ThreeBlowsAtOnce", {{0, 20}, {0, 20}, {0, 20}}, 50, 20},
        GuardCase{"ThreeBlowsInTenFrames", {{0, 20}, {5, 20}, {10, 20}}, 50, 20},
        GuardCase{"TheWindowMovesOn", {{0, 30}, {1, 30}, {15, 30}}, 80, 30},
        GuardCase{"StillInTheWindow", {{0, 30}, {1, 30}, {14, 30}}, 50, 30},
        GuardCase{"AStompOfTenFrames",
                  {{0, 17}, {1, 16}, {2, 15}, {3, 13}, {4, 12}, {5, 11}, {6, 9}, {7, 8}, {8, 6}, {9, 5}},
                  50,
                  17}),
    [](const testing::TestParamInfo<GuardCase>& info) { return std::string(info.param.name); });

}  // namespace
