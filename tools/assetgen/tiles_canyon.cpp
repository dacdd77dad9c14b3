// The canyon's tiles under Images\Tiles\Stone\: wind-rippled sand, sand strewn with
// pebbles, a floor of flat rock slabs, the same rock split by cracks, two faces of the red
// cliff wall (banded strata), and two objects, a boulder that stands low and a tall spire of
// rock. Every ground picture repeats seamlessly.
#include <algorithm>
#include <cmath>
#include <string>

#include "tools/assetgen/sprite.h"
#include "tools/assetgen/tile_art.h"
#include "tools/assetgen/units.h"

namespace assetgen {

namespace {

const char* const LEVEL = "Stone";
const Ramp SAND = MakeRamp(Opaque(206, 150, 96));
const Ramp ROCK = MakeRamp(Opaque(150, 96, 74));
const Ramp CLIFF = MakeRamp(Opaque(168, 70, 52));

// Sand blown into soft ripples that curve with the wind, lit on their windward crests.
Canvas Sand() {
    Canvas c(64, 64);
    Waves w("canyon sand");
    Rng rng("canyon sand grains");
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const float ripple = std::sin((x + y * 2 + w.At(x, y) * 10) * TILE_TAU / 21.333f);
            const float tone = w.At(y, x) * 0.6f + (Bayer(x, y) - 0.5f) * 0.25f;
            Colour col = tone > 0.25f   ? Mix(SAND[2], SAND[3], 0.35f)
                         : tone < -0.3f ? Mix(SAND[2], SAND[1], 0.25f)
                                        : SAND[2];
            if (ripple > 0.93f) col = Mix(col, SAND[4], 0.45f);
            if (ripple < -0.9f) col = Mix(col, SAND[1], 0.5f);
            c.SetPixel(x, y, col);
        }
    Speckle(rng, 30, [&](int x, int y) { c.SetPixel(x, y, rng.Below(2) ? SAND[4] : SAND[1]); });
    return c;
}

// Sand with pebbles and flakes of rock fallen from the walls.
Canvas Gravel() {
    Canvas c = Sand();
    Rng rng("canyon gravel");
    const Ramp stones[2] = {ROCK, MakeRamp(Opaque(120, 108, 100))};
    for (int i = 0; i < 24; ++i) {
        const float x = rng.Range(4, 60), y = rng.Range(4, 60), r = rng.Range(1.2f, 3.2f);
        c.FillEllipse(x + 1, y + 1.5f, r, r * 0.7f, Mix(SAND[1], SAND[0], 0.5f));  // its shadow
        c.ShadeEllipse(x, y, r, r * 0.75f, stones[i % 2]);
    }
    return c;
}

// Flat slabs of rock, worn smooth, broken along irregular joints: the slabs are the cells of
// a few seeded points, measured round the tile's edges so the joints meet the next tile's.
Canvas Rock() {
    Canvas c(64, 64);
    Waves w("canyon rock");
    Rng rng("canyon slabs");
    constexpr int SLABS = 7;
    float px[SLABS], py[SLABS], tone[SLABS];
    for (int i = 0; i < SLABS; ++i)
        px[i] = rng.Range(0, 64), py[i] = rng.Range(0, 64), tone[i] = rng.Range(-0.15f, 0.15f);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            float nearest = 1e9f, second = 1e9f;
            int slab = 0;
            for (int i = 0; i < SLABS; ++i) {
                const float dx = std::min(std::fabs(x - px[i]), 64 - std::fabs(x - px[i]));
                const float dy = std::min(std::fabs(y - py[i]), 64 - std::fabs(y - py[i]));
                const float d = std::sqrt(dx * dx + dy * dy);
                if (d < nearest)
                    second = nearest, nearest = d, slab = i;
                else if (d < second)
                    second = d;
            }
            const float v = w.At(x, y) * 0.5f + tone[slab] + (Bayer(x, y) - 0.5f) * 0.25f;
            int shade = v > 0.25f ? 3 : v < -0.28f ? 1 : 2;
            if (second - nearest < 1.6f)
                shade = 0;  // the joint
            else if (second - nearest < 3.0f && (x + y) % 2 == 0)
                shade = 1;  // its worn lip
            c.SetPixel(x, y, ROCK[shade]);
        }
    return c;
}

// Rock split by cracks that wander from edge to edge.
Canvas Cracks() {
    Canvas c = Rock();
    Rng rng("canyon cracks");
    auto crack = [&](float x, float y, float dx, float dy, int steps) {
        for (int i = 0; i < steps; ++i) {
            const int px = static_cast<int>(x) & 63, py = static_cast<int>(y) & 63;
            c.SetPixel(px, py, Opaque(36, 18, 20));
            c.SetPixel((px + 1) & 63, py, ROCK[1]);
            c.SetPixel(px, (py + 1) & 63, ROCK[4]);  // the far lip catches the light
            x += dx + rng.Range(-0.6f, 0.6f);
            y += dy + rng.Range(-0.6f, 0.6f);
        }
    };
    crack(2, 10, 1.0f, 0.55f, 64);
    crack(30, 26, 0.2f, 1.0f, 34);
    crack(40, 4, -0.5f, 0.8f, 20);
    return c;
}

