// The vision shadows of a frame: candidate blocks, the eight regions around a block, the
// culling of blocks hidden behind others, the five line groups of each region, and the two
// painters (line by line, and the same pixels as row spans).
#include "game/world/shadows.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/winDX.h"
#include "game/agents/agent.h"
#include "game/current.h"
#include "game/world/viewport.h"

namespace {

// --- numbers ---------------------------------------------------------------------------------

constexpr double NOT_A_NUMBER = std::numeric_limits<double>::quiet_NaN();
// Coordinates are cut to this before conversion to int, which keeps the conversion defined.
// Anything this far away lies far outside the screen whatever it is.
constexpr double COORDINATE_LIMIT = 1 << 28;

int32_t Trunc(double v) { return static_cast<int32_t>(std::clamp(v, -COORDINATE_LIMIT, COORDINATE_LIMIT)); }

// A clamp that keeps an infinite or undefined intersection undefined, so that the group
// using it draws nothing (a ray parallel to the edge it is intersected with).
double AtLeast(double v, double low) { return std::isfinite(v) ? std::max(v, low) : NOT_A_NUMBER; }
double AtMost(double v, double high) { return std::isfinite(v) ? std::min(v, high) : NOT_A_NUMBER; }

bool Within(double low, double v, double high) { return low <= v && v <= high; }

// "v from a to b": trunc(a), trunc(a) + 1, … while v ≤ b.
LineRange Inclusive(double a, double b) {
    if (!std::isfinite(a) || !std::isfinite(b)) return {};
    return {Trunc(a), Trunc(std::floor(b))};
}

// "v from a, < b": trunc(a), trunc(a) + 1, … while v < b.
LineRange Exclusive(double a, double b) {
    if (!std::isfinite(a) || !std::isfinite(b)) return {};
    return {Trunc(a), Trunc(std::ceil(b)) - 1};
}

struct Point {
    int32_t x, y;
};
Point At(Vec2 corner) { return {Trunc(corner.x), Trunc(corner.y)}; }
// The corner one pixel up and left: TL⁻ and its like.
Point Inside(Vec2 corner) { return {Trunc(corner.x - 1.0f), Trunc(corner.y - 1.0f)}; }

// --- rays --------------------------------------------------------------------------------------

// The ray from the player point through a block corner, in 64-bit floats.
struct Ray {
    bool vertical;
    double slope;      // undefined (NaN) when vertical, so that nothing derived from it is used
    double intercept;  // y at x = 0, from the player point
    double YAt(double x) const { return x * slope + intercept; }
    double XAt(double y) const { return (y - intercept) / slope; }
};

Ray RayThrough(double px, double py, Vec2 corner) {
    if (px == corner.x) return {true, NOT_A_NUMBER, NOT_A_NUMBER};
    double slope = (py - corner.y) / (px - corner.x);
    return {false, slope, py - px * slope};
}

// --- regions ------------------------------------------------------------------------------------

enum Region { A1, A2, B1, B2, C1, C2, C3, C4 };

struct Corners {
    Vec2 tl, tr, bl, br;
};

Corners CornersOf(const Box& box) {
    return {box.TopLeft(), box.TopRight(), box.BottomLeft(), box.BottomRight()};
}

Box OnScreen(const Box& block, const ShadowFrame& frame) {
    float ox = static_cast<float>(frame.offsetX), oy = static_cast<float>(frame.offsetY);
    Corners c = CornersOf(block);
    return Box(c.tl.x + ox, c.tl.y + oy, c.tr.x + ox, c.tr.y + oy, c.bl.x + ox, c.bl.y + oy, c.br.x + ox,
               c.br.y + oy);
}

// Where the player point lies around a block (screen corners); the first test that holds wins.
Region RegionOf(double px, double py, const Corners& c) {
    if (c.tl.x <= px && px <= c.tr.x) return py <= c.tl.y ? A1 : A2;
    if (c.tl.y <= py && py <= c.bl.y) return px <= c.tl.x ? B1 : B2;
    if (px < c.tl.x && py < c.tl.y) return C1;
    if (px > c.tr.x && py < c.tr.y) return C2;
    if (px > c.br.x && py > c.br.y) return C3;
    return C4;
}

// The two silhouette corners of a region: rays 1 and 2.
void SilhouetteOf(Region region, const Corners& c, Vec2* ray1, Vec2* ray2) {
    switch (region) {
        case A1:
            *ray1 = c.tl, *ray2 = c.tr;
            break;
        case A2:
            *ray1 = c.br, *ray2 = c.bl;
            break;
        case B1:
            *ray1 = c.tl, *ray2 = c.bl;
            break;
        case B2:
            *ray1 = c.tr, *ray2 = c.br;
            break;
        case C1:
            *ray1 = c.tr, *ray2 = c.bl;
            break;
        case C2:
            *ray1 = c.tl, *ray2 = c.br;
            break;
        case C3:
            *ray1 = c.tr, *ray2 = c.bl;
            break;
        case C4:
            *ray1 = c.tl, *ray2 = c.br;
            break;
    }
}

// --- the groups of each region ------------------------------------------------------------------

// One block's shadow: its screen corners, the player point and the view edges.
struct BlockShadow {
    ShadowPainter& painter;
    Corners c;
    double px, py;
    double L, T, R, B;  // the view's edges on the screen
    Ray ray1, ray2;     // through the region's two silhouette corners

