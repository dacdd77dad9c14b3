// The squad soldier: slate armour with orange pads, a cyan visor and a rifle, seen from a
// high camera in four facings, standing, walking, shooting (with a muzzle flash) and
// dodging; every picture but the dodge has a red hurt twin. Also the soldier's portrait.
#include <cmath>
#include <string>

#include "tools/assetgen/units.h"

namespace assetgen {

namespace {

const std::string PREFIX = "Images\\Units\\Hero\\hero-";

// Each part is shaded with a whole Ramp made by MakeRamp from one base colour, while small flat
// details take single steps from it, such as pads[3] or helmet[1].
struct Palette {
    Ramp armour = MakeRamp(Opaque(78, 100, 132));
    Ramp pads = MakeRamp(Opaque(232, 138, 44));
    Ramp trousers = MakeRamp(Opaque(62, 70, 90));
    Ramp boots = MakeRamp(Opaque(70, 52, 44));
    Ramp helmet = MakeRamp(Opaque(96, 118, 146));
    Ramp gun = MakeRamp(Opaque(74, 76, 86));
    Ramp pack = MakeRamp(Opaque(128, 96, 62));
    Ramp glove = MakeRamp(Opaque(58, 52, 58));
    Colour visor = Opaque(118, 232, 252);
    Colour visorGlint = Opaque(235, 255, 255);
    Colour shadow = Opaque(12, 14, 20);
};

const Palette& P() {
    static const Palette palette;
    return palette;
}

// The settings of one picture, where a default Pose is the south-facing stand. Draw reads dodge
// first and view second to choose the drawing.
struct Pose {
    View view = View::South;
    bool mirror = false;
    float bob = 0;       // torso and head drop (breathing, crouch)
    float stride = 0;    // -1 .. 1: which leg is forward
    bool aim = false;    // rifle raised to the shoulder
    bool flash = false;  // muzzle flash
    int dodge = -1;      // -1 none, 0 crouch, 1 roll
};

// --- parts -------------------------------------------------------------------------------

void Shadow(Canvas& c, float rx) { c.DitherEllipse(0, 1, rx, 4, P().shadow); }

// The trouser limb stops two pixels above the foot point, so the boot ellipse centred one pixel
// above that point covers the join.
void Leg(Canvas& c, float hipX, float hipY, float footX, float footY) {
    c.Limb(hipX, hipY, footX, footY - 2, 3.2f, P().trousers);
    c.ShadeEllipse(footX, footY - 1, 3.6f, 2.6f, P().boots);
}

// vertical swaps the long axis, so size 6 vertical gives rx 3.3 and ry 6. The eight rays alternate
// between 1.5 × size and 0.8 × size, and the mid and core ellipses drawn after them cover their
// roots.
void Flash(Canvas& c, float x, float y, float size, bool vertical) {
    const Colour outer = Opaque(255, 150, 40), mid = Opaque(255, 220, 90), core = Opaque(255, 255, 230);
    float rx = vertical ? size * 0.55f : size, ry = vertical ? size : size * 0.55f;
    c.FillEllipse(x, y, rx, ry, outer);
    for (int i = 0; i < 8; ++i) {
        float a = i * 3.14159265f / 4;
        float len = (i % 2 ? 0.8f : 1.5f) * size;
        c.Line(x, y, x + std::cos(a) * len, y + std::sin(a) * len, outer);
    }
    c.FillEllipse(x, y, rx * 0.65f, ry * 0.65f, mid);
    c.FillEllipse(x, y, rx * 0.32f, ry * 0.32f, core);
}

// (x, y) is the helmet centre, and f is read only in the East branch, to place the visor and
// glint. Any view other than South and East gets the neck guard.
void Helmet(Canvas& c, float x, float y, View view, const Facing& f) {
    c.ShadeEllipse(x, y, 7.5f, 7, P().helmet);
    c.FillRect(x - 1, y - 7, x + 1, y - 3, P().pads[3]);  // orange crest stripe
    if (view == View::South) {
        c.FillRect(x - 5, y - 1, x + 5, y + 3, P().visor);
        c.FillRect(x - 4, y - 1, x - 1, y, P().visorGlint);
        c.FillRect(x - 3, y + 4, x + 3, y + 6, P().helmet[1]);  // chin guard
    } else if (view == View::East) {
        c.FillRect(f.X(2), y - 1, f.X(8) + (f.mirror ? 1 : 0), y + 3, P().visor);
        c.Put(static_cast<int>(std::floor(f.X(5))), static_cast<int>(y - 1), P().visorGlint);
    } else {
        c.FillRect(x - 6, y + 2, x + 6, y + 4, P().helmet[1]);  // neck guard
    }
}

// --- the three views -----------------------------------------------------------------------

void DrawFront(Canvas& c, const Pose& p) {
    float b = p.bob;
    Shadow(c, 11);
    // Only one foot lifts, by 3 × stride. Stride 1 raises the left foot to y -2, and the +1 below
    // drops the right foot to 2; stride -1 does the reverse.
    float liftL = p.stride > 0 ? 3 * p.stride : 0, liftR = p.stride < 0 ? -3 * p.stride : 0;
    Leg(c, -4, -20 + b, -4.5f, 1 - liftL + (p.stride < 0 ? 1 : 0));
    Leg(c, 4, -20 + b, 4.5f, 1 - liftR + (p.stride > 0 ? 1 : 0));
    c.ShadePolygon({{-9, -39 + b}, {9, -39 + b}, {7, -21 + b}, {-7, -21 + b}}, P().armour);
    c.ShadePolygon({{-5, -36 + b}, {5, -36 + b}, {4, -28 + b}, {-4, -28 + b}}, P().armour,
                   0.18f);                             // chest plate
    c.FillRect(-7, -23 + b, 7, -20 + b, P().pack[1]);  // belt
    c.FillRect(-1, -23 + b, 1, -20 + b, P().pads[3]);
    // The arms swing opposite each other by 2 × stride pixels and stay still when aiming, so the
    // hands do not move between the two shoot pictures.
    float swing = p.aim ? 0 : p.stride * 2;
    c.Limb(-9, -35 + b, -7, -26 + b + swing, 2.6f, P().armour);
    c.ShadeEllipse(-9.5f, -37 + b, 4, 3.4f, P().pads);
    // rifle held at the hip, pointing at the viewer
    c.Limb(3, -34 + b, 3, p.aim ? -17 + b : -20 + b, 1.9f, P().gun);
    c.FillRect(4, -28 + b, 7, -24 + b, P().gun[1]);  // magazine
    c.Limb(9, -35 + b, 4, -27 + b - swing, 2.6f, P().armour);
    c.ShadeEllipse(4, -27 + b - swing, 2.4f, 2.2f, P().glove);
    c.ShadeEllipse(-7, -26 + b + swing, 2.4f, 2.2f, P().glove);
    c.ShadeEllipse(9.5f, -37 + b, 4, 3.4f, P().pads);
    Helmet(c, 0, -47 + b, View::South, Facing{});
    if (p.flash) Flash(c, 3, -13 + b, 6, true);
}

void DrawBack(Canvas& c, const Pose& p) {
    float b = p.bob;
    Shadow(c, 11);
    float liftL = p.stride > 0 ? 3 * p.stride : 0, liftR = p.stride < 0 ? -3 * p.stride : 0;
    // rifle pointing north, held on the left, its barrel above the helmet
    float gunTop = p.aim ? -60 + b : -57 + b;
    c.Limb(-8, -28 + b, -8, gunTop, 1.9f, P().gun);
    Leg(c, -4, -20 + b, -4.5f, 1 - liftL);
    Leg(c, 4, -20 + b, 4.5f, 1 - liftR);
    c.ShadePolygon({{-9, -39 + b}, {9, -39 + b}, {7, -21 + b}, {-7, -21 + b}}, P().armour);
    c.FillRect(-7, -23 + b, 7, -20 + b, P().pack[1]);
    float swing = p.aim ? 0 : p.stride * 2;
    c.Limb(9, -35 + b, 8, -26 + b - swing, 2.6f, P().armour);
    c.ShadeEllipse(8, -26 + b - swing, 2.4f, 2.2f, P().glove);
    c.ShadePolygon({{-6, -39 + b}, {6, -39 + b}, {6, -24 + b}, {-6, -24 + b}}, P().pack);  // backpack
    c.FillRect(-6, -33 + b, 6, -32 + b, P().pack[0]);
    c.FillRect(-4, -30 + b, 4, -26 + b, P().pack[3]);
    c.Limb(-9, -35 + b, -8, -29 + b, 2.6f, P().armour);
    c.ShadeEllipse(-8, -29 + b, 2.4f, 2.2f, P().glove);
    c.ShadeEllipse(-9.5f, -37 + b, 4, 3.4f, P().pads);
    c.ShadeEllipse(9.5f, -37 + b, 4, 3.4f, P().pads);
    Helmet(c, 0, -47 + b, View::North, Facing{});
    // This flash has size 8 and is centred at -67 + b, so its upward ray of length 12 ends at -79
    // + b, above the rifle top.
    if (p.flash) Flash(c, -8, -67 + b, 8, true);
}

void DrawSide(Canvas& c, const Pose& p) {
    Facing f{p.mirror};
    float b = p.bob;
    Shadow(c, 10);
    // The feet spread along the facing by 5 × stride, so stride 1 puts the first leg's foot at
    // X(-7) and the second leg's foot at X(7).
    float s = p.stride * 5;
    Leg(c, f.X(-1), -20 + b, f.X(-2 - s), 1);
    c.ShadePolygon({{f.X(-9), -38 + b}, {f.X(-4), -39 + b}, {f.X(-4), -24 + b}, {f.X(-9), -25 + b}},
                   P().pack);
    Leg(c, f.X(1), -20 + b, f.X(2 + s), 1);
    c.ShadePolygon({{f.X(-5), -40 + b}, {f.X(5), -40 + b}, {f.X(5), -21 + b}, {f.X(-5), -21 + b}},
                   P().armour);
    // f.X can swap which of the two mapped edges is smaller, so min and max keep the rectangle's
    // corners in order.
    c.FillRect(std::min(f.X(-5), f.X(5)), -23 + b, std::max(f.X(-5), f.X(5)), -20 + b, P().pack[1]);
    // rifle levelled forward
    float gy = p.aim ? -32 + b : -30 + b;
    c.Limb(f.X(-3), gy + 1, f.X(2), gy, 2.0f, P().gun);
    c.Limb(f.X(2), gy, f.X(13), gy, 1.5f, P().gun);
    c.FillRect(std::min(f.X(3), f.X(6)), gy + 1, std::max(f.X(3), f.X(6)), gy + 4, P().gun[1]);
    c.Limb(f.X(0), -36 + b, f.X(6), gy + 1, 2.6f, P().armour);
    c.ShadeEllipse(f.X(6), gy + 1, 2.4f, 2.2f, P().glove);
    c.ShadeEllipse(f.X(0), -37 + b, 4, 3.5f, P().pads);
    Helmet(c, f.X(1), -47 + b, View::East, f);
    if (p.flash) {
        // A horizontal flash of size 7 centred at X(20) has an ellipse that ends at X(27), which
        // is where the tracer starts.
        Flash(c, f.X(20), gy, 7, false);
        c.Line(f.X(27), gy, f.X(52), gy, Opaque(255, 240, 150));  // tracer
    }
}

// dodge 0 reuses the normal view drawings in a crouch. Any other value draws the roll, whose ball
// is the same for every view except for small offsets.
void DrawDodge(Canvas& c, const Pose& p) {
    Facing f{p.mirror};
    Shadow(c, 12);
    float dir = p.view == View::East ? 1.0f : 0.0f;
    if (p.dodge == 0) {  // crouched, leaning into the dash
        // The copy sets dodge back to -1, bob 6 lowers the torso and head, and stride 0.8 gives
        // the lunging legs.
        Pose crouch = p;
        crouch.bob = 6;
        crouch.dodge = -1;
        crouch.stride = 0.8f;
        if (p.view == View::South)
            DrawFront(c, crouch);
        else if (p.view == View::North)
            DrawBack(c, crouch);
        else
            DrawSide(c, crouch);
        return;
    }
    // a tight roll: the soldier tucked into a ball, with dust behind
    float cx = f.X(dir * 2), cy = -15;
    c.ShadeEllipse(cx, cy, 12, 12, P().armour);
    c.ShadeEllipse(cx + f.X(dir * 3) - (dir == 0 ? 0 : 0), cy - 5, 7, 6.5f, P().helmet);
    c.ShadeEllipse(cx - 7, cy + 2, 4, 3.4f, P().pads);
    c.ShadeEllipse(cx + 6, cy + 5, 3.6f, 2.6f, P().boots);
    c.ShadePolygon({{cx - 5, cy - 2}, {cx + 5, cy - 2}, {cx + 5, cy + 7}, {cx - 5, cy + 7}}, P().pack,
                   -0.05f);
    c.Limb(cx - 9, cy + 5, cx + 9, cy - 3, 1.6f, P().gun);
    const Colour dust = Opaque(196, 182, 150);
    // Side views leave one puff behind the roll at X(-11). North and south put a puff on each
    // side, at y -28 for south and at the feet for north.
    if (p.view == View::East) {
        c.DitherEllipse(f.X(-11), -4, 3, 3, dust);
    } else {
        c.DitherEllipse(-9, p.view == View::South ? -28 : 0, 3, 3, dust);
        c.DitherEllipse(9, p.view == View::South ? -28 : 0, 3, 3, dust);
    }
}

// Because the dodge check comes first, a dodge Pose reaches the standing drawings only through
// DrawDodge's crouch copy. Ink runs once on the finished picture.
void Draw(Canvas& c, const Pose& p) {
    if (p.dodge >= 0)
        DrawDodge(c, p);
    else if (p.view == View::South)
        DrawFront(c, p);
    else if (p.view == View::North)
        DrawBack(c, p);
    else
        DrawSide(c, p);
    Ink(c);
}

// letter goes into the file names, and body and shoot are the Crop frames for this facing's
// pictures.
struct Group {
    char letter;
    View view;
    bool mirror;
    Frame body;   // stand, walk and dodge frames
    Frame shoot;  // shoot frames
};

// West is the east drawing with mirror set. The side and north shoot frames differ from the body
// frames so they take in the flash and tracer drawn beyond the figure.
const Group GROUPS[] = {
    {'N', View::North, false, {-14, -59, 30, 74}, {-24, -79, 40, 94}},
    {'W', View::East, true, {-14, -59, 31, 70}, {-50, -59, 62, 70}},
    {'E', View::East, false, {-14, -59, 31, 70}, {-10, -59, 62, 70}},
    {'S', View::South, false, {-14, -59, 28, 68}, {-14, -59, 28, 68}},
};

// Each picture starts from a fresh Stage, so nothing carries over between poses, and it is cropped
// to frame before EmitSprite gets it.
void Emit(Output& out, const std::string& name, const Pose& pose, const Frame& frame, bool hurtTwin) {
    Canvas stage = Stage();
    Draw(stage, pose);
    EmitSprite(out, PREFIX, name, Crop(stage, frame), hurtTwin);
}

}  // namespace

// Each group gets eight pictures, two for each kind. The pose is reset to base before each kind so
// that stride, bob or aim do not leak into the next kind. Only the dodges are written without a
// hurt twin.
void MakeHero(Output& out) {
    for (const Group& g : GROUPS) {
        std::string d(1, g.letter);
        Pose base;
        base.view = g.view;
        base.mirror = g.mirror;
        Pose pose = base;
        Emit(out, "stand" + d + "000", pose, g.body, true);
        pose.bob = 1;
        Emit(out, "stand" + d + "001", pose, g.body, true);
        pose = base;
        pose.stride = 1;
        Emit(out, "walk" + d + "000", pose, g.body, true);
        pose.stride = -1;
        Emit(out, "walk" + d + "001", pose, g.body, true);
        pose = base;
        pose.aim = true;
        Emit(out, "shoot" + d + "000", pose, g.shoot, true);
        pose.flash = true;
        Emit(out, "shoot" + d + "001", pose, g.shoot, true);
        pose = base;
        pose.dodge = 0;
        Emit(out, "dodge" + d + "000", pose, g.body, false);
        pose.dodge = 1;
        Emit(out, "dodge" + d + "001", pose, g.body, false);
    }
}

// kind 0 stands, kind 1 walks with stride 1 and kind 2 shoots with the flash. Any facing other
// than N or S uses the side view, mirrored for W. The pose is drawn on the caller's stage without
// cropping.
void DrawHeroPose(Canvas& stage, char facing, int kind) {
    Pose pose;
    pose.view = facing == 'N' ? View::North : facing == 'S' ? View::South : View::East;
    pose.mirror = facing == 'W';
    if (kind == 1) pose.stride = 1;
    if (kind == 2) pose.aim = pose.flash = true;
    Draw(stage, pose);
}

}  // namespace assetgen
