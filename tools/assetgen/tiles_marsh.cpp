// The marsh's tiles under Images\Tiles\Beast\: wet moss, mud, a boardwalk of planks, mud
// crossed by roots, four frames of a murky pool with lily pads, a ridge of mossy rock that
// stops the eye, and two objects, a clump of reeds and a dead tree. Every ground picture
// repeats seamlessly.
#include <cmath>
#include <string>

#include "tools/assetgen/sprite.h"
#include "tools/assetgen/tile_art.h"
#include "tools/assetgen/units.h"

namespace assetgen {

namespace {

const char* const LEVEL = "Beast";
const Ramp MOSS = MakeRamp(Opaque(70, 96, 54));
const Ramp MUD = MakeRamp(Opaque(96, 74, 52));

// Sodden ground: soft cushions of moss over dark peat, with glints of standing water.
Canvas Moss() {
    Canvas c(64, 64);
    Waves w("marsh moss"), clumps("marsh clumps");
    Rng rng("marsh moss specks");
    const Ramp peat = MakeRamp(Opaque(58, 62, 40));
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const float v = clumps.At(x, y) + (Bayer(x, y) - 0.5f) * 0.2f;
            // Each cushion is lit on its top-left slope.
            const float slope = clumps.At(x + 1, y + 1) - clumps.At(x, y);
            Colour col = v > -0.25f ? (slope < -0.05f  ? Mix(MOSS[2], MOSS[3], 0.6f)
                                       : slope > 0.06f ? Mix(MOSS[2], MOSS[1], 0.5f)
                                                       : MOSS[2])
                                    : peat[2];
            if (v > -0.3f && v <= -0.25f) col = peat[1];  // the cushions' shaded rims
            if (v > 0.45f && w.At(x * 2 % 64, y) > 0.3f) col = Mix(col, MOSS[4], 0.5f);
            c.SetPixel(x, y, col);
        }
    Speckle(rng, 40, [&](int x, int y) { c.SetPixel(x, y, MOSS[4]); });  // sprigs
    for (int i = 0; i < 3; ++i) {                                        // glints of water in the peat
        const int x = rng.Below(60), y = rng.Below(62);
        if (clumps.At(x, y) > -0.25f) continue;
        for (int k = 0; k < 4; ++k) c.SetPixel(x + k, y, Opaque(120, 150, 140));
    }
    return c;
}

// Mud: smooth, wet, with shine on the rises and the prints of something heavy.
Canvas Mud() {
    Canvas c(64, 64);
    Waves w("marsh mud");
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const float v = w.At(x, y) + (Bayer(x, y) - 0.5f) * 0.3f;
            const float rise = w.At(x + 1, y + 1) - w.At(x, y);
            int shade = v > 0.35f ? 3 : v < -0.4f ? 1 : 2;
            if (rise < -0.09f && v > 0.1f) shade = 4;  // shine where the slope faces the light
            c.SetPixel(x, y, MUD[shade]);
        }
    // three-toed prints
    for (const auto& p : {std::pair{18, 20}, std::pair{40, 46}}) {
        c.FillEllipse(p.first, p.second, 4, 3, MUD[0]);
        for (int toe = -1; toe <= 1; ++toe) c.FillEllipse(p.first + toe * 4, p.second - 5, 1.5f, 2, MUD[0]);
    }
    return c;
}

// Roots crawling over the mud, knotted and lit along their tops.
Canvas Roots() {
    Canvas c = Mud();
    const Ramp wood = MakeRamp(Opaque(92, 70, 50));
    // Each root crosses the cell so that it leaves where the next cell's starts.
    c.Limb(-4, 18, 20, 26, 3.0f, wood);
    c.Limb(20, 26, 44, 22, 2.6f, wood);
    c.Limb(44, 22, 68, 18, 2.2f, wood);
    c.Limb(30, -4, 26, 24, 2.0f, wood);
    c.Limb(26, 40, 36, 68, 2.4f, wood);
    c.Limb(20, 26, 26, 40, 2.6f, wood);
    c.Limb(26, 40, 6, 54, 1.6f, wood);
    c.Limb(36, 50, 58, 46, 1.4f, wood);
    return c;
}

// A boardwalk: weathered planks running left to right, nailed to two runners.
Canvas Planks() {
    Canvas c(64, 64);
    Waves grain("marsh planks");
    const Ramp wood = MakeRamp(Opaque(128, 100, 70));
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const int ly = y % 16, plank = y / 16;
            // Grain runs along the plank, waving a little around its knots.
            const float g = std::sin((ly * 1.7f + grain.At(x, y + plank * 9) * 3 + plank) * 1.9f);
            int shade = g > 0.75f ? 3 : g < -0.8f ? 1 : 2;
            if (plank % 2 == 1 && shade == 2 && Bayer(x, y) > 0.8f) shade = 1;
            if (ly == 0) shade = 4;
            if (ly >= 14) shade = 0;
            if (ly == 13) shade = 1;
            c.SetPixel(x, y, wood[shade]);
        }
    for (int plank = 0; plank < 4; ++plank)
        for (int nail : {10, 42}) {
            c.SetPixel(nail, plank * 16 + 6, Opaque(60, 56, 60));
            c.SetPixel(nail + 1, plank * 16 + 6, Opaque(170, 170, 176));
        }
    return c;
}

