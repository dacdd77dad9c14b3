// The three menu screens under Images\intro\, 1,024 × 768: the title (the game's name over
// an alien dusk with the squad facing its foes), the briefing (the story and every key),
// and the mission select, whose three mission pictures lie exactly over the screen regions
// the menu answers clicks in.
#include <cmath>
#include <string>
#include <vector>

#include "engine/screen_size.h"
#include "tools/assetgen/rng.h"
#include "tools/assetgen/text.h"
#include "tools/assetgen/units.h"

namespace assetgen {

namespace {

// Game paths use backslashes as separators; MakeMenuScreens prefixes this folder to each of the
// three file names.
const std::string FOLDER = "Images\\intro\\";

// The route dots in Route use the same RGB as GOLD, with partial alpha, so the map's paths match
// the frames and headings.
const Colour GOLD = Opaque(246, 190, 70);
const Colour PALE = Opaque(236, 232, 220);
// Every text drawn through Style gets this drop shadow unless the caller clears it, as KeyCap
// does; the logo also gets two outlines in it.
const Colour SHADOW = Opaque(8, 6, 14);

// The hot regions of the mission select (inclusive screen pixels) and their keys.
struct Mission {
    // Bounds are inclusive, so a region's width is right - left + 1: 20..270 gives 251 pixels.
    // Select sizes each mission picture this way so it covers its region exactly.
    int left, top, right, bottom;
    // Shown both on the picture's key cap and in the "Mission N" heading beside it.
    const char* key;
    const char* name;
    // Drawn 26 pixels apart under the heading in Select, in PALE at size 18.
    const char* lines[3];
};

// Missions 1 and 3 sit at the left edge and mission 2 at the right. Select uses left <
// SCREEN_WIDTH / 2 to put each description on the side facing the middle. The Route dots join
// mission 1's right edge to mission 2's left edge and then to mission 3.
const Mission MISSIONS[3] = {
    {20,
     15,
     270,
     260,
     "1",
     "TRAINING",
     {"Learn to move, aim, shoot and dodge", "on the proving ground, where caged", "lizards are let loose."}},
    {745,
     260,
     995,
     510,
     "2",
     "BEAST",
     {"A hulking beast guards the marsh.", "Its claws tear and its spit leaves",
      "pools that block your way."}},
    {20,
     500,
     270,
     750,
     "3",
     "STONE",
     {"In the canyon a creature of living", "rock hurls boulders and shakes the",
      "ground. Bring the whole squad."}},
};

// --- scenery -------------------------------------------------------------------------------

void Sky(Canvas& c, int horizon) {
    // Rows below the horizon keep the end colour because t is clamped to 1. Title's ridges and
    // ground cover those rows. Intro passes 900, beyond the 768-row screen, so its last row only
    // reaches t ≈ 0.85 and never the full ember colour.
    for (int y = 0; y < SCREEN_HEIGHT; ++y) {
        // The gradient turns at 60% of the horizon: with horizon 470, rows above 282 blend night
        // into violet and rows from 282 down blend violet into ember.
        float t = std::min(1.0f, static_cast<float>(y) / horizon);
        Colour row = t < 0.6f ? Mix(Opaque(14, 8, 34), Opaque(74, 30, 88), t / 0.6f)
                              : Mix(Opaque(74, 30, 88), Opaque(214, 96, 70), (t - 0.6f) / 0.4f);
        for (int x = 0; x < SCREEN_WIDTH; ++x) {
            // banded like a low-colour display
            float band = (Bayer(x, y) - 0.5f) * 0.06f;
            // Only a positive offset lightens, toward white, by at most 3% when Bayer is at most
            // 1. Pixels whose Bayer value is 0.5 or less keep the plain row colour.
            c.SetPixel(x, y, Mix(row, Opaque(255, 255, 255), band > 0 ? band : 0));
        }
    }
    // A string seed gives the same 260 stars on every run. They are kept in the top two thirds of
    // the sky: with horizon 470, y stays below 313.
    Rng rng("stars");
    for (int i = 0; i < 260; ++i) {
        int x = rng.Below(SCREEN_WIDTH), y = rng.Below(horizon * 2 / 3);
        c.SetPixel(x, y, Mix(Opaque(255, 255, 255), Opaque(120, 100, 160), rng.Unit()));
    }
}

// The disc is shaded first, then seven translucent cloud bands go over it, then a tilted ring.
void Planet(Canvas& c, int cx, int cy, int r) {
    const Ramp body = MakeRamp(Opaque(110, 150, 170));
    c.ShadeEllipse(cx, cy, r, r, body);
    // Band i sits 0.22·i·r from the centre, and its half-width follows the circle's chord. For i =
    // ±3 the offset is 0.66r and the half-width is 0.9r·√(1 − 0.4356) ≈ 0.68r.
    for (int i = -3; i <= 3; ++i)  // cloud bands
        c.FillEllipse(cx - r * 0.1f, cy + i * r * 0.22f, r * 0.9f * std::sqrt(1 - (i * 0.22f) * (i * 0.22f)),
                      2, Colour{230, 240, 250, 60});
    for (int a = 0; a < 720; ++a) {  // the ring, in front of the lower half
        // With a from 0 to 719, t runs over a full turn in half-degree steps. That traces an
        // ellipse 1.7r wide and 0.35r tall, tilted by the −cos·0.15r term.
        float t = a * 3.14159265f / 360;
        float x = cx + std::cos(t) * r * 1.7f, y = cy + std::sin(t) * r * 0.35f - std::cos(t) * r * 0.15f;
        // Points on the lower half (sin > 0) are always drawn. Points on the upper half are drawn
        // only outside the disc, so the planet hides the far side of the ring. Each point is three
        // pixel rows thick.
        if (std::sin(t) > 0 || std::hypot(x - cx, y - cy) > r)
            for (int k = 0; k < 3; ++k)
                c.Put(static_cast<int>(x), static_cast<int>(y) + k, Colour{240, 210, 170, 200});
    }
}

// A mountain ridge: a filled band below a wavy silhouette line.
void Ridge(Canvas& c, int base, float height, Colour colour, const char* seed) {
    Rng rng(seed);
    // The three phases come from the named seed, so each ridge gets its own fixed profile.
    float p1 = rng.Range(0, 6.28f), p2 = rng.Range(0, 6.28f), p3 = rng.Range(0, 6.28f);
    for (int x = 0; x < SCREEN_WIDTH; ++x) {
        // The sine weights sum to 0.45 around 0.55, so the top lies between base − height and base
        // − 0.1·height. For example, base 470 with height 150 gives tops from y 320 to 455.
        float top = base - height * (0.55f + 0.25f * std::sin(x * 0.006f + p1) +
                                     0.15f * std::sin(x * 0.021f + p2) + 0.05f * std::sin(x * 0.07f + p3));
        // Each column is filled to the screen's bottom, so a later ridge covers the one drawn
        // before it. Title therefore draws far, mid, then near.
        for (int y = static_cast<int>(top); y < SCREEN_HEIGHT; ++y) c.SetPixel(x, y, colour);
    }
}

// A unit pose from a stage, enlarged, with its reference point at (x, y) of the screen.
void PlaceUnit(Canvas& screen, const Canvas& stage, int x, int y, int factor) {
    // Each call enlarges its own copy, so one stage can be placed several times at different
    // factors.
    Canvas big = stage.Enlarged(factor);
    screen.Blit(big, x, y);
}

// The rectangle is half-open (x1 and y1 excluded). amount is the blend toward near-black: 0 leaves
// pixels as they are, 0.55 keeps 45% of the picture.
void Darken(Canvas& c, int x0, int y0, int x1, int y1, float amount) {
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) c.SetPixel(x, y, Mix(c.Pixel(x, y), Opaque(6, 6, 14), amount));
}

// The game's name: bold letters with a gold gradient, a thick dark outline and a shadow.
void Logo(Canvas& c, int centreX, int top, int size) {
    TextStyle style;
    style.size = size;
    style.bold = true;
    style.align = Align::Centre;
    // The mask is screen-wide and twice the font size tall, with the text drawn at its top. The
    // loops below test only its alpha.
    Canvas mask(SCREEN_WIDTH, size * 2);
    DrawText(mask, centreX, 0, "ZORVA", style);
    mask.Harden();
    int rows = mask.Height();
    Canvas logo(SCREEN_WIDTH, rows);
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < SCREEN_WIDTH; ++x)
            if (mask.Pixel(x, y).a) {
                // The gradient runs over 1.2·size rows. With size 150, row 45 gives t = 0.25,
                // halfway from pale yellow to gold; row 90 is pure GOLD; and later rows move
                // toward deep orange.
                float t = static_cast<float>(y) / (size * 1.2f);
                Colour col = t < 0.5f ? Mix(Opaque(255, 244, 170), GOLD, t * 2)
                                      : Mix(GOLD, Opaque(196, 74, 30), (t - 0.5f) * 2);
                // Every sixth row is dimmed by 10%, which gives the letters horizontal stripes.
                if ((y % 6) == 0) col = Scale(col, 0.9f);
                logo.SetPixel(x, y, col);
            }
    logo.InnerEdge(Opaque(255, 250, 220));
    logo.Outline(Opaque(90, 30, 20));
    logo.Outline(SHADOW);
    logo.Outline(SHADOW);
    // This uses the finished logo, outlines included, and is drawn before the logo so the letters
    // cover their own shadow.
    for (int y = 0; y < rows; ++y)  // shadow, offset down and right
        for (int x = 0; x < SCREEN_WIDTH; ++x)
            if (logo.Pixel(x, y).a) c.Put(x + 6, top + y + 6, Colour{0, 0, 0, 150});
    // The logo pixels overwrite the screen at row top + y, with no offset, above the shadow pass.
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < SCREEN_WIDTH; ++x)
            if (logo.Pixel(x, y).a) c.SetPixel(x, top + y, logo.Pixel(x, y));
}

