// The vision shadows of a frame: the candidate blocks, the region each block hides (between
// the rays through its two silhouette corners, beyond the line joining them), the culling of
// blocks lying inside another's shadow, the row-by-row fill of those regions into a mask of
// the view, the blocks' insides taken out again, and the black spans painted from the mask.
#include "game/world/shadows.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/winDX.h"
#include "game/agents/agent.h"
#include "game/current.h"
#include "game/map/viewport.h"

namespace {

// A pixel centre this close to the edge of a shadow (in pixels) is counted as inside. Such a
// pixel is crossed by the edge, so it may go either way; counting it in keeps two shadows
// that share an edge (blocks touching at a silhouette corner) from leaving a dotted seam of
// light where rounding would put a centre lying exactly on the shared ray outside both.
constexpr double EDGE_SLACK = 1e-6;

constexpr double INFINITE = std::numeric_limits<double>::infinity();

struct Point {
    double x, y;
};

// The points q with a·x + b·y + c ≥ 0; (a, b) is a unit vector, so the value is the signed
// distance of q from the line.
struct HalfPlane {
    double a = 0, b = 0, c = 0;
    double At(Point q) const { return a * q.x + b * q.y + c; }
};

// The half-plane bounded by the line through `from` and `to` that holds `inside`; false when
// the three points lie on one line (there is no such side).
bool SideOf(Point from, Point to, Point inside, HalfPlane* side) {
    const double dx = to.x - from.x, dy = to.y - from.y;
    const double length = std::hypot(dx, dy);
    if (!(length > 0)) return false;
    HalfPlane plane{-dy / length, dx / length, 0};
    plane.c = -(plane.a * from.x + plane.b * from.y);
    const double value = plane.At(inside);
    if (value == 0 || !std::isfinite(value)) return false;
    if (value < 0) plane = {-plane.a, -plane.b, -plane.c};
    *side = plane;
    return true;
}

// The region one block hides: between the rays from P through the silhouette corners k1 and
// k2, and beyond the line through k1 and k2. It is convex: the intersection of three
// half-planes. Points between P and that line are in front of the block or inside it.
struct ShadowRegion {
    std::array<HalfPlane, 3> sides;  // ray 1, ray 2, the line through the two corners

