// The vision shadows in frames presented by the headless backend: the regions' worked cases,
// the geometric shadow each region covers, candidates and culling, degenerate rays, and the
// row-span painter against the line-by-line reference over a seeded sweep of layouts.
#include "game/world/shadows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>
#include <ostream>
#include <random>
#include <vector>

#include "engine/platform/headless/headless.h"
#include "engine/winDX.h"
#include "game/world/viewport.h"

namespace {

constexpr uint16_t GROUND = 0x2345;  // the colour under the shadows; black is 0
constexpr uint16_t BLACK = 0;

// The game's view: world (0, 0) at screen (64, 64), 640 × 640; world to screen adds 64.
constexpr int VIEW = 64;

// A chain of vision blocks as the World holds them: the last one added first.
class Blocks {
public:
    // Blocks in the order of the vision file, each as left, right, top, bottom (world).
    void Add(float left, float right, float top, float bottom) {
        boxes.emplace_back(left, right, top, bottom);
        Link();
    }
    const VisionNode* First() const { return nodes.empty() ? nullptr : &nodes.back(); }
    const Box& operator[](size_t i) const { return boxes[i]; }
    void Clear() { boxes.clear(), nodes.clear(); }

private:
    void Link() {
        nodes.assign(boxes.size(), VisionNode{});
        for (size_t i = 0; i < boxes.size(); ++i) nodes[i] = {&boxes[i], i == 0 ? nullptr : &nodes[i - 1]};
    }
    std::vector<Box> boxes;
    std::vector<VisionNode> nodes;
};

struct Segment {
    int x1, y1, x2, y2;
    bool operator==(const Segment&) const = default;
};

// Every line of every group, as the reference draws them.
class RecordingPainter : public ShadowPainter {
public:
    void FanToRow(int32_t fromX, int32_t fromY, int32_t edgeY, LineRange xs) override {
        for (int x = xs.first; x <= xs.last; ++x) lines.push_back({fromX, fromY, x, edgeY});
    }
    void FanToColumn(int32_t fromX, int32_t fromY, int32_t edgeX, LineRange ys) override {
        for (int y = ys.first; y <= ys.last; ++y) lines.push_back({fromX, fromY, edgeX, y});
    }
    void Columns(LineRange xs, int32_t fromY, int32_t toY) override {
        for (int x = xs.first; x <= xs.last; ++x) lines.push_back({x, fromY, x, toY});
    }
    void Rows(LineRange ys, int32_t fromX, int32_t toX) override {
        for (int y = ys.first; y <= ys.last; ++y) lines.push_back({fromX, y, toX, y});
    }
    bool AnyFrom(int x, int y) const {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const Segment& s) { return s.x1 == x && s.y1 == y; });
    }
    std::vector<Segment> lines;
};

class ShadowsTest : public testing::Test {
protected:
    void SetUp() override {
        Zorva.~WinDX();
        new (&Zorva) WinDX();
        platform::HeadlessConfig config;
        config.printMessageBoxes = false;
        platform::HeadlessBackend().Reset(config);
        ASSERT_TRUE(Zorva.Initialize(0, 1024, 768));
        ASSERT_TRUE(Zorva.LockBackBuffer());
        Paint(GROUND);
    }
    void TearDown() override {
        if (Zorva.pixels != nullptr) Zorva.UnlockBackBuffer();
    }

    static void Paint(uint16_t colour) {
        for (int y = 0; y < 768; ++y) std::fill_n(Zorva.pixels + Zorva.rowStart[y], 1024, colour);
    }

    // The game's view with the player's agent at world (x, y), the camera at (viewX, viewY).
    static ShadowFrame FrameAt(int x, int y, int viewX = 0, int viewY = 0) {
        Viewport viewport(viewX, viewY, VIEW, VIEW, 640, 640);
        return ShadowFrameOf(viewport, x, y);
    }

    void Cast(const ShadowFrame& frame) {
        SpanShadowPainter painter;
        CastShadows(blocks.First(), frame, candidates, painter);
    }

