// The map tiles under Images\Tiles\: seamless 64 × 64 ground (grass, dirt, sand, metal
// plates), a rock wall block, four frames of rippling water, and objects that stand on a
// cell and rise above it (tree, boulder, crate; masked) plus a glowing crystal drawn with
// alpha; the menu's scenes draw with them. Each level's own set lies in a folder of its own
// (tiles_training.cpp, tiles_marsh.cpp, tiles_canyon.cpp). Object pictures are 64 wide and
// taller than the cell; their bottom edge is the cell's bottom edge.
#include <cmath>
#include <cstring>
#include <string>

#include "tools/assetgen/rng.h"
#include "tools/assetgen/tile_art.h"
#include "tools/assetgen/units.h"

namespace assetgen {

namespace {

const std::string FOLDER = "Images\\Tiles\\";
constexpr float TAU = TILE_TAU;

// Pixels where the noise plus half the Bayer value passes 0.45 get the 0.6 mix of g[2] and g[3],
// the rest the 0 mix. The Bayer term makes the threshold depend on each pixel's place as well as
// on the noise.
Canvas Grass() {
    Canvas c(64, 64);
    Waves w("grass");
    Rng rng("grass blades");
    const Ramp g = MakeRamp(Opaque(74, 128, 52));
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            c.SetPixel(x, y, Mix(g[2], g[3], w.At(x, y) + Bayer(x, y) * 0.5f > 0.45f ? 0.6f : 0.0f));
    // The tip goes one row above the foot, and (y + 63) % 64 sends row 0's tip to row 63 so the
    // tile still repeats. The yellow specks draw from the same stream after the 90 blades, so
    // changing that count moves them.
    Speckle(rng, 90, [&](int x, int y) {  // blades: a dark foot and a light tip
        c.SetPixel(x, y, g[1]);
        c.SetPixel(x, (y + 63) % 64, g[4]);
    });
    Speckle(rng, 4, [&](int x, int y) { c.SetPixel(x, y, Opaque(240, 220, 120)); });
    return c;
}

Canvas Dirt() {
    Canvas c(64, 64);
    Waves w("dirt");
    Rng rng("dirt stones");
    const Ramp d = MakeRamp(Opaque(122, 90, 62));
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // Three tones: above 0.45 a mix toward d[3], below -0.55 a mix toward d[1], otherwise
            // d[2].
            float v = w.At(x, y) + (Bayer(x, y) - 0.5f) * 0.5f;
            c.SetPixel(x, y, v > 0.45f ? Mix(d[2], d[3], 0.5f) : v < -0.55f ? Mix(d[2], d[1], 0.5f) : d[2]);
        }
    // Each stone is 2 × 2 pixels, d[4] and d[3] on top and d[0] and d[1] below. It wraps with % 64
    // at the edges.
    Speckle(rng, 14, [&](int x, int y) {
        c.SetPixel(x, y, d[4]);
        c.SetPixel((x + 1) % 64, y, d[3]);
        c.SetPixel(x, (y + 1) % 64, d[0]);
        c.SetPixel((x + 1) % 64, (y + 1) % 64, d[1]);
    });
    return c;
}

Canvas Sand() {
    Canvas c(64, 64);
    Waves w("sand");
    const Ramp s = MakeRamp(Opaque(204, 180, 124));
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // y * 3 gives three whole ripples per 64 rows, so the tile repeats, and the noise
            // bends them. Only crests above 0.9 and troughs below -0.94 are tinted, which leaves
            // thin lines.
            float ripple = std::sin((y * 3 + w.At(x, y) * 16) * TAU / 64);
            c.SetPixel(x, y,
                       ripple > 0.9f     ? Mix(s[2], s[3], 0.6f)
                       : ripple < -0.94f ? Mix(s[2], s[1], 0.45f)
                                         : s[2]);
        }
    return c;
}