    // The fan groups of the diagonal regions start at Q, which needs two finite values.
    void FanToRowFrom(double qx, double qy, int32_t edgeY, LineRange xs) {
        if (std::isfinite(qx) && std::isfinite(qy)) painter.FanToRow(Trunc(qx), Trunc(qy), edgeY, xs);
    }
    void FanToColumnFrom(double qx, double qy, int32_t edgeX, LineRange ys) {
        if (std::isfinite(qx) && std::isfinite(qy)) painter.FanToColumn(Trunc(qx), Trunc(qy), edgeX, ys);
    }
    // A fan from a corner towards a row that is itself an intersection.
    void FanToRowAt(Point from, double edgeY, LineRange xs) {
        if (std::isfinite(edgeY)) painter.FanToRow(from.x, from.y, Trunc(edgeY), xs);
    }

    // Above the block: the shadow falls down. Rays through TL and TR.
    void RegionA1() {
        const bool sloped = !ray1.vertical && !ray2.vertical;
        const double e1 = ray1.YAt(L), e2 = ray2.YAt(R);
        const Point tl = At(c.tl), tr = At(c.tr);
        if (sloped && Within(T, e1, B)) painter.FanToColumn(tl.x, tl.y, Trunc(L), Inclusive(e1, B));
        if (!ray1.vertical)
            painter.FanToRow(tl.x, tl.y, Trunc(B), Inclusive(AtLeast(ray1.XAt(B), L), c.tl.x));
        painter.Columns(Exclusive(c.tl.x, c.tr.x), Trunc(c.tl.y), Trunc(B));
        if (!ray2.vertical) painter.FanToRow(tr.x, tr.y, Trunc(B), Inclusive(c.tr.x, AtMost(ray2.XAt(B), R)));
        if (sloped && Within(T, e2, B))
            painter.FanToColumn(Trunc(c.tr.x - 1.0f), Trunc(c.tr.y), Trunc(R), Inclusive(e2, B));
    }

    // Below the block (or inside it): the shadow falls up. Rays through BR and BL.
    void RegionA2() {
        const bool sloped = !ray1.vertical && !ray2.vertical;
        const double e1 = ray1.YAt(R), e2 = ray2.YAt(L);
        const Point br = At(c.br), bl = At(c.bl);
        if (sloped && Within(T, e1, B)) painter.FanToColumn(br.x, br.y, Trunc(R), Inclusive(T, e1));
        if (!ray1.vertical) painter.FanToRow(br.x, br.y, Trunc(T), Inclusive(c.br.x, AtMost(ray1.XAt(T), R)));
        painter.Columns(Exclusive(c.bl.x, c.br.x), Trunc(c.br.y - 1.0f), Trunc(T));
        if (!ray2.vertical)
            painter.FanToRow(bl.x, bl.y, Trunc(T), Inclusive(AtLeast(ray2.XAt(T), L), c.bl.x));
        if (sloped && Within(T, e2, B)) painter.FanToColumn(bl.x, bl.y, Trunc(L), Inclusive(T, e2));
    }

