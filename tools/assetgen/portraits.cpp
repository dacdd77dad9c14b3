// The six portraits of the HUD panel, 192 × 256: a close-up of each unit kind drawn at half
// size in the same pixel-art style as the sprites, doubled, on a tinted screen backdrop,
// with the unit's name along the bottom.
#include <cmath>
#include <string>

#include "tools/assetgen/text.h"
#include "tools/assetgen/units.h"

namespace assetgen {

namespace {

// Drawn at 96 × 128 and enlarged twice, which gives the 192 × 256 portrait.
constexpr int W = 96, H = 128;  // drawn at half size

Canvas Backdrop(Colour tint) {
    // The last two arguments put the reference point at the centre. Hero, Beast, Lizard and Stone
    // then draw in coordinates around it, while SetPixel here uses plain pixel positions.
    Canvas c(W, H, W / 2, H / 2);
    for (int y = 0; y < H; ++y) {
        // The tint is darkened to 55% at the top and blends to near-black at the bottom. Every
        // fourth row is 20% darker again, giving scan lines.
        Colour row = Mix(Scale(tint, 0.55f), Opaque(10, 10, 16), static_cast<float>(y) / H);
        for (int x = 0; x < W; ++x) c.SetPixel(x, y, (y % 4 == 3) ? Scale(row, 0.8f) : row);
    }
    // a faint ring behind the head
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            // The ring is two pixels wide, radius 36 to 38, centred at (48, 50).
            float d = std::hypot(x - W / 2.0f, y - 50.0f);
            if (d > 36 && d < 38) c.SetPixel(x, y, Mix(c.Pixel(x, y), tint, 0.5f));
        }
    return c;
}

void Hero(Canvas& c) {
    const Ramp armour = MakeRamp(Opaque(78, 100, 132)), pads = MakeRamp(Opaque(232, 138, 44));
    const Ramp helmet = MakeRamp(Opaque(96, 118, 146)), visor = MakeRamp(Opaque(96, 210, 240));
    // Body, pads and collar come first and the helmet after, because each shape covers what is
    // already there.
    c.ShadePolygon({{-46, 64}, {-38, 26}, {38, 26}, {46, 64}}, armour);
    c.ShadePolygon({{-12, 36}, {12, 36}, {10, 58}, {-10, 58}}, armour, 0.2f);
    c.FillRect(-4, 42, 4, 48, pads[3]);
    c.ShadeEllipse(-34, 30, 15, 11, pads);
    c.ShadeEllipse(34, 30, 15, 11, pads);
    c.ShadeEllipse(0, 22, 20, 9, armour, -0.1f);
    c.ShadeEllipse(0, -6, 28, 29, helmet);
    c.ShadeEllipse(-27, 0, 5, 9, helmet, -0.2f);
    c.ShadeEllipse(27, 0, 5, 9, helmet, -0.2f);
    c.FillRect(-2, -35, 2, -14, pads[3]);
    c.ShadePolygon({{-21, -6}, {21, -6}, {17, 9}, {-17, 9}}, visor, 0.05f);
    // Two short white lines make a glint on the visor's left side.
    c.Line(-15, -3, -8, -3, Opaque(235, 255, 255));
    c.Line(-15, -2, -12, -2, Opaque(235, 255, 255));
    c.ShadeEllipse(0, 16, 14, 6, helmet, -0.15f);
}

void Beast(Canvas& c) {
    const Ramp hide = MakeRamp(Opaque(126, 78, 118)), belly = MakeRamp(Opaque(176, 132, 128));
    const Ramp horn = MakeRamp(Opaque(226, 214, 176));
    c.ShadeEllipse(0, 56, 48, 26, hide);
    // Each horn is three limb segments thinning from 5 to 2.2. side takes −1 then 1 to mirror it.
    for (int side = -1; side <= 1; side += 2) {
        c.Limb(side * 18.0f, -12, side * 36.0f, -24, 5, horn);
        c.Limb(side * 36.0f, -24, side * 40.0f, -44, 3.5f, horn);
        c.Limb(side * 40.0f, -44, side * 35.0f, -52, 2.2f, horn);
    }
    c.ShadeEllipse(0, 8, 30, 30, hide);
    c.ShadeEllipse(0, -10, 24, 7, hide, -0.15f);  // brow
    c.ShadeEllipse(0, 26, 19, 13, belly);
    c.FillRect(-18, -4, -7, 0, Opaque(255, 222, 60));
    c.FillRect(7, -4, 18, 0, Opaque(255, 222, 60));
    c.FillRect(-13, -4, -11, 0, Opaque(40, 20, 10));
    c.FillRect(11, -4, 13, 0, Opaque(40, 20, 10));
    c.FillEllipse(-6, 20, 3, 2, belly[0]);
    c.FillEllipse(6, 20, 3, 2, belly[0]);
    c.FillRect(-13, 30, 13, 37, Opaque(96, 20, 34));
    // i takes −3, −1, 1, 3, giving four teeth along the mouth's top.
    for (int i = -3; i <= 3; i += 2) c.FillRect(i * 3.0f - 1, 30, i * 3.0f + 1, 33, horn[3]);
}

// colour 0, 1 or 2 picks from each table and adds an extra: a crest for 0, spikes and teeth for 1,
// frills and a throat patch for 2.
void Lizard(Canvas& c, int colour) {
    static const Colour BODIES[3] = {Opaque(64, 124, 222), Opaque(78, 164, 62), Opaque(206, 58, 42)};
    static const Colour BELLIES[3] = {Opaque(150, 196, 240), Opaque(178, 206, 110), Opaque(250, 186, 70)};
    static const Colour EYES[3] = {Opaque(240, 255, 255), Opaque(255, 90, 60), Opaque(255, 250, 140)};
    const Ramp body = MakeRamp(BODIES[colour]), belly = MakeRamp(BELLIES[colour]);
    c.ShadeEllipse(0, 52, 24, 30, body);
    c.ShadeEllipse(0, 54, 14, 24, belly);
    // The frills come before the head so the head covers their inner ends.
    if (colour == 2) {  // frills
        c.ShadePolygon({{-22, -4}, {-44, -18}, {-38, 8}, {-20, 16}}, belly);
        c.ShadePolygon({{22, -4}, {44, -18}, {38, 8}, {20, 16}}, belly);
    }
    c.ShadeEllipse(0, 2, 26, 21, body);
    c.ShadeEllipse(0, 18, 17, 11, belly);
    if (colour == 1)
        for (int i = -2; i <= 2; ++i)
            c.ShadePolygon({{i * 8.0f - 4, -16}, {i * 8.0f + 4, -16}, {i * 8.0f, -28}}, belly);
    if (colour == 0) {
        c.ShadeEllipse(0, -18, 6, 8, MakeRamp(Opaque(180, 240, 255)), 0.2f);
        c.FillEllipse(0, -20, 2, 3, Opaque(255, 255, 255));
    }
    for (int side = -1; side <= 1; side += 2) {
        c.ShadeEllipse(side * 20.0f, -6, 8, 8, body, 0.1f);
        c.FillEllipse(side * 20.0f, -6, 5, 5, EYES[colour]);
        c.FillRect(side * 20.0f - 1, -10, side * 20.0f + 1, -2, Opaque(20, 14, 20));
    }
    c.Line(-14, 22, 14, 22, body[0]);
    c.FillEllipse(-5, 12, 1.5f, 1, body[0]);
    c.FillEllipse(5, 12, 1.5f, 1, body[0]);
    if (colour == 1)
        for (int i = -2; i <= 2; ++i) c.FillRect(i * 5.0f - 1, 22, i * 5.0f + 1, 25, Opaque(250, 250, 230));
    if (colour == 2) c.FillEllipse(0, 24, 6, 3, Opaque(255, 170, 40));
}

void Stone(Canvas& c) {
    const Ramp rock = MakeRamp(Opaque(132, 124, 114)), moss = MakeRamp(Opaque(96, 140, 62));
    c.ShadeEllipse(-36, 50, 22, 20, rock);
    c.ShadeEllipse(36, 50, 22, 20, rock);
    c.ShadeEllipse(0, 60, 30, 20, rock, -0.1f);
    c.ShadeEllipse(0, 4, 34, 34, rock);
    c.ShadeEllipse(0, -28, 26, 9, moss, 0.1f);
    c.ShadeEllipse(-38, 34, 12, 5, moss);
    c.FillRect(-24, -12, 24, -7, rock[1]);
    const Colour ember = Opaque(255, 168, 48), core = Opaque(255, 236, 150);
    c.FillRect(-19, -6, -7, -1, ember);
    c.FillRect(7, -6, 19, -1, ember);
    c.FillRect(-15, -5, -11, -2, core);
    c.FillRect(11, -5, 15, -2, core);
    c.Line(-14, 22, -4, 18, ember);
    c.Line(-4, 18, 6, 23, ember);
    c.Line(6, 23, 14, 19, ember);
    c.Line(-20, 6, -26, 20, rock[1]);
    c.Line(18, 8, 24, 24, rock[1]);
}

struct Portrait {
    const char* file;
    const char* label;
    Colour tint;
    // MakePortraits maps 2–4 to lizard colours 0–2 by subtracting 2.
    int kind;  // 0 hero, 1 beast, 2..4 lizards, 5 stone
};

const Portrait PORTRAITS[] = {
    {"hero", "SOLDIER", Opaque(60, 110, 150), 0},
    {"beast", "BEAST", Opaque(120, 60, 110), 1},
    {"blueLizard", "BLUE LIZARD", Opaque(50, 90, 160), 2},
    {"greenLizard", "GREEN LIZARD", Opaque(50, 120, 60), 3},
    {"redLizard", "RED LIZARD", Opaque(150, 50, 40), 4},
    {"stone", "STONE", Opaque(110, 100, 90), 5},
};

}  // namespace

