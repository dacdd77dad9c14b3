/*
 * Builds and writes unit pictures: a pose is drawn on a 320 × 320 stage, inked, then cut to a
 * frame and written. The written picture can get a red hurt twin, named with "hurt" and the name's
 * first letter capitalised.
 */
#include "tools/assetgen/sprite.h"

#include <cctype>

namespace assetgen {

Canvas Stage() { return Canvas(320, 320, 160, 200); }

void Ink(Canvas& stage) {
    stage.Harden();
    stage.Outline(INK);
}

Canvas Crop(const Canvas& stage, const Frame& frame) {
    // The picture's origin is the negated frame offset, so frame {-43, -100, 87, 120} puts the
    // reference point at (43, 100).
    Canvas picture(frame.w, frame.h, -frame.x, -frame.y);
    picture.Blit(stage, 0, 0);
    return picture;
}

std::string HurtName(const std::string& name) {
    std::string hurt = "hurt" + name;
    hurt[4] = static_cast<char>(std::toupper(static_cast<unsigned char>(hurt[4])));
    return hurt;
}

void EmitSprite(Output& out, const std::string& prefix, const std::string& name, const Canvas& picture,
                bool hurtTwin) {
    out.Tiff(prefix + name + ".tif", picture, true);
    if (hurtTwin) out.Tiff(prefix + HurtName(name) + ".tif", picture.HurtFlash(), true);
}

}  // namespace assetgen
