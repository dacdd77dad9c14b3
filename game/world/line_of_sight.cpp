// The line of sight between two world points against the vision blocks of a World: each
// block whose box meets the segment's bounding box is clipped against the segment.
#include "game/world/line_of_sight.h"

#include <algorithm>
#include <utility>

#include "game/world/world.h"

namespace {

// Narrows [enter, leave] to the parameters t at which start + t · delta lies strictly between
// low and high on one axis. False when nothing is left. A segment parallel to the axis is
// inside for all of its length or for none of it; on a bound it is outside.
bool ClipToOpenSlab(double start, double delta, double low, double high, double& enter, double& leave) {
    if (delta == 0) return low < start && start < high;
    // Each bound is an exact difference over an exact delta, rounded once: where the segment
    // passes exactly through a corner both axes give the same parameter, and the strict test
    // below treats the touch as a touch.
    double near = (low - start) / delta, far = (high - start) / delta;
    if (near > far) std::swap(near, far);
    enter = std::max(enter, near);
    leave = std::min(leave, far);
    return enter < leave;
}

}  // namespace

bool SegmentCrossesBlock(Vec2 from, Vec2 to, const Box& block) {
    const double left = block.TopLeft().x, top = block.TopLeft().y;
    const double right = block.BottomRight().x, bottom = block.BottomRight().y;
    if (!(left < right && top < bottom)) return false;  // no inside at all
    if (left <= from.x && from.x <= right && top <= from.y && from.y <= bottom) return false;
    double enter = 0, leave = 1;  // the part of the segment inside the block, as parameters
    return ClipToOpenSlab(from.x, static_cast<double>(to.x) - from.x, left, right, enter, leave) &&
           ClipToOpenSlab(from.y, static_cast<double>(to.y) - from.y, top, bottom, enter, leave);
}

bool HasLineOfSight(const World& world, Vec2 from, Vec2 to) {
    const float lowX = std::min(from.x, to.x), highX = std::max(from.x, to.x);
    const float lowY = std::min(from.y, to.y), highY = std::max(from.y, to.y);
    for (const VisionNode* node = world.VisionBlocks(); node != nullptr; node = node->next) {
        const Box& block = *node->object;
        // A block that the segment's box only touches cannot hold a piece of the segment
        // inside it; most blocks of a level end here.
        if (block.BottomRight().x <= lowX || block.TopLeft().x >= highX || block.BottomRight().y <= lowY ||
            block.TopLeft().y >= highY)
            continue;
        if (SegmentCrossesBlock(from, to, block)) return false;
    }
    return true;
}