    // Left of the block: the shadow falls right. Rays through TL and BL.
    void RegionB1() {
        const double e1 = AtLeast(ray1.YAt(R), T), e2 = AtMost(ray2.YAt(R), B);
        const double f1 = ray1.XAt(T), f2 = ray2.XAt(B);
        const Point tl = Inside(c.tl), bl = Inside(c.bl);
        if (Within(L, f1, R)) painter.FanToRow(tl.x, tl.y, Trunc(T), Inclusive(f1, R));
        painter.FanToColumn(tl.x, tl.y, Trunc(R), Inclusive(e1, c.tl.y));
        painter.Rows(Inclusive(c.tl.y, c.bl.y), Trunc(c.tl.x + 1.0f), Trunc(R));
        painter.FanToColumn(bl.x, bl.y, Trunc(R), Inclusive(c.bl.y, e2));
        if (Within(L, f2, R)) painter.FanToRow(bl.x, bl.y, Trunc(B), Inclusive(f2, R));
    }

    // Right of the block: the shadow falls left. Rays through TR and BR.
    void RegionB2() {
        const double e1 = AtLeast(ray1.YAt(L), T), e2 = AtMost(ray2.YAt(L), B);
        const double f1 = ray1.XAt(T), f2 = ray2.XAt(B);
        const Point tr = Inside(c.tr), br = Inside(c.br);
        if (Within(L, f1, R)) painter.FanToRow(tr.x, tr.y, Trunc(T), Inclusive(L, f1));
        painter.FanToColumn(tr.x, tr.y, Trunc(L), Inclusive(e1, c.tr.y));
        painter.Rows(Inclusive(c.tr.y, c.br.y), Trunc(c.tr.x - 1.0f), Trunc(L));
        painter.FanToColumn(br.x, br.y, Trunc(L), Inclusive(c.br.y, e2));
        if (Within(L, f2, R)) painter.FanToRow(br.x, br.y, Trunc(B), Inclusive(L, f2));
    }

    // Up and left of the block: the shadow falls down and right. Rays through TR and BL.
    void RegionC1() {
        const double e1 = ray1.YAt(R), f1 = AtMost(ray1.XAt(B), R);
        const double e2 = AtMost(ray2.YAt(R), B), f2 = AtMost(ray2.XAt(B), R);
        const Point tr = Inside(c.tr);
        if (Within(T, e1, B)) {
            painter.FanToColumn(tr.x, tr.y, Trunc(R), Inclusive(e1, e2));
            FanToRowAt(tr, e2, Inclusive(f1, R));
        }
        FanToRowAt(tr, e2, Inclusive(f2, f1));
        FanToRowFrom(f2, e2, Trunc(c.bl.y - 1.0f), Inclusive(c.bl.x, c.tr.x));
        if (B > c.tr.y && B > c.bl.y)
            FanToColumnFrom(f2, e2, Trunc(c.tr.x - 1.0f), Inclusive(c.tr.y, c.bl.y));
    }

    // Up and right of the block: the shadow falls down and left. Rays through TL and BR.
    void RegionC2() {
        const double e1 = ray1.YAt(L), f1 = AtLeast(ray1.XAt(B), L);
        const double e2 = AtMost(ray2.YAt(L), B), f2 = AtLeast(ray2.XAt(B), L);
        const Point tl = Inside(c.tl);
        if (Within(T, e1, B)) {
            painter.FanToColumn(tl.x, tl.y, Trunc(L), Inclusive(e1, e2));
            FanToRowAt(tl, e2, Inclusive(L, f1));
        }
        FanToRowAt(tl, e2, Inclusive(f1, f2));
        FanToRowFrom(f2, e2, Trunc(c.br.y - 1.0f), Inclusive(c.tl.x, c.br.x));
        if (B > c.tl.y && B > c.br.y)
            FanToColumnFrom(f2, e2, Trunc(c.tl.x - 1.0f), Inclusive(c.tl.y, c.br.y));
    }

