#include "engine/image.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "engine/pixelformat.h"
#include "engine/sprite_runs.h"
#include "engine/tiff.h"

namespace {

// Bytes one pixel takes in the pixel buffer for a format, or 0 when the format has no
// pixel layout this engine converts from or to.
int BytesPerPixel(int format) {
    bool words = format & FORMAT_16BIT;
    bool triples = format & FORMAT_24BIT;
    if (words == triples) return 0;
    return words ? 2 : 3;
}

// An 8-bit component cut to a channel of `bits` bits by dropping its low bits.
inline int CutChannel(int value, int bits) { return (value << bits) >> 8; }

}  // namespace

Image::~Image() { Clear(); }

void Image::Clear() {
    DropRuns();
    delete[] pixels;
    delete[] alpha;
    pixels = nullptr;
    alpha = nullptr;
    width = 0;
    height = 0;
    format = 0;
}

void Image::TakeBuffers(Image& source) {
    if (&source == this) return;
    Clear();
    pixels = source.pixels;
    alpha = source.alpha;
    runs = source.runs;  // they describe the pixels taken with them
    width = source.width;
    height = source.height;
    format = source.format;
    source.pixels = nullptr;
    source.alpha = nullptr;
    source.runs = nullptr;
    source.Clear();
}

void Image::DropRuns() {
    delete runs;
    runs = nullptr;
}

// The buffer was allocated writable: only the public pointer to it is read-only, so that
// every write comes through here and the runs never outlive the pixels they describe.
uint8_t* Image::WritablePixels() {
    DropRuns();
    return const_cast<uint8_t*>(pixels);
}

bool Image::DeriveRuns() {
    DropRuns();
    if (purpose != DRAW_MASKED || pixels == nullptr || !(format & FORMAT_16BIT)) return true;
    runs = SpriteRuns::Derive(Words(), width, height);
    return runs != nullptr;
}

bool Image::Allocate(int newWidth, int newHeight, int newFormat) {
    if (newFormat & FORMAT_RESERVED_BITS) return false;
    int bytesPerPixel = BytesPerPixel(newFormat);
    if (bytesPerPixel == 0) return false;
    if (newWidth < 1 || newHeight < 1 || newWidth > IMAGE_MAX_SIDE || newHeight > IMAGE_MAX_SIDE)
        return false;
    size_t count = static_cast<size_t>(newWidth) * static_cast<size_t>(newHeight);
    uint8_t* newPixels = new (std::nothrow) uint8_t[count * bytesPerPixel];
    // Every format that reaches here is non-zero, so the alpha plane is always replaced.
    uint8_t* newAlpha = new (std::nothrow) uint8_t[count];
    if (newPixels == nullptr || newAlpha == nullptr) {
        delete[] newPixels;
        delete[] newAlpha;
        return false;
    }
    Clear();
    pixels = newPixels;
    alpha = newAlpha;
    width = newWidth;
    height = newHeight;
    format = static_cast<uint8_t>(newFormat);
    return true;
}

void Image::CreateBlank(int newWidth, int newHeight, int newPurpose) {
    if (newPurpose < DRAW_PLAIN || newPurpose > DRAW_ADD) return;
    int newFormat = newPurpose == DRAW_PLAIN ? FORMAT_16BIT : FORMAT_16BIT | FORMAT_ALPHA;
    if (!Allocate(newWidth, newHeight, newFormat)) return;
    // Black pixels; alpha 0 is "fully opaque" once an image is prepared for blending.
    std::memset(WritablePixels(), 0, PixelCount() * 2);
    std::memset(alpha, 0, PixelCount());
    purpose = static_cast<uint8_t>(newPurpose);
    DeriveRuns();
}

void Image::Fill(int r, int g, int b) {
    if (pixels == nullptr || !(format & FORMAT_16BIT)) return;
    uint16_t word = MakePixel(r, g, b);
    uint16_t* words = WritableWords();
    for (size_t i = 0, count = PixelCount(); i < count; ++i) words[i] = word;
    DeriveRuns();
}

void Image::SetPixel(int x, int y, int r, int g, int b) {
    if (pixels == nullptr || !(format & FORMAT_16BIT)) return;
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    WritableWords()[static_cast<size_t>(y) * width + x] = MakePixel(r, g, b);
}