// Murky water: dark green depths, moving ripples and a few lily pads that bob.
Canvas Pool(int frame) {
    Canvas c(64, 64);
    Waves w("marsh pool");
    const Ramp water = MakeRamp(Opaque(44, 80, 72));
    const float shift = frame * TILE_TAU / 4;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const float v = w.At(x, y, shift) + 0.3f * std::sin((x - y) * TILE_TAU / 32 + shift);
            const int shade = v > 0.6f ? 4 : v > 0.25f ? 3 : v < -0.45f ? 1 : 2;
            c.SetPixel(x, y, water[shade]);
        }
    const Ramp pad = MakeRamp(Opaque(84, 136, 62));
    const float bob = std::sin(shift) * 1.0f;
    for (const auto& p : {std::pair{16.0f, 18.0f}, std::pair{44.0f, 44.0f}}) {
        c.ShadeEllipse(p.first, p.second + bob, 7, 5, pad);
        c.Line(p.first, p.second + bob, p.first + 7, p.second + bob - 2, water[1]);  // the pad's notch
    }
    c.FillEllipse(46, 42 + bob, 1.8f, 1.8f, Opaque(240, 200, 226));  // a flower
    return c;
}

// A ridge of old rock, bearded with moss: too tall to see over.
Canvas Ridge() {
    Canvas c(64, 64);
    Waves w("marsh ridge"), cracks("marsh ridge cracks");
    const Ramp rock = MakeRamp(Opaque(96, 100, 92));
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const float v = w.At(x, y) * 0.8f + 0.5f;
            const float slope = w.At(x + 1, y + 1) - w.At(x, y);
            int shade = slope < -0.06f ? 4 : slope < 0 ? 3 : slope < 0.06f ? 2 : 1;
            Colour col = rock[shade];
            if (std::fabs(cracks.At(x, y)) < 0.04f) col = rock[0];
            if (v > 0.78f + (Bayer(x, y) - 0.5f) * 0.2f) col = MOSS[shade >= 3 ? 3 : 2];
            c.SetPixel(x, y, col);
        }
    return c;
}

// Reeds and bulrushes in a clump, rising well above the cell.
Canvas Reeds() {
    Canvas c = ObjectCanvas(96);
    Rng rng("marsh reeds");
    const Ramp stem = MakeRamp(Opaque(112, 140, 64)), head = MakeRamp(Opaque(120, 78, 46));
    c.DitherEllipse(0, 22, 24, 6, Opaque(12, 14, 20));
    for (int i = 0; i < 16; ++i) {
        const float baseX = rng.Range(-18, 18), baseY = rng.Range(14, 24);
        const float topX = baseX + rng.Range(-10, 10), topY = rng.Range(-60, -24);
        c.Limb(baseX, baseY, topX, topY, 1.0f, stem, rng.Range(-0.2f, 0.2f));
        if (i % 3 == 0) c.Limb(topX, topY + 2, topX + (topX - baseX) * 0.08f, topY + 12, 2.4f, head);
    }
    for (int i = 0; i < 6; ++i) {  // a few broad blades bending over
        const float baseX = rng.Range(-14, 14);
        c.Limb(baseX, 22, baseX + rng.Range(-22, 22), rng.Range(-20, 0), 1.4f, stem, 0.1f);
    }
    Ink(c);
    return c;
}

// A dead tree: a grey split trunk with bare, twisted branches.
Canvas DeadTree() {
    Canvas c = ObjectCanvas(128);
    const Ramp bark = MakeRamp(Opaque(120, 110, 100));
    c.DitherEllipse(0, 24, 24, 6, Opaque(12, 14, 20));
    c.Limb(-14, 24, -2, 14, 2.5f, bark);  // roots
    c.Limb(14, 24, 3, 14, 2.5f, bark);
    c.Limb(0, 18, -2, -40, 5.5f, bark);  // trunk
    c.Limb(-2, -40, -18, -70, 3.0f, bark);
    c.Limb(-2, -40, 12, -82, 3.2f, bark);
    c.Limb(-18, -70, -26, -86, 1.6f, bark);
    c.Limb(-18, -70, -8, -88, 1.4f, bark);
    c.Limb(12, -82, 22, -90, 1.4f, bark);
    c.Limb(1, -16, 20, -36, 2.2f, bark);
    c.Limb(20, -36, 28, -34, 1.4f, bark);
    c.Limb(-2, -4, -20, -18, 2.0f, bark);
    c.Limb(-20, -18, -26, -30, 1.2f, bark);
    c.Line(-1, 10, 1, -30, bark[0]);                         // the split
    c.FillEllipse(-1, -20, 2.5f, 3.5f, Opaque(30, 22, 24));  // a hollow
    Ink(c);
    return c;
}

}  // namespace

void MakeMarshTiles(Output& out) {
    WriteLevelTile(out, LEVEL, "moss", Moss(), false);
    WriteLevelTile(out, LEVEL, "mud", Mud(), false);
    WriteLevelTile(out, LEVEL, "roots", Roots(), false);
    WriteLevelTile(out, LEVEL, "planks", Planks(), false);
    for (int k = 0; k < 4; ++k) WriteLevelTile(out, LEVEL, "pool00" + std::to_string(k), Pool(k), false);
    WriteLevelTile(out, LEVEL, "ridge", Ridge(), false);
    WriteLevelTile(out, LEVEL, "reeds", Reeds(), true);
    WriteLevelTile(out, LEVEL, "deadTree", DeadTree(), true);
}

}  // namespace assetgen
