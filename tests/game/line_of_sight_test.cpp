// Line of sight: one segment against one block (behind, along a face, through a corner,
// from inside, blocks without area), against a World's blocks (a gap between two blocks, a
// block far from both points), an exact separating-axis reference over seeded segments with
// whole-pixel ends (where touches are exact), and the agents' view test with a block between.
#include "game/map/line_of_sight.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <random>
#include <vector>

#include "game/map/world.h"
#include "tests/game/agent_fixtures.h"

namespace {

// --- one block ----------------------------------------------------------------------------------

struct SegmentCase {
    const char* name;
    Vec2 from, to;
    bool crosses;
};

std::ostream& operator<<(std::ostream& out, const SegmentCase& c) { return out << c.name; }

class OneBlock : public testing::TestWithParam<SegmentCase> {};

// The block spans x 100 … 200 and y 100 … 200.
TEST_P(OneBlock, SegmentCrossesOnlyThroughTheInside) {
    const SegmentCase& c = GetParam();
    const Box block(100, 200, 100, 200);
    EXPECT_EQ(SegmentCrossesBlock(c.from, c.to, block), c.crosses);
    // Sight is the same both ways unless an end lies in the block.
    if (!BoxContainsPoint(&block, c.from.x, c.from.y) && !BoxContainsPoint(&block, c.to.x, c.to.y)) {
        EXPECT_EQ(SegmentCrossesBlock(c.to, c.from, block), c.crosses) << "reversed";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OneBlock,
    testing::Values(SegmentCase{"straight behind", {50, 150}, {250, 150}, true},
                    SegmentCase{"straight behind, vertical", {150, 20}, {150, 280}, true},
                    SegmentCase{"diagonally behind", {60, 40}, {260, 240}, true},
                    SegmentCase{"a hair inside the top face", {50, 100.01f}, {250, 100.01f}, true},
                    SegmentCase{"along the top face", {50, 100}, {250, 100}, false},
                    SegmentCase{"along the left face", {100, 20}, {100, 280}, false},
                    SegmentCase{"through the top-left corner only", {50, 150}, {150, 50}, false},
                    SegmentCase{"through the bottom-right corner only", {260, 140}, {140, 260}, false},
                    SegmentCase{"just past the corner", {50, 150}, {149, 49}, false},
                    SegmentCase{"just inside the corner", {50, 150}, {151, 51}, true},
                    SegmentCase{"stopping on the near face", {50, 150}, {100, 150}, false},
                    SegmentCase{"stopping short of it", {20, 150}, {99, 150}, false},
                    SegmentCase{"into the block", {50, 150}, {150, 150}, true},
                    SegmentCase{"passing beside it", {50, 250}, {250, 201}, false},
                    SegmentCase{"from inside out", {150, 150}, {400, 150}, false},
                    SegmentCase{"from its edge through it", {100, 150}, {400, 150}, false},
                    SegmentCase{"from its corner through it", {100, 100}, {300, 300}, false},
                    SegmentCase{"no length, outside", {50, 50}, {50, 50}, false}),
    [](const testing::TestParamInfo<SegmentCase>& info) { return std::to_string(info.index); });

TEST(LineOfSightTest, ABlockWithoutAreaHidesNothing) {
    for (const Box& flat : {Box(150, 150, 100, 200), Box(100, 200, 150, 150), Box(200, 100, 100, 200)})
        EXPECT_FALSE(SegmentCrossesBlock(Vec2(50, 150), Vec2(250, 160), flat));
}

// --- a World's blocks ---------------------------------------------------------------------------

// Two blocks one above the other with a gap of 40 pixels (y 100 … 140) between them, and a
// third far away from everything the test looks across.
class WorldBlocks : public testing::Test {
protected:
    void SetUp() override {
        world.AddVisionBlock(new Box(300, 364, 0, 100));
        world.AddVisionBlock(new Box(300, 364, 140, 300));
        world.AddVisionBlock(new Box(2000, 2064, 2000, 2064));
    }
    bool InABlock(Vec2 point) const {
        for (const VisionNode* node = world.VisionBlocks(); node != nullptr; node = node->next)
            if (BoxContainsPoint(node->object, point.x, point.y)) return true;
        return false;
    }
    World world;
};

TEST_F(WorldBlocks, SightPassesThroughTheGapAndNowhereElse) {
    const struct {
        Vec2 from, to;
        bool seen;
    } cases[] = {
        {{100, 120}, {600, 120}, true},   // straight through the middle of the gap
        {{100, 100}, {600, 100}, true},   // along the upper block's bottom face
        {{100, 140}, {600, 140}, true},   // along the lower block's top face
        {{100, 99}, {600, 99}, false},    // a pixel into the upper block
        {{100, 141}, {600, 141}, false},  // a pixel into the lower block
        {{100, 80}, {600, 160}, true},    // slanting through the gap: y 112 … 122 across the blocks
        {{100, 20}, {600, 220}, true},    // touching the upper block's corner (300, 100) on the way
        {{100, 10}, {600, 260}, false},   // slanting out of the gap into the lower block
        {{100, 120}, {332, 50}, false},   // ending inside the upper block
        {{100, 120}, {299, 50}, true},    // ending just before it
        {{1000, 1000}, {1900, 1900}, true},
        {{1000, 1000}, {3000, 3000}, false},  // through the far block: monsters off screen ask too
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HasLineOfSight(world, c.from, c.to), c.seen)
            << c.from.x << "," << c.from.y << " → " << c.to.x << "," << c.to.y;
        if (!InABlock(c.to)) {
            EXPECT_EQ(HasLineOfSight(world, c.to, c.from), c.seen) << "reversed";
        }
    }
}

TEST(LineOfSightTest, AWorldWithoutBlocksHidesNothing) {
    World world;
    EXPECT_TRUE(HasLineOfSight(world, Vec2(0, 0), Vec2(3000, 3000)));
}

// On a grid of 10 × 8 cells the World answers from the cells the segment crosses; every
// answer equals asking each block in turn. Blocks of any size and place (across cell
// borders, off whole pixels, partly or wholly beyond the grid, without area) and segments
// along cell borders, through cell corners, within one cell and with an end off the grid.
TEST(LineOfSightTest, TheCellsCrossedGiveTheAnswerOfEveryBlock) {
    std::mt19937 random(77);
    auto pick = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    int hidden = 0, queries = 0;
    for (int layout = 0; layout < 40; ++layout) {
        World world;
        const bool gridFirst = layout % 2 == 0;  // blocks filed as added, or when the grid is set
        if (gridFirst) world.SetGrid(8, 10);
        std::vector<Box> boxes;
        for (int i = pick(1, 12); i > 0; --i) {
            const float left = pick(-80, 680) + (pick(0, 3) == 0 ? 0.5f : 0.0f), top = pick(-80, 540);
            const float width = pick(0, 5) == 0 ? 0 : pick(1, 150),
                        height = pick(1, 150) + (i % 3 == 0 ? 0.25f : 0);
            boxes.emplace_back(left, left + width, top, top + height);
            world.AddVisionBlock(new Box(boxes.back()));
        }
        if (!gridFirst) world.SetGrid(8, 10);
        for (int q = 0; q < 400; ++q) {
            // Ends on whole cells' borders now and then, so segments run along them and
            // through their corners; some ends off the grid (640 × 512).
            auto coordinate = [&](int limit) {
                return pick(0, 2) == 0 ? static_cast<float>(pick(0, limit / 64) * 64)
                                       : static_cast<float>(pick(-40, limit + 40)) + 0.5f;
            };
            const Vec2 a(coordinate(640), coordinate(512)), b(coordinate(640), coordinate(512));
            bool expected = true;
            for (const Box& box : boxes) expected = expected && !SegmentCrossesBlock(a, b, box);
            ASSERT_EQ(HasLineOfSight(world, a, b), expected)
                << "layout " << layout << ": " << a.x << "," << a.y << " → " << b.x << "," << b.y;
            hidden += !expected;
            ++queries;
        }
    }
    EXPECT_GT(hidden, queries / 10);
    EXPECT_LT(hidden, queries * 9 / 10);
}

// The reference: a closed segment meets an open rectangle exactly when their projections
// overlap on the two axes and on the segment's normal (separating axes), the rectangle's
// projections open. With whole-pixel ends every product below is exact.
bool ReferenceCrosses(Vec2 a, Vec2 b, double left, double top, double right, double bottom) {
    if (!(left < right && top < bottom)) return false;
    if (a.x >= left && a.x <= right && a.y >= top && a.y <= bottom) return false;  // seen from inside
    if (std::max(a.x, b.x) <= left || std::min(a.x, b.x) >= right) return false;
    if (std::max(a.y, b.y) <= top || std::min(a.y, b.y) >= bottom) return false;
    const double nx = -(static_cast<double>(b.y) - a.y), ny = static_cast<double>(b.x) - a.x;
    const double s = nx * a.x + ny * a.y;
    const double corners[4] = {nx * left + ny * top, nx * right + ny * top, nx * left + ny * bottom,
                               nx * right + ny * bottom};
    const double low = *std::min_element(corners, corners + 4),
                 high = *std::max_element(corners, corners + 4);
    return low < s && s < high;  // a segment of no length has no normal: 0 < 0 fails
}

// Blocks on a coarse grid of whole pixels and segments between whole pixels, many of them
// along a face or through a corner: the function agrees with the reference every time.
TEST(LineOfSightTest, AgreesWithSeparatingAxesOverSeededSegments) {
    std::mt19937 random(31);
    auto pick = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    int crossings = 0, grazes = 0;
    for (int i = 0; i < 20000; ++i) {
        const int left = pick(0, 8) * 8, top = pick(0, 8) * 8;
        const int right = left + pick(0, 4) * 8, bottom = top + pick(0, 4) * 8;
        const Vec2 a(pick(-2, 12) * 8, pick(-2, 12) * 8);
        const Vec2 b(pick(-2, 12) * 8 + (i % 3 == 0 ? pick(-3, 3) : 0), pick(-2, 12) * 8);
        const Box block(left, right, top, bottom);
        const bool expected = ReferenceCrosses(a, b, left, top, right, bottom);
        ASSERT_EQ(SegmentCrossesBlock(a, b, block), expected)
            << a.x << "," << a.y << " → " << b.x << "," << b.y << " block " << left << "," << top << " … "
            << right << "," << bottom;
        crossings += expected;
        // Passes within half a pixel of the block without entering it: nearly always along
        // a face or through a corner, the cases where rounding could go wrong.
        grazes += !expected && left < right && top < bottom &&
                  ReferenceCrosses(a, b, left - 0.5, top - 0.5, right + 0.5, bottom + 0.5);
    }
    EXPECT_GT(crossings, 1000);
    EXPECT_GT(grazes, 200);
}

// --- the agents' view -----------------------------------------------------------------------------

using agent_test::AgentTest;
using agent_test::StandIn;

// A watcher at (200, 200) looking east with a wide awareness circle; a block between it and
// a target that the circle holds.
class SightBehindBlocks : public AgentTest {
protected:
    StandIn* Watcher(float x, float y, int team) {
        StandIn::Options eye;
        eye.awarenessRadius = 300;
        eye.sightRange = 400;
        eye.team = team;
        StandIn* watcher = AddStandIn(x, y, eye);
        watcher->UpdateViewCone(false);
        return watcher;
    }
};

TEST_F(SightBehindBlocks, ATargetInsideTheCircleButBehindABlockIsNotSeen) {
    StandIn* watcher = Watcher(200, 200, 1);
    StandIn* target = Watcher(400, 200, 0);
    EXPECT_TRUE(watcher->CanSee(*target)) << "nothing between them yet";
    EXPECT_TRUE(target->CanSee(*watcher));
    world->AddVisionBlock(new Box(290, 310, 150, 250));
    EXPECT_FALSE(watcher->CanSee(*target));
    EXPECT_FALSE(target->CanSee(*watcher)) << "the block hides both ways";
    EXPECT_EQ(watcher->FindNearestEnemy(), nullptr);
    // Stepping out from behind the block: the segment passes below it.
    target->PlaceAt(400, 320);
    EXPECT_TRUE(watcher->CanSee(*target));
    EXPECT_EQ(watcher->FindNearestEnemy(), target);
}

// The view test looks between the two points: a block that hides only part of the target's
// box hides nothing while the centre is in sight, and a block touching the line of sight only
// along its face hides nothing.
TEST_F(SightBehindBlocks, OnlyTheSegmentBetweenTheTwoPointsCounts) {
    StandIn* watcher = Watcher(200, 200, 1);
    StandIn* target = AddStandIn(400, 200);              // its box spans y 190 … 210
    world->AddVisionBlock(new Box(290, 310, 100, 195));  // across the sight of the box's top
    EXPECT_TRUE(watcher->CanSee(*target));
    world->AddVisionBlock(new Box(290, 310, 200, 260));  // its top face on the line of sight
    EXPECT_TRUE(watcher->CanSee(*target));
}

// An agent standing in a block sees out of it (the block contains the viewer) and is not seen
// from outside.
TEST_F(SightBehindBlocks, AnAgentInsideABlockSeesOutButIsNotSeen) {
    world->AddVisionBlock(new Box(150, 250, 150, 250));
    StandIn* watcher = Watcher(200, 200, 1);
    StandIn* outside = Watcher(400, 200, 0);
    EXPECT_TRUE(watcher->CanSee(*outside));
    EXPECT_FALSE(outside->CanSee(*watcher));
}

}  // namespace