Canvas Plate() {
    Canvas c(64, 64);
    const Ramp m = MakeRamp(Opaque(104, 108, 118));
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // Four 32 × 32 plates with m[3] on their top and left edges and m[0] on their bottom
            // and right. m[0] wins where the two meet, since it is checked second.
            int lx = x % 32, ly = y % 32;
            Colour col = m[2];
            if (lx == 0 || ly == 0) col = m[3];
            if (lx == 31 || ly == 31) col = m[0];
            // The diagonal tread marks only the top-left and bottom-right plates and stays 3
            // pixels inside their edges.
            if (((x / 32) + (y / 32)) % 2 == 0 && lx > 2 && lx < 29 && ly > 2 && ly < 29 &&
                (lx + ly) % 6 == 0)
                col = m[1];
            c.SetPixel(x, y, col);
        }
    // 3 and 28 lie inside the first plate, and 35 and 60 at the same places in the second. Each
    // rivet is an m[4] pixel with an m[0] pixel below and to the right.
    for (int cx : {3, 28, 35, 60})
        for (int cy : {3, 28, 35, 60}) {
            c.SetPixel(cx, cy, m[4]);
            c.SetPixel(cx + 1, cy + 1, m[0]);
        }
    return c;
}

Canvas Wall() {
    Canvas c(64, 64);
    Waves w("wall");
    const Ramp r = MakeRamp(Opaque(92, 86, 84));
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            float v = w.At(x, y) + (Bayer(x, y) - 0.5f) * 0.4f;
            int shade = v > 0.3f ? 3 : v < -0.4f ? 1 : 2;
            // blocks of rough-cut stone, 32 × 16, offset every other course
            int course = y / 16, lx = (x + (course % 2) * 16) % 32, ly = y % 16;
            if (ly == 0 || lx == 0) shade = 4;
            if (ly == 15 || lx == 31) shade = 0;
            c.SetPixel(x, y, r[shade]);
        }
    return c;
}

Canvas Water(int frame) {
    Canvas c(64, 64);
    Waves w("water");
    const Ramp b = MakeRamp(Opaque(40, 96, 168));
    // Four quarter steps of phase, so a fifth frame would equal frame 0 and the four loop
    // smoothly.
    float shift = frame * TAU / 4;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // The diagonal wave has period 32 along x + y, which divides 64, keeping the tile
            // seamless.
            float v = w.At(x, y, shift) + 0.35f * std::sin((x + y) * TAU / 32 + shift);
            int shade = v > 0.55f ? 4 : v > 0.2f ? 3 : v < -0.5f ? 1 : 2;
            c.SetPixel(x, y, b[shade]);
        }
    return c;
}

Canvas Tree() {
    // ObjectCanvas(96) puts the origin at (32, 64), so y runs from -64 to 31 and the shadow at y
    // 22 lies within the cell.
    Canvas c = ObjectCanvas(96);
    const Ramp trunk = MakeRamp(Opaque(104, 70, 46)), leaves = MakeRamp(Opaque(52, 128, 88));
    c.DitherEllipse(0, 22, 22, 7, Opaque(12, 14, 20));
    c.Limb(0, 22, 0, -10, 5, trunk);
    c.Limb(0, 4, -9, -8, 2.5f, trunk);
    static const float BLOBS[7][3] = {{-14, -30, 14}, {14, -32, 14}, {0, -44, 16}, {-8, -18, 12},
                                      {10, -18, 12},  {0, -28, 15},  {-2, -52, 9}};
    for (const auto& b : BLOBS) c.ShadeEllipse(b[0], b[1], b[2], b[2] * 0.9f, leaves);
    static const float FRUIT[4][2] = {{-10, -28}, {8, -38}, {12, -20}, {-4, -46}};
    for (const auto& f : FRUIT) c.FillEllipse(f[0], f[1], 1.6f, 1.6f, Opaque(250, 120, 200));
    Ink(c);
    return c;
}

Canvas Boulder() {
    Canvas c = ObjectCanvas(80);
    const Ramp r = MakeRamp(Opaque(128, 120, 112)), moss = MakeRamp(Opaque(96, 140, 62));
    c.DitherEllipse(0, 22, 26, 7, Opaque(12, 14, 20));
    // The smaller lump goes first so the main rock overlaps it.
    c.ShadeEllipse(10, 8, 16, 14, r, -0.05f);
    c.ShadeEllipse(-6, 0, 22, 22, r);
    c.ShadeEllipse(-10, -16, 12, 4, moss, 0.1f);
    c.Line(-6, -4, 0, 8, r[1]);
    c.Line(0, 8, -2, 16, r[1]);
    Ink(c);
    return c;
}

