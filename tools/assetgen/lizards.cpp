// The three lizards, seen from straight above: a blue healer with a glowing crest, a green
// biter with a spiky back and a red fire-spitter with a yellow belly. One drawing facing
// north is turned by quarter turns about the reference point for the other facings, so
// the body stays put from facing to facing. Also the red lizard's fireball.
#include <cmath>
#include <string>

#include "tools/assetgen/units.h"

namespace assetgen {

namespace {

struct Kind {
    const char* folder;
    const char* name;
    Ramp body;
    Ramp belly;
    Colour pattern;
    Colour eye;
};

const Kind& KindOf(int colour) {
    static const Kind KINDS[3] = {
        {"BlueLizard", "blueLizard", MakeRamp(Opaque(64, 124, 222)), MakeRamp(Opaque(150, 196, 240)),
         Opaque(200, 252, 255), Opaque(240, 255, 255)},
        {"GreenLizard", "greenLizard", MakeRamp(Opaque(78, 164, 62)), MakeRamp(Opaque(178, 206, 110)),
         Opaque(232, 236, 120), Opaque(255, 90, 60)},
        {"RedLizard", "redLizard", MakeRamp(Opaque(206, 58, 42)), MakeRamp(Opaque(250, 186, 70)),
         Opaque(255, 214, 80), Opaque(255, 250, 140)},
    };
    return KINDS[colour];
}

// The three pictures of the walk cycle, facing north: compact with the legs spread, then
// stretched with the tail whipped straight, then in between (see the frame limits below).
struct Shape {
    float headY, headR;  // head centre and radius along the body
    float bodyY, bodyRx, bodyRy;
    float tailEnd, tailSway;                 // tail tip y, sideways sway of the tip
    float legSpread, frontReach, backReach;  // foot x distance, front/back foot y
    float gait;                              // -1 .. 1: which diagonal pair steps forward
};

const Shape SHAPES[3] = {
    {-11.5f, 5.5f, 0, 5.5f, 8, 19, 7, 12.5f, -10, 10, 1},
    {-13, 5, -2, 4.5f, 9.5f, 30, 1.5f, 8, -11, 9, 0},
    {-16, 5.5f, -4, 5, 9, 23, -5, 10, -12, 8, -1},
};

// A bent leg: out sideways to the elbow, then forwards or backwards to the foot.
void Leg(Canvas& c, const Ramp& r, float hx, float hy, float fx, float fy) {
    float side = fx < 0 ? -1.0f : 1.0f;
    float ex = fx - side * 1.5f, ey = hy + (fy - hy) * 0.2f;
    c.Limb(hx, hy, ex, ey, 1.8f, r, -0.05f);
    c.Limb(ex, ey, fx, fy, 1.5f, r, -0.05f);
    float toe = fy < hy ? -1.0f : 1.0f;
    c.Put(static_cast<int>(std::floor(fx + side)), static_cast<int>(std::floor(fy + toe)), r[1]);
    c.Put(static_cast<int>(std::floor(fx - side)), static_cast<int>(std::floor(fy + toe)), r[1]);
}

void DrawNorth(Canvas& c, int colour, int picture) {
    const Kind& k = KindOf(colour);
    const Shape& s = SHAPES[picture];
    // tail: tapering segments from the hips to the tip, swaying to one side
    float x0 = 0, y0 = s.bodyY + s.bodyRy - 3;
    const int SEGMENTS = 6;
    float step = (s.tailEnd - 0.5f - y0) / SEGMENTS;
    for (int i = 1; i <= SEGMENTS; ++i) {
        float t = static_cast<float>(i) / SEGMENTS;
        float x1 = s.tailSway * t * t, y1 = y0 + step;
        c.Limb(x0, y0, x1, y1, 3.6f * (1 - t) + 0.7f, k.body);
        x0 = x1, y0 = y1;
    }
    // legs: diagonal pairs step together
    float g = s.gait * 3;
    float shoulder = s.bodyY - s.bodyRy * 0.55f, hip = s.bodyY + s.bodyRy * 0.55f;
    Leg(c, k.body, -3, shoulder, -s.legSpread, s.frontReach - g);
    Leg(c, k.body, 3, shoulder, s.legSpread, s.frontReach + g);
    Leg(c, k.body, -3, hip, -s.legSpread, s.backReach + g);
    Leg(c, k.body, 3, hip, s.legSpread, s.backReach - g);
    c.ShadeEllipse(0, s.bodyY, s.bodyRx, s.bodyRy, k.body);
    c.ShadeEllipse(0, s.headY + s.headR * 0.9f, 2.8f, 3.0f, k.body);  // neck
    c.ShadeEllipse(0, s.headY, s.headR * 0.72f, s.headR, k.body, 0.05f);
    c.ShadeEllipse(0, s.headY - s.headR * 0.75f, 2.4f, 2.6f, k.body, 0.1f);  // snout
    // markings along the spine
    for (int i = 0; i < 5; ++i) {
        float y = s.bodyY - s.bodyRy * 0.7f + i * s.bodyRy * 0.35f;
        if (colour == 0) {
            c.Put(i % 2 ? -2 : 1, static_cast<int>(std::floor(y)), k.pattern);
        } else if (colour == 1) {
            c.FillRect(-3, y, 3, y + 1, k.body[0]);
            c.Put(0, static_cast<int>(std::floor(y)) - 1, k.pattern);
        } else {
            c.FillRect(-1, y, 1, y + 1.5f, k.pattern);
        }
    }
    if (colour == 0) c.FillEllipse(0, s.headY + 1, 1.2f, 2.5f, k.pattern);  // healer's crest
    float eyeY = s.headY - 0.5f;
    c.FillRect(-s.headR * 0.72f, eyeY, -s.headR * 0.72f + 1.5f, eyeY + 2, k.eye);
    c.FillRect(s.headR * 0.72f - 1.5f, eyeY, s.headR * 0.72f, eyeY + 2, k.eye);
    Ink(c);
}

// Turns a north-facing stage about its origin: quarter = 1 west, 2 south, 3 east.
Canvas Turn(const Canvas& north, int quarter) {
    Canvas turned = Stage();
    int ox = north.OriginX(), oy = north.OriginY();
    for (int py = 0; py < north.Height(); ++py)
        for (int px = 0; px < north.Width(); ++px) {
            Colour c = north.Pixel(px, py);
            if (c.a == 0) continue;
            int dx = px - ox, dy = py - oy, rx = dx, ry = dy;
            if (quarter == 1) rx = dy, ry = -dx;
            if (quarter == 2) rx = -dx, ry = -dy;
            if (quarter == 3) rx = -dy, ry = dx;
            turned.Put(rx, ry, c);
        }
    return turned;
}

struct Direction {
    char letter;
    int quarter;
    Frame pictures[3];
};

const Direction DIRECTIONS[] = {
    {'N', 0, {{-15, -21, 31, 41}, {-11, -31, 23, 62}, {-13, -24, 26, 48}}},
    {'W', 1, {{-21, -15, 41, 31}, {-31, -11, 62, 23}, {-24, -13, 48, 26}}},
    {'E', 3, {{-21, -15, 41, 31}, {-41, -11, 62, 23}, {-24, -13, 48, 26}}},
    {'S', 2, {{-15, -21, 31, 41}, {-11, -41, 23, 62}, {-13, -24, 26, 48}}},
};

void MakeFire(Output& out) {
    const Colour edge = Opaque(120, 20, 10);
    for (int k = 0; k < 4; ++k) {
        Canvas c(32, 32, 16, 16);
        const Ramp flame = MakeRamp(Opaque(236, 90, 30));
        for (int i = 0; i < 7; ++i) {
            float a = (i + k * 0.5f) * 2 * 3.14159265f / 7;
            float len = 10 + ((i + k) % 3) * 1.5f;
            c.Limb(0, 0, std::cos(a) * len, std::sin(a) * len, 3.2f, flame);
        }
        c.FillEllipse(0, 0, 8.5f, 8.5f, Opaque(255, 150, 40));
        c.FillEllipse(-0.5f, -0.5f, 6, 6, Opaque(255, 214, 90));
        c.FillEllipse(-1, -1, 3.2f, 3.2f, Opaque(255, 255, 225));
        c.Harden();
        c.Outline(edge);
        out.Tiff("Images\\Units\\RedLizard\\redLizard-fire00" + std::to_string(k) + ".tif", c, true);
    }
}

}  // namespace

void MakeLizards(Output& out) {
    for (int colour = 0; colour < 3; ++colour) {
        const Kind& k = KindOf(colour);
        std::string prefix = std::string("Images\\Units\\") + k.folder + "\\" + k.name + "-";
        for (int picture = 0; picture < 3; ++picture) {
            Canvas north = Stage();
            DrawNorth(north, colour, picture);
            for (const Direction& d : DIRECTIONS) {
                Canvas turned = Turn(north, d.quarter);
                std::string name = std::string("walk") + d.letter + "00" + std::to_string(picture);
                EmitSprite(out, prefix, name, Crop(turned, d.pictures[picture]), true);
            }
        }
    }
    MakeFire(out);
}

void DrawLizardPose(Canvas& stage, int colour, char facing, int picture) {
    Canvas north = Stage();
    DrawNorth(north, colour, picture);
    int quarter = facing == 'W' ? 1 : facing == 'S' ? 2 : facing == 'E' ? 3 : 0;
    stage.Over(Turn(north, quarter));
}

}  // namespace assetgen
