// The vision shadows: what the vision blocks hide from the player's agent, painted black over
// the ground. The shadow of a block is a union of one-pixel black lines (fans from its corners
// to the view's edges, bands beside it); the painter that the game uses fills the same pixels
// row by row, and the line-by-line painter stays beside it as the reference for the tests.
#pragma once

#include <cstdint>
#include <vector>

#include "game/geometry.h"
#include "game/world/world.h"

class Viewport;

// The screen-space inputs of one frame's shadows.
struct ShadowFrame {
    float px = 0, py = 0;                              // the player point on the screen
    int32_t left = 0, top = 0, right = 0, bottom = 0;  // the view rectangle on the screen
    int32_t offsetX = 0, offsetY = 0;  // world to screen: screenX − viewX, screenY − viewY
    Box viewBox;                       // the view's rectangle in the world
};

// The frame seen through `viewport` from the player's agent at world (playerX, playerY).
ShadowFrame ShadowFrameOf(const Viewport& viewport, int32_t playerX, int32_t playerY);

// One integer loop of a shadow group: first, first + 1, … last; empty when first > last.
struct LineRange {
    int32_t first = 0, last = -1;
    bool Empty() const { return first > last; }
};

// Receives a block's shadow one group of black lines at a time. The lines of a group share
// their start point (a fan) or their direction (a band).
class ShadowPainter {
public:
    virtual ~ShadowPainter() = default;
    // Lines (fromX, fromY) → (x, edgeY) for every x of xs.
    virtual void FanToRow(int32_t fromX, int32_t fromY, int32_t edgeY, LineRange xs) = 0;
    // Lines (fromX, fromY) → (edgeX, y) for every y of ys.
    virtual void FanToColumn(int32_t fromX, int32_t fromY, int32_t edgeX, LineRange ys) = 0;
    // Lines (x, fromY) → (x, toY) for every x of xs.
    virtual void Columns(LineRange xs, int32_t fromY, int32_t toY) = 0;
    // Lines (fromX, y) → (toX, y) for every y of ys.
    virtual void Rows(LineRange ys, int32_t fromX, int32_t toX) = 0;
};

// Draws every line with the engine's black DrawLine, one call per line: the reference.
class LineShadowPainter : public ShadowPainter {
public:
    void FanToRow(int32_t fromX, int32_t fromY, int32_t edgeY, LineRange xs) override;
    void FanToColumn(int32_t fromX, int32_t fromY, int32_t edgeX, LineRange ys) override;
    void Columns(LineRange xs, int32_t fromY, int32_t toY) override;
    void Rows(LineRange ys, int32_t fromX, int32_t toX) override;
};

// Paints the pixels the line drawing would paint, as one black span per row per group. In a
// fan, every row's pixels are contiguous and their ends come from the fan's outermost lines
// (and, for a fan towards a column, from the end points in that column), so only those lines
// are traced. Writes into the locked back surface within the line drawing's screen bounds.
class SpanShadowPainter : public ShadowPainter {
public:
    SpanShadowPainter();
    void FanToRow(int32_t fromX, int32_t fromY, int32_t edgeY, LineRange xs) override;
    void FanToColumn(int32_t fromX, int32_t fromY, int32_t edgeX, LineRange ys) override;
    void Columns(LineRange xs, int32_t fromY, int32_t toY) override;
    void Rows(LineRange ys, int32_t fromX, int32_t toX) override;

private:
    static constexpr int32_t ROWS = 768;  // the line drawing never plots below the game's screen

    bool Begin(int32_t firstRow, int32_t lastRow);  // clears the rows' extents; false: nothing to paint
    void Trace(int32_t x1, int32_t y1, int32_t x2, int32_t y2);  // widens rows by the line's pixels
    void Mark(int64_t x, int64_t y);
    void Fill();  // one black span per touched row

    bool canPaint = false;                    // a locked surface and a line routine exist
    int32_t columnLimit = 0;                  // first column the line drawing never plots
    int32_t rowLimit = 0;                     // first row the line drawing never plots
    int32_t rowLow = 0, rowHigh = -1;         // rows of the group being painted, inside the screen
    int32_t spanLeft[ROWS], spanRight[ROWS];  // per row: outermost pixels of the group
};

// True when block D (screen corners) lies strictly inside the wedge that the rays from P
// through c1 and c2 leave behind them: every corner beyond the silhouette and between the
// rays, with strict comparisons, so a block never hides itself.
bool HiddenBehind(Vec2 p, const Box& block, Vec2 c1, Vec2 c2);

// A frame's shadows: the blocks that overlap the view, less those hidden behind another, each
// painted by the rules of the region the player point lies in. `candidates` is storage kept
// by the caller, reused from frame to frame.
void CastShadows(const VisionNode* blocks, const ShadowFrame& frame, std::vector<const Box*>& candidates,
                 ShadowPainter& painter);
