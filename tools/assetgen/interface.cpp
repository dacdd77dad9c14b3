// The eight HUD pictures: the steel frame around the 640 × 640 view and the side panel
// (transparent over the view), the tiled backdrop shown beyond a map's edge, the health
// and stamina meters with their one-column bar pieces, and the crosshair.
#include <cmath>
#include <string>

#include "tools/assetgen/rng.h"
#include "tools/assetgen/text.h"
#include "tools/assetgen/units.h"

namespace assetgen {

namespace {

const std::string FOLDER = "Images\\Interface\\";

// Screen layout of the level frame (fixed by the HUD drawing).
constexpr int VIEW_X = 64, VIEW_Y = 64, VIEW_SIZE = 640;
// The panel starts 64 pixels to the right of the view's edge at 704 and ends at 960.
constexpr int PANEL_X = 768, PANEL_W = 192;
constexpr int PORTRAIT_H = 256;
constexpr int PLAYER_PORTRAIT_Y = 64, TARGET_PORTRAIT_Y = 448;
constexpr int METER_H = 12;
// Each stamina slot sits 18 below its health slot, and 335 + 12 + 3 = 350 = 353 - 3, so the two
// 3-pixel slot bevels meet exactly.
constexpr int PLAYER_LIFE_Y = 335, PLAYER_STAMINA_Y = 353, TARGET_LIFE_Y = 417, TARGET_STAMINA_Y = 435;

const Colour STEEL = Opaque(52, 58, 70);
const Colour LIGHT_EDGE = Opaque(128, 138, 156);
const Colour DARK_EDGE = Opaque(18, 20, 26);
const Colour RECESS = Opaque(20, 22, 28);

// A bevelled rectangle: raised (light top-left) or sunken (dark top-left), raw pixels.
void Bevel(Canvas& c, int x, int y, int w, int h, bool raised, int thickness) {
    // Ring t is inset by t pixels, and its colours are mixed 0.3 × t toward STEEL, so they soften
    // inward. Columns are drawn after rows, so the top-right corner takes br and the bottom-left
    // corner takes tl.
    for (int t = 0; t < thickness; ++t) {
        Colour tl = raised ? LIGHT_EDGE : DARK_EDGE, br = raised ? DARK_EDGE : LIGHT_EDGE;
        tl = Mix(tl, STEEL, t * 0.3f);
        br = Mix(br, STEEL, t * 0.3f);
        for (int i = x + t; i < x + w - t; ++i) {
            c.SetPixel(i, y + t, tl);
            c.SetPixel(i, y + h - 1 - t, br);
        }
        for (int j = y + t; j < y + h - t; ++j) {
            c.SetPixel(x + t, j, tl);
            c.SetPixel(x + w - 1 - t, j, br);
        }
    }
}

void Rivet(Canvas& c, int x, int y) {
    c.SetPixel(x, y, LIGHT_EDGE);
    c.SetPixel(x + 1, y, Mix(LIGHT_EDGE, STEEL, 0.5f));
    c.SetPixel(x, y + 1, Mix(LIGHT_EDGE, STEEL, 0.5f));
    c.SetPixel(x + 1, y + 1, DARK_EDGE);
}

// The bevel lies in the three pixels outside the slot, so the whole w × h inside stays RECESS.
void Slot(Canvas& c, int x, int y, int w, int h) {
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) c.SetPixel(i, j, RECESS);
    Bevel(c, x - 3, y - 3, w + 6, h + 6, false, 3);
}

void Border(Output& out) {
    Canvas c(1024, 768);
    Rng rng("border");
    for (int y = 0; y < 768; ++y)
        for (int x = 0; x < 1024; ++x) {
            // With Range at its ends, grain runs from -4 to 4, less 2 on odd rows, which scales
            // the steel by 0.94 to 1.04.
            float grain = rng.Range(-1, 1) * 4 + ((y % 2) ? -2 : 0);
            c.SetPixel(x, y, Scale(STEEL, 1 + grain / 100));
        }
    // panel seams and rivets
    for (int x : {0, 344, 704, 1023}) Bevel(c, x == 1023 ? 1000 : x, 0, 24, 768, true, 1);
    // The outer frame is drawn after the seams, so it overwrites their ends.
    Bevel(c, 0, 0, 1024, 768, true, 2);
    for (int x = 12; x < 1024; x += 48) {
        Rivet(c, x, 8);
        Rivet(c, x, 758);
    }
    for (int y = 56; y < 720; y += 48) {
        Rivet(c, 8, y);
        Rivet(c, 1014, y);
    }
    // the view: a sunken window, transparent inside
    Bevel(c, VIEW_X - 6, VIEW_Y - 6, VIEW_SIZE + 12, VIEW_SIZE + 12, true, 3);
    Bevel(c, VIEW_X - 3, VIEW_Y - 3, VIEW_SIZE + 6, VIEW_SIZE + 6, false, 3);
    for (int y = VIEW_Y; y < VIEW_Y + VIEW_SIZE; ++y)
        for (int x = VIEW_X; x < VIEW_X + VIEW_SIZE; ++x) c.SetPixel(x, y, CLEAR);
    // the panel: two portrait slots, four meter slots, their captions
    Slot(c, PANEL_X, PLAYER_PORTRAIT_Y, PANEL_W, PORTRAIT_H);
    Slot(c, PANEL_X, TARGET_PORTRAIT_Y, PANEL_W, PORTRAIT_H);
    for (int y : {PLAYER_LIFE_Y, PLAYER_STAMINA_Y, TARGET_LIFE_Y, TARGET_STAMINA_Y})
        Slot(c, PANEL_X, y, PANEL_W, METER_H);
    TextStyle caption;
    caption.size = 14;
    caption.bold = true;
    caption.colour = Opaque(236, 170, 70);
    caption.shadow = Opaque(10, 10, 14);
    DrawText(c, PANEL_X, 40, "YOUR UNIT", caption);
    DrawText(c, PANEL_X, 392, "TARGET", caption);
    TextStyle small = caption;
    small.size = 9;
    small.colour = Opaque(190, 196, 210);
    // The labels start at 966, past the slot's right bevel, which ends at 963.
    for (int y : {PLAYER_LIFE_Y, TARGET_LIFE_Y}) DrawText(c, PANEL_X + PANEL_W + 6, y + 1, "HEALTH", small);
    for (int y : {PLAYER_STAMINA_Y, TARGET_STAMINA_Y})
        DrawText(c, PANEL_X + PANEL_W + 6, y + 1, "STAMINA", small);
    TextStyle hints = small;
    hints.size = 12;
    hints.bold = false;
    DrawText(c, VIEW_X, 722,
             "W A S D move   mouse aim   left shoot   right dodge   F follow   G go to   H hold", hints);
    DrawText(c, VIEW_X, 740, "R next unit   T next team   B sight   V shadows   Esc or P pause", hints);
    TextStyle logo = caption;
    logo.size = 22;
    logo.colour = Opaque(236, 170, 70);
    DrawText(c, PANEL_X + PANEL_W / 2 - 44, 718, "ZORVA", logo);
    out.Tiff(FOLDER + "border.tif", c, true);
}

void Background(Output& out) {
    Canvas c(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // periodic ripples: seamless when tiled
            float a = 2 * 3.14159265f / 64;
            // Every sine term repeats a whole number of times over 64 pixels in both x and y, so
            // opposite edges of the tile match.
            float v =
                std::sin(x * a * 2 + std::sin(y * a) * 2) + std::sin(y * a * 3 + std::cos(x * a) * 1.5f);
            float shade = 0.5f + 0.12f * v + (Bayer(x, y) - 0.5f) * 0.08f;
            c.SetPixel(x, y, Mix(Opaque(8, 8, 16), Opaque(34, 30, 52), shade));
        }
    static const int STARS[5][2] = {{9, 14}, {40, 6}, {27, 37}, {55, 50}, {14, 57}};
    for (const auto& s : STARS) c.SetPixel(s[0], s[1], Opaque(120, 116, 150));
    out.Tiff(FOLDER + "background.tif", c, false);
}

// A meter frame: a bevel around a dark groove that the bar columns fill.
void Meter(Output& out, const char* file, Colour groove) {
    // The canvas is the same size as a meter slot's inside, PANEL_W × METER_H, so it fills the
    // groove that the border leaves.
    Canvas c(PANEL_W, METER_H);
    c.Fill(groove);
    for (int x = 0; x < PANEL_W; ++x) {
        c.SetPixel(x, 0, Opaque(200, 204, 214));
        c.SetPixel(x, METER_H - 1, Opaque(60, 62, 72));
    }
    for (int y = 0; y < METER_H; ++y) {
        c.SetPixel(0, y, Opaque(200, 204, 214));
        c.SetPixel(PANEL_W - 1, y, Opaque(60, 62, 72));
    }
    // The ticks land at x 20, 39 and so on up to 172, nine marks that split the 190 inner columns
    // into tenths of 19. x 1 is skipped because it touches the edge.
    for (int x = 1; x < PANEL_W - 1; x += 19)  // scale ticks every tenth
        if (x > 1) c.SetPixel(x, 1, Scale(groove, 2.2f));
    out.Tiff(FOLDER + file, c, false);
}

// A one-column bar piece: a vertical gradient with a bright top line.
void Bar(Output& out, const char* file, Colour top, Colour middle, Colour bottom) {
    // The piece is ten pixels tall, which is METER_H less the meter's two border rows. t runs from
    // 0 to 1 over y 0 to 9, so y 3 gives t 0.33, a 0.83 mix from top to middle, and y 4 gives t
    // 0.44, just past middle.
    Canvas c(1, METER_H - 2);
    for (int y = 0; y < METER_H - 2; ++y) {
        float t = static_cast<float>(y) / (METER_H - 3);
        Colour col = t < 0.4f ? Mix(top, middle, t / 0.4f) : Mix(middle, bottom, (t - 0.4f) / 0.6f);
        c.SetPixel(0, y, col);
    }
    out.Tiff(FOLDER + file, c, false);
}

void Crosshair(Output& out) {
    Canvas c(25, 25, 12, 12);
    const Colour green = Opaque(150, 255, 120);
    for (int y = -12; y <= 12; ++y)
        for (int x = -12; x <= 12; ++x) {
            float d = std::hypot(static_cast<float>(x), static_cast<float>(y));
            // The ring is the band from 7.2 to 9.2 out from the centre, broken where |x| or |y| is
            // 2 or less so the ticks pass through gaps. For example, (6, 5) lies 7.8 out and is
            // lit.
            bool ring = d >= 7.2f && d <= 9.2f && std::abs(x) > 2 && std::abs(y) > 2;
            // The ticks run from 4 to 10 out on both axes, which leaves a gap round the white
            // centre pixel.
            bool tick = (x == 0 && std::abs(y) >= 4 && std::abs(y) <= 10) ||
                        (y == 0 && std::abs(x) >= 4 && std::abs(x) <= 10);
            if (ring || tick) c.Put(x, y, green);
        }
    c.Put(0, 0, Opaque(255, 255, 255));
    // Outline runs after all the shapes, so it edges the ring, the ticks and the centre alike.
    c.Outline(INK);
    out.Tiff(FOLDER + "crosshair.tif", c, true);
}

}  // namespace

// Each helper writes its own file, and only the border and the crosshair are saved with the last
// flag set to true.
void MakeInterface(Output& out) {
    Background(out);
    Border(out);
    Meter(out, "lifeMeter.tif", Opaque(34, 12, 14));
    Meter(out, "staminaMeter.tif", Opaque(12, 24, 32));
    Bar(out, "life.tif", Opaque(255, 150, 140), Opaque(214, 40, 36), Opaque(110, 12, 14));
    Bar(out, "empty.tif", Opaque(70, 30, 32), Opaque(48, 18, 20), Opaque(30, 10, 12));
    Bar(out, "stamina.tif", Opaque(255, 240, 150), Opaque(238, 178, 40), Opaque(140, 84, 10));
    Crosshair(out);
}

}  // namespace assetgen