Canvas Crate() {
    Canvas c = ObjectCanvas(80);
    const Ramp wood = MakeRamp(Opaque(176, 124, 66)), dark = MakeRamp(Opaque(120, 80, 44));
    c.DitherEllipse(2, 24, 28, 6, Opaque(12, 14, 20));
    c.ShadePolygon({{-24, -12}, {24, -12}, {24, 24}, {-24, 24}}, wood);           // front face
    c.ShadePolygon({{-24, -12}, {-16, -28}, {28, -28}, {24, -12}}, wood, 0.25f);  // top face
    c.ShadePolygon({{24, -12}, {28, -28}, {28, 8}, {24, 24}}, dark);              // side face
    for (float y : {-4.0f, 8.0f}) c.FillRect(-24, y, 24, y + 2, dark[1]);
    c.Line(-22, -10, 22, 22, dark[1]);
    c.Line(-22, 22, 22, -10, dark[1]);
    c.FillRect(-6, 2, 6, 6, Opaque(232, 138, 44));
    Ink(c);
    return c;
}

// A crystal with a soft glow: its alpha fades from the core outwards.
Canvas Crystal() {
    Canvas c = ObjectCanvas(96);
    const Ramp glass = MakeRamp(Opaque(120, 220, 240));
    // The glow is laid first over the whole canvas. Inside an ellipse of radii 30 × 44, centred 20
    // above the origin, alpha is 110 × (1 − d)², e.g. 27 at d = 0.5. Unlike the other objects the
    // crystal is not inked.
    for (int y = -64; y < 32; ++y)
        for (int x = -32; x < 32; ++x) {
            float d = std::hypot(x / 30.0f, (y + 20) / 44.0f);
            if (d < 1) c.Put(x, y, Colour{90, 200, 255, static_cast<uint8_t>(110 * (1 - d) * (1 - d))});
        }
    c.DitherEllipse(0, 22, 14, 5, Colour{10, 30, 40, 200});
    static const float SHARDS[3][4] = {{0, -56, 9, 0}, {-11, -30, 6, 16}, {12, -34, 6, 18}};
    for (const auto& s : SHARDS) {
        // Each shard's base is y = 22 less a fifth of its fourth value: 22 for the central shard,
        // 18.8 and 18.4 for the side ones.
        float x = s[0], top = s[1], half = s[2], base = 22 - s[3] * 0.2f;
        c.ShadePolygon({{x, top},
                        {x + half, top + half * 1.5f},
                        {x + half * 0.8f, base},
                        {x - half * 0.8f, base},
                        {x - half, top + half * 1.5f}},
                       glass, 0.1f);
        c.Line(x, top + 2, x - half * 0.4f, base - 4, glass[4]);
    }
    return c;
}

void WriteGround(Output& out, const char* name, const Canvas& c) {
    // Ground is written unmasked, so it is opaque.
    out.Tiff(FOLDER + name + ".tif", c, false);
}

}  // namespace

// Returns the named picture. Any name not listed, "grass" included, gives grass, and variant
// matters only for water.
Canvas GroundTile(const char* name, int variant) {
    if (std::strcmp(name, "dirt") == 0) return Dirt();
    if (std::strcmp(name, "sand") == 0) return Sand();
    if (std::strcmp(name, "plate") == 0) return Plate();
    if (std::strcmp(name, "wall") == 0) return Wall();
    if (std::strcmp(name, "water") == 0) return Water(variant);
    if (std::strcmp(name, "tree") == 0) return Tree();
    if (std::strcmp(name, "boulder") == 0) return Boulder();
    if (std::strcmp(name, "crate") == 0) return Crate();
    if (std::strcmp(name, "crystal") == 0) return Crystal();
    return Grass();
}

void MakeTiles(Output& out) {
    WriteGround(out, "grass", Grass());
    WriteGround(out, "dirt", Dirt());
    WriteGround(out, "sand", Sand());
    WriteGround(out, "plate", Plate());
    WriteGround(out, "wall", Wall());
    // The water frames are written as water000 to water003.
    for (int k = 0; k < 4; ++k) WriteGround(out, ("water00" + std::to_string(k)).c_str(), Water(k));
    // Object pictures are written masked, unlike the ground.
    out.Tiff(FOLDER + "tree.tif", Tree(), true);
    out.Tiff(FOLDER + "boulder.tif", Boulder(), true);
    out.Tiff(FOLDER + "crate.tif", Crate(), true);
    out.Tiff(FOLDER + "crystal.tif", Crystal(), true);
    // Each level's own set, in a folder of its own.
    MakeTrainingTiles(out);
    MakeMarshTiles(out);
    MakeCanyonTiles(out);
}

}  // namespace assetgen
