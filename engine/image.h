// A picture in memory, loaded from a TIFF file and prepared once for exactly one way of
// drawing, its draw purpose: plain, masked, alpha-blended or additive.
#pragma once

#include <cstdint>

enum DrawPurpose : uint8_t {
    DRAW_NONE = 0,
    DRAW_PLAIN = 1,   // DrawPlain, DrawTiled
    DRAW_MASKED = 2,  // DrawMasked: pixel 0 is transparent
    DRAW_ALPHA = 3,   // DrawAlpha: premultiplied, alpha plane holds 255 - alpha
    DRAW_ADD = 4,     // DrawAdd: prepared like DRAW_ALPHA
};

enum ImageFormat : uint8_t {
    FORMAT_ALPHA = 1,    // the alpha plane holds meaningful values
    FORMAT_16BIT = 16,   // pixels are words in the display format
    FORMAT_24BIT = 32,   // pixels are red, green, blue byte triples
    FORMAT_MASKED = 64,  // transparency folded into zero pixels
};

class Image {
public:
    Image() = default;
    ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    void Load(const char* path, int purpose);
    void SetPurpose(int purpose);
    // Replaces the buffers; contents undefined. False (image unchanged) for a format
    // with the reserved bits 2, 4 or 8, or a size that is not positive.
    bool Allocate(int width, int height, int format);
    void CreateBlank(int width, int height, int purpose);
    void Clear();
    void Fill(int r, int g, int b);
    void SetPixel(int x, int y, int r, int g, int b);
    void GetPixel(int x, int y, int* r, int* g, int* b) const;

    uint8_t* pixels = nullptr;  // row-major: 16-bit words once prepared, RGB triples while loading
    uint8_t* alpha = nullptr;   // one byte per pixel, or none
    int32_t width = 0;
    int32_t height = 0;
    uint8_t purpose = DRAW_NONE;
    uint8_t format = 0;

    const uint16_t* Words() const { return reinterpret_cast<const uint16_t*>(pixels); }
};
