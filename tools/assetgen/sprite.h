// What every unit's pictures share: a large stage canvas around the unit's reference point
// on which a pose is drawn, the crop of a stage to the frame that shows it (offset and size
// from the unit's animation table), the red hurt twin and the file names.
#pragma once

#include <string>

#include "tools/assetgen/canvas.h"
#include "tools/assetgen/writers.h"

namespace assetgen {

// A frame's placement: offset of the picture's top-left corner from the reference point,
// and its size.
struct Frame {
    int x, y, w, h;
};

// An empty stage, 320 × 320 pixels with the reference point at (160, 200).
Canvas Stage();
// Gives a finished pose its dark outline and hard mask.
void Ink(Canvas& stage);
// The part of a stage that a frame shows.
Canvas Crop(const Canvas& stage, const Frame& frame);
// "standN000" becomes "hurtStandN000".
std::string HurtName(const std::string& name);
// Writes prefix + name + ".tif" (RGBA, masked) and, when hurtTwin, its red hurt twin.
void EmitSprite(Output& out, const std::string& prefix, const std::string& name, const Canvas& picture,
                bool hurtTwin);

// A drawing helper that mirrors x when a unit looks west, so east and west share one drawing.
struct Facing {
    bool mirror = false;
    float X(float x) const { return mirror ? -x : x; }
};

}  // namespace assetgen