// The top of the red canyon wall: banded strata, lit ledges and deep crevices.
Canvas Cliff(int face) {
    Canvas c(64, 64);
    Waves w(face == 0 ? "canyon cliff" : "canyon cliff east"), crev("canyon crevices");
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const float band = std::sin((y + w.At(x, y) * 6 + face * 5) * TILE_TAU / 16);
            const float slope = w.At(x + 1, y + 1) - w.At(x, y);
            int shade = band > 0.55f ? 3 : band < -0.6f ? 1 : 2;
            if (slope < -0.07f) shade += 1;
            if (slope > 0.07f) shade -= 1;
            Colour col = CLIFF[shade];
            if (band > 0.55f && band < 0.7f) col = Mix(col, Opaque(236, 190, 140), 0.35f);  // pale stratum
            if (std::fabs(crev.At(x * 2 % 64, y)) < 0.035f) col = Opaque(52, 18, 22);
            c.SetPixel(x, y, col);
        }
    return c;
}

// A weathered boulder of the canyon's red stone: low enough to see over.
Canvas Boulder() {
    Canvas c = ObjectCanvas(80);
    c.DitherEllipse(2, 22, 26, 7, Opaque(12, 14, 20));
    c.ShadeEllipse(8, 10, 16, 12, ROCK, -0.05f);
    c.ShadeEllipse(-6, 2, 22, 20, CLIFF);
    c.Line(-12, -8, -4, 4, CLIFF[1]);
    c.Line(-4, 4, -6, 14, CLIFF[1]);
    c.Line(-20, 0, -10, -2, CLIFF[4]);
    Ink(c);
    return c;
}

// A spire of rock that rises far above a man: a pillar as broad as its cell, standing on the
// whole of it, banded with the cliff's strata and worn to a rounded cap a cell higher. It
// stops the eye, so it hides the cell it stands on.
Canvas Spire() {
    Canvas c = ObjectCanvas(128);
    const Ramp flank = MakeRamp(Opaque(120, 52, 42)), cap = MakeRamp(Opaque(196, 104, 76));
    // The pillar: straight sides over the cell, narrowing a little towards its cap.
    c.ShadePolygon({{-32, 32},
                    {-32, -14},
                    {-29, -52},
                    {-24, -74},
                    {-13, -88},
                    {0, -92},
                    {13, -88},
                    {24, -74},
                    {30, -52},
                    {32, -14},
                    {32, 32}},
                   CLIFF);
    // The shaded east flank, falling straight to the ground.
    c.ShadePolygon({{14, -86}, {24, -74}, {30, -52}, {32, -14}, {32, 32}, {18, 32}, {20, -14}, {19, -52}},
                   flank);
    // Strata across the pillar, bowed a little as they wrap round it.
    for (int k = 0; k < 8; ++k) {
        const float y = 26 - k * 14.0f;
        const float half = k < 5 ? 31.0f : 31.0f - (k - 4) * 4.0f;
        for (float x = -half; x < half; x += 1.0f) {
            const float bow = 2.5f * (1 - (x / half) * (x / half));
            c.Put(static_cast<int>(x), static_cast<int>(y + bow), k % 2 == 0 ? CLIFF[1] : CLIFF[3]);
            if (k % 2 == 0)
                c.Put(static_cast<int>(x), static_cast<int>(y + bow + 1), Mix(CLIFF[1], CLIFF[2], 0.5f));
        }
    }
    // The worn cap, lit from the top left, and a crack running down the lit face.
    c.ShadeEllipse(-1, -80, 19, 11, cap);
    c.Line(-8, -70, -14, -30, CLIFF[0]);
    c.Line(-14, -30, -10, 8, CLIFF[0]);
    c.Line(-7, -70, -13, -30, CLIFF[4]);
    // Its foot: fallen flakes and a dark seam where rock meets the ground.
    c.FillRect(-32, 29, 32, 32, Mix(CLIFF[0], Opaque(40, 20, 24), 0.5f));
    Ink(c);
    return c;
}

}  // namespace

void MakeCanyonTiles(Output& out) {
    WriteLevelTile(out, LEVEL, "sand", Sand(), false);
    WriteLevelTile(out, LEVEL, "gravel", Gravel(), false);
    WriteLevelTile(out, LEVEL, "rock", Rock(), false);
    WriteLevelTile(out, LEVEL, "cracks", Cracks(), false);
    WriteLevelTile(out, LEVEL, "cliff", Cliff(0), false);
    WriteLevelTile(out, LEVEL, "cliffRidge", Cliff(1), false);
    WriteLevelTile(out, LEVEL, "boulder", Boulder(), true);
    WriteLevelTile(out, LEVEL, "spire", Spire(), true);
}

}  // namespace assetgen
