/*
 * Implements the canvas declared in the header. Every shape routine first works out a bounding box
 * in the canvas's own frame; Scan then visits the pixel centres inside it, clipped to the canvas.
 * A per-pixel test decides whether the shape covers that centre, and Put writes or blends the
 * colour at an origin-relative position. Shaded shapes build a surface normal, take its dot
 * product with one fixed light vector, and turn the result into ramp shades 1..4 through RampShade
 * with Bayer dithering. Outline and InnerEdge write into a copy, so every neighbour test reads the
 * untouched picture.
 */
#include "tools/assetgen/canvas.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {

// Clamps to 0..255, then rounds to nearest: 127.6 becomes 128.
uint8_t Clamp8(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 255.0f) + 0.5f); }

// Light comes from the top left and a little from the viewer.
constexpr float LIGHT_X = -0.55f, LIGHT_Y = -0.65f, LIGHT_Z = 0.52f;

// Picks a ramp shade for brightness v in [0, 1], dithering near the steps.
Colour RampShade(const Ramp& ramp, float v, int px, int py) {
    // v maps to 1..4 and the Bayer jitter adds -0.2 to +0.19 before rounding, so index 0 is never
    // reached. At v = 0.5 the position is 2.5 plus jitter, and the +0.5 in rounding gives shade 2
    // where the jitter is negative and shade 3 elsewhere, a half-and-half dither.
    float position = 1.0f + std::clamp(v, 0.0f, 1.0f) * 3.0f + (Bayer(px, py) - 0.5f) * 0.4f;
    return ramp[static_cast<int>(std::floor(position + 0.5f))];
}

// Even-odd crossing test with a ray running right from (x, y). Edges whose ends both lie on one
// side of y are skipped, which also keeps the division clear of horizontal edges. j starts at
// size-1, so the callers first check that there are at least three points.
bool InsidePolygon(const std::vector<Point>& points, float x, float y) {
    bool inside = false;
    for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        const Point& a = points[i];
        const Point& b = points[j];
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

}  // namespace

Colour Mix(Colour a, Colour b, float t) {
    return Colour{Clamp8(a.r + (b.r - a.r) * t), Clamp8(a.g + (b.g - a.g) * t), Clamp8(a.b + (b.b - a.b) * t),
                  Clamp8(a.a + (b.a - a.a) * t)};
}

Colour Scale(Colour c, float factor) {
    return Colour{Clamp8(c.r * factor), Clamp8(c.g * factor), Clamp8(c.b * factor), c.a};
}

// Shades 0 and 1 are darkened and pulled towards violet, and 3 and 4 brightened and pulled towards
// warm yellow. Mix also blends alpha, so alpha is forced to 255 afterwards.
Ramp MakeRamp(Colour base) {
    const Colour cool = Opaque(40, 30, 90);
    const Colour warm = Opaque(255, 245, 200);
    Ramp ramp;
    ramp.shade[0] = Mix(Scale(base, 0.35f), cool, 0.25f);
    ramp.shade[1] = Mix(Scale(base, 0.66f), cool, 0.15f);
    ramp.shade[2] = base;
    ramp.shade[3] = Mix(Scale(base, 1.22f), warm, 0.12f);
    ramp.shade[4] = Mix(Scale(base, 1.45f), warm, 0.35f);
    for (Colour& c : ramp.shade) c.a = 255;
    return ramp;
}

