// A tiny RGBA raster with the drawing primitives the generator's artwork is made of:
// filled and shaded shapes lit from the top left, limbs, lines, outlines and compositing.
// Every shape is given in the canvas's own coordinate frame, whose origin is a chosen
// pixel (a sprite's reference point), so a unit is drawn in the same place in every frame.
#pragma once

#include <cstdint>
#include <vector>

namespace assetgen {

struct Colour {
    uint8_t r = 0, g = 0, b = 0, a = 0;
};

constexpr Colour Opaque(int r, int g, int b) {
    return Colour{static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b), 255};
}
constexpr Colour CLEAR{0, 0, 0, 0};
constexpr Colour INK = Opaque(22, 16, 26);  // the outline of every sprite

// Linear mix of two colours (t = 0 gives a, 1 gives b); alpha mixes too.
Colour Mix(Colour a, Colour b, float t);
// Brightness scaled by factor, clamped.
Colour Scale(Colour c, float factor);

// Five shades of one material: 0 is the darkest (inner outlines), 2 the base, 4 the highlight.
// Shadows lean towards violet and highlights towards warm yellow, as light from the sky and
// the sun would give.
struct Ramp {
    Colour shade[5];
    Colour operator[](int i) const { return shade[i < 0 ? 0 : (i > 4 ? 4 : i)]; }
};
Ramp MakeRamp(Colour base);

struct Point {
    float x, y;
};

class Canvas {
public:
    Canvas(int width, int height, int originX = 0, int originY = 0);

    int Width() const { return width; }
    int Height() const { return height; }
    int OriginX() const { return originX; }
    int OriginY() const { return originY; }

    // Pixel access in raw canvas coordinates (0, 0 = top-left pixel); outside reads CLEAR.
    Colour Pixel(int px, int py) const;
    void SetPixel(int px, int py, Colour c);
    bool Inside(int px, int py) const { return px >= 0 && py >= 0 && px < width && py < height; }
    const std::vector<Colour>& Pixels() const { return pixels; }

    // --- drawing in the canvas's frame (x, y relative to the origin) -------------------
    // Sets a pixel, blending when c is translucent.
    void Put(int x, int y, Colour c);
    void FillRect(float x0, float y0, float x1, float y1, Colour c);  // [x0, x1) × [y0, y1)
    void FillEllipse(float cx, float cy, float rx, float ry, Colour c);
    // An ellipsoid seen from above, lit from the top left, shaded with the ramp's 1..4.
    void ShadeEllipse(float cx, float cy, float rx, float ry, const Ramp& ramp, float bias = 0);
    void FillPolygon(const std::vector<Point>& points, Colour c);
    // A polygon shaded by a gradient: lighter towards the top left.
    void ShadePolygon(const std::vector<Point>& points, const Ramp& ramp, float bias = 0);
    // A rounded limb from (x0, y0) to (x1, y1), radius r, shaded across its width.
    void Limb(float x0, float y0, float x1, float y1, float r, const Ramp& ramp, float bias = 0);
    void Line(float x0, float y0, float x1, float y1, Colour c);
    // A checkerboard ellipse: a shadow that lets half the ground show through.
    void DitherEllipse(float cx, float cy, float rx, float ry, Colour c);

    // --- whole-canvas operations -----------------------------------------------------
    // Draws c on every clear pixel that touches an opaque one (4-neighbourhood).
    void Outline(Colour c);
    // Recolours the opaque pixels on the edge of the opaque region with c.
    void InnerEdge(Colour c);
    // Paints other over this canvas; both share the same size and origin.
    void Over(const Canvas& other);
    // Draws other with its origin placed at (x, y) of this canvas's frame.
    void Blit(const Canvas& other, int x, int y);
    void Fill(Colour c);
    // Makes every pixel fully opaque or fully clear (masked sprites know no half tones).
    void Harden();
    // Mirror image about the origin column; pixels that fall outside are lost.
    Canvas MirroredAboutOrigin() const;
    // The canvas scaled by an integer factor, each pixel becoming a block.
    Canvas Enlarged(int factor) const;
    // A red flash: the picture an agent shows for the frames after a hit.
    Canvas HurtFlash() const;

private:
    template <typename Shade>
    void Scan(float x0, float y0, float x1, float y1, Shade shade);

    int width, height, originX, originY;
    std::vector<Colour> pixels;
};

// Ordered 4×4 dither threshold in [0, 1) for a pixel.
float Bayer(int px, int py);

}  // namespace assetgen
