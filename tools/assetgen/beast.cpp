// The beast: a heavy, hunched four-legged brute with a purple hide, bone horns and yellow
// eyes. Stand, walk, claw swipe and green spit in four facings with red hurt twins, and the
// two pictures of the bubbling puddle its spit leaves on the floor.
#include <cmath>
#include <string>

#include "tools/assetgen/units.h"

namespace assetgen {

namespace {

// Every sprite name from Emit and both floor pictures are appended to this backslash path.
const std::string PREFIX = "Images\\Units\\Beast\\beast-";

// The ramps are built by MakeRamp when the palette is constructed; P() holds it in a
// function-local static, so that happens once, on the first call.
struct Palette {
    Ramp hide = MakeRamp(Opaque(126, 78, 118));
    Ramp belly = MakeRamp(Opaque(176, 132, 128));
    Ramp horn = MakeRamp(Opaque(226, 214, 176));
    Ramp goo = MakeRamp(Opaque(118, 214, 64));
    Colour eye = Opaque(255, 222, 60);
    Colour mouth = Opaque(96, 20, 34);
    Colour slash = Opaque(255, 250, 220);
    Colour shadow = Opaque(12, 14, 20);
};

const Palette& P() {
    static const Palette palette;
    return palette;
}

// The default Pose is the plain stand picture. y grows downwards, so a positive bob lowers the
// body while the feet stay on row 0. A stride of +1 or -1 swings the legs one way or the other,
// and a spit of -1 means no spit.
struct Pose {
    View view = View::South;
    bool mirror = false;
    float bob = 0;
    float stride = 0;
    int swipe = 0;     // 1: claw swipe with its slash
    int spit = -1;     // 0..3: stage of the spit
    float shiftX = 0;  // where the body stands within the picture
};

// The leg stops 2 px above the foot so the foot ellipse caps it, and three claw pixels sit at
// footX-2, footX and footX+2 on the foot row. A negative bias darkens the far legs.
void Paw(Canvas& c, float hipX, float hipY, float footX, float footY, float bias) {
    c.Limb(hipX, hipY, footX, footY - 2, 4.3f, P().hide, bias);
    c.ShadeEllipse(footX, footY - 1, 4.6f, 2.8f, P().hide, bias - 0.1f);
    for (int i = -1; i <= 1; ++i)
        c.Put(static_cast<int>(footX + i * 2), static_cast<int>(footY), P().horn[3]);
}

// A shaded goo ball with a brightest-shade highlight dot up and left of centre, a quarter of the
// radius across.
void Glob(Canvas& c, float x, float y, float r) {
    c.ShadeEllipse(x, y, r, r * 0.9f, P().goo);
    c.FillEllipse(x - r * 0.35f, y - r * 0.35f, r * 0.25f, r * 0.25f, P().goo[4]);
}

// Draws three concentric arcs at radius, radius-3 and radius-6 (20, 17 and 14 for radius 20),
// stepping 0.04 rad from from to to. The middle arc uses the slash colour and the other two
// horn[3]. Because y points down, positive angles sweep downwards.
void Slash(Canvas& c, float cx, float cy, float radius, float from, float to) {
    for (int k = 0; k < 3; ++k) {
        float r = radius - k * 3;
        for (float a = from; a <= to; a += 0.04f)
            c.Put(static_cast<int>(std::floor(cx + std::cos(a) * r)),
                  static_cast<int>(std::floor(cy + std::sin(a) * r)), k == 1 ? P().slash : P().horn[3]);
    }
}

// Drawn back to front: shadow, the darker far legs, tail, body, belly, shoulder hump, spine
// pixels, near hind paw, then the front leg or swipe arm, and last the head. X applies the facing
// first and adds shiftX after.
void DrawSide(Canvas& c, const Pose& p) {
    Facing f{p.mirror};
    auto X = [&](float x) { return f.X(x) + p.shiftX; };
    // A stride of ±1 moves the feet ±4 px; diagonal pairs move the same way (far hind with near
    // front, far front with near hind).
    float b = p.bob, s = p.stride * 4;
    // During a swipe the front shoulder and head rise 3 px.
    float rear = p.swipe ? -3.0f : 0.0f;
    c.DitherEllipse(X(0), 2, 24, 5, P().shadow);
    Paw(c, X(-12), -14 + b, X(-10 + s), 0, -0.2f);
    Paw(c, X(11), -14 + b + rear, X(14 - s), 0, -0.2f);
    c.Limb(X(-21), -26 + b, X(-26), -14 + b, 2.6f, P().hide);  // tail
    c.ShadeEllipse(X(-3), -22 + b, 21, 14, P().hide);
    c.ShadeEllipse(X(-3), -14 + b, 15, 5, P().belly, -0.1f);
    c.ShadeEllipse(X(-7), -30 + b, 13, 10, P().hide, 0.05f);
    for (int i = 0; i < 4; ++i)
        c.Put(static_cast<int>(X(-14 + i * 5)), static_cast<int>(-38 + b + (i % 2)), P().hide[4]);
    Paw(c, X(-10), -12 + b, X(-12 - s), 0, 0);
    if (p.swipe) {
        c.Limb(X(12), -20 + b + rear, X(25), -27 + b, 4.3f, P().hide);
        c.ShadeEllipse(X(27), -27 + b, 3.6f, 3.6f, P().hide, 0.1f);
        for (int i = -1; i <= 1; ++i) c.Line(X(28), -27 + b + i * 2, X(32), -29 + b + i * 3, P().horn[3]);
        // X moves positions but leaves angles alone, so the mirrored arc is centred on π by hand:
        // ±0.9 rad around the facing direction.
        float from = f.mirror ? 3.14159f - 0.9f : -0.9f, to = f.mirror ? 3.14159f + 0.9f : 0.9f;
        Slash(c, X(22), -24 + b, 20, from, to);
    } else {
        Paw(c, X(13), -12 + b, X(12 + s), 0, 0);
    }
    // The head drops 2 px while it spits.
    float hx = 16, hy = -22 + b + rear;
    if (p.spit >= 0) hy += 2;
    c.ShadeEllipse(X(hx), hy, 9, 8, P().hide, 0.05f);
    c.ShadeEllipse(X(hx + 6), hy + 4, 5, 4.5f, P().belly);
    c.Limb(X(hx - 2), hy - 6, X(hx + 2), hy - 15, 2.1f, P().horn);
    c.Limb(X(hx + 2), hy - 15, X(hx + 7), hy - 18, 1.4f, P().horn);
    // FillRect draws nothing when x1 <= x0, so min and max keep the ends in order whichever way X
    // maps them.
    c.FillRect(std::min(X(hx + 2), X(hx + 4)), hy - 3, std::max(X(hx + 2), X(hx + 4)) + 1, hy - 1, P().eye);
    // The mouth is 1 row tall when closed (hy+5 to hy+6) and 4 rows tall when open (to hy+9).
    bool open = p.spit >= 0 || p.swipe;
    c.FillRect(std::min(X(hx + 4), X(hx + 10)), hy + 5, std::max(X(hx + 4), X(hx + 10)), hy + (open ? 9 : 6),
               P().mouth);
    if (p.spit >= 0) {
        // Each stage gives the glob's offset from the head, forward and down. The radius grows
        // from 2.5 to 5.5. From stage 1 a small drip hangs at the mouth, and stage 3 adds a flat
        // goo ellipse 54 px below the head.
        static const float ALONG[4][2] = {{6, 8}, {5, 17}, {4, 30}, {3, 46}};
        Glob(c, X(hx + ALONG[p.spit][0]), hy + ALONG[p.spit][1], 2.5f + p.spit);
        if (p.spit >= 1) Glob(c, X(hx + 6), hy + 9, 1.6f);
        if (p.spit == 3) c.FillEllipse(X(hx + 1), hy + 54, 10, 3, P().goo[2]);
    }
}

// Draws a mirrored pair of horns. Each one runs from (±6, y) out to ±spread and 9 px up, then
// turns 2 px inward for a tip 5 px higher.
void Horns(Canvas& c, float y, float spread) {
    for (int side = -1; side <= 1; side += 2) {
        c.Limb(side * 6.0f, y, side * spread, y - 9, 2.1f, P().horn);
        c.Limb(side * spread, y - 9, side * (spread - 2), y - 14, 1.4f, P().horn);
    }
}

// A walking stride lifts one paw 3 px: a stride of +1 lifts the left paw and -1 the right. The
// swipe arc covers 0.5 to 2.6 rad, which is the lower half because y points down, and the spit
// falls straight down.
void DrawFront(Canvas& c, const Pose& p) {
    float b = p.bob, s = p.stride * 3;
    c.DitherEllipse(0, 2, 17, 5, P().shadow);
    c.ShadeEllipse(0, -32 + b, 13, 9, P().hide, 0.05f);
    c.ShadeEllipse(0, -23 + b, 15, 13, P().hide);
    Paw(c, -9, -14 + b, -10, 0 - (s > 0 ? s : 0), 0);
    Paw(c, 9, -14 + b, 10, 0 - (s < 0 ? -s : 0), 0);
    float hy = -17 + b;
    Horns(c, hy - 5, 12);
    c.ShadeEllipse(0, hy, 9, 8, P().hide, 0.08f);
    c.ShadeEllipse(0, hy + 5, 6, 4, P().belly);
    c.FillRect(-5, hy - 3, -2, hy - 1, P().eye);
    c.FillRect(2, hy - 3, 5, hy - 1, P().eye);
    bool open = p.spit >= 0 || p.swipe;
    c.FillRect(-3, hy + 6, 3, hy + (open ? 10 : 7), P().mouth);
    if (p.swipe) {
        c.Limb(9, -18 + b, 13, -2 + b, 4.3f, P().hide);
        Slash(c, 0, -4, 26, 0.5f, 2.6f);
    }
    if (p.spit >= 0) {
        static const float DOWN[4] = {12, 22, 34, 46};
        Glob(c, 0, hy + DOWN[p.spit], 2.5f + p.spit);
        if (p.spit == 3) c.FillEllipse(0, hy + 58, 9, 3, P().goo[2]);
    }
}

// The horns are drawn first so the body covers their roots. There are no eyes or mouth in this
// view. The swipe arc covers the upper half (-2.6 to -0.5 rad), and the spit glob climbs upward,
// growing 0.7 px per stage, with no puddle.
void DrawBack(Canvas& c, const Pose& p) {
    float b = p.bob, s = p.stride * 3;
    c.DitherEllipse(0, 2, 17, 5, P().shadow);
    Horns(c, -33 + b, 12);
    Paw(c, -9, -14 + b, -10, 0 - (s > 0 ? s : 0), -0.1f);
    Paw(c, 9, -14 + b, 10, 0 - (s < 0 ? -s : 0), -0.1f);
    c.ShadeEllipse(0, -24 + b, 16, 14, P().hide);
    c.ShadeEllipse(0, -31 + b, 14, 11, P().hide, 0.08f);
    for (int i = 0; i < 4; ++i) c.Put(0, static_cast<int>(-40 + b + i * 5), P().hide[4]);
    c.Limb(0, -14 + b, 2, -5 + b, 2.4f, P().hide);  // tail
    if (p.swipe) {
        c.Limb(10, -28 + b, 14, -44 + b, 4.3f, P().hide);
        Slash(c, 0, -40, 24, -2.6f, -0.5f);
    }
    if (p.spit >= 0) {
        static const float UP[4] = {-46, -56, -66, -74};
        Glob(c, 0, UP[p.spit] + b, 2.5f + p.spit * 0.7f);
    }
}

// West has no branch of its own: it is the East drawing with mirror set. Ink runs only after every
// shape is down.
void Draw(Canvas& c, const Pose& p) {
    if (p.view == View::South)
        DrawFront(c, p);
    else if (p.view == View::North)
        DrawBack(c, p);
    else
        DrawSide(c, p);
    Ink(c);
}

// One facing: its name letter, the view and mirror flag that draw it, and the crop frame passed to
// Crop for each animation.
struct Group {
    char letter;
    View view;
    bool mirror;
    Frame stand;  // stand pictures also show in the swipe animation, whose frame may be taller
    Frame walk;
    Frame swipe;
    Frame spit;
};

// Each group emits nine pictures (two stand, two walk, one swipe, four spit), so 36 in all. W
// reuses the East view mirrored.
const Group GROUPS[] = {
    {'N', View::North, false, {-19, -45, 37, 76}, {-19, -45, 37, 60}, {-19, -61, 37, 76}, {-19, -77, 37, 92}},
    {'W', View::East, true, {-28, -45, 56, 60}, {-28, -45, 56, 60}, {-44, -45, 72, 60}, {-28, -45, 56, 120}},
    {'E', View::East, false, {-28, -45, 56, 60}, {-28, -45, 56, 60}, {-28, -45, 72, 60}, {-28, -45, 56, 120}},
    {'S', View::South, false, {-19, -45, 37, 76}, {-19, -45, 37, 60}, {-19, -45, 37, 76}, {-19, -45, 37, 92}},
};

// Each picture gets a fresh stage, so no earlier drawing leaks into it.
void Emit(Output& out, const std::string& name, const Pose& pose, const Frame& frame) {
    Canvas stage = Stage();
    Draw(stage, pose);
    EmitSprite(out, PREFIX, name, Crop(stage, frame), true);
}

// Two 64×64 canvases with the origin at their centre, named floor000 and floor001. The darker
// goo[1] blob and its six lobes form the rim, then goo[2] and goo[3] lighten towards the upper
// left. Only the bubble set differs between the two: each bubble is a goo[0] disc with a goo[4]
// core that is 1 px smaller and shifted up-left.
void EmitPuddles(Output& out) {
    for (int k = 0; k < 2; ++k) {
        Canvas c(64, 64, 32, 32);
        const Ramp& goo = P().goo;
        c.FillEllipse(0, 0, 24, 20, goo[1]);
        static const float LOBES[6][3] = {{-18, -8, 9}, {16, -12, 8}, {20, 10, 9},
                                          {-14, 14, 8}, {2, -20, 7},  {4, 21, 6}};
        for (const auto& l : LOBES) c.FillEllipse(l[0], l[1], l[2], l[2] * 0.8f, goo[1]);
        c.FillEllipse(-2, -2, 18, 14, goo[2]);
        c.FillEllipse(-6, -6, 9, 6, goo[3]);
        static const float BUBBLES[2][4][3] = {{{-8, 4, 3}, {10, -4, 2}, {6, 10, 2.5f}, {-14, -10, 2}},
                                               {{-4, 8, 2}, {12, 2, 3}, {-12, -4, 2.5f}, {4, -12, 2}}};
        for (const auto& bub : BUBBLES[k]) {
            c.FillEllipse(bub[0], bub[1], bub[2], bub[2], goo[0]);
            c.FillEllipse(bub[0] - 0.5f, bub[1] - 0.5f, bub[2] - 1, bub[2] - 1, goo[4]);
        }
        Ink(c);
        out.Tiff(PREFIX + "floor00" + std::to_string(k) + ".tif", c, true);
    }
}

// Returns a pose with every animation field at its default, so MakeBeast calls it between
// animations to clear the bob, stride or swipe of the previous one.
Pose PoseFor(const Group& g) {
    Pose p;
    p.view = g.view;
    p.mirror = g.mirror;
    return p;
}

}  // namespace

// Produces names such as standN000/001 (the second with bob 1), walkN000/001 (stride +1 and -1),
// swipeN000 and spitN000..003, then the two puddles.
void MakeBeast(Output& out) {
    for (const Group& g : GROUPS) {
        std::string d(1, g.letter);
        Pose pose = PoseFor(g);
        Emit(out, "stand" + d + "000", pose, g.stand);
        pose.bob = 1;
        Emit(out, "stand" + d + "001", pose, g.stand);
        pose = PoseFor(g);
        pose.stride = 1;
        Emit(out, "walk" + d + "000", pose, g.walk);
        pose.stride = -1;
        Emit(out, "walk" + d + "001", pose, g.walk);
        pose = PoseFor(g);
        pose.swipe = 1;
        Emit(out, "swipe" + d + "000", pose, g.swipe);
        for (int k = 0; k < 4; ++k) {
            pose = PoseFor(g);
            pose.spit = k;
            Emit(out, "spit" + d + "00" + std::to_string(k), pose, g.spit);
        }
    }
    EmitPuddles(out);
}

// kind 0 or any other value draws the stand pose, 1 the walk with stride +1, and 2 the swipe. Any
// facing other than N, S or W draws unmirrored East. The stage is drawn on as given, without being
// cleared.
void DrawBeastPose(Canvas& stage, char facing, int kind) {
    Pose p;
    p.view = facing == 'N' ? View::North : facing == 'S' ? View::South : View::East;
    p.mirror = facing == 'W';
    if (kind == 1) p.stride = 1;
    if (kind == 2) p.swipe = 1;
    Draw(stage, p);
}

}  // namespace assetgen