// This is the one place text colour, shadow and alignment are set for the menu screens. Callers
// change fields afterwards when they need something different.
TextStyle Style(int size, bool bold, Colour colour, Align align = Align::Left) {
    TextStyle s;
    s.size = size;
    s.bold = bold;
    s.colour = colour;
    s.shadow = SHADOW;
    s.align = align;
    return s;
}

// A key cap with its label, left edge at x; returns its width.
int KeyCap(Canvas& c, int x, int y, const std::string& label) {
    TextStyle s = Style(15, true, Opaque(30, 30, 40));
    s.shadow = CLEAR;
    // A cap is at least 26 pixels wide, and otherwise the label width plus 7 pixels each side. So
    // a one-letter key and "Escape" get different widths.
    int w = std::max(26, TextWidth(label, s) + 14);
    for (int j = 0; j < 24; ++j)
        for (int i = 0; i < w; ++i) {
            // The four corner pixels are skipped, which rounds the cap.
            bool corner = (i == 0 || i == w - 1) && (j == 0 || j == 23);
            if (corner) continue;
            // The top three rows are a highlight and rows 20–22 a shade. The border test below
            // then overrides the outer ring of pixels with the dark edge colour.
            Colour col = j < 3    ? Opaque(250, 246, 232)
                         : j > 19 ? Opaque(150, 146, 136)
                                  : Opaque(220, 214, 198);
            if (i == 0 || i == w - 1 || j == 0 || j == 23) col = Opaque(70, 66, 60);
            c.SetPixel(x + i, y + j, col);
        }
    s.align = Align::Centre;
    // The label is centred on the cap's middle, two pixels below its top, in the dark unshadowed
    // style set above.
    DrawText(c, x + w / 2, y + 2, label, s);
    // Returning the width lets Intro chain several caps in a row with a 4-pixel gap.
    return w;
}

