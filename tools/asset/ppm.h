// The binary PPM reader of zorva-asset (P6, 1 to 255 levels per sample), on any stream so
// that the tool and its fuzz target run the same code. Header-only: the fuzz target builds
// it without the tool.
#pragma once

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/image.h"

namespace ppm {

// Reads one number of a PNM header, skipping blanks and # comments before it. Exactly one
// blank ends it (after the last one the samples begin).
inline bool HeaderNumber(std::FILE* in, int* value) {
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
    if (c == EOF || !std::isspace(c)) return false;
    *value = static_cast<int>(number);
    return true;
}

// Bytes from the stream's position to its end, or -1 when it cannot be measured.
inline long BytesLeft(std::FILE* in) {
    long here = std::ftell(in);
    if (here < 0 || std::fseek(in, 0, SEEK_END) != 0) return -1;
    long end = std::ftell(in);
    if (std::fseek(in, here, SEEK_SET) != 0) return -1;
    return end - here;
}

// Reads a binary PPM into an image of RGB triples (format 32), samples scaled to 0-255.
// False with the problem (no trailing full stop) and the image unchanged for anything else.
// The size is checked against the side cap and the bytes present before any allocation.
inline bool Read(std::FILE* in, Image* image, std::string* problem) {
    char magic[2] = {};
    int width = 0, height = 0, maxval = 0;
    bool ok = std::fread(magic, 1, 2, in) == 2 && magic[0] == 'P' && magic[1] == '6' &&
              HeaderNumber(in, &width) && HeaderNumber(in, &height) && HeaderNumber(in, &maxval);
    if (!ok || maxval < 1 || maxval > 255) {
        *problem = "not a binary PPM (P6) with at most 8 bits per sample";
        return false;
    }
    if (width < 1 || height < 1 || width > IMAGE_MAX_SIDE || height > IMAGE_MAX_SIDE) {
        *problem = "size " + std::to_string(width) + " x " + std::to_string(height) + " is outside 1 to " +
                   std::to_string(IMAGE_MAX_SIDE) + " a side";
        return false;
    }
    uint64_t bytes = static_cast<uint64_t>(width) * height * 3;
    long left = BytesLeft(in);
    if (left < 0 || static_cast<uint64_t>(left) < bytes) {
        *problem = "ends before its " + std::to_string(bytes) + " bytes of pixels";
        return false;
    }
    Image read;
    if (!read.Allocate(width, height, FORMAT_24BIT)) {
        *problem =
            "not enough memory for " + std::to_string(width) + " x " + std::to_string(height) + " pixels";
        return false;
    }
    if (std::fread(read.WritablePixels(), 1, bytes, in) != bytes) {
        *problem = "ends before its " + std::to_string(bytes) + " bytes of pixels";
        return false;
    }
    if (maxval != 255)
        for (uint64_t i = 0; i < bytes; ++i)
            read.WritablePixels()[i] =
                static_cast<uint8_t>((std::min<int>(read.pixels[i], maxval) * 255 + maxval / 2) / maxval);
    image->TakeBuffers(read);
    return true;
}

}  // namespace ppm