    bool StrictlyHolds(Point q) const {
        return sides[0].At(q) > 0 && sides[1].At(q) > 0 && sides[2].At(q) > 0;
    }
};

bool ShadowRegionOf(Point p, Point k1, Point k2, ShadowRegion* region) {
    HalfPlane towardsP;
    if (!SideOf(p, k1, k2, &region->sides[0]) || !SideOf(p, k2, k1, &region->sides[1]) ||
        !SideOf(k1, k2, p, &towardsP))
        return false;
    region->sides[2] = {-towardsP.a, -towardsP.b, -towardsP.c};
    return true;
}

// A block's screen rectangle as doubles.
struct Rect {
    double left, top, right, bottom;
};

Rect OnScreen(const Box& block, const ShadowFrame& frame) {
    return {static_cast<double>(block.TopLeft().x) + frame.offsetX,
            static_cast<double>(block.TopLeft().y) + frame.offsetY,
            static_cast<double>(block.BottomRight().x) + frame.offsetX,
            static_cast<double>(block.BottomRight().y) + frame.offsetY};
}

// Whether every corner of the rectangle lies strictly inside the region; then, the region
// being convex, the whole rectangle does, and so does everything it hides.
bool StrictlyInside(const ShadowRegion& region, const Rect& r) {
    for (Point k :
         {Point{r.left, r.top}, Point{r.right, r.top}, Point{r.right, r.bottom}, Point{r.left, r.bottom}})
        if (!region.StrictlyHolds(k)) return false;
    return true;
}

// The two corners that bound a block as seen from P: the rays through them enclose the
// block. False when the block hides nothing: it has no area, or it contains P (edges
// included), so that every ray leaves it without having entered it from outside.
bool SilhouetteOf(Point p, const Rect& r, Point* k1, Point* k2) {
    if (!(r.left < r.right && r.top < r.bottom)) return false;
    const int column = p.x < r.left ? 0 : p.x > r.right ? 2 : 1;  // left of, over, right of
    const int row = p.y < r.top ? 0 : p.y > r.bottom ? 2 : 1;     // above, level with, below
    const Point tl{r.left, r.top}, tr{r.right, r.top}, bl{r.left, r.bottom}, br{r.right, r.bottom};
    // By where P lies (row, then column): the corners whose rays pass on either side of the
    // block. The middle entry, P inside, is never used.
    const Point corners[3][3][2] = {
        {{tr, bl}, {tl, tr}, {tl, br}}, {{tl, bl}, {tl, tl}, {tr, br}}, {{tl, br}, {br, bl}, {tr, bl}}};
    if (row == 1 && column == 1) return false;
    *k1 = corners[row][column][0];
    *k2 = corners[row][column][1];
    return true;
}

// The convex polygon of the view rectangle cut by the region's three sides; its rows are
// the only ones the shadow can mark. Sutherland–Hodgman, one side at a time.
bool RowsOf(const ShadowRegion& region, const ShadowMask& mask, int32_t* firstRow, int32_t* lastRow) {
    std::array<Point, 8> polygon{}, cut{};
    int count = 4;
    polygon[0] = {static_cast<double>(mask.Left()), static_cast<double>(mask.Top())};
    polygon[1] = {static_cast<double>(mask.Right()), static_cast<double>(mask.Top())};
    polygon[2] = {static_cast<double>(mask.Right()), static_cast<double>(mask.Bottom())};
    polygon[3] = {static_cast<double>(mask.Left()), static_cast<double>(mask.Bottom())};
    for (const HalfPlane& side : region.sides) {
        int kept = 0;
        for (int i = 0; i < count; ++i) {
            const Point a = polygon[i], b = polygon[(i + 1) % count];
            const double va = side.At(a) + EDGE_SLACK, vb = side.At(b) + EDGE_SLACK;
            if (va >= 0) cut[kept++] = a;
            if ((va >= 0) != (vb >= 0)) {
                const double t = va / (va - vb);
                cut[kept++] = {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
            }
        }
        polygon = cut;
        count = kept;
        if (count == 0) return false;
    }
    double low = INFINITE, high = -INFINITE;
    for (int i = 0; i < count; ++i) low = std::min(low, polygon[i].y), high = std::max(high, polygon[i].y);
    // Rows whose centre y + 0.5 lies within [low, high], one row of margin for the rounding.
    *firstRow = static_cast<int32_t>(std::ceil(low - 0.5)) - 1;
    *lastRow = static_cast<int32_t>(std::floor(high - 0.5)) + 1;
    return true;
}

// A double as a column index kept within [low, high], so the conversion is defined.
int32_t ColumnWithin(double v, int32_t low, int32_t high) {
    return static_cast<int32_t>(std::clamp(v, static_cast<double>(low), static_cast<double>(high)));
}

// Marks the pixels whose centres lie in the region on one row: each side bounds x from
// below or above on the row (or, parallel to it, admits the whole row or none of it).
void CoverRow(const ShadowRegion& region, int32_t row, ShadowMask& mask) {
    const double y = row + 0.5;
    double low = -INFINITE, high = INFINITE;
    for (const HalfPlane& side : region.sides) {
        const double rest = side.b * y + side.c + EDGE_SLACK;  // a·x + rest ≥ 0
        if (side.a > 0)
            low = std::max(low, -rest / side.a);
        else if (side.a < 0)
            high = std::min(high, -rest / side.a);
        else if (rest < 0)
            return;
    }
    // Columns x with low ≤ x + 0.5 ≤ high.
    const int32_t first = ColumnWithin(std::ceil(low - 0.5), mask.Left() - 1, mask.Right());
    const int32_t last = ColumnWithin(std::floor(high - 0.5), mask.Left() - 1, mask.Right());
    mask.Cover(row, first, last);
}

void CoverShadow(Point p, const Rect& block, ShadowMask& mask) {
    Point k1, k2;
    ShadowRegion region;
    int32_t firstRow, lastRow;
    if (!SilhouetteOf(p, block, &k1, &k2) || !ShadowRegionOf(p, k1, k2, &region) ||
        !RowsOf(region, mask, &firstRow, &lastRow))
        return;
    firstRow = std::max(firstRow, mask.Top());
    lastRow = std::min(lastRow, mask.Bottom() - 1);
    for (int32_t row = firstRow; row <= lastRow; ++row) CoverRow(region, row, mask);
}

// Clears the pixels whose centres lie strictly inside the block: nothing inside a block is
// ever black.
void UncoverInside(const Rect& block, ShadowMask& mask) {
    if (!(block.left < block.right && block.top < block.bottom)) return;  // no inside (or undefined)
    const int32_t low = mask.Left() - 1, high = mask.Right();
    // Rows y with top < y + 0.5 < bottom, and columns likewise.
    const double firstRow = std::max(std::floor(block.top - 0.5) + 1, static_cast<double>(mask.Top()));
    const double lastRow =
        std::min(std::ceil(block.bottom - 0.5) - 1, static_cast<double>(mask.Bottom() - 1));
    const int32_t first = ColumnWithin(std::floor(block.left - 0.5) + 1, low, high);
    const int32_t last = ColumnWithin(std::ceil(block.right - 0.5) - 1, low, high);
    if (firstRow > lastRow) return;
    for (int32_t row = static_cast<int32_t>(firstRow); row <= static_cast<int32_t>(lastRow); ++row)
        mask.Uncover(row, first, last);
}

}  // namespace

// --- the frame ---------------------------------------------------------------------------------

ShadowFrame ShadowFrameOf(const Viewport& viewport, int32_t playerX, int32_t playerY) {
    ShadowFrame frame;
    frame.offsetX = viewport.ScreenX() - viewport.ViewX();
    frame.offsetY = viewport.ScreenY() - viewport.ViewY();
    frame.px = static_cast<float>(playerX + frame.offsetX);
    frame.py = static_cast<float>(playerY + frame.offsetY);
    frame.left = viewport.ScreenX();
    frame.top = viewport.ScreenY();
    frame.right = viewport.ScreenX() + viewport.Width();
    frame.bottom = viewport.ScreenY() + viewport.Height();
    frame.viewBox =
        Box(static_cast<float>(viewport.ViewX()), static_cast<float>(viewport.ViewX() + viewport.Width()),
            static_cast<float>(viewport.ViewY()), static_cast<float>(viewport.ViewY() + viewport.Height()));
    return frame;
}

// --- the mask ------------------------------------------------------------------------------------

void ShadowMask::Reset(const ShadowFrame& frame) {
    left = std::clamp(frame.left, 0, SCREEN_WIDTH);
    top = std::clamp(frame.top, 0, SCREEN_HEIGHT);
    right = std::clamp(frame.right, left, SCREEN_WIDTH);
    bottom = std::clamp(frame.bottom, top, SCREEN_HEIGHT);
    for (int32_t row = top; row < bottom; ++row) std::memset(bits[row], 0, sizeof bits[row]);
}

namespace {

// Sets or clears the bits first … last of a row of words.
void SetBits(uint64_t* row, int32_t first, int32_t last, bool on) {
    for (int32_t word = first / 64; word <= last / 64; ++word) {
        const int32_t low = std::max(first, word * 64) - word * 64,
                      high = std::min(last, word * 64 + 63) - word * 64;
        // Bits low … high of the word: all bits from low up, less those above high.
        const uint64_t span = (~uint64_t{0} << low) & (~uint64_t{0} >> (63 - high));
        row[word] = on ? row[word] | span : row[word] & ~span;
    }
}

// The first column at or after x (and before limit) whose bit is `on`; limit when none.
int32_t NextWith(const uint64_t* row, int32_t x, int32_t limit, bool on) {
    if (x >= limit) return limit;
    int32_t word = x / 64;
    uint64_t bits = (on ? row[word] : ~row[word]) & (~uint64_t{0} << (x % 64));
    while (bits == 0) {
        if (++word * 64 >= limit) return limit;
        bits = on ? row[word] : ~row[word];
    }
    return std::min(word * 64 + __builtin_ctzll(bits), limit);
}

}  // namespace

void ShadowMask::Cover(int32_t row, int32_t first, int32_t last) {
    first = std::max(first, left), last = std::min(last, right - 1);
    if (row >= top && row < bottom && first <= last) SetBits(bits[row], first, last, true);
}

void ShadowMask::Uncover(int32_t row, int32_t first, int32_t last) {
    first = std::max(first, left), last = std::min(last, right - 1);
    if (row >= top && row < bottom && first <= last) SetBits(bits[row], first, last, false);
}

bool ShadowMask::IsCovered(int32_t x, int32_t y) const {
    if (x < left || x >= right || y < top || y >= bottom) return false;
    return (bits[y][x / 64] >> (x % 64)) & 1;
}

bool ShadowMask::AnyCovered(int32_t x0, int32_t y0, int32_t x1, int32_t y1) const {
    x0 = std::max(x0, left), x1 = std::min(x1, right);
    y0 = std::max(y0, top), y1 = std::min(y1, bottom);
    for (int32_t row = y0; row < y1 && x0 < x1; ++row)
        if (NextWith(bits[row], x0, x1, true) < x1) return true;
    return false;
}

namespace {

// Calls visit(row, first, end) for every run of marked pixels of the mask's rows within the
// rectangle, cut to the locked surface as well.
template <typename Visit>
void ForEachCoveredRun(const uint64_t (*bits)[SCREEN_WIDTH / 64], int32_t x0, int32_t y0, int32_t x1,
                       int32_t y1, Visit visit) {
    if (Zorva.pixels == nullptr) return;
    x1 = std::min(x1, Zorva.rowLength), y1 = std::min(y1, Zorva.height);
    for (int32_t row = y0; row < y1 && x0 < x1; ++row)
        for (int32_t x = NextWith(bits[row], x0, x1, true); x < x1;) {
            const int32_t end = NextWith(bits[row], x, x1, false);
            visit(row, x, end);
            x = NextWith(bits[row], end, x1, true);
        }
}

}  // namespace

void ShadowMask::KeepCovered(int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                             std::vector<uint16_t>& kept) const {
    kept.clear();
    ForEachCoveredRun(bits, std::max(x0, left), std::max(y0, top), std::min(x1, right), std::min(y1, bottom),
                      [&kept](int32_t row, int32_t first, int32_t end) {
                          const uint16_t* from = Zorva.pixels + Zorva.rowStart[row] + first;
                          kept.insert(kept.end(), from, from + (end - first));
                      });
}

void ShadowMask::RestoreCovered(int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                                const std::vector<uint16_t>& kept) const {
    size_t at = 0;
    ForEachCoveredRun(bits, std::max(x0, left), std::max(y0, top), std::min(x1, right), std::min(y1, bottom),
                      [&kept, &at](int32_t row, int32_t first, int32_t end) {
                          const size_t count = static_cast<size_t>(end - first);
                          if (at + count > kept.size()) return;  // kept from another rectangle
                          std::memcpy(Zorva.pixels + Zorva.rowStart[row] + first, kept.data() + at,
                                      count * 2);
                          at += count;
                      });
}

void ShadowMask::Paint() const {
    if (Zorva.pixels == nullptr) return;
    const int32_t rowLimit = std::min(bottom, Zorva.height);
    const int32_t columnLimit = std::min(right, Zorva.rowLength);
    for (int32_t row = top; row < rowLimit; ++row) {
        for (int32_t x = NextWith(bits[row], left, columnLimit, true); x < columnLimit;) {
            const int32_t end = NextWith(bits[row], x, columnLimit, false);
            // Black is word 0 in every pixel format.
            std::memset(Zorva.pixels + Zorva.rowStart[row] + x, 0, static_cast<size_t>(end - x) * 2);
            x = NextWith(bits[row], end, columnLimit, true);
        }
    }
}

// --- culling and casting --------------------------------------------------------------------------

bool HiddenBehind(Vec2 p, const Box& block, Vec2 c1, Vec2 c2) {
    ShadowRegion region;
    if (!ShadowRegionOf({p.x, p.y}, {c1.x, c1.y}, {c2.x, c2.y}, &region)) return false;
    const Rect r{block.TopLeft().x, block.TopLeft().y, block.BottomRight().x, block.BottomRight().y};
    return StrictlyInside(region, r);
}

void CastShadows(const VisionNode* blocks, const ShadowFrame& frame, std::vector<const Box*>& candidates,
                 ShadowMask& mask) {
    const Point p{frame.px, frame.py};
    // Seen from inside the view, a block outside it can only hide what lies beyond it, which
    // is outside the view too.
    const bool playerInView =
        frame.left <= p.x && p.x <= frame.right && frame.top <= p.y && p.y <= frame.bottom;

    // Candidates in the order of the vision file: the World's list holds them newest first.
    size_t blockCount = 0;
    for (const VisionNode* node = blocks; node != nullptr; node = node->next) ++blockCount;
    if (candidates.capacity() < blockCount) candidates.reserve(blockCount);  // once per level
    candidates.clear();
    for (const VisionNode* node = blocks; node != nullptr; node = node->next)
        if (!playerInView || BoxesOverlap(&frame.viewBox, node->object)) candidates.push_back(node->object);
    std::reverse(candidates.begin(), candidates.end());

    // Culling: a block inside another's shadow adds nothing to it; it is left as null.
    for (const Box*& hider : candidates) {
        Point k1, k2;
        ShadowRegion region;
        if (hider == nullptr || !SilhouetteOf(p, OnScreen(*hider, frame), &k1, &k2) ||
            !ShadowRegionOf(p, k1, k2, &region))
            continue;
        for (const Box*& hidden : candidates)
            if (hidden != nullptr && StrictlyInside(region, OnScreen(*hidden, frame))) hidden = nullptr;
    }

    for (const Box* block : candidates)
        if (block != nullptr) CoverShadow(p, OnScreen(*block, frame), mask);
    // Every block's inside, the culled ones' too, stays as it is drawn.
    for (const VisionNode* node = blocks; node != nullptr; node = node->next)
        UncoverInside(OnScreen(*node->object, frame), mask);
}

void World::DrawShadows() {
    ShadowMask& mask = *shadowMask;
    mask.Clear();
    if (currentViewport == nullptr || playerAgent == nullptr) return;
    const ShadowFrame frame = ShadowFrameOf(*currentViewport, playerAgent->X(), playerAgent->Y());
    mask.Reset(frame);
    CastShadows(visionBlocks, frame, shadowCandidates, mask);
    mask.Paint();
}
