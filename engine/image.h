// A picture in memory, loaded from a TIFF file and prepared once for exactly one way of
// drawing, its draw purpose: plain, masked, alpha-blended or additive. Preparation does all
// per-pixel format work (16-bit conversion, masking, premultiplied alpha) so that the
// blitters only copy, test or blend.
#pragma once

#include <cstddef>
#include <cstdint>

class SpriteRuns;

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

// Format bits without a producer or a conversion; Allocate refuses them.
constexpr int FORMAT_RESERVED_BITS = 2 | 4 | 8;

// Largest width and height an image may have (the TIFF reader refuses larger files).
constexpr int IMAGE_MAX_SIDE = 16384;
// Largest number of pixels a picture read from a file may have (64 M): far above any of
// the game's, and below what loading and preparing it would ask of memory at once.
constexpr uint64_t IMAGE_MAX_PIXELS = 64ull << 20;

class Image {
public:
    Image() = default;
    ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    // Reads the TIFF file into a picture of its own, prepares that for the purpose and only
    // then replaces the contents. A file that cannot be read, or a picture there is no
    // memory to prepare, leaves the image exactly as it was (the box says why); an image
    // that holds no picture still takes the purpose.
    void Load(const char* path, int purpose);
    // Prepares the pixels for the purpose. False when memory for the prepared form could
    // not be had; the purpose is stored either way.
    bool SetPurpose(int purpose);
    // Replaces the buffers; contents undefined. False (image unchanged) for a format
    // with the reserved bits 2, 4 or 8, a format without exactly one of the bits 16 and
    // 32, a side outside 1 to IMAGE_MAX_SIDE, or memory that cannot be had.
    bool Allocate(int width, int height, int format);
    // A black image of format 16 (plain) or 17 (other purposes); nothing for a purpose
    // outside 1 to 4.
    void CreateBlank(int width, int height, int purpose);
    void Clear();
    // Channel values in their channels' own widths; only for 16-bit images. Fill derives a
    // masked image's runs again; SetPixel drops them (see DeriveRuns).
    void Fill(int r, int g, int b);
    void SetPixel(int x, int y, int r, int g, int b);
    void GetPixel(int x, int y, int* r, int* g, int* b) const;
    // Takes the buffers, size, format and runs of source (left empty); the purpose stays.
    void TakeBuffers(Image& source);

    // The pixel buffer is read through `pixels` and written only through these, which drop
    // the runs: they would no longer describe the pixels.
    uint8_t* WritablePixels();
    uint16_t* WritableWords() { return reinterpret_cast<uint16_t*>(WritablePixels()); }

    // The opaque spans of each row of a masked picture in 16 bits, from which DrawMasked
    // copies; null for other pictures, or when the pixels were changed through SetPixel or
    // the writable buffer since. A masked picture without runs is drawn pixel by pixel, to
    // the same result, more slowly.
    const SpriteRuns* Runs() const { return runs; }
    // Derives the runs from the pixels of a masked picture in 16 bits (and drops them for
    // any other): SetPurpose, CreateBlank and Fill do it; call it after changing a masked
    // picture's pixels one by one. False when memory for them cannot be had.
    bool DeriveRuns();

    const uint8_t* pixels = nullptr;  // row-major: 16-bit words once prepared, RGB triples while loading
    uint8_t* alpha = nullptr;         // one byte per pixel, or none
    int32_t width = 0;
    int32_t height = 0;
    uint8_t purpose = DRAW_NONE;
    uint8_t format = 0;

    const uint16_t* Words() const { return reinterpret_cast<const uint16_t*>(pixels); }
    size_t PixelCount() const { return static_cast<size_t>(width) * static_cast<size_t>(height); }

private:
    bool ConvertTo16Bit();
    void MakeMasked();
    bool PrepareAlpha();
    void DropRuns();

    SpriteRuns* runs = nullptr;  // owned; describes the pixels as they are, or null
};
