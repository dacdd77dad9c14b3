// The pictures of a fight's effects under Images\Effects\: the impact where a soldier's shot
// lands (three frames: a hot star, a ring of sparks, embers going out), the puff of dust that
// rises where an agent falls (four frames, spreading and thinning) and the dark mark left
// under its remains. The tracer itself is a line the game draws.
#include <cmath>
#include <string>

#include "tools/assetgen/sprite.h"
#include "tools/assetgen/units.h"

namespace assetgen {

namespace {

const std::string FOLDER = "Images\\Effects\\";
constexpr float PI = 3.14159265f;

const Colour HOT = Opaque(255, 252, 220), SPARK = Opaque(255, 206, 96), EMBER = Opaque(226, 120, 48);

// 16 × 16 with the point of impact at (8, 8).
Canvas Impact(int frame) {
    Canvas c(16, 16, 8, 8);
    if (frame == 0) {
        for (int i = 0; i < 8; ++i) {  // the star: long and short rays
            const float a = i * PI / 4, len = i % 2 == 0 ? 7.0f : 4.5f;
            c.Line(0, 0, std::cos(a) * len, std::sin(a) * len, SPARK);
        }
        c.FillEllipse(0, 0, 3, 3, SPARK);
        c.FillEllipse(0, 0, 1.6f, 1.6f, HOT);
    } else if (frame == 1) {
        for (int i = 0; i < 10; ++i) {  // sparks flying out
            const float a = i * PI / 5 + 0.3f, r = 5.0f + (i % 3);
            c.Put(static_cast<int>(std::cos(a) * r), static_cast<int>(std::sin(a) * r), i % 2 ? SPARK : HOT);
            c.Put(static_cast<int>(std::cos(a) * (r - 1)), static_cast<int>(std::sin(a) * (r - 1)), EMBER);
        }
        c.FillEllipse(0, 0, 2, 2, SPARK);
    } else {
        for (int i = 0; i < 7; ++i) {  // embers and a wisp of smoke
            const float a = i * PI * 2 / 7 + 0.6f, r = 6.0f + (i % 2);
            c.Put(static_cast<int>(std::cos(a) * r), static_cast<int>(std::sin(a) * r), EMBER);
        }
        c.DitherEllipse(0, -1, 3, 3, Opaque(120, 112, 104));
    }
    c.Harden();
    return c;
}

// 48 × 32 with the fallen agent's feet at (24, 26): dust kicked up round it.
Canvas Dust(int frame) {
    Canvas c(48, 32, 24, 26);
    const Ramp dust = MakeRamp(Opaque(188, 172, 140));
    const float grow = static_cast<float>(frame);
    const float puffs[5][3] = {{-12, -2, 6}, {11, -3, 6}, {-4, -8, 7}, {6, -10, 5}, {0, 0, 8}};
    for (const auto& p : puffs) {
        const float x = p[0] * (1 + grow * 0.25f), y = p[1] * (1 + grow * 0.3f) - grow,
                    r = p[2] + grow * 1.5f;
        if (frame < 2)
            c.ShadeEllipse(x, y, r, r * 0.75f, dust);
        else
            c.DitherEllipse(x, y, r, r * 0.75f, frame == 2 ? dust[3] : dust[2]);
    }
    if (frame < 2) c.Outline(Mix(INK, dust[1], 0.5f));
    c.Harden();
    return c;
}

// 48 × 24 with its middle at (24, 12): a dark, uneven mark on the ground.
Canvas Stain() {
    Canvas c(48, 24, 24, 12);
    const Colour dark = Opaque(54, 36, 34), darker = Opaque(38, 26, 28);
    c.DitherEllipse(0, 0, 22, 10, dark);
    c.FillEllipse(0, 0, 17, 7, dark);
    c.FillEllipse(-9, -2, 7, 4, darker);
    c.FillEllipse(8, 2, 6, 3, darker);
    c.FillEllipse(14, -4, 3, 2, dark);
    c.FillEllipse(-17, 4, 3, 2, dark);
    c.Harden();
    return c;
}

}  // namespace

void MakeFightPictures(Output& out) {
    for (int i = 0; i < 3; ++i) out.Tiff(FOLDER + "impact00" + std::to_string(i) + ".tif", Impact(i), true);
    for (int i = 0; i < 4; ++i) out.Tiff(FOLDER + "dust00" + std::to_string(i) + ".tif", Dust(i), true);
    out.Tiff(FOLDER + "remains.tif", Stain(), true);
}

}  // namespace assetgen
