// tiff2ppm and ppm2tiff: pictures between the engine's TIFF codec and binary PPM/PGM files,
// so that artists can look at what the reader makes of a file and turn any picture into a
// file the game loads. Both go through the engine's own LoadTiff and SaveTiff.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <vector>

#include "engine/image.h"
#include "engine/tiff.h"
#include "tools/asset/commands.h"

namespace {

bool WritePnm(const char* path, const char* magic, int width, int height, const uint8_t* data, size_t bytes) {
    std::FILE* out = std::fopen(path, "wb");
    if (out == nullptr) {
        std::fprintf(stderr, "zorva-asset: cannot write %s\n", path);
        return false;
    }
    std::fprintf(out, "%s\n%d %d\n255\n", magic, width, height);
    bool ok = std::fwrite(data, 1, bytes, out) == bytes;
    ok = std::fclose(out) == 0 && ok;
    if (!ok) std::fprintf(stderr, "zorva-asset: cannot write %s\n", path);
    return ok;
}

// Reads one number of a PNM header, skipping blanks and # comments before it.
bool HeaderNumber(std::FILE* in, int* value) {
    int c = std::fgetc(in);
    while (c != EOF && (std::isspace(c) || c == '#')) {
        if (c == '#')
            while (c != EOF && c != '\n') c = std::fgetc(in);
        c = std::fgetc(in);
    }
    if (c == EOF || !std::isdigit(c)) return false;
    long number = 0;
    while (c != EOF && std::isdigit(c)) {
        number = number * 10 + (c - '0');
        if (number > 1000000) return false;
        c = std::fgetc(in);
    }
    // Exactly one blank ends the number (the last one before the samples).
    if (c == EOF || !std::isspace(c)) return false;
    *value = static_cast<int>(number);
    return true;
}

// Reads a binary PPM (P6, maxval 1 to 255) into an image of RGB triples.
bool ReadPpm(const char* path, Image* image) {
    std::FILE* in = std::fopen(path, "rb");
    if (in == nullptr) {
        std::fprintf(stderr, "zorva-asset: cannot read %s\n", path);
        return false;
    }
    char magic[2] = {};
    int width = 0, height = 0, maxval = 0;
    bool ok = std::fread(magic, 1, 2, in) == 2 && magic[0] == 'P' && magic[1] == '6' && HeaderNumber(in, &width) &&
              HeaderNumber(in, &height) && HeaderNumber(in, &maxval);
    if (!ok || maxval < 1 || maxval > 255) {
        std::fprintf(stderr, "zorva-asset: %s is not a binary PPM (P6) with at most 8 bits per sample\n", path);
        std::fclose(in);
        return false;
    }
    if (!image->Allocate(width, height, FORMAT_24BIT)) {
        std::fprintf(stderr, "zorva-asset: %s: size %d x %d is outside 1 to %d a side\n", path, width, height,
                     IMAGE_MAX_SIDE);
        std::fclose(in);
        return false;
    }
    size_t bytes = image->PixelCount() * 3;
    ok = std::fread(image->pixels, 1, bytes, in) == bytes;
    std::fclose(in);
    if (!ok) {
        std::fprintf(stderr, "zorva-asset: %s ends before its %zu bytes of pixels\n", path, bytes);
        return false;
    }
    if (maxval != 255)
        for (size_t i = 0; i < bytes; ++i)
            image->pixels[i] = static_cast<uint8_t>((std::min<int>(image->pixels[i], maxval) * 255 + maxval / 2) / maxval);
    return true;
}

}  // namespace

int TiffToPpm(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: zorva-asset tiff2ppm IN.tif OUT.ppm [ALPHA.pgm]\n");
        return 2;
    }
    Image image;
    // The reader shows its own message when it refuses the file.
    if (!LoadTiff(argv[0], &image)) return 1;
    if (!WritePnm(argv[1], "P6", image.width, image.height, image.pixels, image.PixelCount() * 3)) return 1;
    if (argc == 3) {
        // A file without an alpha sample is opaque everywhere.
        std::vector<uint8_t> alpha(image.PixelCount(), 255);
        if (image.format & FORMAT_ALPHA) alpha.assign(image.alpha, image.alpha + image.PixelCount());
        if (!WritePnm(argv[2], "P5", image.width, image.height, alpha.data(), alpha.size())) return 1;
    }
    return 0;
}

int PpmToTiff(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: zorva-asset ppm2tiff IN.ppm OUT.tif\n");
        return 2;
    }
    Image image;
    if (!ReadPpm(argv[0], &image)) return 1;
    // Checked here so that an unwritable path is a message, not the file layer's ending.
    std::FILE* probe = std::fopen(argv[1], "wb");
    if (probe == nullptr) {
        std::fprintf(stderr, "zorva-asset: cannot write %s\n", argv[1]);
        return 1;
    }
    std::fclose(probe);
    if (!SaveTiff(argv[1], &image)) {
        std::fprintf(stderr, "zorva-asset: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