    // Down and right of the block: the shadow falls up and left. Rays through TR and BL.
    void RegionC3() {
        const double e1 = AtLeast(ray1.YAt(L), T), e2 = ray2.YAt(L);
        const double f1 = AtLeast(ray1.XAt(T), L), f2 = AtLeast(ray2.XAt(T), L);
        const Point bl = At(c.bl);
        if (Within(T, e2, B)) {
            painter.FanToColumn(bl.x, bl.y, Trunc(L), Inclusive(e1, e2));
            FanToRowAt(bl, e2, Inclusive(L, f2));
        }
        FanToRowAt(bl, e1, Inclusive(f2, f1));
        FanToRowFrom(f1, e1, Trunc(c.tr.y), Exclusive(c.bl.x, c.tr.x));
        if (B > c.tr.y && B > c.bl.y) FanToColumnFrom(f1, e1, Trunc(c.bl.x), Inclusive(c.tr.y, c.bl.y));
    }

    // Down and left of the block: the shadow falls up and right. Rays through TL and BR.
    void RegionC4() {
        const double f1 = AtMost(ray1.XAt(T), R), e1 = AtLeast(ray1.YAt(R), T);
        const double e2 = ray2.YAt(R), f2 = AtMost(ray2.XAt(T), R);
        const Point br = Inside(c.br);
        if (Within(T, e2, B)) {
            painter.FanToColumn(br.x, br.y, Trunc(R), Inclusive(e1, e2));
            if (L < c.br.x && c.br.x < R && T < c.br.y && c.br.y < B)
                painter.FanToRow(br.x, br.y, Trunc(T), Inclusive(f1, R));
        }
        FanToRowAt(br, e1, Inclusive(f1, f2));
        FanToRowFrom(f1, e1, Trunc(c.tl.y - 1.0f), Inclusive(c.tl.x, c.br.x));
        if (B > c.tl.y && B > c.br.y && T < c.tl.y && T < c.br.y)
            FanToColumnFrom(f1, e1, Trunc(c.br.x - 1.0f), Inclusive(c.tl.y, c.br.y));
    }