float Bayer(int px, int py) {
    static const int MATRIX[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    // &3 tiles the 4×4 matrix every 4 pixels, giving thresholds k/16 for k = 0..15.
    return MATRIX[py & 3][px & 3] / 16.0f;
}

// The origin is the raw pixel that frame point (0, 0) lands on. Every pixel starts CLEAR.
Canvas::Canvas(int w, int h, int ox, int oy)
    : width(w), height(h), originX(ox), originY(oy), pixels(static_cast<size_t>(w) * h, CLEAR) {}

Colour Canvas::Pixel(int px, int py) const {
    return Inside(px, py) ? pixels[static_cast<size_t>(py) * width + px] : CLEAR;
}

void Canvas::SetPixel(int px, int py, Colour c) {
    if (Inside(px, py)) pixels[static_cast<size_t>(py) * width + px] = c;
}

// A fully clear colour changes nothing. An opaque colour, or any colour landing on a clear pixel,
// is copied as is. Otherwise the two colours mix by the new alpha and the higher alpha is kept:
// a=128 over an opaque pixel lands about halfway, at alpha 255.
void Canvas::Put(int x, int y, Colour c) {
    int px = x + originX, py = y + originY;
    if (!Inside(px, py) || c.a == 0) return;
    Colour& d = pixels[static_cast<size_t>(py) * width + px];
    if (c.a == 255 || d.a == 0) {
        d = c;
        return;
    }
    float t = c.a / 255.0f;
    Colour mixed = Mix(d, c, t);
    mixed.a = std::max(d.a, c.a);
    d = mixed;
}

// Visits every pixel whose centre lies in the box, calling shade(x, y, px, py) with the
// pixel centre in the canvas frame and the raw pixel position.
template <typename Shade>
void Canvas::Scan(float x0, float y0, float x1, float y1, Shade shade) {
    // floor and ceil widen the box so partly covered pixels are still tested, and shade receives
    // each pixel's centre (+0.5).
    int left = std::max(0, static_cast<int>(std::floor(x0 + originX)));
    int right = std::min(width - 1, static_cast<int>(std::ceil(x1 + originX)));
    int top = std::max(0, static_cast<int>(std::floor(y0 + originY)));
    int bottom = std::min(height - 1, static_cast<int>(std::ceil(y1 + originY)));
    for (int py = top; py <= bottom; ++py)
        for (int px = left; px <= right; ++px) shade(px - originX + 0.5f, py - originY + 0.5f, px, py);
}

// Only pixels whose centre lies in the half-open box are drawn: with an integer hy, (-5, hy-3, -2,
// hy-1) fills 3 columns by 2 rows.
void Canvas::FillRect(float x0, float y0, float x1, float y1, Colour c) {
    Scan(x0, y0, x1, y1, [&](float x, float y, int, int) {
        if (x >= x0 && x < x1 && y >= y0 && y < y1)
            Put(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)), c);
    });
}

void Canvas::FillEllipse(float cx, float cy, float rx, float ry, Colour c) {
    if (rx <= 0 || ry <= 0) return;
    Scan(cx - rx, cy - ry, cx + rx, cy + ry, [&](float x, float y, int, int) {
        float dx = (x - cx) / rx, dy = (y - cy) / ry;
        if (dx * dx + dy * dy <= 1.0f)
            Put(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)), c);
    });
}

void Canvas::ShadeEllipse(float cx, float cy, float rx, float ry, const Ramp& ramp, float bias) {
    if (rx <= 0 || ry <= 0) return;
    // Normalises the light vector (length about 0.998). At the centre the normal is (0, 0, 1), so
    // light is about 0.52 and v about 0.62 before bias, mostly shades 2 to 3.
    const float length = std::sqrt(LIGHT_X * LIGHT_X + LIGHT_Y * LIGHT_Y + LIGHT_Z * LIGHT_Z);
    Scan(cx - rx, cy - ry, cx + rx, cy + ry, [&](float x, float y, int px, int py) {
        float nx = (x - cx) / rx, ny = (y - cy) / ry;
        float d = nx * nx + ny * ny;
        if (d > 1.0f) return;
        float nz = std::sqrt(1.0f - d);
        float light = (nx * LIGHT_X + ny * LIGHT_Y + nz * LIGHT_Z) / length;
        float v = 0.30f + 0.62f * light + bias;
        Put(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)), RampShade(ramp, v, px, py));
    });
}

