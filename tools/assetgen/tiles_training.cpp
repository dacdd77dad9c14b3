// The proving ground's tiles under Images\Tiles\Training\: steel floor plates with a tread
// pattern, the same plates with painted lines, hazard stripes and a target ring, a drain
// grate, a concrete block wall, chain-link fences across and along, and two objects, a
// lizard cage and an army crate. Every ground picture repeats seamlessly.
#include <cmath>
#include <string>

#include "tools/assetgen/sprite.h"
#include "tools/assetgen/tile_art.h"
#include "tools/assetgen/units.h"

namespace assetgen {

namespace {

const char* const LEVEL = "Training";
const Ramp STEEL = MakeRamp(Opaque(98, 108, 122));
const Colour PAINT = Opaque(236, 190, 48);
const Colour PAINT_DARK = Opaque(34, 30, 36);

// Steel plates, 32 pixels square, bevelled and riveted; every other plate has a raised
// diamond tread, the others are brushed.
Canvas Plates() {
    Canvas c(64, 64);
    Waves w("training plates");
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const int lx = x % 32, ly = y % 32, plate = (x / 32) + 2 * (y / 32);
            float v = 0.5f + 0.12f * std::sin(y * TILE_TAU / 16 + w.At(x, y) * 3) + 0.06f * (plate % 3 - 1);
            v += (Bayer(x, y) - 0.5f) * 0.08f;
            Colour col = v > 0.6f    ? Mix(STEEL[2], STEEL[3], 0.5f)
                         : v < 0.42f ? Mix(STEEL[2], STEEL[1], 0.4f)
                                     : STEEL[2];
            if ((plate == 0 || plate == 3) && lx > 3 && lx < 28 && ly > 3 && ly < 28) {
                // tread: short diagonal ridges, alternating their slant
                const int cx = lx % 6, cy = ly % 6, flip = ((lx / 6) + (ly / 6)) % 2;
                if ((flip == 0 && cx == cy && cx > 0 && cx < 5) ||
                    (flip == 1 && cx + cy == 5 && cx > 0 && cx < 5))
                    col = STEEL[3];
                if ((flip == 0 && cx == cy + 1 && cx > 1) || (flip == 1 && cx + cy == 6 && cx > 1 && cx < 6))
                    col = STEEL[1];
            }
            if (lx == 0 || ly == 0) col = STEEL[4];
            if (lx == 1 || ly == 1) col = Mix(STEEL[3], STEEL[2], 0.5f);
            if (lx == 31 || ly == 31) col = STEEL[0];
            if (lx == 30 || ly == 30) col = STEEL[1];
            c.SetPixel(x, y, col);
        }
    for (int px : {4, 27, 36, 59})
        for (int py : {4, 27, 36, 59}) {
            c.SetPixel(px, py, STEEL[4]);
            c.SetPixel(px + 1, py, STEEL[3]);
            c.SetPixel(px, py + 1, STEEL[3]);
            c.SetPixel(px + 1, py + 1, STEEL[0]);
        }
    // oil stains and scuffs
    Rng rng("training scuffs");
    Speckle(rng, 18, [&](int x, int y) {
        c.SetPixel(x, y, Mix(c.Pixel(x, y), Opaque(40, 36, 44), 0.45f));
        c.SetPixel((x + 1) % 64, y, Mix(c.Pixel((x + 1) % 64, y), Opaque(40, 36, 44), 0.3f));
    });
    return c;
}

// Paint laid on the plates, worn where the boots go.
void Paint(Canvas& c, int x, int y, Colour paint, const Waves& wear) {
    const float worn = wear.At(x, y) + (Bayer(x, y) - 0.5f) * 0.5f;
    if (worn > 0.55f) return;
    const Colour under = c.Pixel(x, y);
    // The plate's shading shows through the paint.
    const float light = (under.r + under.g + under.b) / (3.0f * STEEL[2].g);
    c.SetPixel(x, y, Scale(paint, std::min(1.15f, 0.55f + 0.45f * light)));
}

// A painted line along the middle of the cell: across (horizontal) or along (vertical).
Canvas Line(bool across) {
    Canvas c = Plates();
    Waves wear(across ? "line wear across" : "line wear along");
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const int d = across ? y : x;
            if (d >= 28 && d < 36) Paint(c, x, y, PAINT, wear);
        }
    return c;
}

// Yellow and black stripes at 45 degrees, 8 pixels each.
Canvas Hazard() {
    Canvas c = Plates();
    Waves wear("hazard wear");
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) Paint(c, x, y, ((x + y) / 8) % 2 == 0 ? PAINT : PAINT_DARK, wear);
    return c;
}