    // Unlocks, presents and keeps the frame the backend received.
    void Present() {
        Zorva.UnlockBackBuffer();
        Zorva.ViewUpdate();
        const platform::HeadlessPlatform& backend = platform::HeadlessBackend();
        ASSERT_EQ(backend.FrameWidth(), 1024);
        frame = backend.LastFrame();
    }
    uint16_t At(int x, int y) const { return frame[static_cast<size_t>(y) * 1024 + x]; }
    bool Black(int x, int y) const { return At(x, y) == BLACK; }
    int BlackIn(int left, int top, int right, int bottom) const {
        int count = 0;
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x) count += Black(x, y);
        return count;
    }

    Blocks blocks;
    std::vector<const Box*> candidates;
    std::vector<uint16_t> frame;
};

// --- worked cases of the regions --------------------------------------------------------------

// Above a 64 × 64 block in the middle of the view (screen 384 … 448): the columns of the
// block are black from its top to the view's bottom, and the fans widen the shadow along the
// rays from P = (416, 164) through the top corners, which meet the bottom edge (704) at
// 416 ∓ 540 · 32 / 220 = 337.45 and 494.55.
TEST_F(ShadowsTest, AboveABlockItsColumnsAreBlackToTheBottomAndTheFansWiden) {
    blocks.Add(320, 384, 320, 384);
    Cast(FrameAt(352, 100));
    Present();
    EXPECT_EQ(BlackIn(384, 384, 447, 704), 64 * 321) << "the band under the block";
    EXPECT_EQ(BlackIn(0, 0, 1023, 383), 0) << "nothing above the block's top";
    EXPECT_EQ(BlackIn(0, 705, 1023, 767), 0) << "nothing below the view";
    // The bottom row runs from trunc(337.45) to trunc(494.55).
    EXPECT_EQ(BlackIn(337, 704, 494, 704), 494 - 337 + 1);
    EXPECT_FALSE(Black(336, 704));
    EXPECT_FALSE(Black(495, 704));
    // Half-way down the widening follows the rays: at row 544 they are at 416 ∓ 55.27.
    EXPECT_EQ(BlackIn(362, 544, 470, 544), 470 - 362 + 1);
    EXPECT_EQ(BlackIn(64, 544, 359, 544) + BlackIn(473, 544, 704, 544), 0);
}

// px = TL.x makes ray 1 vertical: the left fans (groups 1, 2) and the right edge fan (5) are
// skipped; the band (3) and the fan from TR to the bottom (4) still draw.
TEST_F(ShadowsTest, LevelWithTheLeftEdgeOnlyTheBandAndTheRightFanDraw) {
    blocks.Add(320, 384, 320, 384);
    RecordingPainter recorder;
    CastShadows(blocks.First(), FrameAt(320, 100), candidates, recorder);
    for (const Segment& line : recorder.lines) {
        const bool band =
            line.x1 == line.x2 && line.x1 >= 384 && line.x1 < 448 && line.y1 == 384 && line.y2 == 704;
        const bool fromTopRight = line.x1 == 448 && line.y1 == 384 && line.y2 == 704;
        EXPECT_TRUE(band || fromTopRight) << line.x1 << "," << line.y1 << " → " << line.x2 << "," << line.y2;
    }
    // Ray 2 from P = (384, 164) through TR = (448, 384) meets the bottom at 384 + 540 · 64 / 220.
    EXPECT_EQ(recorder.lines.size(), 64u + (541 - 448 + 1));

    Cast(FrameAt(320, 100));
    Present();
    EXPECT_EQ(BlackIn(0, 0, 383, 767), 0) << "nothing left of the vertical ray";
    EXPECT_EQ(BlackIn(384, 384, 384, 704), 321);
    EXPECT_TRUE(Black(541, 704));
    EXPECT_FALSE(Black(542, 704));
}

// Left of the block, between its top and bottom rows: every row of the block is black from
// one pixel right of its left edge to the view's right edge.
TEST_F(ShadowsTest, LeftOfABlockItsRowsAreBlackFromOnePastItsLeftEdge) {
    blocks.Add(320, 384, 320, 384);
    Cast(FrameAt(100, 352));
    Present();
    EXPECT_EQ(BlackIn(385, 384, 704, 448), (704 - 385 + 1) * 65);
    EXPECT_FALSE(Black(384, 416));
    EXPECT_EQ(BlackIn(0, 0, 382, 767), 0) << "nothing on the player's side of the block";
}