void MakePortraits(Output& out) {
    for (const Portrait& p : PORTRAITS) {
        Canvas bust(W, H, W / 2, H / 2);
        if (p.kind == 0)
            Hero(bust);
        else if (p.kind == 1)
            Beast(bust);
        else if (p.kind == 5)
            Stone(bust);
        else
            Lizard(bust, p.kind - 2);
        // The figure is inked on its own canvas, before it is laid over the backdrop.
        Ink(bust);
        Canvas small = Backdrop(p.tint);
        small.Over(bust);
        Canvas big = small.Enlarged(2);
        // Around the centre at (96, 128) after enlarging, rows 100 to 128 are the bottom 28 rows,
        // where the label goes at y 232.
        big.FillRect(-96, 100, 96, 128, Colour{0, 0, 0, 150});
        TextStyle label;
        label.size = 16;
        label.bold = true;
        label.colour = Opaque(236, 236, 220);
        label.align = Align::Centre;
        DrawText(big, 96, 232, p.label, label);
        // a bevel around the picture
        for (int i = 0; i < 192; ++i) {
            big.SetPixel(i, 0, Opaque(150, 160, 170));
            big.SetPixel(i, 255, Opaque(20, 22, 28));
        }
        for (int i = 0; i < 256; ++i) {
            big.SetPixel(0, i, Opaque(150, 160, 170));
            big.SetPixel(191, i, Opaque(20, 22, 28));
        }
        out.Tiff(std::string("Images\\Units\\Portraits\\") + p.file + "-portrait.tif", big, false);
    }
}

}  // namespace assetgen
