// Visibility tests and the camera that follows the player's agent.
#include "game/map/viewport.h"

#include <algorithm>

#include "game/map/animation.h"

Viewport::Viewport(int viewX, int viewY, int screenX, int screenY, int width, int height)
    : viewX(viewX), viewY(viewY), screenX(screenX), screenY(screenY), width(width), height(height) {}

bool Viewport::IsVisible(int x, int y, int w, int h) const {
    return viewX <= x + w && x <= viewX + width && viewY <= y + h && y <= viewY + height;
}

bool Viewport::IsAnimationVisible(int x, int y, const Animation* animation) const {
    if (animation == nullptr) return false;
    const AnimationFrame* frame = animation->CurrentFrame();
    if (frame == nullptr) return false;
    return IsVisible(x + frame->x, y + frame->y, frame->width, frame->height);
}

namespace {

// One axis of CenterOn: the view's near edge for a point at `position` in a world `worldSize`
// long, seen through a view `viewSize` long. A world shorter than the view keeps the view
// at 0: a negative view origin would put the first visible cell at a negative index, and
// the world's drawing scan, which stops at the first cell outside the grid, would draw
// nothing at all.
int32_t FollowOnAxis(int position, int viewSize, int worldSize) {
    const int half = viewSize / 2;  // rounds towards zero: 641 gives 320
    if (position <= half) return 0;
    if (position < worldSize - half) return position - half;
    return std::max(0, worldSize - viewSize);
}

}  // namespace

void Viewport::CenterOn(int x, int y, int worldWidth, int worldHeight) {
    viewX = FollowOnAxis(x, width, worldWidth);
    viewY = FollowOnAxis(y, height, worldHeight);
}
