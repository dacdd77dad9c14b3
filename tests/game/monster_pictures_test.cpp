// Where the monsters' pictures are drawn: every frame of every animation a monster kind can
// show, normal and hurt, puts the drawn body (the picture's opaque pixels) over the monster's
// own place, so no frame shows it beside itself.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/image.h"
#include "game/agents/agent_kinds.h"
#include "game/agents/stone.h"
#include "game/map/animation.h"
#include "tests/game/monster_world.h"

namespace monsters {
namespace {

struct KindCase {
    const char* name;
    int kind;
    int lastState;  // the highest state with animations
};

class MonsterPictures : public MonsterWorld, public testing::WithParamInterface<KindCase> {};

// The horizontal middle of a picture's opaque pixels, in pixels from its left edge; false
// when it has none. Masked pictures hold 0 where they are transparent.
bool OpaqueMiddle(const Image& image, double* middle) {
    const uint16_t* words = image.Words();
    double sum = 0;
    long count = 0;
    for (int row = 0; row < image.height; ++row)
        for (int column = 0; column < image.width; ++column)
            if (words[row * image.width + column] != 0) sum += column + 0.5, ++count;
    if (count == 0) return false;
    *middle = sum / static_cast<double>(count);
    return true;
}

// Whether some opaque pixel of the picture lies on the row `row` pixels below its top.
bool OpaqueOnRow(const Image& image, int row) {
    if (row < 0 || row >= image.height) return false;
    for (int column = 0; column < image.width; ++column)
        if (image.Words()[row * image.width + column] != 0) return true;
    return false;
}

// For every frame of the animation: the body's middle lies across the collision box, and,
// unless the monster is in the air, the body reaches the monster's own row.
void ExpectOverTheBody(Animation* animation, const Agent& agent, bool airborne, const std::string& what) {
    ASSERT_NE(animation, nullptr) << what;
    const float half = (agent.CollisionBox()->TopRight().x - agent.CollisionBox()->TopLeft().x) / 2.0f;
    animation->Reset();
    int index = 0;
    for (AnimationFrame* frame = animation->CurrentFrame(); frame != nullptr;
         animation->Step(), frame = animation->CurrentFrame(), ++index) {
        SCOPED_TRACE(what + ", frame " + std::to_string(index));
        ASSERT_NE(frame->image, nullptr);
        ASSERT_NE(frame->image->pixels, nullptr) << "the picture loaded";
        double middle = 0;
        ASSERT_TRUE(OpaqueMiddle(*frame->image, &middle));
        EXPECT_LE(std::abs(frame->x + middle), half)
            << "the body is drawn " << frame->x + middle << " pixels beside the monster";
        if (!airborne) {
            EXPECT_TRUE(OpaqueOnRow(*frame->image, -frame->y)) << "the body misses the monster's row";
        }
    }
    animation->Reset();
}

TEST_P(MonsterPictures, EveryFrameIsDrawnOverTheBody) {
    const KindCase& c = GetParam();
    Load({{c.kind, 0, 480, 384}});
    Agent* agent = At(0);
    for (int state = Stand; state <= c.lastState; ++state) {
        for (int facing = DIR_NORTH_WEST; facing <= DIR_SOUTH_EAST; ++facing) {
            agent->SetState(state, facing, facing);
            const std::string what =
                std::string(c.name) + " state " + std::to_string(state) + " facing " + std::to_string(facing);
            const bool airborne = c.kind == KIND_STONE && state == Special;
            ExpectOverTheBody(agent->GetAnimation(), *agent, airborne, what);
            ExpectOverTheBody(agent->HurtAnimation(), *agent, airborne, what + " hurt");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, MonsterPictures,
                         testing::Values(KindCase{"Beast", KIND_BEAST, Special},
                                         KindCase{"Stone", KIND_STONE, Landing},
                                         KindCase{"RedLizard", KIND_RED_LIZARD, Attack},
                                         KindCase{"GreenLizard", KIND_GREEN_LIZARD, Walk},
                                         KindCase{"BlueLizard", KIND_BLUE_LIZARD, Walk}),
                         [](const testing::TestParamInfo<KindCase>& info) { return info.param.name; });

}  // namespace
}  // namespace monsters