// The same block seen from right, below and the four diagonals: each time the side facing
// away from the player throws the shadow, and the player's side of the view stays clear.
struct SideCase {
    const char* name;
    int x, y;                                          // the player's agent, world
    int blackX, blackY;                                // a screen pixel deep in the shadow
    int clearLeft, clearTop, clearRight, clearBottom;  // a screen area that stays clear
};

std::ostream& operator<<(std::ostream& out, const SideCase& c) { return out << c.name; }

class ShadowSides : public ShadowsTest, public testing::WithParamInterface<SideCase> {};

TEST_P(ShadowSides, ShadowFallsAwayFromThePlayer) {
    const SideCase& c = GetParam();
    blocks.Add(320, 384, 320, 384);
    Cast(FrameAt(c.x, c.y));
    Present();
    EXPECT_TRUE(Black(c.blackX, c.blackY));
    EXPECT_EQ(BlackIn(c.clearLeft, c.clearTop, c.clearRight, c.clearBottom), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Regions, ShadowSides,
    // The deep pixels lie on the line from the player point through the block's centre (416, 416).
    testing::Values(SideCase{"below (A2)", 352, 600, 416, 100, 64, 449, 704, 704},
                    SideCase{"right (B2)", 600, 352, 100, 416, 449, 64, 704, 704},
                    SideCase{"up-left (C1)", 100, 100, 650, 650, 64, 64, 383, 383},
                    SideCase{"up-right (C2)", 600, 100, 200, 636, 449, 64, 704, 383},
                    SideCase{"down-right (C3)", 600, 600, 100, 100, 449, 449, 704, 704},
                    SideCase{"down-left (C4)", 100, 600, 640, 196, 64, 449, 383, 704}),
    [](const testing::TestParamInfo<SideCase>& info) {
        std::string name;
        for (const char* p = info.param.name; *p != '\0' && *p != ' '; ++p) name += *p == '-' ? '_' : *p;
        return name;
    });

// --- the geometric shadow ------------------------------------------------------------------------

// Whether the segment from (ax, ay) to (bx, by) meets the rectangle (inclusive); clipping of
// the segment's parameter against each slab.
bool SegmentMeets(double ax, double ay, double bx, double by, double left, double top, double right,
                  double bottom) {
    double t0 = 0, t1 = 1;
    const double d[2] = {bx - ax, by - ay}, a[2] = {ax, ay}, low[2] = {left, top}, high[2] = {right, bottom};
    for (int axis = 0; axis < 2; ++axis) {
        if (d[axis] == 0) {
            if (a[axis] < low[axis] || a[axis] > high[axis]) return false;
            continue;
        }
        double u = (low[axis] - a[axis]) / d[axis], v = (high[axis] - a[axis]) / d[axis];
        if (u > v) std::swap(u, v);
        t0 = std::max(t0, u);
        t1 = std::min(t1, v);
        if (t0 > t1) return false;
    }
    return true;
}

bool NearSegment(double x, double y, double ax, double ay, double bx, double by) {
    const double dx = bx - ax, dy = by - ay;
    const double t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return std::hypot(x - (ax + t * dx), y - (ay + t * dy)) <= 1.0;
}

// A view pixel whose sight line from the player point clearly crosses the block, and which
// lies clearly outside the block, is black; one whose sight line clearly misses the block is
// not. "Clearly" allows the lines' rounding and the corners taken a pixel inside: 2 pixels.
// The player point keeps at least 2 pixels from the lines of the block's edges, where the
// rays become parallel to a view edge. Down and left of a block one line of the table may
// leave the shadow (see the next test): its pixels are not counted.
TEST_F(ShadowsTest, EveryRegionCoversTheHiddenPartOfTheViewAndNothingElse) {
    std::mt19937 random(20261216);
    constexpr double M = 2;
    int layouts = 0;
    for (int region = 0; layouts < 96; region = (region + 1) % 8) {
        std::uniform_int_distribution<int> size(8, 120), spot(40, 600 - 120);
        const int left = spot(random), top = spot(random), right = left + size(random),
                  bottom = top + size(random);
        std::uniform_int_distribution<int> anywhere(0, 639);
        int px, py;
        // Beside the block in x (−1 left, 0 over it, 1 right) and in y, for each region.
        static const int sides[8][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}, {-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (;;) {
            px = anywhere(random), py = anywhere(random);
            auto side = [](int v, int low, int high) {
                return v < low - 2 ? -1 : v > high + 2 ? 1 : v > low + 2 && v < high - 2 ? 0 : 9;
            };
            if (side(px, left, right) == sides[region][0] && side(py, top, bottom) == sides[region][1]) break;
        }
        blocks.Clear();
        blocks.Add(left, right, top, bottom);
        Paint(GROUND);
        Cast(FrameAt(px, py));
        const double sx = px + VIEW, sy = py + VIEW;
        const double l = left + VIEW, t = top + VIEW, r = right + VIEW, b = bottom + VIEW;
        int wrongBlack = 0, wrongClear = 0;
        for (int y = VIEW + 2; y <= VIEW + 638; ++y)
            for (int x = VIEW + 2; x <= VIEW + 638; ++x) {
                const bool black = Zorva.pixels[Zorva.rowStart[y] + x] == BLACK;
                const bool inBlock = x >= l - M && x <= r + M && y >= t - M && y <= b + M;
                if (!inBlock && SegmentMeets(sx, sy, x, y, l + M, t + M, r - M, b - M)) wrongClear += !black;
                const bool strayLine = region == 7 && NearSegment(x, y, r - 1, b - 1, VIEW + 640, VIEW);
                if (!SegmentMeets(sx, sy, x, y, l - M, t - M, r + M, b + M) && !strayLine)
                    wrongBlack += black;
            }
        EXPECT_EQ(wrongClear, 0) << "region " << region << " block " << left << "," << top << " … " << right
                                 << "," << bottom << " player " << px << "," << py;
        EXPECT_EQ(wrongBlack, 0) << "region " << region << " block " << left << "," << top << " … " << right
                                 << "," << bottom << " player " << px << "," << py;
        ++layouts;
    }
}

// Down and left of the block (C4) with ray 1 leaving through the right edge, group 2 still
// runs once, for x = R (f1 is cut to R): one line from BR⁻ = (447, 447) to the view's
// top-right corner, above ray 1, where nothing is hidden. From P = (64, 484) ray 1 through
// TL = (384, 384) meets the right edge at 284 and ray 2 through BR at 424; rows 64 … 283
// right of the block hold that line alone, one pixel per row.
TEST_F(ShadowsTest, DownLeftTheTopFanRunsOnceWhenRay1LeavesThroughTheRightEdge) {
    blocks.Add(320, 384, 320, 384);
    RecordingPainter recorder;
    CastShadows(blocks.First(), FrameAt(0, 420), candidates, recorder);
    EXPECT_EQ(std::count(recorder.lines.begin(), recorder.lines.end(), Segment{447, 447, 704, 64}), 1);
    Cast(FrameAt(0, 420));
    Present();
    EXPECT_TRUE(Black(704, 64));
    EXPECT_EQ(BlackIn(449, 64, 704, 283), 283 - 64 + 1);
    EXPECT_TRUE(Black(704, 300)) << "between the rays' exits";
}

// --- candidates and culling ----------------------------------------------------------------------

// The view's world rectangle is 0 … 640: a block starting at x = 640 touches it and casts a
// shadow (its band starts one pixel right of its left edge: screen 705, and reaches back to
// the view's edge at 704); one starting a pixel further does not.
TEST_F(ShadowsTest, ABlockTouchingTheViewsEdgeIsACandidate) {
    blocks.Add(640, 700, 300, 364);
    Cast(FrameAt(300, 332));
    Present();
    EXPECT_TRUE(Black(704, 400));
    EXPECT_TRUE(Black(705, 400));

    ASSERT_TRUE(Zorva.LockBackBuffer());
    Paint(GROUND);
    blocks.Clear();
    blocks.Add(641, 700, 300, 364);
    Cast(FrameAt(300, 332));
    Present();
    EXPECT_EQ(BlackIn(0, 0, 1023, 767), 0);
}

// A block straight below another of the same columns: with the player point above the upper
// block and strictly between its edges it lies in the wedge and is dropped; with the player
// exactly level with the left edge its left corners lie on the vertical ray and it stays.
TEST_F(ShadowsTest, ABlockStraightBelowIsCulledUnlessItsCornersLieOnAVerticalRay) {
    blocks.Add(320, 384, 320, 384);  // screen 384 … 448
    blocks.Add(320, 384, 480, 544);  // screen rows 544 … 608
    const Vec2 topLeft(384, 384), topRight(448, 384);
    const Box lower(384, 448, 544, 608);
    EXPECT_TRUE(HiddenBehind(Vec2(416, 164), lower, topLeft, topRight));
    EXPECT_FALSE(HiddenBehind(Vec2(384, 164), lower, topLeft, topRight));

    RecordingPainter between;
    CastShadows(blocks.First(), FrameAt(352, 100), candidates, between);
    EXPECT_FALSE(between.AnyFrom(384, 544) || between.AnyFrom(448, 544)) << "the lower block was drawn";
    RecordingPainter level;
    CastShadows(blocks.First(), FrameAt(320, 100), candidates, level);
    EXPECT_TRUE(level.AnyFrom(448, 544)) << "the lower block's right fan is missing";
}

// A block never hides itself, from any region; and a block that only touches the wedge's
// rays is not hidden (the comparisons are strict).
TEST_F(ShadowsTest, HiddenBehindIsStrict) {
    const Box block(384, 448, 384, 448);
    for (Vec2 p : {Vec2(416, 164), Vec2(416, 600), Vec2(164, 416), Vec2(600, 416), Vec2(100, 100),
                   Vec2(600, 100), Vec2(600, 600), Vec2(100, 600)}) {
        const Vec2 corners[4] = {block.TopLeft(), block.TopRight(), block.BottomLeft(), block.BottomRight()};
        for (const Vec2& c1 : corners)
            for (const Vec2& c2 : corners) EXPECT_FALSE(HiddenBehind(p, block, c1, c2)) << p.x << "," << p.y;
    }
    // From (416, 164) through (384, 384) the ray reaches x = 416 − 32 · 2 = 352 at y = 604.
    EXPECT_TRUE(HiddenBehind(Vec2(416, 164), Box(353, 479, 600, 604), Vec2(384, 384), Vec2(448, 384)));
    EXPECT_FALSE(HiddenBehind(Vec2(416, 164), Box(352, 479, 600, 604), Vec2(384, 384), Vec2(448, 384)));
}

// Candidates come out in the order of the vision file (the World's list holds the newest
// first), without the blocks that miss the view and without those culled.
TEST_F(ShadowsTest, CandidatesFollowTheVisionFileOrder) {
    blocks.Add(320, 384, 320, 384);  // A
    blocks.Add(700, 760, 100, 160);  // beyond the view's right edge (640)
    blocks.Add(100, 140, 500, 540);  // C, down and left of the player
    blocks.Add(336, 368, 480, 496);  // D, in A's wedge
    blocks.Add(500, 540, 100, 140);  // E, right of the player
    RecordingPainter recorder;
    CastShadows(blocks.First(), FrameAt(352, 100), candidates, recorder);
    EXPECT_EQ(candidates, (std::vector<const Box*>{&blocks[0], &blocks[2], nullptr, &blocks[4]}));
}

// --- degenerate rays -------------------------------------------------------------------------------

// The player point level with the block's top (region A1): both rays are horizontal and meet
// the bottom edge nowhere, so the fans towards the bottom (groups 2 and 4) draw nothing; the
// band and the fans towards the side edges, which end at the player's row, still draw.
TEST_F(ShadowsTest, ARayParallelToTheBottomEdgeDrawsNoFanTowardsIt) {
    blocks.Add(320, 384, 320, 384);
    RecordingPainter recorder;
    CastShadows(blocks.First(), FrameAt(352, 320), candidates, recorder);
    // Fans towards the bottom would end on it between the side edges; the band is vertical.
    for (const Segment& line : recorder.lines)
        EXPECT_FALSE(line.y2 == 704 && line.x1 != line.x2 && line.x2 != 64 && line.x2 != 704)
            << line.x1 << "," << line.y1 << " → " << line.x2;
    EXPECT_TRUE(recorder.AnyFrom(384, 384)) << "the fan to the left edge";
    EXPECT_TRUE(recorder.AnyFrom(447, 384)) << "the fan to the right edge";

    // Level with the bottom edge from below (region A2): likewise no fan towards the top.
    RecordingPainter below;
    CastShadows(blocks.First(), FrameAt(352, 384), candidates, below);
    for (const Segment& line : below.lines)
        EXPECT_FALSE(line.y2 == 64 && line.x1 != line.x2 && line.x2 != 64 && line.x2 != 704) << line.x1;
    EXPECT_FALSE(below.lines.empty());
}

// --- the span painter is the line drawing ----------------------------------------------------------

// Pixel for pixel the same frame as the line-by-line reference, over seeded layouts: views of
// several sizes and places (some reaching past the screen's edges), 1 to 6 blocks of any size
// (thin ones, ones reaching out of the view), and player points snapped now and then onto a
// block's edge lines, where rays turn vertical or horizontal.
TEST_F(ShadowsTest, RowSpansPaintExactlyThePixelsOfTheLines) {
    std::mt19937 random(1216);
    auto pick = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    std::vector<uint16_t> reference(1024 * 768);
    int mismatchedLayouts = 0;
    for (int layout = 0; layout < 3000; ++layout) {
        const bool large = layout % 40 == 0;
        const int width = large ? 640 : pick(16, 200), height = large ? 640 : pick(16, 200);
        const int screenX = large ? 64 : pick(-40, 1000), screenY = large ? 64 : pick(-40, 740);
        const int viewX = pick(0, 400), viewY = pick(0, 400);
        Viewport viewport(viewX, viewY, screenX, screenY, width, height);
        blocks.Clear();
        const int count = pick(1, 6);
        for (int i = 0; i < count; ++i) {
            const int left = viewX + pick(-60, width + 20), top = viewY + pick(-60, height + 20);
            const int w = pick(0, 3) == 0 ? pick(1, 3) : pick(4, 90),
                      h = pick(0, 3) == 0 ? pick(1, 3) : pick(4, 90);
            blocks.Add(left, left + w, top, top + h);
        }
        int px = viewX + pick(0, width), py = viewY + pick(0, height);
        if (pick(0, 3) == 0) {  // onto an edge line of some block
            const Box& b = blocks[pick(0, count - 1)];
            if (pick(0, 1) == 0)
                px = static_cast<int>(pick(0, 1) == 0 ? b.TopLeft().x : b.TopRight().x);
            else
                py = static_cast<int>(pick(0, 1) == 0 ? b.TopLeft().y : b.BottomLeft().y);
        }
        const ShadowFrame frame = ShadowFrameOf(viewport, px, py);

        Paint(GROUND);
        LineShadowPainter lines;
        CastShadows(blocks.First(), frame, candidates, lines);
        for (int y = 0; y < 768; ++y)
            std::copy_n(Zorva.pixels + Zorva.rowStart[y], 1024, &reference[y * 1024]);
        Paint(GROUND);
        Cast(frame);
        int differ = 0;
        for (int y = 0; y < 768; ++y)
            differ += !std::equal(reference.begin() + y * 1024, reference.begin() + (y + 1) * 1024,
                                  Zorva.pixels + Zorva.rowStart[y]);
        if (differ != 0 && ++mismatchedLayouts <= 3)
            ADD_FAILURE() << "layout " << layout << ": " << differ << " rows differ; player " << px << ","
                          << py;
    }
    EXPECT_EQ(mismatchedLayouts, 0);
}

}  // namespace
