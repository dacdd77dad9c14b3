// The desktop icon: a lizard's slit eye in a crosshair ring on a dusk-violet tile with rounded
// corners, drawn at each size from the same shapes (given on a 256-pixel grid and scaled),
// written as PNG under Icons/.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "tools/assetgen/units.h"
#include "tools/assetgen/writers.h"

namespace assetgen {

namespace {

// The hicolor sizes a desktop asks for, from menus and panels (16) to large views (512).
constexpr int ICON_SIZES[] = {16, 24, 32, 48, 64, 128, 256, 512};

Canvas DrawIcon(int size) {
    Canvas c(size, size);
    const float k = static_cast<float>(size) / 256.0f;  // the shapes are laid out on 256 × 256
    const Colour tile = Opaque(52, 34, 78), tileEdge = Opaque(24, 14, 38);
    const float r = 40 * k;  // corner radius
    // The rounded tile: two crossing rectangles and four corner discs, outline first.
    for (const auto& [colour, inset] : {std::pair{tileEdge, 0.0f}, {tile, 6.0f * k}}) {
        const float lo = inset, hi = static_cast<float>(size) - inset;
        c.FillRect(lo + r, lo, hi - r, hi, colour);
        c.FillRect(lo, lo + r, hi, hi - r, colour);
        for (float cx : {lo + r, hi - r})
            for (float cy : {lo + r, hi - r}) c.FillEllipse(cx, cy, r, r, colour);
    }
    // The eye: a shaded amber ball with a dark slit and a glint.
    c.ShadeEllipse(128 * k, 128 * k, 78 * k, 78 * k, MakeRamp(Opaque(236, 168, 40)));
    c.FillEllipse(128 * k, 128 * k, 15 * k, 62 * k, INK);
    c.FillEllipse(100 * k, 98 * k, 12 * k, 9 * k, Opaque(255, 246, 214));
    // The crosshair: a ring and four ticks, in bone white over everything.
    const Colour bone = Opaque(236, 226, 204);
    const float half = 3 * k + 0.5f;  // half a tick's width
    c.FillRect(36 * k, 128 * k - half, 70 * k, 128 * k + half, bone);
    c.FillRect(186 * k, 128 * k - half, 220 * k, 128 * k + half, bone);
    c.FillRect(128 * k - half, 36 * k, 128 * k + half, 70 * k, bone);
    c.FillRect(128 * k - half, 186 * k, 128 * k + half, 220 * k, bone);
    for (float w = 0; w < 5 * k + 1; w += 0.5f) {
        // The ring as a thin band: points on circles of radius 84 ± 2.5 k.
        const float radius = 82 * k + w;
        // At least two points a pixel of the circumference, so large icons keep a solid ring.
        const int steps = std::max(720, static_cast<int>(4 * 3.14159265f * radius));
        for (int step = 0; step < steps; ++step) {
            const float a = static_cast<float>(step) * 2 * 3.14159265f / static_cast<float>(steps);
            c.Put(static_cast<int>(128 * k + radius * std::cos(a)),
                  static_cast<int>(128 * k + radius * std::sin(a)), bone);
        }
    }
    return c;
}

}  // namespace

void MakeIcon(Output& out) {
    for (int size : ICON_SIZES) out.Png("Icons\\zorva-" + std::to_string(size) + ".png", DrawIcon(size));
}

}  // namespace assetgen
