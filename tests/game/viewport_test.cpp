// The camera: inclusive visibility of world rectangles and animation frames, and following
// a point without showing anything beyond the map's edges.
#include "game/map/viewport.h"

#include <gtest/gtest.h>

#include <ostream>

#include "engine/image.h"
#include "game/map/animation.h"

namespace {

TEST(Viewport, KeepsWhatItWasBuiltWith) {
    Viewport viewport(1, 2, 64, 65, 640, 480);
    EXPECT_EQ(viewport.ViewX(), 1);
    EXPECT_EQ(viewport.ViewY(), 2);
    EXPECT_EQ(viewport.ScreenX(), 64);
    EXPECT_EQ(viewport.ScreenY(), 65);
    EXPECT_EQ(viewport.Width(), 640);
    EXPECT_EQ(viewport.Height(), 480);
}

// --- CenterOn ----------------------------------------------------------------------------

struct FollowCase {
    int viewSize;
    int worldSize;
    int point;
    int origin;  // expected viewX / viewY
};

std::ostream& operator<<(std::ostream& out, const FollowCase& c) {
    return out << "view " << c.viewSize << " world " << c.worldSize << " point " << c.point;
}

class CenterOnTable : public testing::TestWithParam<FollowCase> {};

TEST_P(CenterOnTable, AlongX) {
    const FollowCase& c = GetParam();
    // The other axis has a different size and a point that moves it, so a mix-up shows.
    Viewport viewport(7, 7, 64, 64, c.viewSize, 100);
    viewport.CenterOn(c.point, 500, c.worldSize, 1000);
    EXPECT_EQ(viewport.ViewX(), c.origin);
    EXPECT_EQ(viewport.ViewY(), 450);
}

TEST_P(CenterOnTable, AlongY) {
    const FollowCase& c = GetParam();
    Viewport viewport(7, 7, 64, 64, 100, c.viewSize);
    viewport.CenterOn(500, c.point, 1000, c.worldSize);
    EXPECT_EQ(viewport.ViewY(), c.origin);
    EXPECT_EQ(viewport.ViewX(), 450);
}

INSTANTIATE_TEST_SUITE_P(
    Edges, CenterOnTable,
    testing::Values(
        // A 640-pixel view on a 1,600-pixel world: half 320, last origin 1600 - 640 = 960.
        FollowCase{640, 1600, 0, 0}, FollowCase{640, 1600, 320, 0}, FollowCase{640, 1600, 321, 1},
        FollowCase{640, 1600, 800, 480}, FollowCase{640, 1600, 1279, 959}, FollowCase{640, 1600, 1280, 960},
        FollowCase{640, 1600, 1500, 960}, FollowCase{640, 1600, 1600, 960},
        // An odd view of 641: half rounds down to 320, last origin 1600 - 641 = 959.
        FollowCase{641, 1600, 320, 0}, FollowCase{641, 1600, 321, 1}, FollowCase{641, 1600, 1279, 959},
        FollowCase{641, 1600, 1280, 959},
        // A world exactly as large as the view never scrolls.
        FollowCase{640, 640, 321, 0}, FollowCase{640, 640, 639, 0},
        // A world narrower than the view keeps the view at 0 wherever the point is in it.
        FollowCase{640, 512, 100, 0}, FollowCase{640, 512, 400, 0}, FollowCase{640, 512, 511, 0}));

// --- IsVisible ---------------------------------------------------------------------------

struct RectCase {
    const char* name;
    int x, y, w, h;
    bool visible;
};

std::ostream& operator<<(std::ostream& out, const RectCase& c) { return out << c.name; }

class IsVisibleTable : public testing::TestWithParam<RectCase> {};

// The visible rectangle spans world x 100 to 740 and y 200 to 840.
TEST_P(IsVisibleTable, AgainstTheView100_200) {
    const RectCase& c = GetParam();
    Viewport viewport(100, 200, 64, 64, 640, 640);
    EXPECT_EQ(viewport.IsVisible(c.x, c.y, c.w, c.h), c.visible);
}

INSTANTIATE_TEST_SUITE_P(InclusiveEdges, IsVisibleTable,
                         testing::Values(RectCase{"inside", 300, 300, 10, 10, true},
                                         RectCase{"covering the view", 0, 0, 2000, 2000, true},
                                         RectCase{"right edge on viewX", 90, 300, 10, 10, true},
                                         RectCase{"right edge one pixel left of viewX", 89, 300, 10, 10,
                                                  false},
                                         RectCase{"left edge on the view's right", 740, 300, 10, 10, true},
                                         RectCase{"left edge one pixel beyond", 741, 300, 10, 10, false},
                                         RectCase{"bottom edge on viewY", 300, 190, 10, 10, true},
                                         RectCase{"bottom edge one pixel above", 300, 189, 10, 10, false},
                                         RectCase{"top edge on the view's bottom", 300, 840, 10, 10, true},
                                         RectCase{"top edge one pixel below", 300, 841, 10, 10, false}));

// --- IsAnimationVisible ------------------------------------------------------------------

TEST(Viewport, AnimationIsPlacedByItsCurrentFrame) {
    Viewport viewport(100, 200, 64, 64, 640, 640);
    Image picture;
    Animation animation;
    // A 32 × 32 frame drawn 40 pixels left of and above its owner.
    ASSERT_TRUE(animation.AddFrame(SEQUENCE_LOOP, -40, -40, 32, 32, &picture, nullptr, 1, MODE_MASKED));
    animation.Reset();
    // Owner at x 148: the frame spans 108 to 140, inside.
    EXPECT_TRUE(viewport.IsAnimationVisible(148, 400, &animation));
    // Owner at x 108: the frame spans 68 to 100, its right edge on viewX.
    EXPECT_TRUE(viewport.IsAnimationVisible(108, 400, &animation));
    // Owner at x 107: the frame ends one pixel left of the view although the owner is in it.
    EXPECT_FALSE(viewport.IsAnimationVisible(107, 400, &animation));
    // Owner below the view at y 870: the frame spans 830 to 862 and reaches into it.
    EXPECT_TRUE(viewport.IsAnimationVisible(300, 870, &animation));
    EXPECT_FALSE(viewport.IsAnimationVisible(300, 881, &animation));
}

TEST(Viewport, NothingToShowIsNotVisible) {
    Viewport viewport(0, 0, 64, 64, 640, 640);
    EXPECT_FALSE(viewport.IsAnimationVisible(10, 10, nullptr));
    Image picture;
    Animation finished;
    ASSERT_TRUE(finished.AddFrame(SEQUENCE_END, 0, 0, 32, 32, &picture, nullptr, 1, MODE_MASKED));
    finished.Reset();
    ASSERT_TRUE(viewport.IsAnimationVisible(10, 10, &finished));
    finished.Tick();
    ASSERT_TRUE(finished.IsFinished());
    EXPECT_FALSE(viewport.IsAnimationVisible(10, 10, &finished));
}

}  // namespace