void Canvas::FillPolygon(const std::vector<Point>& points, Colour c) {
    if (points.size() < 3) return;
    float x0 = points[0].x, x1 = x0, y0 = points[0].y, y1 = y0;
    for (const Point& p : points) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    Scan(x0, y0, x1, y1, [&](float x, float y, int, int) {
        if (InsidePolygon(points, x, y))
            Put(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)), c);
    });
}

void Canvas::ShadePolygon(const std::vector<Point>& points, const Ramp& ramp, float bias) {
    if (points.size() < 3) return;
    float x0 = points[0].x, x1 = x0, y0 = points[0].y, y1 = y0;
    for (const Point& p : points) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    // Clamping the span to at least 1 avoids a division by zero on flat polygons. Before bias, v
    // runs from 0.85 at the top left to 0.20 at the bottom right.
    float spanX = std::max(1.0f, x1 - x0), spanY = std::max(1.0f, y1 - y0);
    Scan(x0, y0, x1, y1, [&](float x, float y, int px, int py) {
        if (!InsidePolygon(points, x, y)) return;
        float u = (x - x0) / spanX, w = (y - y0) / spanY;
        float v = 0.85f - 0.35f * u - 0.30f * w + bias;
        Put(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)), RampShade(ramp, v, px, py));
    });
}

void Canvas::Limb(float x0, float y0, float x1, float y1, float r, const Ramp& ramp, float bias) {
    float dx = x1 - x0, dy = y1 - y0;
    float length2 = dx * dx + dy * dy;
    Scan(std::min(x0, x1) - r, std::min(y0, y1) - r, std::max(x0, x1) + r, std::max(y0, y1) + r,
         [&](float x, float y, int px, int py) {
             // Projecting onto the segment and clamping t to 0..1 rounds off both ends. A
             // zero-length limb becomes a disc at (x0, y0).
             float t = length2 > 0 ? std::clamp(((x - x0) * dx + (y - y0) * dy) / length2, 0.0f, 1.0f) : 0.0f;
             float ex = x - (x0 + dx * t), ey = y - (y0 + dy * t);
             float d2 = ex * ex + ey * ey;
             if (d2 > r * r) return;
             // Normal of a cylinder around the limb's axis.
             float nx = ex / r, ny = ey / r;
             float nz = std::sqrt(std::max(0.0f, 1.0f - nx * nx - ny * ny));
             // Unlike ShadeEllipse, light is used without normalising it.
             float light = (nx * LIGHT_X + ny * LIGHT_Y + nz * LIGHT_Z) / 1.0f;
             float v = 0.32f + 0.6f * light + bias;
             Put(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)),
                 RampShade(ramp, v, px, py));
         });
}

void Canvas::Line(float x0, float y0, float x1, float y1, Colour c) {
    float dx = x1 - x0, dy = y1 - y0;
    // Steps is the longer axis rounded up, plus 1, and the loop is inclusive, so consecutive
    // points never skip a pixel. For a zero-length line steps is 1, which avoids dividing by zero.
    int steps = static_cast<int>(std::ceil(std::max(std::fabs(dx), std::fabs(dy)))) + 1;
    for (int i = 0; i <= steps; ++i) {
        float t = static_cast<float>(i) / steps;
        Put(static_cast<int>(std::floor(x0 + dx * t)), static_cast<int>(std::floor(y0 + dy * t)), c);
    }
}

void Canvas::DitherEllipse(float cx, float cy, float rx, float ry, Colour c) {
    Scan(cx - rx, cy - ry, cx + rx, cy + ry, [&](float x, float y, int px, int py) {
        float dx = (x - cx) / rx, dy = (y - cy) / ry;
        // The checkerboard uses the raw pixel parity, so it stays fixed to the canvas grid
        // whatever the origin.
        if (dx * dx + dy * dy <= 1.0f && ((px + py) & 1) == 0)
            Put(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)), c);
    });
}

