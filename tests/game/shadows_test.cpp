// The vision shadows in frames drawn on the headless backend: worked cases on each side of a
// block, the blocks themselves left drawn however deep a wall is, blocks containing the
// player, candidates and culling, the mask's spans, and the whole fill against an
// independent per-pixel reference of the hidden region over seeded layouts.
#include "game/world/shadows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "engine/platform/headless/headless.h"
#include "engine/winDX.h"
#include "game/map/viewport.h"
#include "tests/game/fresh_engine.h"

namespace {

constexpr uint16_t GROUND = 0x2345;  // the colour under the shadows; black is 0
constexpr uint16_t BLACK = 0;

// The game's view: world (0, 0) at screen (64, 64), 640 × 640 (pixels 64 … 703); world to
// screen adds 64.
constexpr int VIEW = 64;

// A chain of vision blocks as the World holds them: the last one added first.
class Blocks {
public:
    // Blocks in the order of the vision file, each as left, right, top, bottom (world).
    void Add(float left, float right, float top, float bottom) {
        boxes.emplace_back(left, right, top, bottom);
        nodes.assign(boxes.size(), VisionNode{});
        for (size_t i = 0; i < boxes.size(); ++i) nodes[i] = {&boxes[i], i == 0 ? nullptr : &nodes[i - 1]};
    }
    const VisionNode* First() const { return nodes.empty() ? nullptr : &nodes.back(); }
    const Box& operator[](size_t i) const { return boxes[i]; }
    size_t Size() const { return boxes.size(); }
    void Clear() { boxes.clear(), nodes.clear(); }

private:
    std::vector<Box> boxes;
    std::vector<VisionNode> nodes;
};

class ShadowsTest : public testing::Test {
protected:
    void SetUp() override {
        game_test::RestartEngine();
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

    // The frame's shadows painted on the locked back surface.
    void Cast(const ShadowFrame& frame) {
        ShadowMask mask(frame);
        CastShadows(blocks.First(), frame, candidates, mask);
        mask.Paint();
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

// --- worked cases -----------------------------------------------------------------------------------

// Above a 64 × 64 block in the middle of the view (screen 384 … 447): the block itself stays
// drawn; behind it the shadow lies between the rays from P = (416, 164) through the top
// corners, which reach x = 416 ∓ 32 · (y − 164) / 220 at height y. A pixel is black when its
// centre (x + 0.5, y + 0.5) lies between them.
TEST_F(ShadowsTest, AboveABlockTheShadowLiesBetweenTheRaysBehindIt) {
    blocks.Add(320, 384, 320, 384);
    Cast(FrameAt(352, 100));
    Present();
    EXPECT_EQ(BlackIn(384, 384, 447, 447), 0) << "the block itself";
    EXPECT_EQ(BlackIn(0, 0, 1023, 383), 0) << "in front of the block's top";
    EXPECT_EQ(BlackIn(0, 704, 1023, 767), 0) << "below the view";
    // Row 703: the rays at 416 ∓ 78.47: black from 338 (centre 338.5) to 493 (493.5).
    EXPECT_EQ(BlackIn(338, 703, 493, 703), 493 - 338 + 1);
    EXPECT_FALSE(Black(337, 703));
    EXPECT_FALSE(Black(494, 703));
    // Row 544: the rays at 416 ∓ 55.35.
    EXPECT_EQ(BlackIn(361, 544, 470, 544), 470 - 361 + 1);
    EXPECT_EQ(BlackIn(64, 544, 360, 544) + BlackIn(471, 544, 703, 544), 0);
    // Beside the block, behind its top corners: row 440, the rays at 416 ∓ 40.22.
    EXPECT_EQ(BlackIn(376, 440, 383, 440), 8);
    EXPECT_EQ(BlackIn(448, 440, 455, 440), 8);
    EXPECT_FALSE(Black(375, 440));
    EXPECT_FALSE(Black(456, 440));
}

// px = the block's left edge: the ray through the top-left corner runs straight down along
// the edge, so nothing left of the block is black, and the column right of that ray is.
TEST_F(ShadowsTest, LevelWithTheLeftEdgeTheShadowStopsAtTheVerticalRay) {
    blocks.Add(320, 384, 320, 384);
    Cast(FrameAt(320, 100));
    Present();
    EXPECT_EQ(BlackIn(0, 0, 383, 767), 0) << "left of the vertical ray";
    EXPECT_EQ(BlackIn(384, 448, 384, 703), 703 - 448 + 1);
    EXPECT_EQ(BlackIn(384, 384, 447, 447), 0) << "the block itself";
    // The ray from P = (384, 164) through TR = (448, 384) is at 540.95 on row 703.
    EXPECT_TRUE(Black(540, 703));
    EXPECT_FALSE(Black(541, 703));
}

// Left of the block, between its top and bottom: every row of the block is black from its
// right side to the view's right edge, and nothing on the player's side is.
TEST_F(ShadowsTest, LeftOfABlockItsRowsAreBlackBeyondItsFarSide) {
    blocks.Add(320, 384, 320, 384);
    Cast(FrameAt(100, 352));
    Present();
    EXPECT_EQ(BlackIn(448, 384, 703, 447), (703 - 448 + 1) * 64);
    EXPECT_EQ(BlackIn(384, 384, 447, 447), 0) << "the block itself";
    EXPECT_EQ(BlackIn(0, 0, 383, 767), 0) << "the player's side";
    EXPECT_EQ(BlackIn(704, 0, 1023, 767), 0) << "right of the view";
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
    EXPECT_EQ(BlackIn(384, 384, 447, 447), 0) << "the block itself";
}

INSTANTIATE_TEST_SUITE_P(
    Regions, ShadowSides,
    // The deep pixels lie on the line from the player point through the block's centre (416, 416).
    testing::Values(SideCase{"below", 352, 600, 416, 100, 64, 449, 704, 704},
                    SideCase{"right", 600, 352, 100, 416, 449, 64, 704, 704},
                    SideCase{"up_left", 100, 100, 650, 650, 64, 64, 383, 383},
                    SideCase{"up_right", 600, 100, 200, 636, 449, 64, 704, 383},
                    SideCase{"down_right", 600, 600, 100, 100, 449, 449, 704, 704},
                    SideCase{"down_left", 100, 600, 640, 196, 64, 449, 383, 704}),
    [](const testing::TestParamInfo<SideCase>& info) { return std::string(info.param.name); });

// Down and left of the block, the ray through the top-left corner leaves the view through its
// right edge at y 284.2 and the ray through the bottom-right corner at 424.0: between them is
// black, above the upper ray nothing is (no line runs from the block to the view's corner).
TEST_F(ShadowsTest, DownLeftOfABlockNothingAboveTheUpperRayIsBlack) {
    blocks.Add(320, 384, 320, 384);
    Cast(FrameAt(0, 420));
    Present();
    EXPECT_EQ(BlackIn(448, 64, 703, 283), 0);
    EXPECT_EQ(BlackIn(703, 285, 703, 423), 423 - 285 + 1);
    EXPECT_FALSE(Black(703, 425));
}

// The player level with a block's top, beside it: the ray through the top-left corner runs
// along the top face, so the shadow starts on the block's first row; above it nothing.
TEST_F(ShadowsTest, LevelWithTheTopFaceTheShadowStartsOnTheBlocksFirstRow) {
    blocks.Add(320, 384, 320, 384);
    Cast(FrameAt(100, 320));
    Present();
    EXPECT_EQ(BlackIn(0, 0, 1023, 383), 0);
    EXPECT_EQ(BlackIn(448, 384, 703, 384), 703 - 448 + 1);
    EXPECT_EQ(BlackIn(384, 384, 447, 447), 0) << "the block itself";
}

// A block containing the player point, edges included, hides nothing: standing in it, or on
// its border, the player sees out.
TEST_F(ShadowsTest, ABlockContainingThePlayerCastsNoShadow) {
    blocks.Add(320, 384, 320, 384);
    const int places[4][2] = {{352, 352}, {352, 320}, {384, 350}, {320, 384}};
    for (const auto& [x, y] : places) {
        if (Zorva.pixels == nullptr) {
            ASSERT_TRUE(Zorva.LockBackBuffer());
        }
        Paint(GROUND);
        Cast(FrameAt(x, y));
        Present();
        EXPECT_EQ(BlackIn(0, 0, 1023, 767), 0) << x << "," << y;
    }
}

// A wall three blocks deep seen from the left, and a block lying wholly in the wall's shadow:
// every block stays drawn, the ground behind them is black.
TEST_F(ShadowsTest, WallsStayDrawnHoweverDeepAndWhatLiesBehindIsBlack) {
    blocks.Add(200, 264, 200, 264);
    blocks.Add(264, 328, 200, 264);
    blocks.Add(328, 392, 200, 264);
    blocks.Add(480, 500, 220, 240);  // in the wall's shadow
    Cast(FrameAt(100, 232));
    Present();
    EXPECT_EQ(candidates[3], nullptr) << "the hidden block is culled";
    EXPECT_EQ(BlackIn(264, 264, 455, 327), 0) << "the wall";
    EXPECT_EQ(BlackIn(544, 284, 563, 303), 0) << "the hidden block";
    EXPECT_EQ(BlackIn(456, 264, 543, 327), (543 - 456 + 1) * 64) << "between the wall and the block";
    EXPECT_EQ(BlackIn(564, 264, 703, 327), (703 - 564 + 1) * 64) << "behind the block";
}

// --- candidates and culling -------------------------------------------------------------------------

// The view's world rectangle is 0 … 640: a block starting at x = 640 touches it and is a
// candidate; one starting a pixel further is not. Either way its shadow lies beyond the view.
TEST_F(ShadowsTest, ABlockTouchingTheViewsEdgeIsACandidate) {
    blocks.Add(640, 700, 300, 364);
    Cast(FrameAt(300, 332));
    EXPECT_EQ(candidates, std::vector<const Box*>{&blocks[0]});
    blocks.Clear();
    blocks.Add(641, 700, 300, 364);
    Cast(FrameAt(300, 332));
    EXPECT_TRUE(candidates.empty());
    Present();
    EXPECT_EQ(BlackIn(0, 0, 1023, 767), 0);
}

// A block straight below another of the same columns: with the player point above the upper
// block and strictly between its edges it lies in the shadow and is dropped; with the player
// exactly level with the left edge its left corners lie on the vertical ray and it stays. The
// lower block is drawn either way.
TEST_F(ShadowsTest, ABlockStraightBelowIsCulledUnlessItsCornersLieOnAVerticalRay) {
    blocks.Add(320, 384, 320, 384);  // screen 384 … 448
    blocks.Add(320, 384, 480, 544);  // screen rows 544 … 608
    const Vec2 topLeft(384, 384), topRight(448, 384);
    const Box lower(384, 448, 544, 608);
    EXPECT_TRUE(HiddenBehind(Vec2(416, 164), lower, topLeft, topRight));
    EXPECT_FALSE(HiddenBehind(Vec2(384, 164), lower, topLeft, topRight));

    Cast(FrameAt(352, 100));
    EXPECT_EQ(candidates, (std::vector<const Box*>{&blocks[0], nullptr}));
    Cast(FrameAt(320, 100));
    EXPECT_EQ(candidates, (std::vector<const Box*>{&blocks[0], &blocks[1]}));
    Present();
    EXPECT_EQ(BlackIn(384, 544, 447, 607), 0) << "the lower block";
    EXPECT_EQ(BlackIn(384, 448, 447, 543), 64 * 96) << "between the blocks";
}

// A block never hides itself, from any side; a block only touching the rays is not hidden;
// and a block in front of the line through the silhouette corners is not hidden either, even
// between the rays: seen from down and right of a block, a flat block just under its bottom
// face lies between the rays but casts a shadow of its own.
TEST_F(ShadowsTest, HiddenBehindIsStrictAndNeedsTheBlockBeyondTheSilhouette) {
    const Box block(384, 448, 384, 448);
    const Vec2 corners[4] = {block.TopLeft(), block.TopRight(), block.BottomLeft(), block.BottomRight()};
    for (Vec2 p : {Vec2(416, 164), Vec2(416, 600), Vec2(164, 416), Vec2(600, 416), Vec2(100, 100),
                   Vec2(600, 100), Vec2(600, 600), Vec2(100, 600)})
        for (const Vec2& c1 : corners)
            for (const Vec2& c2 : corners) EXPECT_FALSE(HiddenBehind(p, block, c1, c2)) << p.x << "," << p.y;
    // From (416, 164) through (384, 384) the ray reaches x = 416 − 32 · 2 = 352 at y = 604.
    EXPECT_TRUE(HiddenBehind(Vec2(416, 164), Box(353, 479, 600, 604), Vec2(384, 384), Vec2(448, 384)));
    EXPECT_FALSE(HiddenBehind(Vec2(416, 164), Box(352, 479, 600, 604), Vec2(384, 384), Vec2(448, 384)));

    // A block at 0 … 100 seen from (200, 110): silhouette corners (100, 0) and (0, 100).
    const Vec2 p(200, 110), topRight(100, 0), bottomLeft(0, 100);
    EXPECT_FALSE(HiddenBehind(p, Box(40, 60, 100.5f, 101.5f), topRight, bottomLeft)) << "in front";
    EXPECT_TRUE(HiddenBehind(p, Box(-60, -40, 80, 90), topRight, bottomLeft)) << "behind";
}

// Candidates come out in the order of the vision file (the World's list holds the newest
// first), without the blocks that miss the view and with those culled left as null.
TEST_F(ShadowsTest, CandidatesFollowTheVisionFileOrder) {
    blocks.Add(320, 384, 320, 384);  // A
    blocks.Add(700, 760, 100, 160);  // beyond the view's right edge (640)
    blocks.Add(100, 140, 500, 540);  // C, down and left of the player
    blocks.Add(336, 368, 480, 496);  // D, in A's shadow
    blocks.Add(500, 540, 100, 140);  // E, right of the player
    Cast(FrameAt(352, 100));
    EXPECT_EQ(candidates, (std::vector<const Box*>{&blocks[0], &blocks[2], nullptr, &blocks[4]}));
}

// --- the mask ---------------------------------------------------------------------------------------------

// Spans across the mask's 64-pixel words, cut to the view, with a hole taken out: painted
// exactly, pixel for pixel.
TEST_F(ShadowsTest, TheMaskPaintsItsMarkedSpansAndNothingElse) {
    Viewport viewport(0, 0, 10, 5, 300, 20);  // screen columns 10 … 309, rows 5 … 24
    const ShadowFrame view = ShadowFrameOf(viewport, 0, 0);
    ShadowMask mask(view);
    mask.Cover(6, 0, 400);     // cut to 10 … 309
    mask.Uncover(6, 64, 127);  // one whole word out
    mask.Cover(7, 63, 64);     // across a word's edge
    mask.Cover(8, 127, 192);
    mask.Uncover(8, 130, 130);
    mask.Cover(30, 20, 40);  // below the view
    mask.Paint();
    Present();
    std::vector<int> expected(1024 * 768, 0);
    for (int x = 10; x <= 309; ++x) expected[6 * 1024 + x] = x < 64 || x > 127;
    expected[7 * 1024 + 63] = expected[7 * 1024 + 64] = 1;
    for (int x = 127; x <= 192; ++x) expected[8 * 1024 + x] = x != 130;
    int wrong = 0;
    for (int y = 0; y < 768; ++y)
        for (int x = 0; x < 1024; ++x) wrong += Black(x, y) != (expected[y * 1024 + x] == 1);
    EXPECT_EQ(wrong, 0);
    EXPECT_TRUE(mask.IsCovered(63, 7));
    EXPECT_FALSE(mask.IsCovered(130, 8));
    EXPECT_FALSE(mask.IsCovered(20, 30));
}

// --- the fill against an independent reference ----------------------------------------------------------

struct Rect {
    double left, top, right, bottom;
};

// The parameter range of the segment a → b inside the rectangle, each slab open or closed;
// Liang–Barsky. True when the range holds more than a point (open) or anything (closed).
bool SegmentMeets(double ax, double ay, double bx, double by, const Rect& r, bool open) {
    double enter = 0, leave = 1;
    const double start[2] = {ax, ay}, delta[2] = {bx - ax, by - ay};
    const double low[2] = {r.left, r.top}, high[2] = {r.right, r.bottom};
    for (int axis = 0; axis < 2; ++axis) {
        if (delta[axis] == 0) {
            const bool inside = open ? low[axis] < start[axis] && start[axis] < high[axis]
                                     : low[axis] <= start[axis] && start[axis] <= high[axis];
            if (!inside) return false;
            continue;
        }
        double u = (low[axis] - start[axis]) / delta[axis], v = (high[axis] - start[axis]) / delta[axis];
        if (u > v) std::swap(u, v);
        enter = std::max(enter, u);
        leave = std::min(leave, v);
    }
    return open ? enter < leave : enter <= leave;
}

enum class Sight { SEEN, HIDDEN, UNSURE };

// The rule for one point q seen from p: inside a block it is drawn; otherwise it is hidden
// when the segment from p passes through the inside of a block that does not contain p. On a
// block's border, or on a segment that only touches a block, the point is left unsure.
Sight SightOf(double px, double py, double qx, double qy, const std::vector<Rect>& rects) {
    bool unsure = false;
    for (const Rect& r : rects) {
        if (r.left < qx && qx < r.right && r.top < qy && qy < r.bottom) return Sight::SEEN;
        unsure = unsure || (r.left <= qx && qx <= r.right && r.top <= qy && qy <= r.bottom);
    }
    if (unsure) return Sight::UNSURE;
    for (const Rect& r : rects) {
        if (r.left <= px && px <= r.right && r.top <= py && py <= r.bottom) continue;
        if (SegmentMeets(px, py, qx, qy, r, true)) return Sight::HIDDEN;
        unsure = unsure || SegmentMeets(px, py, qx, qy, r, false);
    }
    return unsure ? Sight::UNSURE : Sight::SEEN;
}

// Seeded layouts in small views placed anywhere on the screen: a block across each of the
// view's four edges, a wall of two to five blocks touching side by side, a few more blocks of
// any size (some one to three pixels thin), and the player point anywhere in the view, now
// and then on a block's edge line or inside a block. Every pixel whose four corners and
// centre are all hidden by the rule must be black; every pixel whose five points are all seen
// must not be; and nothing outside the view is black. All coordinates are whole pixels, so
// the reference's touches are exact.
TEST_F(ShadowsTest, TheFillCoversExactlyTheHiddenPixels) {
    std::mt19937 random(20261217);
    auto pick = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    long mustBlack = 0, mustClear = 0, pixels = 0;
    for (int layout = 0; layout < 120; ++layout) {
        const int width = pick(60, 180), height = pick(60, 180);
        const int screenX = pick(1, 1023 - width), screenY = pick(1, 767 - height);
        const int viewX = pick(0, 500), viewY = pick(0, 500);
        const Viewport viewport(viewX, viewY, screenX, screenY, width, height);
        blocks.Clear();
        auto add = [this](int left, int top, int w, int h) { blocks.Add(left, left + w, top, top + h); };
        // Across the left, right, top and bottom edges.
        add(viewX - pick(1, 30), viewY + pick(0, height - 10), pick(31, 60), pick(4, 40));
        add(viewX + width - pick(1, 30), viewY + pick(0, height - 10), pick(31, 60), pick(4, 40));
        add(viewX + pick(0, width - 10), viewY - pick(1, 30), pick(4, 40), pick(31, 60));
        add(viewX + pick(0, width - 10), viewY + height - pick(1, 30), pick(4, 40), pick(31, 60));
        // A wall of touching blocks, along x or along y.
        const int cells = pick(2, 5), side = pick(6, 24), wallX = viewX + pick(0, width - 20),
                  wallY = viewY + pick(0, height - 20);
        const bool acrossX = pick(0, 1) == 0;
        for (int i = 0; i < cells; ++i)
            add(wallX + (acrossX ? i * side : 0), wallY + (acrossX ? 0 : i * side), side, side);
        for (int extra = pick(0, 4); extra > 0; --extra)
            add(viewX + pick(-20, width), viewY + pick(-20, height),
                pick(0, 3) == 0 ? pick(1, 3) : pick(4, 50), pick(0, 3) == 0 ? pick(1, 3) : pick(4, 50));
        int px = viewX + pick(0, width - 1), py = viewY + pick(0, height - 1);
        const Box& chosen = blocks[pick(0, static_cast<int>(blocks.Size()) - 1)];
        switch (pick(0, 7)) {
            case 0:  // on a vertical edge line
                px = static_cast<int>(pick(0, 1) == 0 ? chosen.TopLeft().x : chosen.TopRight().x);
                break;
            case 1:  // on a horizontal edge line
                py = static_cast<int>(pick(0, 1) == 0 ? chosen.TopLeft().y : chosen.BottomLeft().y);
                break;
            case 2:  // inside a block
                px = static_cast<int>(chosen.TopLeft().x + chosen.TopRight().x) / 2;
                py = static_cast<int>(chosen.TopLeft().y + chosen.BottomLeft().y) / 2;
                break;
            default:
                break;
        }
        px = std::clamp(px, viewX, viewX + width - 1);
        py = std::clamp(py, viewY, viewY + height - 1);

        Paint(GROUND);
        const ShadowFrame view = ShadowFrameOf(viewport, px, py);
        Cast(view);

        // The reference, in screen coordinates: the rule at every pixel corner and centre.
        const int ox = screenX - viewX, oy = screenY - viewY;
        std::vector<Rect> rects;
        for (size_t i = 0; i < blocks.Size(); ++i)
            rects.push_back({blocks[i].TopLeft().x + ox + 0.0, blocks[i].TopLeft().y + oy + 0.0,
                             blocks[i].BottomRight().x + ox + 0.0, blocks[i].BottomRight().y + oy + 0.0});
        const double sx = px + ox, sy = py + oy;
        std::vector<Sight> corners((width + 1) * (height + 1));
        for (int j = 0; j <= height; ++j)
            for (int i = 0; i <= width; ++i)
                corners[j * (width + 1) + i] = SightOf(sx, sy, screenX + i, screenY + j, rects);
        int wrongBlack = 0, wrongClear = 0;
        for (int j = 0; j < height; ++j)
            for (int i = 0; i < width; ++i) {
                const Sight points[5] = {SightOf(sx, sy, screenX + i + 0.5, screenY + j + 0.5, rects),
                                         corners[j * (width + 1) + i], corners[j * (width + 1) + i + 1],
                                         corners[(j + 1) * (width + 1) + i],
                                         corners[(j + 1) * (width + 1) + i + 1]};
                const bool hidden =
                    std::all_of(points, points + 5, [](Sight s) { return s == Sight::HIDDEN; });
                const bool seen = std::all_of(points, points + 5, [](Sight s) { return s == Sight::SEEN; });
                const bool black = Zorva.pixels[Zorva.rowStart[screenY + j] + screenX + i] == BLACK;
                wrongClear += hidden && !black;
                wrongBlack += seen && black;
                mustBlack += hidden;
                mustClear += seen;
            }
        pixels += width * height;
        int outside = 0;
        for (int y = screenY - 1; y <= screenY + height; ++y)
            for (int x = screenX - 1; x <= screenX + width; ++x)
                if (y < screenY || y == screenY + height || x < screenX || x == screenX + width)
                    outside += Zorva.pixels[Zorva.rowStart[y] + x] == BLACK;
        const std::string where = "layout " + std::to_string(layout) + ": player " + std::to_string(px) +
                                  "," + std::to_string(py) + ", view " + std::to_string(viewX) + "," +
                                  std::to_string(viewY) + " " + std::to_string(width) + "×" +
                                  std::to_string(height);
        EXPECT_EQ(wrongClear, 0) << where;
        EXPECT_EQ(wrongBlack, 0) << where;
        EXPECT_EQ(outside, 0) << where;
        if (HasFailure()) break;
    }
    // The rule decides nearly every pixel, and the layouts hide a good share of them.
    EXPECT_GT(mustBlack + mustClear, pixels * 9 / 10);
    EXPECT_GT(mustBlack, pixels / 5);
}

}  // namespace