    void Draw(Region region) {
        switch (region) {
            case A1:
                RegionA1();
                break;
            case A2:
                RegionA2();
                break;
            case B1:
                RegionB1();
                break;
            case B2:
                RegionB2();
                break;
            case C1:
                RegionC1();
                break;
            case C2:
                RegionC2();
                break;
            case C3:
                RegionC3();
                break;
            case C4:
                RegionC4();
                break;
        }
    }
};

void DrawBlockShadow(const Box& screenBlock, const ShadowFrame& frame, ShadowPainter& painter) {
    const Corners c = CornersOf(screenBlock);
    const double px = frame.px, py = frame.py;
    const Region region = RegionOf(px, py, c);
    Vec2 k1, k2;
    SilhouetteOf(region, c, &k1, &k2);
    BlockShadow shadow{painter,
                       c,
                       px,
                       py,
                       static_cast<double>(frame.left),
                       static_cast<double>(frame.top),
                       static_cast<double>(frame.right),
                       static_cast<double>(frame.bottom),
                       RayThrough(px, py, k1),
                       RayThrough(px, py, k2)};
    shadow.Draw(region);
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

bool HiddenBehind(Vec2 p, const Box& block, Vec2 c1, Vec2 c2) {
    // Built from the corner to P, so the intercept is taken at P and a vertical line keeps P's x.
    const Line line1(c1.x, c1.y, p.x, p.y), line2(c2.x, c2.y, p.x, p.y);
    const Vec2 corners[4] = {block.TopLeft(), block.TopRight(), block.BottomRight(), block.BottomLeft()};
    const bool level = c1.y == c2.y;  // a horizontal silhouette: compare along y
    for (const Vec2& k : corners) {
        const bool beyond = level ? (p.y < c1.y && c1.y < k.y) || (p.y > c1.y && c1.y > k.y)
                                  : (p.x < c1.x && c1.x < k.x) || (p.x > c1.x && c1.x > k.x);
        if (!beyond) return false;
    }
    for (const Vec2& k : corners) {
        if (level) {
            const float x1 = line1.XAt(k.y), x2 = line2.XAt(k.y);
            if (!((x1 > k.x && k.x > x2) || (x1 < k.x && k.x < x2))) return false;
        } else {
            const float y1 = line1.YAt(k.x), y2 = line2.YAt(k.x);
            if (!((y1 > k.y && k.y > y2) || (y1 < k.y && k.y < y2))) return false;
        }
    }
    return true;
}

void CastShadows(const VisionNode* blocks, const ShadowFrame& frame, std::vector<const Box*>& candidates,
                 ShadowPainter& painter) {
    // Candidates in the order of the vision file: the World's list holds them newest first.
    size_t blockCount = 0;
    for (const VisionNode* node = blocks; node != nullptr; node = node->next) ++blockCount;
    if (candidates.capacity() < blockCount) candidates.reserve(blockCount);  // once per level
    candidates.clear();
    for (const VisionNode* node = blocks; node != nullptr; node = node->next)
        if (BoxesOverlap(&frame.viewBox, node->object)) candidates.push_back(node->object);
    std::reverse(candidates.begin(), candidates.end());

    // Culling: a removed block is null; it neither hides others nor casts a shadow.
    const Vec2 p(frame.px, frame.py);
    for (const Box*& hider : candidates) {
        if (hider == nullptr) continue;
        const Box screenHider = OnScreen(*hider, frame);
        Vec2 k1, k2;
        SilhouetteOf(RegionOf(p.x, p.y, CornersOf(screenHider)), CornersOf(screenHider), &k1, &k2);
        for (const Box*& hidden : candidates)
            if (hidden != nullptr && HiddenBehind(p, OnScreen(*hidden, frame), k1, k2)) hidden = nullptr;
    }

    for (const Box* block : candidates)
        if (block != nullptr) DrawBlockShadow(OnScreen(*block, frame), frame, painter);
}

void World::DrawShadows() {
    if (currentViewport == nullptr || playerAgent == nullptr) return;
    SpanShadowPainter painter;
    CastShadows(visionBlocks, ShadowFrameOf(*currentViewport, playerAgent->X(), playerAgent->Y()),
                shadowCandidates, painter);
}

// --- the reference painter: every line drawn ----------------------------------------------------

void LineShadowPainter::FanToRow(int32_t fromX, int32_t fromY, int32_t edgeY, LineRange xs) {
    for (int32_t x = xs.first; x <= xs.last && !xs.Empty(); ++x)
        Zorva.DrawLine(fromX, fromY, x, edgeY, 0, 0, 0);
}

void LineShadowPainter::FanToColumn(int32_t fromX, int32_t fromY, int32_t edgeX, LineRange ys) {
    for (int32_t y = ys.first; y <= ys.last && !ys.Empty(); ++y)
        Zorva.DrawLine(fromX, fromY, edgeX, y, 0, 0, 0);
}

void LineShadowPainter::Columns(LineRange xs, int32_t fromY, int32_t toY) {
    for (int32_t x = xs.first; x <= xs.last && !xs.Empty(); ++x) Zorva.DrawLine(x, fromY, x, toY, 0, 0, 0);
}

void LineShadowPainter::Rows(LineRange ys, int32_t fromX, int32_t toX) {
    for (int32_t y = ys.first; y <= ys.last && !ys.Empty(); ++y) Zorva.DrawLine(fromX, y, toX, y, 0, 0, 0);
}

// --- the span painter ---------------------------------------------------------------------------

// The line drawing plots a point only when 0 < x < 1024 and 0 < y < 768 and it lies on the
// back surface; the spans keep to the same bounds.
SpanShadowPainter::SpanShadowPainter()
    : canPaint(Zorva.pixels != nullptr && Zorva.routines.line != nullptr),
      columnLimit(std::min(1024, Zorva.rowLength)),
      rowLimit(std::min(ROWS, Zorva.height)) {}

bool SpanShadowPainter::Begin(int32_t firstRow, int32_t lastRow) {
    if (!canPaint) return false;
    rowLow = std::max(firstRow, 1);
    rowHigh = std::min(lastRow, rowLimit - 1);
    for (int32_t row = rowLow; row <= rowHigh; ++row) {
        spanLeft[row] = std::numeric_limits<int32_t>::max();
        spanRight[row] = std::numeric_limits<int32_t>::min();
    }
    return rowLow <= rowHigh;
}

void SpanShadowPainter::Mark(int64_t x, int64_t y) {
    if (y < rowLow || y > rowHigh) return;
    // Cut to [0, columnLimit]: cutting keeps the order of the ends, and both cut values lie
    // outside the columns that are painted.
    const int32_t column = static_cast<int32_t>(std::clamp<int64_t>(x, 0, columnLimit));
    const size_t row = static_cast<size_t>(y);
    spanLeft[row] = std::min(spanLeft[row], column);
    spanRight[row] = std::max(spanRight[row], column);
}

// The engine's Bresenham walk, step for step, marking instead of plotting.
void SpanShadowPainter::Trace(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    const int64_t dx = std::abs(static_cast<int64_t>(x2) - x1);
    const int64_t dy = std::abs(static_cast<int64_t>(y2) - y1);
    const int sx = x2 < x1 ? -1 : 1;
    const int sy = y2 < y1 ? -1 : 1;
    int64_t x = x1, y = y1;
    if (dx < dy) {
        int64_t e = 2 * dx - dy;
        for (int64_t i = 0; i <= dy; ++i) {
            Mark(x, y);
            if (e > 0) {
                x += sx;
                e += 2 * dx - 2 * dy;
            } else {
                e += 2 * dx;
            }
            y += sy;
        }
    } else {
        int64_t e = 2 * dy - dx;
        for (int64_t i = 0; i <= dx; ++i) {
            Mark(x, y);
            x += sx;
            if (e > 0) {
                y += sy;
                e += 2 * dy - 2 * dx;
            } else {
                e += 2 * dy;
            }
        }
    }
}

void SpanShadowPainter::Fill() {
    for (int32_t row = rowLow; row <= rowHigh; ++row) {
        const int32_t left = std::max(spanLeft[row], 1);
        const int32_t right = std::min(spanRight[row], columnLimit - 1);
        // Black is word 0 in every pixel format.
        if (left <= right)
            std::memset(Zorva.pixels + Zorva.rowStart[row] + left, 0,
                        static_cast<size_t>(right - left + 1) * 2);
    }
}

// Every line of the fan covers every row between its start and the edge row, and the lines'
// pixels in a row move monotonically with the end point, by at most one pixel from one line
// to the next: each row's union is one span, from the first line's pixels to the last's.
void SpanShadowPainter::FanToRow(int32_t fromX, int32_t fromY, int32_t edgeY, LineRange xs) {
    if (xs.Empty() || !Begin(std::min(fromY, edgeY), std::max(fromY, edgeY))) return;
    Trace(fromX, fromY, xs.first, edgeY);
    Trace(fromX, fromY, xs.last, edgeY);
    Fill();
}

// A row is covered by the lines ending in it or beyond it. Of those, the one ending farthest
// away reaches least far towards the edge column, and the one ending in the row itself
// reaches the column: each row's union runs from the farthest line's pixels to the column
// (or, in the rows before the first end point, to the pixels of the line ending there).
void SpanShadowPainter::FanToColumn(int32_t fromX, int32_t fromY, int32_t edgeX, LineRange ys) {
    if (ys.Empty() || !Begin(std::min(fromY, ys.first), std::max(fromY, ys.last))) return;
    Trace(fromX, fromY, edgeX, ys.first);
    Trace(fromX, fromY, edgeX, ys.last);
    for (int32_t y = std::max(ys.first, rowLow); y <= std::min(ys.last, rowHigh); ++y) Mark(edgeX, y);
    Fill();
}

void SpanShadowPainter::Columns(LineRange xs, int32_t fromY, int32_t toY) {
    if (xs.Empty() || !Begin(std::min(fromY, toY), std::max(fromY, toY))) return;
    for (int32_t row = rowLow; row <= rowHigh; ++row) {
        Mark(xs.first, row);
        Mark(xs.last, row);
    }
    Fill();
}

void SpanShadowPainter::Rows(LineRange ys, int32_t fromX, int32_t toX) {
    if (ys.Empty() || !Begin(ys.first, ys.last)) return;
    for (int32_t row = rowLow; row <= rowHigh; ++row) {
        Mark(fromX, row);
        Mark(toX, row);
    }
    Fill();
}
