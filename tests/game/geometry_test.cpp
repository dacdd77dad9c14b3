// Points, boxes and lines, and the four collision tests with their inclusive edges, the
// compass-point approximation of the circle test and the per-slope comparison of the
// triangle test.
#include "game/geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

namespace {

constexpr float INF = std::numeric_limits<float>::infinity();

// The next float above / below v: boxes one float step apart.
float Up(float v) { return std::nextafter(v, INF); }
float Down(float v) { return std::nextafter(v, -INF); }

void ExpectCorner(Vec2 corner, float x, float y, const char* name) {
    EXPECT_EQ(corner.x, x) << name;
    EXPECT_EQ(corner.y, y) << name;
}

// --- Vec2, Box, Line ---------------------------------------------------------------------

TEST(Vec2, StartsAtOriginAndSetReturnsThePoint) {
    Vec2 p;
    EXPECT_EQ(p.x, 0.0f);
    EXPECT_EQ(p.y, 0.0f);
    Vec2& same = p.Set(3.5f, -2.0f);
    EXPECT_EQ(&same, &p);
    EXPECT_EQ(p.x, 3.5f);
    EXPECT_EQ(p.y, -2.0f);
}

TEST(Box, DefaultHasEveryCornerAtOrigin) {
    Box box;
    ExpectCorner(box.TopLeft(), 0, 0, "top-left");
    ExpectCorner(box.TopRight(), 0, 0, "top-right");
    ExpectCorner(box.BottomLeft(), 0, 0, "bottom-left");
    ExpectCorner(box.BottomRight(), 0, 0, "bottom-right");
}

TEST(Box, FromEdgesTakesLeftRightTopBottom) {
    Box box(1, 2, 3, 4);  // left 1, right 2, top 3, bottom 4
    ExpectCorner(box.TopLeft(), 1, 3, "top-left");
    ExpectCorner(box.TopRight(), 2, 3, "top-right");
    ExpectCorner(box.BottomLeft(), 1, 4, "bottom-left");
    ExpectCorner(box.BottomRight(), 2, 4, "bottom-right");
}

TEST(Box, FromEightFloatsTakesCornerByCorner) {
    // Deliberately not axis-aligned, so every value lands somewhere different.
    Box box(1, 2, 3, 4, 5, 6, 7, 8);
    ExpectCorner(box.TopLeft(), 1, 2, "top-left");
    ExpectCorner(box.TopRight(), 3, 4, "top-right");
    ExpectCorner(box.BottomLeft(), 5, 6, "bottom-left");
    ExpectCorner(box.BottomRight(), 7, 8, "bottom-right");
}

TEST(Box, SettersOverwriteOneCornerEach) {
    Box box;
    box.SetTopLeft(1, 2);
    ExpectCorner(box.TopLeft(), 1, 2, "top-left");
    ExpectCorner(box.TopRight(), 0, 0, "top-right untouched");
    box.SetTopRight(3, 4);
    box.SetBottomLeft(5, 6);
    box.SetBottomRight(7, 8);
    ExpectCorner(box.TopLeft(), 1, 2, "top-left");
    ExpectCorner(box.TopRight(), 3, 4, "top-right");
    ExpectCorner(box.BottomLeft(), 5, 6, "bottom-left");
    ExpectCorner(box.BottomRight(), 7, 8, "bottom-right");
    // Getters hand out copies.
    Vec2 copy = box.TopLeft();
    copy.Set(100, 100);
    ExpectCorner(box.TopLeft(), 1, 2, "top-left after changing a copy");
}

TEST(Line, DefaultIsAllZeroAndNotVertical) {
    Line line;
    EXPECT_EQ(line.slope, 0.0f);
    EXPECT_FALSE(line.vertical);
    EXPECT_EQ(line.x, 0.0f);
    EXPECT_EQ(line.intercept, 0.0f);
}

TEST(Line, ThroughTwoPointsKeepsSlopeAndIntercept) {
    Line line(2, 5, 6, 13);  // slope 8 / 4 = 2, intercept 13 - 6 * 2 = 1
    EXPECT_FALSE(line.vertical);
    EXPECT_EQ(line.slope, 2.0f);
    EXPECT_EQ(line.intercept, 1.0f);
    EXPECT_EQ(line.YAt(10), 21.0f);
    EXPECT_EQ(line.XAt(21), 10.0f);
}

TEST(Line, InterceptComesFromTheSecondPoint) {
    // The slope 0.8f / 3 rounds, so y2 - x2 * slope and y1 - x1 * slope differ in the last
    // bits; the line is built from the second point.
    const float x1 = 1, y1 = 0.1f, x2 = 4, y2 = 0.9f;
    Line line(x1, y1, x2, y2);
    const float slope = (y2 - y1) / (x2 - x1);
    EXPECT_EQ(line.slope, slope);
    EXPECT_EQ(line.intercept, y2 - x2 * slope);
    ASSERT_NE(y2 - x2 * slope, y1 - x1 * slope) << "premise: the two points give different intercepts";
}

TEST(Line, EqualXMakesAVerticalLineAnsweringItsX) {
    Line line(7, 1, 7, 9);
    EXPECT_TRUE(line.vertical);
    EXPECT_EQ(line.x, 7.0f);
    EXPECT_EQ(line.XAt(-100), 7.0f);
    EXPECT_EQ(line.XAt(100), 7.0f);
    // One float step apart is no longer vertical.
    Line steep(7, 1, Up(7), 9);
    EXPECT_FALSE(steep.vertical);
}

TEST(Line, HorizontalLineHasSlopeZero) {
    Line line(0, 4, 10, 4);
    EXPECT_FALSE(line.vertical);
    EXPECT_EQ(line.slope, 0.0f);
    EXPECT_EQ(line.YAt(123), 4.0f);
}

// --- BoxesOverlap ------------------------------------------------------------------------

struct OverlapCase {
    const char* name;
    Box a, b;
    bool overlap;
};

std::ostream& operator<<(std::ostream& out, const OverlapCase& c) { return out << c.name; }

class BoxesOverlapTable : public testing::TestWithParam<OverlapCase> {};

TEST_P(BoxesOverlapTable, AnswersTheSameInBothOrders) {
    const OverlapCase& c = GetParam();
    EXPECT_EQ(BoxesOverlap(&c.a, &c.b), c.overlap);
    EXPECT_EQ(BoxesOverlap(&c.b, &c.a), c.overlap);
}

// Boxes as (left, right, top, bottom).
INSTANTIATE_TEST_SUITE_P(
    Edges, BoxesOverlapTable,
    testing::Values(
        OverlapCase{"crossing", Box(0, 10, 0, 10), Box(5, 15, 5, 15), true},
        OverlapCase{"one inside the other", Box(0, 100, 0, 100), Box(40, 60, 40, 60), true},
        OverlapCase{"shared vertical edge", Box(0, 10, 0, 10), Box(10, 20, 0, 10), true},
        OverlapCase{"one float step apart sideways", Box(0, 10, 0, 10), Box(Up(10), 20, 0, 10), false},
        OverlapCase{"shared horizontal edge", Box(0, 10, 0, 10), Box(0, 10, 10, 20), true},
        OverlapCase{"one float step apart vertically", Box(0, 10, 0, 10), Box(0, 10, Up(10), 20), false},
        OverlapCase{"touching at a corner", Box(0, 10, 0, 10), Box(10, 20, 10, 20), true},
        OverlapCase{"corner one step off", Box(0, 10, 0, 10), Box(10, 20, Up(10), 20), false},
        OverlapCase{"apart in x only", Box(0, 10, 0, 10), Box(30, 40, 0, 10), false},
        OverlapCase{"apart in y only", Box(0, 10, 0, 10), Box(0, 10, -30, -20), false},
        OverlapCase{"same degenerate point", Box(5, 5, 5, 5), Box(5, 5, 5, 5), true},
        OverlapCase{"negative coordinates", Box(-20, -10, -20, -10), Box(-10, 0, -15, -12), true}),
    [](const testing::TestParamInfo<OverlapCase>& info) { return "case" + std::to_string(info.index); });

TEST(BoxesOverlap, MissingBoxOverlapsNothing) {
    Box box(0, 10, 0, 10);
    EXPECT_FALSE(BoxesOverlap(nullptr, &box));
    EXPECT_FALSE(BoxesOverlap(&box, nullptr));
    EXPECT_FALSE(BoxesOverlap(nullptr, nullptr));
}

// --- BoxContainsPoint --------------------------------------------------------------------

struct PointCase {
    const char* name;
    float x, y;
    bool inside;
};

std::ostream& operator<<(std::ostream& out, const PointCase& c) { return out << c.name; }

class BoxContainsPointTable : public testing::TestWithParam<PointCase> {};

TEST_P(BoxContainsPointTable, AgainstTheBoxFrom10_20To30_50) {
    const PointCase& c = GetParam();
    Box box(10, 30, 20, 50);
    EXPECT_EQ(BoxContainsPoint(&box, c.x, c.y), c.inside);
}

INSTANTIATE_TEST_SUITE_P(
    Borders, BoxContainsPointTable,
    testing::Values(PointCase{"middle", 20, 35, true}, PointCase{"on the left edge", 10, 35, true},
                    PointCase{"on the right edge", 30, 35, true}, PointCase{"on the top edge", 20, 20, true},
                    PointCase{"on the bottom edge", 20, 50, true}, PointCase{"top-left corner", 10, 20, true},
                    PointCase{"bottom-right corner", 30, 50, true},
                    PointCase{"one step left", Down(10), 35, false},
                    PointCase{"one step right", Up(30), 35, false},
                    PointCase{"one step above", 20, Down(20), false},
                    PointCase{"one step below", 20, Up(50), false}, PointCase{"far away", -100, 500, false}),
    [](const testing::TestParamInfo<PointCase>& info) { return "case" + std::to_string(info.index); });

TEST(BoxContainsPoint, MissingBoxContainsNothing) { EXPECT_FALSE(BoxContainsPoint(nullptr, 0, 0)); }

// --- BoxTouchesCircle --------------------------------------------------------------------

struct CircleCase {
    const char* name;
    Box box;
    float cx, cy, radius;
    bool touches;
};

std::ostream& operator<<(std::ostream& out, const CircleCase& c) { return out << c.name; }

class BoxTouchesCircleTable : public testing::TestWithParam<CircleCase> {};

TEST_P(BoxTouchesCircleTable, Answers) {
    const CircleCase& c = GetParam();
    EXPECT_EQ(BoxTouchesCircle(&c.box, c.cx, c.cy, c.radius), c.touches);
}

// The box (0, 0)-(100, 1) is long and thin; (3, 4)-(10, 10) sits 5 away from the origin at
// its top-left corner (3-4-5).
INSTANTIATE_TEST_SUITE_P(
    CornersAndCompassPoints, BoxTouchesCircleTable,
    testing::Values(
        CircleCase{"radius exactly reaches a corner", Box(3, 10, 4, 10), 0, 0, 5, true},
        CircleCase{"radius one step short of the corner", Box(3, 10, 4, 10), 0, 0, Down(5), false},
        CircleCase{"corner reached from below right", Box(-10, -3, -10, -4), 0, 0, 5, true},
        CircleCase{"bottom compass point on the top edge", Box(0, 100, 0, 1), 50, -7, 7, true},
        CircleCase{"bottom compass point one step above the top edge", Box(0, 100, 0, 1), 50, Down(-7), 7,
                   false},
        CircleCase{"top compass point on the bottom edge", Box(0, 100, 0, 1), 50, 8, 7, true},
        CircleCase{"right compass point on the left edge", Box(0, 1, 0, 100), -7, 50, 7, true},
        CircleCase{"left compass point on the right edge", Box(0, 1, 0, 100), 8, 50, 7, true},
        CircleCase{"crossing the middle of a thin box is missed", Box(0, 100, 0, 1), 50, -5, 7, false},
        CircleCase{"small circle inside a big box", Box(0, 100, 0, 100), 50, 50, 1, true},
        CircleCase{"box inside a big circle", Box(-1, 1, -1, 1), 0, 0, 50, true},
        CircleCase{"far away", Box(0, 10, 0, 10), 100, 100, 5, false}),
    [](const testing::TestParamInfo<CircleCase>& info) { return "case" + std::to_string(info.index); });

TEST(BoxTouchesCircle, MissingBoxTouchesNothing) { EXPECT_FALSE(BoxTouchesCircle(nullptr, 0, 0, 1000)); }

// --- BoxInTriangle -----------------------------------------------------------------------

struct TriangleCase {
    const char* name;
    Box box;
    float x1, y1, x2, y2, x3, y3;
    bool inside;
};

std::ostream& operator<<(std::ostream& out, const TriangleCase& c) { return out << c.name; }

class BoxInTriangleTable : public testing::TestWithParam<TriangleCase> {};

TEST_P(BoxInTriangleTable, AnswersForEveryVertexOrder) {
    const TriangleCase& c = GetParam();
    EXPECT_EQ(BoxInTriangle(c.box, c.x1, c.y1, c.x2, c.y2, c.x3, c.y3), c.inside);
}

// A point as a box whose four corners coincide.
Box At(float x, float y) { return Box(x, x, y, y); }

// The triangle (0, 0), (100, 0), (0, 100): its long edge runs from (100, 0) to (0, 100).
// The triangle (10, 0), (10, 20), (0, 10) has a vertical edge at x = 10.
INSTANTIATE_TEST_SUITE_P(
    Corners, BoxInTriangleTable,
    testing::Values(
        TriangleCase{"point well inside", At(20, 20), 0, 0, 100, 0, 0, 100, true},
        TriangleCase{"same, vertices in the other order", At(20, 20), 0, 100, 100, 0, 0, 0, true},
        TriangleCase{"point outside beyond the long edge", At(60, 60), 0, 0, 100, 0, 0, 100, false},
        TriangleCase{"point on the long edge", At(50, 50), 0, 0, 100, 0, 0, 100, true},
        TriangleCase{"point on a vertex", At(100, 0), 0, 0, 100, 0, 0, 100, true},
        TriangleCase{"point one step above the top edge", At(20, Down(0)), 0, 0, 100, 0, 0, 100, false},
        TriangleCase{"only the top-left corner inside", Box(90, 200, 5, 200), 0, 0, 100, 0, 0, 100, true},
        TriangleCase{"only the bottom-right corner inside", Box(-50, 10, -50, 10), 0, 0, 100, 0, 0, 100,
                     true},
        TriangleCase{"only the top-right corner inside", Box(-50, 10, 10, 200), 0, 0, 100, 0, 0, 100, true},
        TriangleCase{"no corner inside", Box(60, 70, 60, 70), 0, 0, 100, 0, 0, 100, false},
        TriangleCase{"triangle inside the box, no corner in it", Box(-10, 200, -10, 200), 0, 0, 100, 0, 0,
                     100, false},
        TriangleCase{"on the vertical edge", At(10, 5), 10, 0, 10, 20, 0, 10, true},
        TriangleCase{"one step right of the vertical edge", At(Up(10), 5), 10, 0, 10, 20, 0, 10, false},
        TriangleCase{"just inside the vertical edge", At(Down(10), 10), 10, 0, 10, 20, 0, 10, true}),
    [](const testing::TestParamInfo<TriangleCase>& info) { return "case" + std::to_string(info.index); });

// Whether an edge is compared across y (|slope| <= 1) or across x (steeper) only shows in
// rounding: a point that lies exactly on the line in one form may lie a hair off it in the
// other. Each test below builds such a point, checks that premise through Line, and puts the
// opposite vertex on the side that the wrong form would call "other": the point is inside
// only when the edge is compared the way its slope requires.

TEST(BoxInTriangle, SlopeExactlyOneIsComparedAcrossY) {
    const float x1 = 0, y1 = 0.1f, x2 = 8, y2 = 8.1f, x3 = 8, y3 = 0;
    const Line edge(x1, y1, x2, y2);
    ASSERT_EQ(edge.slope, 1.0f);
    const float px = 0.001f;
    const float py = edge.YAt(px);
    ASSERT_EQ(py - edge.YAt(px), 0.0f) << "premise: on the line across y";
    ASSERT_LT(px - edge.XAt(py), 0.0f) << "premise: a hair left of the line across x";
    ASSERT_GT(x3 - edge.XAt(y3), 0.0f) << "premise: the opposite vertex lies right of the line";
    EXPECT_TRUE(BoxInTriangle(At(px, py), x1, y1, x2, y2, x3, y3));
}

TEST(BoxInTriangle, SlopeJustAboveOneIsComparedAcrossX) {
    const float steep = Up(1.0f);
    const float x1 = 0, y1 = 0.1f, x2 = 2, y2 = y1 + x2 * steep, x3 = 0, y3 = 3;
    const Line edge(x1, y1, x2, y2);
    ASSERT_EQ(edge.slope, steep);
    const float px = 1.5f, py = 1.6f;
    ASSERT_EQ(px - edge.XAt(py), 0.0f) << "premise: on the line across x";
    ASSERT_LT(py - edge.YAt(px), 0.0f) << "premise: a hair above the line across y";
    ASSERT_GT(y3 - edge.YAt(x3), 0.0f) << "premise: the opposite vertex lies below the line";
    EXPECT_TRUE(BoxInTriangle(At(px, py), x1, y1, x2, y2, x3, y3));
}

TEST(BoxInTriangle, EveryEdgeIsTested) {
    // A point outside exactly one edge of the triangle (0, 0), (100, 0), (0, 100), once for
    // each edge: each must be refused on its own.
    EXPECT_FALSE(BoxInTriangle(At(50, -1), 0, 0, 100, 0, 0, 100)) << "outside V1-V2";
    EXPECT_FALSE(BoxInTriangle(At(-1, 50), 0, 0, 100, 0, 0, 100)) << "outside V1-V3";
    EXPECT_FALSE(BoxInTriangle(At(51, 51), 0, 0, 100, 0, 0, 100)) << "outside V2-V3";
}

// A triangle of no area has no inside: every edge test would otherwise pass, and a sight
// cone of no length or no opening would take in the whole map.
TEST(BoxInTriangle, TriangleWithoutAreaContainsNothing) {
    const Box everything(-1000, 1000, -1000, 1000);
    struct {
        const char* name;
        float x1, y1, x2, y2, x3, y3;
    } flat[] = {
        {"one point three times", 50, 50, 50, 50, 50, 50},
        {"two equal corners", 0, 0, 100, 40, 100, 40},
        {"three points on a slanted line", 0, 0, 50, 20, 100, 40},
        {"three points on a vertical line", 10, 0, 10, 50, 10, 100},
        {"three points on a level line", 0, 10, 50, 10, 100, 10},
    };
    for (const auto& t : flat) {
        EXPECT_FALSE(BoxInTriangle(At(50, 20), t.x1, t.y1, t.x2, t.y2, t.x3, t.y3)) << t.name;
        EXPECT_FALSE(BoxInTriangle(At(1, 77), t.x1, t.y1, t.x2, t.y2, t.x3, t.y3)) << t.name;
        EXPECT_FALSE(BoxInTriangle(everything, t.x1, t.y1, t.x2, t.y2, t.x3, t.y3)) << t.name;
    }
    // A sliver still has an inside.
    EXPECT_TRUE(BoxInTriangle(At(50, 20.2f), 0, 0, 50, 20.5f, 100, 40));
}

}  // namespace