void Canvas::Outline(Colour c) {
    // Writing into a copy stops new outline pixels from seeding further outline, so the ring is
    // exactly one pixel wide. Reads outside the canvas count as clear.
    std::vector<Colour> result = pixels;
    for (int py = 0; py < height; ++py)
        for (int px = 0; px < width; ++px) {
            if (Pixel(px, py).a != 0) continue;
            if (Pixel(px - 1, py).a || Pixel(px + 1, py).a || Pixel(px, py - 1).a || Pixel(px, py + 1).a)
                result[static_cast<size_t>(py) * width + px] = c;
        }
    pixels.swap(result);
}

void Canvas::InnerEdge(Colour c) {
    std::vector<Colour> result = pixels;
    for (int py = 0; py < height; ++py)
        for (int px = 0; px < width; ++px) {
            // Pixels outside the canvas read as clear, so opaque pixels on the canvas border are
            // recoloured too.
            if (Pixel(px, py).a == 0) continue;
            if (!Pixel(px - 1, py).a || !Pixel(px + 1, py).a || !Pixel(px, py - 1).a || !Pixel(px, py + 1).a)
                result[static_cast<size_t>(py) * width + px] = c;
        }
    pixels.swap(result);
}

void Canvas::Over(const Canvas& other) { Blit(other, 0, 0); }

void Canvas::Blit(const Canvas& other, int x, int y) {
    for (int py = 0; py < other.height; ++py)
        for (int px = 0; px < other.width; ++px) {
            Colour c = other.pixels[static_cast<size_t>(py) * other.width + px];
            // A raw pixel of other minus other's origin gives its frame position, which is then
            // offset by (x, y). Clear pixels are skipped and translucent ones blend through Put.
            if (c.a) Put(x + px - other.originX, y + py - other.originY, c);
        }
}

void Canvas::Fill(Colour c) { std::fill(pixels.begin(), pixels.end(), c); }

void Canvas::Harden() {
    for (Colour& c : pixels) c.a = c.a >= 128 ? 255 : 0;
    // Pixels cleared by the 128 threshold are reset to CLEAR so they keep no leftover colour.
    for (Colour& c : pixels)
        if (c.a == 0) c = CLEAR;
}

Canvas Canvas::MirroredAboutOrigin() const {
    Canvas mirror(width, height, originX, originY);
    for (int py = 0; py < height; ++py)
        for (int px = 0; px < width; ++px) {
            // Raw px is frame x = px - originX, whose mirror -x is raw originX - x. With originX =
            // 32, px 40 takes pixel 24; sources off the canvas read CLEAR.
            int sx = 2 * originX - px;  // the pixel at -x in the origin's frame
            mirror.SetPixel(px, py, Pixel(sx, py));
        }
    return mirror;
}

Canvas Canvas::Enlarged(int factor) const {
    // The origin scales along with the canvas, so with factor 3 a 10×8 canvas with origin (4, 6)
    // becomes 30×24 with origin (12, 18).
    Canvas big(width * factor, height * factor, originX * factor, originY * factor);
    for (int py = 0; py < big.height; ++py)
        for (int px = 0; px < big.width; ++px) big.SetPixel(px, py, Pixel(px / factor, py / factor));
    return big;
}

Canvas Canvas::HurtFlash() const {
    Canvas hurt = *this;
    for (Colour& c : hurt.pixels) {
        if (c.a == 0) continue;
        // Weighted brightness L: red saturates once L reaches 0.625, while green and blue grow
        // with L². At L = 0.5 the pixel becomes (234, 58, 48); alpha is kept and clear pixels are
        // left alone.
        float light = (0.3f * c.r + 0.55f * c.g + 0.15f * c.b) / 255.0f;
        c = Colour{Clamp8(70 + 205 * std::min(1.0f, light * 1.6f)), Clamp8(20 + 150 * light * light),
                   Clamp8(20 + 110 * light * light), c.a};
    }
    return hurt;
}

}  // namespace assetgen
