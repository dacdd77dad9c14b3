// The monsters' shots: each kind's table gives the one shot class its damage, speed and
// pictures (a picture or sound that fails to load shows a box, which fails the fixture).
#include "game/agents/monster_shot.h"

#include <gtest/gtest.h>

#include <set>

#include "game/map/animation.h"
#include "tests/game/agent_fixtures.h"

namespace {

// One row of the table: the shot kind under test, with the damage and speed its table must hand to
// the shot built from it.
struct ShotKindCase {
    const char* name;
    const ShotKind* kind;
    float damage;
    float speed;
};

class MonsterShotKinds : public agent_test::AgentTest, public testing::WithParamInterface<ShotKindCase> {};

TEST_P(MonsterShotKinds, TheTableGivesTheShotItsValuesAndItsFourLoopingPictures) {
    const ShotKindCase& c = GetParam();
    // Shooter id 7 and team 1 are values that are simply read back below; a freshly built shot is
    // expected to start inactive.
    MonsterShot shot(*c.kind, 7, 7, 1);
    EXPECT_EQ(shot.Damage(), c.damage);
    EXPECT_EQ(shot.Speed(), c.speed);
    EXPECT_EQ(shot.ShooterId(), 7);
    EXPECT_EQ(shot.ShooterTeam(), 1);
    EXPECT_FALSE(shot.IsActive());

    Animation* animation = shot.GetAnimation();
    ASSERT_NE(animation, nullptr);
    std::set<const Image*> pictures;
    const AnimationFrame* first = animation->CurrentFrame();
    // Each frame is expected to last 4 ticks, so four Ticks per pass move on exactly one frame.
    // After four passes (16 ticks), a loop of four frames should be back at the first one.
    for (int frame = 0; frame < 4; ++frame) {
        const AnimationFrame* shown = animation->CurrentFrame();
        ASSERT_NE(shown, nullptr) << "frame " << frame;
        EXPECT_EQ(shown->x, -16);
        EXPECT_EQ(shown->y, -16);
        EXPECT_EQ(shown->width, 32);
        EXPECT_EQ(shown->height, 32);
        EXPECT_EQ(shown->duration, 4);
        EXPECT_EQ(shown->mode, MODE_MASKED);
        ASSERT_NE(shown->image, nullptr);
        EXPECT_GT(shown->image->width, 0) << "frame " << frame << " has no picture";
        pictures.insert(shown->image);
        for (int tick = 0; tick < 4; ++tick) animation->Tick();
    }
    // Four distinct Image pointers in the set means no two frames share a picture.
    EXPECT_EQ(pictures.size(), 4u) << "each frame shows a picture of its own";
    EXPECT_EQ(animation->CurrentFrame(), first) << "the four frames loop";
}

INSTANTIATE_TEST_SUITE_P(Kinds, MonsterShotKinds,
                         testing::Values(ShotKindCase{"LizardFire", &LIZARD_FIRE, 5.0f, 9.0f},
                                         ShotKindCase{"StoneRock", &STONE_ROCK, 15.0f, 10.0f}),
                         [](const testing::TestParamInfo<ShotKindCase>& info) { return info.param.name; });

// EXPECT_STRNE compares the names by content, position by position, so each of the four pictures
// and the sound must differ between the two kinds.
TEST(MonsterShotTables, TheKindsShowDifferentPictures) {
    for (int i = 0; i < 4; ++i)
        EXPECT_STRNE(LIZARD_FIRE.pictures[i], STONE_ROCK.pictures[i]) << "picture " << i;
    EXPECT_STRNE(LIZARD_FIRE.sound, STONE_ROCK.sound);
}

}  // namespace
