// The vision shadows: the part of the view that the vision blocks hide from the player's
// agent, painted black over the ground. A point is hidden when the segment from the player's
// point to it passes through the inside of a block, and is never hidden while it lies inside
// a block itself: walls stay drawn, what lies behind them is black. Each block's shadow is a
// convex region, filled row by row into a mask of the view; the blocks' insides are then
// taken out of the mask and what is left is painted as black spans.
#pragma once

#include <cstdint>
#include <vector>

#include "game/geometry.h"
#include "game/map/world.h"
#include "game/screen_layout.h"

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

// One bit per pixel of the view (cut to the game's 1,024 × 768 screen): the pixels a frame's
// shadows blacken. Pixels are whole screen pixels; a pixel is marked by the position of its
// centre. The World keeps one (96 KiB) for the frame being drawn: after the shadows it tells
// which pixels pictures drawn over the ground must leave black.
class ShadowMask {
public:
    // A mask over no pixel at all: nothing is covered.
    ShadowMask() : left(0), top(0), right(0), bottom(0) {}
    // An empty mask over the frame's view.
    explicit ShadowMask(const ShadowFrame& frame) { Reset(frame); }
    // Empties the mask and moves it over the frame's view; only the rows of that view are
    // cleared, so a frame costs what its view does.
    void Reset(const ShadowFrame& frame);
    // Back to covering no pixel.
    void Clear() { left = top = right = bottom = 0; }

    // The pixel rows and columns the mask covers: [left, right) × [top, bottom).
    int32_t Left() const { return left; }
    int32_t Top() const { return top; }
    int32_t Right() const { return right; }
    int32_t Bottom() const { return bottom; }

    // Marks or clears pixels first … last of a row; the parts outside the mask are ignored.
    void Cover(int32_t row, int32_t first, int32_t last);
    void Uncover(int32_t row, int32_t first, int32_t last);
    bool IsCovered(int32_t x, int32_t y) const;
    // Whether any pixel of the rectangle [x0, x1) × [y0, y1) is marked.
    bool AnyCovered(int32_t x0, int32_t y0, int32_t x1, int32_t y1) const;
    // The back surface's pixels under the marked pixels of the rectangle, in row order, into
    // `kept`; RestoreCovered writes them back to the same places. Between the two a picture
    // may be drawn over the rectangle: where the mask is marked, what was there before
    // (black shadow, or whatever stood on it) comes back. Nothing without a locked surface.
    void KeepCovered(int32_t x0, int32_t y0, int32_t x1, int32_t y1, std::vector<uint16_t>& kept) const;
    void RestoreCovered(int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                        const std::vector<uint16_t>& kept) const;

    // Paints every marked pixel black on the locked back surface, one span per run of
    // marked pixels, within the surface's bounds. Nothing without a locked surface.
    void Paint() const;

private:
    static constexpr int32_t WORDS = SCREEN_WIDTH / 64;  // 64 pixels per word of a row

    int32_t left, top, right, bottom;
    uint64_t bits[SCREEN_HEIGHT][WORDS];  // rows top … bottom − 1 are cleared at construction
};

// Runs `draw`, which paints over the screen rectangle [x0, x1) × [y0, y1), so that the marked
// pixels there keep what they showed before: nothing it draws lands on the shadow's black.
// `kept` is storage reused from call to call.
template <typename Draw>
void DrawOutsideShadow(const ShadowMask& mask, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                       std::vector<uint16_t>& kept, Draw draw) {
    if (!mask.AnyCovered(x0, y0, x1, y1)) {
        draw();
        return;
    }
    mask.KeepCovered(x0, y0, x1, y1, kept);
    draw();
    mask.RestoreCovered(x0, y0, x1, y1, kept);
}

// True when block D (screen corners) lies wholly inside the region that a block with the
// silhouette corners c1 and c2 hides from P: every corner of D strictly between the rays from
// P through c1 and c2 and strictly beyond the line through c1 and c2. Then D's own shadow
// lies inside that region as well. A block never hides itself: its corners c1 and c2 lie on
// the rays.
bool HiddenBehind(Vec2 p, const Box& block, Vec2 c1, Vec2 c2);

// A frame's shadows into the mask. The candidates are the blocks overlapping the view (every
// block when the player point lies outside it), in the order of the vision file; a block
// lying inside another's shadow casts nothing of its own and is left as null. Each
// remaining block's shadow is marked, then the inside of every block in the view is cleared.
// `candidates` is storage kept by the caller, reused from frame to frame.
void CastShadows(const VisionNode* blocks, const ShadowFrame& frame, std::vector<const Box*>& candidates,
                 ShadowMask& mask);