// --- the three screens ------------------------------------------------------------------------

Canvas Title() {
    Canvas c(SCREEN_WIDTH, SCREEN_HEIGHT);
    // A horizon of 470 matches the far ridge's base, so the sky's ember end meets the first hills.
    Sky(c, 470);
    Planet(c, 905, 118, 62);
    Ridge(c, 470, 150, Opaque(70, 38, 74), "far ridge");
    Ridge(c, 520, 110, Opaque(44, 26, 52), "mid ridge");
    Ridge(c, 580, 60, Opaque(28, 20, 34), "near ridge");
    // The ground covers rows 600–767, and 168 is that span, so the blend runs from lighter at 600
    // to darker at the bottom.
    for (int y = 600; y < SCREEN_HEIGHT; ++y)
        for (int x = 0; x < SCREEN_WIDTH; ++x)
            c.SetPixel(x, y, Mix(Opaque(34, 26, 36), Opaque(18, 14, 22), (y - 600) / 168.0f));
    // the squad on the left, their foes on the right
    Canvas s = Stage();
    // One hero pose is placed three times, once at triple size in front and twice at double size
    // behind, to form the squad.
    DrawHeroPose(s, 'E', 0);
    PlaceUnit(c, s, 150, 690, 3);
    PlaceUnit(c, s, 250, 640, 2);
    PlaceUnit(c, s, 70, 640, 2);
    Canvas stone = Stage();
    DrawStonePose(stone, 'W', 2);
    PlaceUnit(c, stone, 880, 700, 2);
    Canvas beast = Stage();
    DrawBeastPose(beast, 'W', 0);
    PlaceUnit(c, beast, 690, 705, 3);
    for (int k = 0; k < 3; ++k) {
        Canvas lizard = Stage();
        DrawLizardPose(lizard, k, 'W', k);
        // Lizards are spaced 64 pixels apart and alternate 16 pixels lower, so the three do not
        // stand in a flat line.
        PlaceUnit(c, lizard, 430 + k * 64, 722 + (k % 2) * 16, 2);
    }
    // The logo and text come after the scenery and units, so they lie on top of them.
    Logo(c, SCREEN_WIDTH / 2, 60, 150);
    DrawText(c, SCREEN_WIDTH / 2, 250, "ONE SQUAD  \xC2\xB7  ONE HOSTILE WORLD",
             Style(24, true, PALE, Align::Centre));
    // The 500 × 62 panel is centred on x 512, behind the prompt drawn at 340.
    Darken(c, 262, 330, 762, 392, 0.55f);
    DrawText(c, SCREEN_WIDTH / 2, 340, "Press SPACE or click to continue",
             Style(28, true, Opaque(255, 255, 255), Align::Centre));
    DrawText(c, SCREEN_WIDTH - 16, SCREEN_HEIGHT - 28, "Escape quits", Style(14, false, PALE, Align::Right));
    return c;
}