// A shooting mark: red and white rings round a red centre.
Canvas Target() {
    Canvas c = Plates();
    Waves wear("target wear");
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const float r = std::hypot(x - 31.5f, y - 31.5f);
            if (r > 27) continue;
            const int ring = static_cast<int>(r / 5.5f);
            Paint(c, x, y, ring % 2 == 0 ? Opaque(206, 52, 44) : Opaque(232, 226, 212), wear);
        }
    return c;
}

// A drain grate sunk in the floor: a steel frame round dark slots.
Canvas Grate() {
    Canvas c = Plates();
    for (int y = 8; y < 56; ++y)
        for (int x = 8; x < 56; ++x) {
            Colour col = STEEL[1];
            if (x < 11 || y < 11 || x > 52 || y > 52)
                col = (x < 11 || y < 11) ? STEEL[0] : STEEL[3];
            else if ((x - 11) % 6 < 2)
                col = (x - 11) % 6 == 0 ? STEEL[3] : STEEL[2];
            else
                col = Mix(Opaque(10, 12, 16), Opaque(30, 44, 52), (Bayer(x, y) + (y % 7 == 0)) * 0.4f);
            c.SetPixel(x, y, col);
        }
    return c;
}

// The top of a thick concrete wall: cast blocks 32 × 21 with chamfered edges, aggregate
// specks and rain streaks, and a yellow hazard band painted along its middle course.
Canvas Wall() {
    Canvas c(64, 64);
    Waves w("training wall");
    Rng rng("training wall aggregate");
    const Ramp concrete = MakeRamp(Opaque(150, 146, 136));
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const int course = y * 3 / 64, top = course * 64 / 3, bottom = (course + 1) * 64 / 3 - 1;
            const int lx = (x + (course % 2) * 16) % 32;
            float v = 0.5f + w.At(x, y) * 0.3f + (Bayer(x, y) - 0.5f) * 0.25f;
            int shade = v > 0.7f ? 3 : v < 0.32f ? 1 : 2;
            if (y == top || lx == 0) shade = 4;
            if (y == top + 1 || lx == 1) shade = 3;
            if (y == bottom || lx == 31) shade = 0;
            if (y == bottom - 1 || lx == 30) shade = 1;
            c.SetPixel(x, y, concrete[shade]);
        }
    Speckle(rng, 70, [&](int x, int y) {
        c.SetPixel(x, y, Mix(c.Pixel(x, y), rng.Below(2) ? concrete[4] : concrete[0], 0.5f));
    });
    return c;
}

// A chain-link fence painted flat on the floor: posts every 32 pixels, rails, a diamond
// mesh and its shadow. `across` runs left to right, else top to bottom.
Canvas Fence(bool across) {
    Canvas c = Plates();
    const Ramp metal = MakeRamp(Opaque(170, 178, 186));
    auto at = [&](int along, int side, Colour col) {
        if (across)
            c.SetPixel(along, side, col);
        else
            c.SetPixel(side, along, col);
    };
    auto blend = [&](int along, int side, Colour col, float t) {
        const int x = across ? along : side, y = across ? side : along;
        c.SetPixel(x, y, Mix(c.Pixel(x, y), col, t));
    };
    for (int a = 0; a < 64; ++a) {
        for (int s = 36; s < 44; ++s)
            if ((a + s) % 2 == 0) blend(a, s, Opaque(14, 12, 24), 0.5f);  // the mesh's shadow
        for (int s = 22; s < 38; ++s) {
            const int m = (a + s) % 8, n = (a - s + 64) % 8;
            if (m == 0 || n == 0) at(a, s, (s + a) % 3 == 0 ? metal[4] : metal[2]);
        }
        at(a, 21, metal[4]);
        at(a, 22, metal[1]);
        at(a, 37, metal[3]);
        at(a, 38, metal[0]);
    }
    for (int post : {0, 32})
        for (int s = 18; s < 42; ++s)
            for (int d = 0; d < 5; ++d)
                at((post + d + 62) % 64, s, d == 0 ? metal[4] : d == 4 ? metal[0] : metal[2]);
    return c;
}

