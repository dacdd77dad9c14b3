// The stone: a towering golem of grey boulders with moss on its shoulders and embers
// glowing through the cracks. Stand, walk, throw, jump and stomp pictures with red hurt
// twins, and the four turns of its tumbling rock.
#include <cmath>
#include <string>

#include "tools/assetgen/rng.h"
#include "tools/assetgen/units.h"

namespace assetgen {

namespace {

// Each stone picture is written to this prefix, then the picture name, then ".tif", e.g.
// stone-standN000.tif.
const std::string PREFIX = "Images\\Units\\Stone\\stone-";

struct Palette {
    Ramp rock = MakeRamp(Opaque(132, 124, 114));
    Ramp darkRock = MakeRamp(Opaque(104, 98, 94));
    Ramp moss = MakeRamp(Opaque(96, 140, 62));
    Colour ember = Opaque(255, 168, 48);
    Colour emberCore = Opaque(255, 236, 150);
    Colour shadow = Opaque(12, 14, 20);
    Colour dust = Opaque(200, 186, 160);
};

// Built on the first call and shared by all the drawing below.
const Palette& P() {
    static const Palette palette;
    return palette;
}

// A pose's settings. Drawing is relative to the reference point on the ground, with negative y
// above it, and lift raises every part by the same amount.
struct Pose {
    View view = View::South;
    bool mirror = false;
    float shiftX = 0;  // body centre within the picture
    float lift = 0;    // height above the ground (jump)
    float stride = 0;
    float armsUp = 0;     // 0 down .. 1 raised over the head
    // Negative means no throw.
    int throwStage = -1;  // 0 wind-up with a rock, 1 arm flung forward
    int stomp = -1;       // 0..4
    bool tucked = false;  // legs drawn up in the air
    bool shadow = true;
};

// A boulder: a lit ellipse with a couple of cracks on the big ones.
void Boulder(Canvas& c, float x, float y, float rx, float ry, const Ramp& r, uint64_t seed) {
    c.ShadeEllipse(x, y, rx, ry, r);
    if (rx < 12) return;
    Rng rng(seed);
    for (int i = 0; i < 2; ++i) {
        float cx = x + rng.Range(-0.5f, 0.5f) * rx, cy = y + rng.Range(-0.1f, 0.5f) * ry;
        float mx = cx + rng.Range(-4, 4), my = cy + rng.Range(3, 6);
        c.Line(cx, cy, mx, my, r[1]);
        c.Line(mx, my, mx + rng.Range(-3, 3), my + rng.Range(2, 5), r[1]);
    }
}

void Ember(Canvas& c, float x0, float y0, float x1, float y1) {
    c.Line(x0, y0, x1, y1, P().ember);
    // Uses floor rather than a plain cast, so a midpoint of -3.5 goes to pixel -4 as it would on
    // the positive side, not to -3.
    c.Put(static_cast<int>(std::floor((x0 + x1) / 2)), static_cast<int>(std::floor((y0 + y1) / 2)),
          P().emberCore);
}

void Moss(Canvas& c, float x, float y, float rx) { c.ShadeEllipse(x, y, rx, rx * 0.45f, P().moss, 0.1f); }

void Legs(Canvas& c, const Pose& p, const Facing& f, float X0, float b) {
    // A stride of ±1 moves the feet 6 pixels, and tucked feet sit 12 pixels higher than planted
    // ones.
    float s = p.stride * 6;
    float footY = p.tucked ? -14 - b : -2 - b;
    // In the side view the far leg, in the darker ramp, goes first so the near leg covers it. f.X
    // mirrors both legs for west.
    if (p.view == View::East) {
        c.Limb(X0 + f.X(-8), -28 - b, X0 + f.X(-8 - s), footY, 9, P().darkRock);
        c.ShadeEllipse(X0 + f.X(-6 - s), footY, 11, 6, P().darkRock);
        c.Limb(X0 + f.X(8), -28 - b, X0 + f.X(8 + s), footY, 9, P().rock);
        c.ShadeEllipse(X0 + f.X(10 + s), footY, 11, 6, P().rock);
    } else {
        // Front and back views keep the feet in place and lift one instead. Stride 1 gives s = 6,
        // raising the left foot 3.6 pixels while the right stays down; stride -1 lifts the right.
        float liftL = s > 0 ? s * 0.6f : 0, liftR = s < 0 ? -s * 0.6f : 0;
        c.Limb(X0 - 14, -28 - b, X0 - 15, footY - liftL, 9, P().rock);
        c.ShadeEllipse(X0 - 15, footY - liftL, 11, 6, P().rock);
        c.Limb(X0 + 14, -28 - b, X0 + 15, footY - liftR, 9, P().rock);
        c.ShadeEllipse(X0 + 15, footY - liftR, 11, 6, P().rock);
    }
}

void Arm(Canvas& c, float sx, float sy, float hx, float hy, const Ramp& r, uint64_t seed) {
    c.Limb(sx, sy, hx, hy, 7.5f, r);
    Boulder(c, hx, hy, 9, 8.5f, r, seed);
}

// Paints back to front, so each later part covers the earlier ones. The side view ends with its
// near arm and returns; the front and back views share the rest.
void DrawStone(Canvas& c, const Pose& p) {
    Facing f{p.mirror};
    const float X0 = p.shiftX, b = p.lift;
    // The shadow is laid first at ground level so the body covers it; the jump frames turn it off.
    if (p.shadow) c.DitherEllipse(X0, 2, 34, 8, P().shadow);
    float swing = p.stride * 5;
    float up = p.armsUp;
    if (p.view == View::East) {
        // far arm behind the body
        Arm(c, X0 + f.X(-4), -64 - b, X0 + f.X(-6 - swing), -34 - b - up * 50, P().darkRock, 11);
        Legs(c, p, f, X0, b);
        Boulder(c, X0 + f.X(-2), -52 - b, 24, 29, P().rock, 12);
        Moss(c, X0 + f.X(-6), -76 - b, 14);
        Ember(c, X0 + f.X(6), -60 - b, X0 + f.X(12), -46 - b);
        Ember(c, X0 + f.X(12), -46 - b, X0 + f.X(8), -36 - b);
        c.ShadeEllipse(X0 + f.X(10), -80 - b, 11, 9, P().rock, 0.05f);
        // Mirroring swaps the ends (14 and 19 become -14 and -19), so min and max keep the left
        // edge left of the right.
        c.FillRect(std::min(X0 + f.X(14), X0 + f.X(19)), -82 - b, std::max(X0 + f.X(14), X0 + f.X(19)),
                   -79 - b, P().ember);
        // The flung arm goes straight out at shoulder height, with the rock 58 pixels ahead and
        // three short dust streaks around the hand.
        if (p.throwStage == 1) {
            Arm(c, X0 + f.X(4), -62 - b, X0 + f.X(40), -60 - b, P().rock, 13);
            Boulder(c, X0 + f.X(58), -62 - b, 8, 7.5f, P().darkRock, 14);
            for (int i = 0; i < 3; ++i)
                c.Line(X0 + f.X(44 - i * 2), -68 - b + i * 5, X0 + f.X(36 - i * 3), -68 - b + i * 5,
                       P().dust);
        } else {
            // With armsUp 1 the hand rises to y -84 - b. In the wind-up the rock sits just above
            // it at -90 - b.
            Arm(c, X0 + f.X(4), -62 - b, X0 + f.X(8 + swing), -32 - b - up * 52, P().rock, 13);
            if (p.throwStage == 0) Boulder(c, X0 + f.X(4 + swing), -96 - b + 6, 8, 7.5f, P().darkRock, 14);
        }
        return;
    }
    Legs(c, p, f, X0, b);
    // Only North and South reach here, since the side view returned above; North takes the
    // back-view branches.
    bool front = p.view == View::South;
    Boulder(c, X0, -52 - b, 30, 29, P().rock, 21);
    if (front) {
        Ember(c, X0 - 10, -62 - b, X0 - 2, -50 - b);
        Ember(c, X0 - 2, -50 - b, X0 + 8, -56 - b);
        Ember(c, X0 + 4, -40 - b, X0 + 12, -34 - b);
    } else {
        Moss(c, X0 - 8, -70 - b, 16);
        Moss(c, X0 + 12, -60 - b, 9);
        Ember(c, X0 + 2, -52 - b, X0 + 10, -40 - b);
    }
    float lift = up * 50;
    // Hands move 0.3 × swing sideways, outward in the front view and inward in the back. Stride 1
    // puts each hand 1.5 pixels further out in front.
    Arm(c, X0 - 27, -64 - b, X0 - 32 - (front ? swing : -swing) * 0.3f, -32 - b - lift, P().rock, 22);
    Arm(c, X0 + 27, -64 - b, X0 + 32 + (front ? swing : -swing) * 0.3f, -32 - b - lift, P().rock, 23);
    // The shoulder boulders are drawn after the arms so they cover the tops of the limbs.
    Boulder(c, X0 - 26, -68 - b, 12, 10, P().rock, 24);
    Boulder(c, X0 + 26, -68 - b, 12, 10, P().rock, 25);
    Moss(c, X0 - 27, -76 - b, 8);
    Moss(c, X0 + 25, -77 - b, 7);
    c.ShadeEllipse(X0, -82 - b, 12, 10, P().rock, 0.05f);
    if (front) {
        c.FillRect(X0 - 8, -84 - b, X0 - 3, -81 - b, P().ember);
        c.FillRect(X0 + 3, -84 - b, X0 + 8, -81 - b, P().ember);
        c.Put(static_cast<int>(X0 - 6), static_cast<int>(-83 - b), P().emberCore);
        c.Put(static_cast<int>(X0 + 5), static_cast<int>(-83 - b), P().emberCore);
        c.FillRect(X0 - 9, -88 - b, X0 + 9, -86 - b, P().rock[1]);  // brow
    } else {
        Moss(c, X0, -89 - b, 8);
    }
}

void DrawStomp(Canvas& c, Pose p, int stage) {
    static const float ARMS[5] = {1.0f, 0.1f, 0.0f, 0.0f, 0.3f};
    static const float DROP[5] = {4, -3, -4, -3, -1};  // lift: up before the blow, sunk after
    p.armsUp = ARMS[stage];
    p.lift = DROP[stage];
    DrawStone(c, p);
    if (stage >= 2) {
        float r = 14 + (stage - 2) * 8;
        for (int side = -1; side <= 1; side += 2) {
            c.DitherEllipse(p.shiftX + side * (22 + r * 0.6f), -4, r * 0.5f, r * 0.3f, P().dust);
            c.FillEllipse(p.shiftX + side * (30 + r * 0.5f), -8 - (stage - 2) * 3, 2, 2, P().dust);
        }
    }
}

void Finish(Canvas& c) { Ink(c); }

// Every unit picture here is cropped and written together with its hurt twin.
void Emit(Output& out, const std::string& name, const Canvas& stage, const Frame& frame) {
    EmitSprite(out, PREFIX, name, Crop(stage, frame), true);
}

// Four turns of the same seven-cornered rock, 22.5° apart, each on a 32 × 32 canvas centred on its
// origin. The crack and the highlight turn with the rock. They are written as rock000 to rock003,
// without hurt twins.
void MakeRocks(Output& out) {
    for (int k = 0; k < 4; ++k) {
        Canvas c(32, 32, 16, 16);
        float a = k * 3.14159265f / 8;
        std::vector<Point> hull;
        static const float RADII[7] = {11, 9.5f, 12, 10, 11.5f, 9, 10.5f};
        for (int i = 0; i < 7; ++i) {
            float t = a + i * 2 * 3.14159265f / 7;
            // Uneven radii make the outline lumpy, and y is squashed to 0.9.
            hull.push_back({std::cos(t) * RADII[i], std::sin(t) * RADII[i] * 0.9f});
        }
        c.ShadePolygon(hull, P().rock);
        c.Line(std::cos(a) * 5, std::sin(a) * 5, std::cos(a + 2.2f) * 6, std::sin(a + 2.2f) * 6, P().rock[0]);
        c.FillEllipse(std::cos(a + 4) * 3, std::sin(a + 4) * 3, 2, 1.5f, P().rock[4]);
        Ink(c);
        out.Tiff(PREFIX + "rock00" + std::to_string(k) + ".tif", c, true);
    }
}

// 'N' and 'S' face north and south. Every other letter draws the side view, mirrored only for 'W'.
Pose Base(char letter) {
    Pose p;
    p.view = letter == 'N' ? View::North : letter == 'S' ? View::South : View::East;
    p.mirror = letter == 'W';
    return p;
}

}  // namespace

void MakeStone(Output& out) {
    // Puts the reference point at (43, 100) in an 87 × 120 picture, showing x from -43 to 43 and y
    // from -100 to 19.
    const Frame body{-43, -100, 87, 120};
    for (char letter : {'N', 'W', 'E', 'S'}) {
        std::string d(1, letter);
        Canvas stand = Stage();
        DrawStone(stand, Base(letter));
        Finish(stand);
        Emit(out, "stand" + d + "000", stand, body);
        // Two walk frames with opposite strides, e.g. walkN000 and walkN001.
        for (int k = 0; k < 2; ++k) {
            Pose p = Base(letter);
            p.stride = k == 0 ? 1 : -1;
            Canvas walk = Stage();
            DrawStone(walk, p);
            Finish(walk);
            Emit(out, "walk" + d + "00" + std::to_string(k), walk, body);
        }
    }
    // throws: west and east, wind-up then the arm flung out
    const Frame throwFrames[2][2] = {{{-43, -100, 87, 120}, {-87, -100, 120, 120}},
                                     {{-43, -100, 87, 120}, {-33, -100, 120, 120}}};
    // The flung frame widens to 120 toward the throw: west spans x -87 to 32 and east -33 to 86.
    // This holds the rock, drawn 58 ± 8 pixels out.
    for (int side = 0; side < 2; ++side)
        for (int k = 0; k < 2; ++k) {
            Pose p = Base(side == 0 ? 'W' : 'E');
            p.throwStage = k;
            p.armsUp = k == 0 ? 1 : 0;
            Canvas c = Stage();
            DrawStone(c, p);
            Finish(c);
            Emit(out, std::string("throw") + (side == 0 ? "W" : "E") + "00" + std::to_string(k), c,
                 throwFrames[side][k]);
        }
    // jump: airborne with the legs drawn up, then landing with them reaching down
    {
        Pose p = Base('S');
        // Airborne: the body rises 14, and its frame is raised to y -120 to -1 and widened to 107.
        // No ground shadow is drawn.
        p.lift = 14;
        p.tucked = true;
        p.armsUp = 0.8f;
        p.shadow = false;
        Canvas c = Stage();
        DrawStone(c, p);
        Finish(c);
        Emit(out, "jump000", c, Frame{-53, -120, 107, 120});
        // Starting again from Base drops the jump frame's lift and tucked legs before the landing.
        p = Base('S');
        p.armsUp = 1;
        p.shadow = false;
        Canvas land = Stage();
        DrawStone(land, p);
        Finish(land);
        Emit(out, "jump001", land, Frame{-43, -100, 107, 120});
    }
    // stomp: the body stays where the stone stands, raising dust either side
    for (int k = 0; k < 5; ++k) {
        Pose p = Base('S');
        Canvas c = Stage();
        // All five stages share the stand frame, so the sunk and lifted body moves within it.
        DrawStomp(c, p, k);
        Finish(c);
        Emit(out, "stomp00" + std::to_string(k), c, Frame{-43, -100, 87, 120});
    }
    MakeRocks(out);
}

// kind 0 stands, 1 takes the first walk stride and 2 is the throw wind-up holding a rock; any
// other kind stands. The stage is inked here but not cropped or written.
void DrawStonePose(Canvas& stage, char facing, int kind) {
    Pose p = Base(facing);
    if (kind == 1) p.stride = 1;
    if (kind == 2) {
        p.throwStage = 0;
        p.armsUp = 1;
    }
    DrawStone(stage, p);
    Finish(stage);
}

}  // namespace assetgen
