// Building a unit's animations from tables: each frame names its picture, its ticks and its
// placement, and the same table gives the hurt twin, whose pictures carry "hurt" before the
// name with the name's first letter in capitals (standN000 → hurtStandN000).
#pragma once

#include <cstdint>

class Animation;

// One frame of a unit animation; the picture is the kind's file prefix + name + ".tif".
struct FrameSpec {
    const char* name;  // picture name, e.g. "walkN001"
    int32_t ticks;     // game frames it stays
    int32_t x, y;      // offset of the picture's top-left from the unit's reference point
    int32_t width, height;
};

// Builds an animation of `count` frames, all masked, added to the loop sequence when `loop`
// is true and to the end sequence (played once) otherwise, and resets it. `hurt` loads the
// hurt twin's pictures. The caller owns the result.
Animation* BuildUnitAnimation(const char* prefix, const FrameSpec* frames, int count, bool loop, bool hurt);

// The picture direction of a facing code: 0 north, 1 west (NW, W, SW), 2 east (NE, E, SE),
// 3 south; -1 for a code outside 1 … 8. Units draw four directions for eight facings.
int PictureDirection(int facing);