Canvas Intro() {
    Canvas c(SCREEN_WIDTH, SCREEN_HEIGHT);
    Sky(c, 900);
    // With its centre at y 700 and radius 160, the planet runs off the bottom and right edges.
    Planet(c, 930, 700, 160);
    // The panel leaves a 40-pixel border of sky and dims the rest by 72%, so both text columns
    // stand out.
    Darken(c, 40, 40, 984, 728, 0.72f);
    DrawText(c, 72, 60, "MISSION BRIEFING", Style(34, true, GOLD));
    const char* story[] = {
        "The colony on Zorva has gone silent.",
        "Your squad lands at the old proving ground",
        "to find the outpost overrun: lizards swarm",
        "the ruins, a great beast prowls the marsh,",
        "and deep in the canyon the rocks themselves",
        "have risen and walk.",
        "",
        "Keep your soldiers together, watch their",
        "stamina, and strike from where the enemy",
        "cannot see you. Walls block sight both ways:",
        "what your unit cannot see stays in shadow.",
    };
    // Eleven story lines, one of them empty, at 30-pixel spacing run from y 120 to 420.
    int y = 120;
    for (const char* line : story) {
        DrawText(c, 72, y, line, Style(20, false, PALE));
        y += 30;
    }
    DrawText(c, 560, 60, "CONTROLS", Style(34, true, GOLD));
    struct Control {
        std::vector<std::string> keys;
        const char* action;
    };
    // Twelve rows at 40-pixel spacing starting at 122 end at 562, clear of the footer band at 668.
    const Control controls[] = {
        {{"W", "A", "S", "D"}, "move"},
        {{"Mouse"}, "aim"},
        {{"Left button"}, "shoot"},
        {{"Right button"}, "dodge while moving"},
        {{"F"}, "squad: follow me"},
        {{"G"}, "squad: go to the crosshair"},
        {{"H"}, "squad: hold position"},
        {{"R"}, "next unit of the squad"},
        {{"T"}, "next team"},
        {{"B"}, "sight overlay"},
        {{"V"}, "shadows on / off"},
        {{"Escape"}, "back"},
    };
    y = 122;
    for (const Control& control : controls) {
        int x = 560;
        for (const std::string& key : control.keys) x += KeyCap(c, x, y, key) + 4;
        // Action text starts at x 700 unless the caps reach past it. Four minimum-width caps end
        // at 560 + 4·30 = 680, and 680 + 8 is below 700, so W A S D still use the common column.
        DrawText(c, std::max(x + 8, 700), y + 1, control.action, Style(18, false, PALE));
        y += 40;
    }
    // This band is darkened on top of the panel dimming applied earlier.
    Darken(c, 40, 668, 984, 728, 0.4f);
    DrawText(c, SCREEN_WIDTH / 2, 682, "SPACE or click: continue      Escape: back to the title",
             Style(22, true, Opaque(255, 255, 255), Align::Centre));
    return c;
}

