// The camera of a level: the rectangle of the world on screen and where on the screen it is
// drawn. A world point (wx, wy) appears at (wx - viewX + screenX, wy - viewY + screenY);
// sizes are the same in the world and on the screen.
#pragma once

#include <cstdint>

class Animation;

class Viewport {
public:
    Viewport(int viewX, int viewY, int screenX, int screenY, int width, int height);

    int ViewX() const { return viewX; }
    int ViewY() const { return viewY; }
    int ScreenX() const { return screenX; }
    int ScreenY() const { return screenY; }
    int Width() const { return width; }
    int Height() const { return height; }

    // Whether the world rectangle (x, y, w, h) touches the visible one; edges inclusive.
    bool IsVisible(int x, int y, int w, int h) const;

    // The two operations a special camera may replace, in this order.
    //
    // Whether the animation's current frame, drawn for an owner whose reference point is
    // world (x, y), touches the visible rectangle. False without an animation or without a
    // current frame (a finished animation shows nothing).
    virtual bool IsAnimationVisible(int x, int y, const Animation* animation) const;
    // Keeps world point (x, y) in the middle of the view, except near the edges of a world of
    // worldWidth × worldHeight pixels, where the view stops at the edge.
    virtual void CenterOn(int x, int y, int worldWidth, int worldHeight);

    virtual ~Viewport() = default;

private:
    int32_t viewX, viewY;      // world pixels of the visible rectangle's top-left corner
    int32_t screenX, screenY;  // screen pixels where that corner is drawn
    int32_t width, height;     // pixels, in the world and on the screen alike
};