// A lizard cage: a steel floor plate, corner posts, vertical bars and a frame on top; the
// front's door stands open.
Canvas Cage() {
    Canvas c = ObjectCanvas(96);
    const Ramp bars = MakeRamp(Opaque(132, 140, 150)), frame = MakeRamp(Opaque(86, 96, 110));
    c.DitherEllipse(2, 26, 30, 6, Opaque(12, 14, 20));
    c.ShadePolygon({{-26, 4}, {26, 4}, {30, 26}, {-30, 26}}, MakeRamp(Opaque(70, 64, 56)), -0.1f);  // floor
    for (int i = 0; i < 18; ++i)
        c.Line(-24 + i * 3, 8 + (i % 3), -22 + i * 3, 22, Opaque(170, 150, 80));  // straw
    // back wall of bars
    for (float x = -24; x <= 24; x += 6) c.Limb(x, -42, x, 4, 1.0f, bars);
    c.Limb(-26, -42, 26, -42, 1.5f, frame);
    // side bars, seen at a slant
    for (int k = 0; k < 4; ++k) {
        const float t = k / 3.0f;
        c.Limb(-26 - 4 * t, -42 + 22 * t, -26 - 4 * t, 4 + 22 * t, 1.0f, bars);
        c.Limb(26 + 4 * t, -42 + 22 * t, 26 + 4 * t, 4 + 22 * t, 1.0f, bars);
    }
    // front bars, with the open door's gap in the middle
    for (float x = -30; x <= 30; x += 6)
        if (x < -6 || x > 8) c.Limb(x, -20, x, 26, 1.2f, bars, 0.1f);
    c.Limb(-30, -20, 30, -20, 2.0f, frame, 0.1f);
    c.Limb(-30, 26, 30, 26, 2.0f, frame);
    c.Limb(-26, -42, -30, -20, 1.5f, frame);
    c.Limb(26, -42, 30, -20, 1.5f, frame);
    // the door, swung out to the left
    for (float k = 0; k < 4; ++k) c.Limb(-6 - k * 5, -18 + k * 3, -6 - k * 5, 26 + k * 2, 1.0f, bars, 0.2f);
    c.Limb(-6, -18, -21, -9, 1.5f, frame, 0.2f);
    c.FillRect(-30, -6, -24, -2, PAINT);  // a warning tag
    Ink(c);
    return c;
}

// An army crate: olive-green boards, steel corner brackets and a stencilled mark.
Canvas Crate() {
    Canvas c = ObjectCanvas(80);
    const Ramp olive = MakeRamp(Opaque(96, 112, 62)), steel = MakeRamp(Opaque(150, 156, 164));
    c.DitherEllipse(2, 24, 28, 6, Opaque(12, 14, 20));
    c.ShadePolygon({{-24, -8}, {22, -8}, {22, 24}, {-24, 24}}, olive);                        // front
    c.ShadePolygon({{-24, -8}, {-18, -24}, {28, -24}, {22, -8}}, olive, 0.3f);                // lid
    c.ShadePolygon({{22, -8}, {28, -24}, {28, 10}, {22, 24}}, MakeRamp(Opaque(70, 82, 46)));  // side
    for (float y : {2.0f, 13.0f}) c.FillRect(-24, y, 22, y + 1, olive[1]);
    c.Line(-20, -21, 24, -21, olive[4]);
    // brackets
    for (float x : {-24.0f, 18.0f}) {
        c.FillRect(x, -8, x + 4, 24, steel[2]);
        c.FillRect(x, -8, x + 1, 24, steel[4]);
    }
    // stencil: a chevron and a bar
    for (int k = 0; k < 5; ++k) {
        c.Put(-6 + k, 4 + k, Opaque(226, 220, 190));
        c.Put(2 + k, 8 - k, Opaque(226, 220, 190));
    }
    c.FillRect(-8, 14, 12, 16, Opaque(226, 220, 190));
    Ink(c);
    return c;
}

}  // namespace

void MakeTrainingTiles(Output& out) {
    WriteLevelTile(out, LEVEL, "plates", Plates(), false);
    WriteLevelTile(out, LEVEL, "lineAcross", Line(true), false);
    WriteLevelTile(out, LEVEL, "lineAlong", Line(false), false);
    WriteLevelTile(out, LEVEL, "hazard", Hazard(), false);
    WriteLevelTile(out, LEVEL, "target", Target(), false);
    WriteLevelTile(out, LEVEL, "grate", Grate(), false);
    WriteLevelTile(out, LEVEL, "wall", Wall(), false);
    WriteLevelTile(out, LEVEL, "fenceAcross", Fence(true), false);
    WriteLevelTile(out, LEVEL, "fenceAlong", Fence(false), false);
    WriteLevelTile(out, LEVEL, "cage", Cage(), true);
    WriteLevelTile(out, LEVEL, "crate", Crate(), true);
}

}  // namespace assetgen