// A mission picture: a small scene of the level's ground and foes, framed and labelled.
Canvas MissionPicture(int index, int w, int h) {
    Canvas p(w, h);
    static const char* GROUNDS[3] = {"plate", "dirt", "sand"};
    // Tiles are read with x % 64 and y % 64, so they are repeated across the picture and must be
    // at least 64 pixels square.
    Canvas ground = GroundTile(GROUNDS[index], 0);
    Canvas accent = GroundTile(index == 0 ? "grass" : index == 1 ? "water" : "wall", 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The accent covers, per mission: training, the top 64 rows (grass); beast, an
            // 80-pixel-wide patch in the top-right reaching down 150 rows (water); stone, the top
            // 70 rows (wall).
            bool useAccent = index == 0 ? y < 64 : index == 1 ? (x > w - 80 && y < 150) : y < 70;
            p.SetPixel(x, y, (useAccent ? accent : ground).Pixel(x % 64, y % 64));
        }
    Canvas hero = Stage();
    if (index == 0) {
        DrawHeroPose(hero, 'N', 2);
        PlaceUnit(p, hero, 54, 196, 2);
        for (int k = 0; k < 3; ++k) {
            Canvas lizard = Stage();
            DrawLizardPose(lizard, k, 'S', k);
            PlaceUnit(p, lizard, 112 + k * 52, 104 + (k % 2) * 24, 2);
        }
    } else if (index == 1) {
        Canvas beast = Stage();
        DrawBeastPose(beast, 'W', 2);
        PlaceUnit(p, beast, 150, 150, 2);
        DrawHeroPose(hero, 'E', 0);
        PlaceUnit(p, hero, 40, 200, 2);
    } else {
        Canvas stone = Stage();
        DrawStonePose(stone, 'S', 2);
        // The stone foe is placed at factor 1 while every other unit here uses 2.
        PlaceUnit(p, stone, 130, 176, 1);
        DrawHeroPose(hero, 'N', 2);
        PlaceUnit(p, hero, 50, 230, 2);
        DrawHeroPose(hero, 'N', 0);
        PlaceUnit(p, hero, 210, 236, 2);
    }
    // label band and key cap
    for (int y = h - 40; y < h; ++y)
        for (int x = 0; x < w; ++x) p.SetPixel(x, y, Mix(p.Pixel(x, y), Opaque(8, 8, 16), 0.75f));
    // The 24-pixel cap at h − 33 ends 9 pixels above the bottom, inside the 40-row label band.
    KeyCap(p, 10, h - 33, MISSIONS[index].key);
    DrawText(p, 46, h - 34, MISSIONS[index].name, Style(22, true, GOLD));
    // frame: raised gold edge
    for (int x = 0; x < w; ++x) {
        // The top two rows are bright and the bottom two darker. The side loop runs after, so the
        // corners take the side colours.
        p.SetPixel(x, 0, GOLD), p.SetPixel(x, 1, Scale(GOLD, 0.6f));
        p.SetPixel(x, h - 1, Scale(GOLD, 0.5f)), p.SetPixel(x, h - 2, Scale(GOLD, 0.7f));
    }
    for (int y = 0; y < h; ++y) {
        p.SetPixel(0, y, GOLD), p.SetPixel(1, y, Scale(GOLD, 0.6f));
        p.SetPixel(w - 1, y, Scale(GOLD, 0.5f)), p.SetPixel(w - 2, y, Scale(GOLD, 0.7f));
    }
    return p;
}

