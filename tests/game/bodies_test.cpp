// Each kind's collision box against the body its pictures draw: the box holds most of every
// standing picture's opaque pixels and reaches little beyond them, so two agents whose boxes
// stand apart look apart; and the bodies, not the feet, keep agents apart. The beast's swipe
// reaches one touching it from any side.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/agents/agent_kinds.h"
#include "game/agents/beast.h"
#include "game/current.h"
#include "game/map/animation.h"
#include "tests/game/monster_world.h"

namespace monsters {
namespace {

constexpr float HELD = 0.75f;   // share of every standing picture's opaque pixels inside the box
constexpr float BEYOND = 8.0f;  // pixels the box may reach past the opaque pixels of all of them

struct KindCase {
    const char* name;
    int kind;
};

class BodyTest : public MonsterWorld, public testing::WithParamInterface<KindCase> {};

TEST_P(BodyTest, TheCollisionBoxFitsTheBodyDrawn) {
    Load({{GetParam().kind, 0, 480, 384}});
    Agent& agent = *At(0);
    const Box box = *agent.CollisionBox();
    // The box from the agent's point, in whole pixels of the pictures.
    const float left = box.TopLeft().x - agent.PositionX(), right = box.TopRight().x - agent.PositionX();
    const float top = box.TopLeft().y - agent.PositionY(), bottom = box.BottomLeft().y - agent.PositionY();
    float opaqueLeft = 1e9f, opaqueRight = -1e9f, opaqueTop = 1e9f, opaqueBottom = -1e9f;
    for (int facing : {DIR_NORTH, DIR_WEST, DIR_EAST, DIR_SOUTH}) {
        SCOPED_TRACE("facing " + std::to_string(facing));
        agent.SetState(Stand, facing, facing);
        const AnimationFrame* frame = agent.CurrentFrame();
        ASSERT_NE(frame, nullptr);
        ASSERT_NE(frame->image, nullptr);
        int opaque = 0, inside = 0;
        for (int row = 0; row < frame->height; ++row)
            for (int column = 0; column < frame->width; ++column) {
                int r = 0, g = 0, b = 0;
                frame->image->GetPixel(column, row, &r, &g, &b);
                if (r == 0 && g == 0 && b == 0) continue;  // transparent
                const float px = static_cast<float>(frame->x + column) + 0.5f;
                const float py = static_cast<float>(frame->y + row) + 0.5f;
                ++opaque;
                inside += px >= left && px <= right && py >= top && py <= bottom ? 1 : 0;
                opaqueLeft = std::min(opaqueLeft, px - 0.5f), opaqueRight = std::max(opaqueRight, px + 0.5f);
                opaqueTop = std::min(opaqueTop, py - 0.5f), opaqueBottom = std::max(opaqueBottom, py + 0.5f);
            }
        ASSERT_GT(opaque, 100);
        EXPECT_GE(static_cast<float>(inside), HELD * static_cast<float>(opaque))
            << inside << " of " << opaque;
    }
    EXPECT_GE(left, opaqueLeft - BEYOND);
    EXPECT_LE(right, opaqueRight + BEYOND);
    EXPECT_GE(top, opaqueTop - BEYOND);
    EXPECT_LE(bottom, opaqueBottom + BEYOND);
}

INSTANTIATE_TEST_SUITE_P(Kinds, BodyTest,
                         testing::Values(KindCase{"Hero", KIND_HERO}, KindCase{"RedLizard", KIND_RED_LIZARD},
                                         KindCase{"GreenLizard", KIND_GREEN_LIZARD},
                                         KindCase{"BlueLizard", KIND_BLUE_LIZARD},
                                         KindCase{"Beast", KIND_BEAST}, KindCase{"Stone", KIND_STONE}),
                         [](const testing::TestParamInfo<KindCase>& info) {
                             return std::string(info.param.name);
                         });

// Whether two boxes share any area (touching edges do not).
bool Overlap(const Box& a, const Box& b) {
    return a.TopLeft().x < b.TopRight().x && b.TopLeft().x < a.TopRight().x &&
           a.TopLeft().y < b.BottomLeft().y && b.TopLeft().y < a.BottomLeft().y;
}

// The player's hero walks straight at a standing agent of another team from each side: its
// body stops against the other's body, never inside its picture, however far the feet are
// apart.
struct ApproachCase {
    const char* name;
    int kind;
    int key;
    float dx, dy;  // where the hero starts, from the other agent
};

class ApproachTest : public MonsterWorld, public testing::WithParamInterface<ApproachCase> {};

TEST_P(ApproachTest, BodiesStopAgainstBodies) {
    const ApproachCase& c = GetParam();
    Entry other{c.kind, 1, 480, 384};
    other.inert = true;
    Load({{KIND_HERO, 0, 480 + c.dx, 384 + c.dy}, other});
    AimAt(480, 384);
    Hold(c.key);
    RunFrames(40);
    Release(c.key);
    const Box& hero = *At(0)->CollisionBox();
    const Box& body = *At(1)->CollisionBox();
    EXPECT_FALSE(Overlap(hero, body));
    // It came up to the body: within one step of it on the way it walked.
    const float gap =
        std::max({body.TopLeft().x - hero.TopRight().x, hero.TopLeft().x - body.TopRight().x,
                  body.TopLeft().y - hero.BottomLeft().y, hero.TopLeft().y - body.BottomLeft().y});
    EXPECT_LE(gap, 9.0f);
    EXPECT_GE(gap, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Sides, ApproachTest,
    testing::Values(ApproachCase{"StoneFromTheSouth", KIND_STONE, KEY_W, 0, 200},
                    ApproachCase{"StoneFromTheNorth", KIND_STONE, KEY_S, 0, -250},
                    ApproachCase{"StoneFromTheWest", KIND_STONE, KEY_D, -200, 0},
                    ApproachCase{"BeastFromTheSouth", KIND_BEAST, KEY_W, 0, 200},
                    ApproachCase{"LizardFromTheNorth", KIND_GREEN_LIZARD, KEY_S, 0, -200}),
    [](const testing::TestParamInfo<ApproachCase>& info) { return std::string(info.param.name); });

// A beast acting alone swipes an enemy whose body touches its own from any side, the corners
// too, where the two points lie farther apart than the swipe's 64 pixels.
using BeastReach = MonsterWorld;

TEST_F(BeastReach, TheBeastSwipesWhoeverTouchesItsBody) {
    for (int side = 0; side < 8; ++side) {
        static const int SIDES[8][2] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};
        SCOPED_TRACE("side " + std::to_string(side));
        // The beast's body reaches 24 pixels to each side, 44 up and 4 down; the hero's 13
        // to each side, 58 up and 3 down.
        const float dx = static_cast<float>(SIDES[side][0] * (24 + 13 + 2));
        const float dy = SIDES[side][1] > 0 ? 4 + 58 + 2 : SIDES[side][1] < 0 ? -(44 + 3 + 2) : 0;
        Entry hero{KIND_HERO, 1, 480 + dx, 384 + dy};
        hero.inert = true;
        Load({{KIND_BEAST, 0, 480, 384}, hero});
        playerAgent = nullptr;
        ASSERT_FALSE(Overlap(*At(0)->CollisionBox(), *At(1)->CollisionBox()));
        const int health = At(1)->Health();
        for (int frame = 0; frame < 10 && At(1)->Health() == health; ++frame) RunFrame();
        EXPECT_LT(At(1)->Health(), health);
    }
}

}  // namespace
}  // namespace monsters