void Image::GetPixel(int x, int y, int* r, int* g, int* b) const {
    *r = *g = *b = 0;
    if (pixels == nullptr || !(format & FORMAT_16BIT)) return;
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    int word = Words()[static_cast<size_t>(y) * width + x];
    *r = (word & pixelFormat.redMask) >> pixelFormat.redShift;
    *g = (word & pixelFormat.greenMask) >> pixelFormat.greenShift;
    *b = (word & pixelFormat.blueMask) >> pixelFormat.blueShift;
}

// Preparation works on the new picture while the old one is still whole, so a reload that
// fails anywhere (a bad file, no memory) never touches a picture already prepared: doing
// that twice would premultiply its colours again and invert its transparency back.
void Image::Load(const char* path, int newPurpose) {
    Image loaded;
    bool ready = LoadTiff(path, &loaded);
    if (ready && !loaded.SetPurpose(newPurpose)) {
        char problem[128];
        std::snprintf(problem, sizeof problem, "there is not enough memory to prepare %d x %d pixels",
                      loaded.width, loaded.height);
        ShowTiffLoadError(path, problem);
        ready = false;
    }
    if (!ready) {
        // Drawing checks the purpose first: an image without a picture is then skipped quietly.
        if (pixels == nullptr) purpose = static_cast<uint8_t>(newPurpose);
        return;
    }
    TakeBuffers(loaded);
    purpose = loaded.purpose;
}

bool Image::SetPurpose(int newPurpose) {
    purpose = static_cast<uint8_t>(newPurpose);
    DropRuns();
    if (pixels == nullptr) return true;
    if (!ConvertTo16Bit()) return false;
    if (purpose == DRAW_MASKED) {
        MakeMasked();
        // Without memory for the runs the picture is still drawn, pixel by pixel.
        DeriveRuns();
    }
    if (purpose == DRAW_ALPHA || purpose == DRAW_ADD) return PrepareAlpha();
    return true;
}

bool Image::ConvertTo16Bit() {
    if (!(format & FORMAT_24BIT)) return true;
    size_t count = PixelCount();
    uint16_t* words = new (std::nothrow) uint16_t[count];
    if (words == nullptr) return false;
    const PixelFormat& f = pixelFormat;
    const uint8_t* rgb = pixels;
    for (size_t i = 0; i < count; ++i, rgb += 3) {
        words[i] = static_cast<uint16_t>((CutChannel(rgb[0], f.redWidth) << f.redShift) |
                                         (CutChannel(rgb[1], f.greenWidth) << f.greenShift) |
                                         (CutChannel(rgb[2], f.blueWidth) << f.blueShift));
    }
    delete[] pixels;
    pixels = reinterpret_cast<uint8_t*>(words);
    format = static_cast<uint8_t>((format & ~FORMAT_24BIT) | FORMAT_16BIT);
    return true;
}

void Image::MakeMasked() {
    if (!(format & FORMAT_ALPHA) || alpha == nullptr) return;
    uint16_t* words = WritableWords();
    for (size_t i = 0, count = PixelCount(); i < count; ++i) {
        // Opaque black becomes the darkest blue so that only transparent pixels are 0.
        if (words[i] == 0) words[i] = 1;
        if (alpha[i] == 0) words[i] = 0;
    }
    delete[] alpha;
    alpha = nullptr;
    format = static_cast<uint8_t>((format & ~FORMAT_ALPHA) | FORMAT_MASKED);
}

bool Image::PrepareAlpha() {
    const PixelFormat& f = pixelFormat;
    uint16_t* words = WritableWords();
    size_t count = PixelCount();
    bool fromPlane = (format & FORMAT_ALPHA) && alpha != nullptr;
    if (!fromPlane) {
        uint8_t* plane = new (std::nothrow) uint8_t[count];
        if (plane == nullptr) return false;
        delete[] alpha;
        alpha = plane;
        format = static_cast<uint8_t>(format | FORMAT_ALPHA);
    }
    for (size_t i = 0; i < count; ++i) {
        int word = words[i];
        int r = (word & f.redMask) >> f.redShift;
        int g = (word & f.greenMask) >> f.greenShift;
        int b = (word & f.blueMask) >> f.blueShift;
        // Without a plane the brightness is the opacity: brighter pixels cover more.
        int a = fromPlane ? alpha[i] : ((4 * (r + g + b)) / 3) & 0xFF;
        words[i] = static_cast<uint16_t>((((a * r) >> 8) << f.redShift) | (((a * g) >> 8) << f.greenShift) |
                                         (((a * b) >> 8) << f.blueShift));
        alpha[i] = static_cast<uint8_t>(255 - a);
    }
    return true;
}