void Route(Canvas& c, int x0, int y0, int x1, int y1) {
    // One step is 6 pixels and every second step gets a dot, so dots are 12 pixels apart. From
    // (270,140) to (745,385) the length is about 534, giving 89 steps and 45 dots.
    int steps = static_cast<int>(std::hypot(x1 - x0, y1 - y0) / 6);
    for (int i = 0; i <= steps; i += 2) {
        float t = static_cast<float>(i) / steps;
        c.FillEllipse(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, 2.5f, 2.5f, Colour{246, 190, 70, 200});
    }
}

Canvas Select() {
    Canvas c(SCREEN_WIDTH, SCREEN_HEIGHT);
    // a tactical map: dark terrain with contour lines and a grid
    for (int y = 0; y < SCREEN_HEIGHT; ++y)
        for (int x = 0; x < SCREEN_WIDTH; ++x) {
            // h lies between about −1.5 and 1.5 and sets both the shade and the contours.
            float h = std::sin(x * 0.011f) * std::cos(y * 0.013f) + 0.5f * std::sin((x + y) * 0.007f + 1.3f);
            Colour col = Mix(Opaque(16, 30, 34), Opaque(28, 50, 52), 0.5f + 0.4f * h);
            // Adding 10 keeps the argument positive (h·6 ≥ −9), so fmod returns a value in [0, 1).
            // A contour line appears each time h crosses a multiple of 1/6.
            float contour = std::fmod(h * 6 + 10, 1.0f);
            if (contour < 0.06f) col = Opaque(48, 84, 82);
            // Grid lines fall every 64 pixels, the same size as a ground tile.
            if (x % 64 == 0 || y % 64 == 0) col = Mix(col, Opaque(70, 110, 110), 0.35f);
            c.SetPixel(x, y, col);
        }
    Route(c, 270, 140, 745, 385);
    Route(c, 745, 385, 270, 625);
    DrawText(c, 640, 40, "CHOOSE YOUR MISSION", Style(36, true, GOLD, Align::Centre));
    for (int i = 0; i < 3; ++i) {
        const Mission& m = MISSIONS[i];
        int w = m.right - m.left + 1, h = m.bottom - m.top + 1;
        Canvas picture = MissionPicture(i, w, h);
        c.Blit(picture, m.left, m.top);
        // Missions on the left half get their text to the right of the picture, and the mission on
        // the right gets it to the left, right-aligned.
        bool textRight = m.left < SCREEN_WIDTH / 2;
        int tx = textRight ? m.right + 24 : m.left - 24;
        Align align = textRight ? Align::Left : Align::Right;
        // Mission 1's text starts 20 pixels lower than the others, at 15 + 90 = 105.
        int ty = m.top + (i == 0 ? 90 : 70);
        // The dark box reaches 10 pixels behind the text's anchor and 370 pixels in the reading
        // direction. It is 138 rows tall, enough for the heading and three lines.
        Darken(c, textRight ? tx - 10 : tx - 370, ty - 8, textRight ? tx + 370 : tx + 10, ty + 130, 0.55f);
        DrawText(c, tx, ty, std::string("Mission ") + m.key + ":  " + m.name, Style(24, true, GOLD, align));
        for (int k = 0; k < 3; ++k)
            DrawText(c, tx, ty + 38 + k * 26, m.lines[k], Style(18, false, PALE, align));
    }
    DrawText(c, SCREEN_WIDTH - 24, 700, "Click a mission or press its number",
             Style(20, true, Opaque(255, 255, 255), Align::Right));
    DrawText(c, SCREEN_WIDTH - 24, 730, "Escape: back to the briefing", Style(16, false, PALE, Align::Right));
    return c;
}

}  // namespace

void MakeMenuScreens(Output& out) {
    out.Tiff(FOLDER + "titleScreen.tif", Title(), false);
    out.Tiff(FOLDER + "introScreen.tif", Intro(), false);
    out.Tiff(FOLDER + "gameSelect.tif", Select(), false);
}

}  // namespace assetgen
